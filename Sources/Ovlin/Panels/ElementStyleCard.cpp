/*
 * Paints one style as a checkable button and reports clicks on it through a stored action. The
 * constructor and the setters only store values, refresh the texts and ask for a repaint;
 * paintEvent then draws card, preview and name from those values. The static helpers turn a style
 * and an element kind into a shape, font or radius without needing a card, and stylePreview
 * combines them on any painter. The checked state serves as the selection mark and changes only
 * through setSelected.
 */
#include "ElementStyleCard.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

#include "Canvas/CanvasStroke.h"
#include "Catalogs/ComicFontResources.h"
#include "Design/ColorHex.h"
#include "Design/LabelFactory.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr double padding = 8;
constexpr double stackSpacing = 4;
constexpr double selectedOutlineWidth = 2;
constexpr double styleCardOutlineWidth = 1;
constexpr double maximumPreviewCornerRadius = 10;
constexpr double defaultLetteringSize = 24;
constexpr double maximumLetteringSize = 28;
constexpr int capsuleTextSize = 9;
constexpr QPointF letteringShadowOffset{1, 1};

QPainterPath continuousRoundedRectangle(const QRectF& rect, double radius)
{
    return ComicShapeGeometry::roundedRectangle(rect, radius, ComicShapeGeometry::CornerStyle::continuous);
}

void drawOutlinedShape(QPainter& painter, const QPainterPath& shape, const ComicElementStyle& style)
{
    // The fill goes first so that it cannot cover the part of the outline that lies inside the
    // shape.
    painter.fillPath(shape, colorFromHex(style.fillHex));
    strokeCanvasPath(painter, shape, colorFromHex(style.strokeHex), style.strokeWidth);
}

// The shape keeps its fixed size whatever the box: in the card's 38-high preview box, the 34-high
// shape leaves 2 above and 2 below.
QRectF centredShapeRect(const QRectF& box)
{
    return QRectF(box.center().x() - ElementStyleCard::previewShapeWidth / 2,
                  box.center().y() - ElementStyleCard::previewShapeHeight / 2,
                  ElementStyleCard::previewShapeWidth, ElementStyleCard::previewShapeHeight);
}

void drawCapsule(QPainter& painter, const QRectF& box, const ComicElementStyle& style, const QPalette& palette)
{
    const QRectF rect = centredShapeRect(box);
    QPainterPath capsule;
    // A radius of half the height, 34 / 2 = 17, turns both ends into full half circles.
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    drawOutlinedShape(painter, capsule, style);
    QFont font = QGuiApplication::font();
    font.setPixelSize(capsuleTextSize);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(OVColors::textPrimary(palette));
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("ABC"));
}

void drawLettering(QPainter& painter, const QRectF& box, const ComicElementStyle& style)
{
    const QString sample = QStringLiteral("Aa");
    painter.setFont(ElementStyleCard::letteringFont(style));
    // A hard shadow: the same text in the stroke colour, unblurred, 1 point right and down.
    painter.setPen(colorFromHex(style.strokeHex));
    painter.drawText(box.translated(letteringShadowOffset), Qt::AlignCenter, sample);
    // Drawn second so that it lies over the shadow, which then shows only where the offset lets it
    // out.
    painter.setPen(colorFromHex(style.fillHex));
    painter.drawText(box, Qt::AlignCenter, sample);
}

void drawRoundedRectangle(QPainter& painter, const QRectF& box, const ComicElementStyle& style)
{
    drawOutlinedShape(painter,
                      continuousRoundedRectangle(centredShapeRect(box), ElementStyleCard::previewCornerRadius(style)),
                      style);
}

}

ElementStyleCard::ElementStyleCard(const ComicElementStyle& style, ComicElementKind elementKind, bool isSelected,
                                   std::function<void()> onApply, QWidget* parent)
    : QAbstractButton(parent), m_style(style), m_elementKind(elementKind), m_onApply(std::move(onApply))
{
    // Must come before setChecked, which has no effect on a button that is not checkable.
    setCheckable(true);
    setChecked(isSelected);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty action is allowed: the click then calls nothing here, and an owner can connect to
    // clicked itself, as the style palette does.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onApply)
            m_onApply();
    });
    updateTexts();
}

void ElementStyleCard::setStyle(const ComicElementStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    updateTexts();
    update();
}

// Only the drawing depends on the kind, so the texts stay as they are.
void ElementStyleCard::setElementKind(ComicElementKind kind)
{
    if (kind == m_elementKind)
        return;
    m_elementKind = kind;
    update();
}

void ElementStyleCard::setSelected(bool selected)
{
    // Repaints the card when the state changes but does not emit clicked, so marking a card from
    // outside never applies its style.
    setChecked(selected);
}

void ElementStyleCard::updateTexts()
{
    // The card paints the name itself; as the button's text it must not become an Alt shortcut.
    setText(mnemonicFree(m_style.name));
    setToolTip(ComicLocalization::text(QStringLiteral("Apply %1 to the selected element")).arg(m_style.name));
    setAccessibleName(ComicLocalization::text(QStringLiteral("Apply %1 style")).arg(m_style.name));
}

