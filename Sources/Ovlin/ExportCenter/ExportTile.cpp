/*
 * Draws a symbol above a wrapped title on a rounded tile and works out the size this needs. The
 * metrics given at construction feed both sizeHint and paintEvent, which must use the same
 * paddings and line count or the title would not fit the height asked for. The selected flag
 * affects only the painting, so changing it needs a repaint but no new layout.
 */
#include "ExportCenter/ExportTile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"

namespace {

constexpr qreal cornerRadius = 8;
constexpr int tileStackSpacing = 8;
constexpr int tilePadding = 8;
constexpr int smallestWidth = 10;

}

ExportTile::ExportTile(const QString& symbolName, const QString& title, Metrics metrics, QWidget* parent)
    : QAbstractButton(parent), m_symbolName(symbolName), m_metrics(std::move(metrics))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // Tiles share the spare width of their row, while the height stays at what sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ExportTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

// Reserves room for the full number of title lines even if the title is short, so tiles with equal
// metrics get equal heights. A symbol frame of 30 and two lines of 16 give 8 + 30 + 8 + 32 + 8 =
// 86; a minimum height of 96 would then win.
QSize ExportTile::sizeHint() const
{
    const QFontMetrics metrics(m_metrics.titleFont);
    const int titleHeight = metrics.lineSpacing() * m_metrics.titleLines;
    const int height = tilePadding + m_metrics.symbolFrameHeight + tileStackSpacing + titleHeight + tilePadding;
    return QSize(metrics.horizontalAdvance(text()) + 2 * tilePadding, std::max(height, m_metrics.minimumHeight));
}

QSize ExportTile::minimumSizeHint() const
{
    // The small width lets a layout squeeze the tile below its one-line title, which then wraps;
    // the height is not given up.
    return QSize(smallestWidth, sizeHint().height());
}

void ExportTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_selected ? OVColors::accent() : OVColors::textPrimary(palette());
    const QColor fill = m_selected ? OVColors::accentSoft(palette()) : OVColors::surfaceSubtle(palette());
    const QColor outline = m_selected ? OVColors::accent() : OVColors::border(palette());
    const qreal lineWidth = m_selected ? m_metrics.selectedOutlineWidth : 1.0;

    // The outline is centred on the shape's edge, so the shape is inset by half its width.
    const QRectF shapeRect = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(shapeRect, cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
    QPen pen(outline, lineWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(shape, pen);
    // Drawn over the outline along the same path, so keyboard focus needs no extra room.
    if (hasFocus()) {
        QPen focus(OVColors::accent(), 1, Qt::DotLine);
        painter.strokePath(shape, focus);
    }

    // Symbol and title are centred together as one stack.
    const QFontMetrics metrics(m_metrics.titleFont);
    const QRect titleBounds(tilePadding, 0, width() - 2 * tilePadding, metrics.lineSpacing() * m_metrics.titleLines);
    // Measures the title as wrapped at the present width. The result can be taller than the bounds
    // passed in, hence the cap below: three lines of 16 need 48 but get 32 when two are allowed.
    const QRect neededTitle = metrics.boundingRect(titleBounds, Qt::AlignHCenter | Qt::TextWordWrap, text());
    const int titleHeight = std::min(neededTitle.height(), titleBounds.height());
    const int stackHeight = m_metrics.symbolFrameHeight + tileStackSpacing + titleHeight;
    // In a tile 96 high, a frame of 30 with a one-line title of 16 makes a stack of 54, which
    // starts at 21.
    const int top = (height() - stackHeight) / 2;

    const int side = m_metrics.symbolPixelSize;
    // The symbol is centred in its frame: a side of 22 in a frame of 30 starts 4 below the stack's
    // top.
    const QRect symbolRect((width() - side) / 2, top + (m_metrics.symbolFrameHeight - side) / 2, side, side);
    SymbolIcon::icon(m_symbolName, ink).paint(&painter, symbolRect);

    painter.setFont(m_metrics.titleFont);
    painter.setPen(ink);
    const QRect titleRect(tilePadding, top + m_metrics.symbolFrameHeight + tileStackSpacing, width() - 2 * tilePadding, titleHeight);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}
