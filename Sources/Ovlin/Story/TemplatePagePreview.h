#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class QPainter;

// The page thumbnail of the template chooser's cards and the layout comparison sheet: a static,
// simplified drawing of a page fitted into a box. Each element kind has a fixed, reduced look
// built from its frame, colours, text and a few style fields; photos, tails, stroke styles, text
// runs and the other advanced properties are left out, and so are the master page, texture and
// guides. Its constants (TemplatePreviewGeometry) are its own. Values without state; drawing
// runs on any thread (it uses no pixmaps), which is how the thumbnail cache draws them.

// A page fitted into the box and centred, its rectangle filled with the page colour (no border,
// no rounded corners), its elements in list order on top, all of it casting one shadow (black at
// 0.12, blur radius 8, 4 points down). Nothing is clipped: an element past the page is drawn past
// it. A page without a positive, finite size draws nothing.
struct TemplatePagePreview {
    ComicPage page;

    // Room around the box that the shadow and elements past the page may draw into.
    static constexpr double overflowMargin = 24;

    // Draws into `box` of the painter (in its current coordinates).
    void paint(QPainter& painter, const QRectF& box) const;
    // The drawing of a box of `box` thumbnail points: an image of the box grown by overflowMargin
    // on every side, at `devicePixelRatio` pixels per point, transparent where nothing is drawn.
    // The box's top-left corner is at (overflowMargin, overflowMargin) points in the image.
    QImage image(const QSizeF& box, double devicePixelRatio) const;
};

// Page 1 of a built-in template at 612 x 792 points, drawn as TemplatePagePreview draws it.
struct TemplatePreview {
    ComicPageTemplate tmpl = ComicPageTemplate::blank;

    // The template's page, made once per template for the whole process (its identifiers are
    // never shown). Any thread.
    static const ComicPage& page(ComicPageTemplate tmpl);
};

// One element in its scaled frame: by kind, then turned by rotationDegrees (clockwise) about the
// frame's centre and drawn at its opacity.
struct TemplatePreviewElement {
    ComicElement element;
    double scale = 1;

    // `rect` is the element's scaled frame in the painter's coordinates.
    void paint(QPainter& painter, const QRectF& rect) const;
};

// A lettering element's text: black and italic, two lines at most, shrinking to 0.35, leading
// aligned over the frame's full width and centred vertically; one depth layer and four outline
// layers in the stroke colour under the fill-coloured text.
struct TemplateLetteringPreview {
    ComicElement element;
    double scale = 1;
    QFont font; // already resolved: the face, its heaviest weight and the scaled size

    // The resolved font of a lettering element: fontName (the system font when absent or
    // unknown) at max(7, (fontSize, else 18) x s) points, at its heaviest weight, italic.
    static QFont resolvedFont(const ComicElement& element, double scale);

    // One text layer in `color`, drawn in `rect` moved by `offset`.
    void lettering(QPainter& painter, const QRectF& rect, const QColor& color, const QPointF& offset = {}) const;
    void paint(QPainter& painter, const QRectF& rect) const;
};

// One fill pattern in a colour, on a surface as large as the layer it covers, in thumbnail points:
// the spacing stays the same whatever the page's scale. Flat caps, mitred joins.
struct TemplatePatternOverlay {
    ComicFillPattern pattern = ComicFillPattern::none;
    QColor color;

    void paint(QPainter& painter, const QRectF& rect) const;
};