ElementStyleCard::PreviewShape ElementStyleCard::previewShape(ComicElementKind kind)
{
    switch (kind) {
    case ComicElementKind::balloon:
        return PreviewShape::capsule;
    case ComicElementKind::lettering:
        return PreviewShape::lettering;
    // Stickers end up here too, as does a kind added to the enum without a case of its own.
    default:
        return PreviewShape::roundedRectangle;
    }
}

QString ElementStyleCard::letteringFontName(const ComicElementStyle& style)
{
    // Replaces only an absent name; a name that is present but empty is passed on as it is.
    return style.fontName.value_or(QStringLiteral("Bangers-Regular"));
}

double ElementStyleCard::letteringFontSize(const ComicElementStyle& style)
{
    if (!style.fontSize)
        return defaultLetteringSize;
    // Written so that a size that is not a number stays one instead of becoming 28.
    return *style.fontSize > maximumLetteringSize ? maximumLetteringSize : *style.fontSize;
}

QFont ElementStyleCard::letteringFont(const ComicElementStyle& style)
{
    const std::optional<QString> name = ComicFontResources::resolvedPostScriptName(letteringFontName(style));
    // Two steps can fail, resolving the name and finding its font in the registry; either way the
    // application's font takes over, so a usable font comes back.
    QFont font = name ? FontRegistry::shared().font(*name).value_or(QGuiApplication::font()) : QGuiApplication::font();
    // Qt takes whole pixel sizes; a size under one pixel (or not a number) draws at one.
    const double size = letteringFontSize(style);
    // Qt refuses pixel sizes of zero or less, hence the floor of 1. A size of 17.5 becomes 18, 0.4
    // becomes 1, and 40 arrives here already cut to 28. Not a number fails the comparison and
    // never reaches lround.
    font.setPixelSize(size >= 1 ? int(std::lround(size)) : 1);
    return font;
}

double ElementStyleCard::previewCornerRadius(const ComicElementStyle& style)
{
    // Negated so that not a number is caught as well, since comparisons with it are false;
    // std::min would hand it on. A radius of -3 gives 0, 6 stays 6 and 25 becomes 10.
    if (!(style.cornerRadius > 0))
        return 0;
    return std::min(style.cornerRadius, maximumPreviewCornerRadius);
}

void ElementStyleCard::stylePreview(QPainter& painter, const QRectF& box, const ComicElementStyle& style,
                                    ComicElementKind kind, const QPalette& palette)
{
    // The helpers change font, pen and hints; saving and restoring keeps those changes from the
    // caller, which goes on drawing with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (previewShape(kind)) {
    case PreviewShape::capsule:
        drawCapsule(painter, box, style, palette);
        break;
    case PreviewShape::lettering:
        drawLettering(painter, box, style);
        break;
    case PreviewShape::roundedRectangle:
        drawRoundedRectangle(painter, box, style);
        break;
    }
    painter.restore();
}

// The width is 68 + 2 * 8 = 84. The height is 8 + 38 + 4 + 8 = 58 plus the label font's height,
// rounded up so that a fractional height is not cut: 14.5 gives 73.
QSize ElementStyleCard::sizeHint() const
{
    const QFontMetricsF name(OVTypography::label());
    return QSize(int(std::ceil(previewShapeWidth + 2 * padding)),
                 int(std::ceil(padding + previewHeight + stackSpacing + name.height() + padding)));
}

QSize ElementStyleCard::minimumSizeHint() const
{
    // The small width lets a layout squeeze the card below its preferred 84, while the height
    // stays that of the hint because the content is stacked at fixed heights.
    return QSize(10, sizeHint().height());
}

bool ElementStyleCard::hitButton(const QPoint& position) const
{
    // A QPoint names a pixel's top left corner, so half a pixel is added to test its centre. The
    // full rectangle is used, not the inset one of paintEvent, so the outline takes clicks as
    // well.
    return continuousRoundedRectangle(QRectF(rect()), cornerRadius).contains(QPointF(position) + QPointF(0.5, 0.5));
}

void ElementStyleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // The outline is drawn inside the card so that the 2-point accent line is not cut.
    const double outline = isSelected() ? selectedOutlineWidth : styleCardOutlineWidth;
    // Insetting by half the line width puts the line's outer edge on the widget's edge: the
    // 2-point line runs along a path 1 point in, the 1-point line along one 0.5 in.
    const QRectF card = QRectF(rect()).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    const QPainterPath shape = continuousRoundedRectangle(card, cornerRadius);
    painter.fillPath(shape, OVColors::surfaceSubtle(colours));
    strokeCanvasPath(painter, shape, isSelected() ? OVColors::accent() : OVColors::border(colours), outline);

    // Measured from the full rectangle, not from the inset card, so that preview and name do not
    // shift when the outline width changes with selection.
    const QRectF content = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    stylePreview(painter, QRectF(content.left(), content.top(), content.width(), previewHeight), m_style,
                 m_elementKind, colours);

    const QFont labelFont = OVTypography::label();
    const QFontMetricsF metrics(labelFont);
    const QRectF nameRect(content.left(), content.top() + previewHeight + stackSpacing, content.width(),
                          metrics.height());
    painter.setFont(labelFont);
    painter.setPen(OVColors::textPrimary(colours));
    // A name wider than the content is cut with an ellipsis; a card 100 wide leaves 84 for it. The
    // tool tip still carries the whole name.
    painter.drawText(nameRect, Qt::AlignCenter, metrics.elidedText(m_style.name, Qt::ElideRight, nameRect.width()));
}
