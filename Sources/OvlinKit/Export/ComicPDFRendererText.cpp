/*
 * Supplies the page renderer's text steps: choosing a font, filling a caption and placing
 * lettering along a path. Layout and sampling are left to the shared text and geometry helpers;
 * what is added here is the default size, the white caption fill and the move to the element's
 * position.
 */
#include "ComicPDFRenderer.h"

#include <QPainter>
#include <cmath>

#include "Editing/ComicTextLayout.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"

QFont ComicPDFRenderer::resolvedFont(const ComicElement& element, double defaultSize,
                                     QFont::Weight weight, const FontRegistry& registry,
                                     ComicTextLayout::MissingFace missing)
{
    const double size = ComicTextDrawing::clampedFontSize(element.fontSize.value_or(defaultSize));
    return ComicTextLayout::fontFor(element.fontName, size, weight, registry, missing);
}

void ComicPDFRenderer::drawCaptionText(const ComicElement& element, const QRectF& rect, QPainter& painter,
                                       const FontRegistry& registry)
{
    // The layout returns glyph outlines, so the caption is filled as a shape; an empty path paints
    // nothing.
    const QPainterPath glyphs = ComicTextDrawing::captionLayout(element, rect, registry).glyphs;
    if (!glyphs.isEmpty())
        painter.fillPath(glyphs, Qt::white);
}

std::pair<QPointF, double> ComicPDFRenderer::samplePath(const QList<QPointF>& points, double fraction)
{
    return ComicShapeGeometry::samplePath(points, fraction);
}

void ComicPDFRenderer::drawPathLettering(const ComicElement& element, const QRectF& rect, QPainter& painter,
                                         const FontRegistry& registry)
{
    const ComicPathLettering lettering = ComicPathLettering::forElement(element, rect.size(), registry);
    painter.save();
    // The lettering is laid out from a size alone, so the origin moves to the rectangle's corner.
    painter.translate(rect.topLeft());
    lettering.paint(painter, rect.size());
    painter.restore();
}
