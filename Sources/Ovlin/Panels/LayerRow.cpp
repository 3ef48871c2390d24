/*
 * Draws a layer row and tells which part of it a point hits. Painting, hit testing and tooltips
 * take their boxes from the same static rectangle functions, so changing one of those moves the
 * picture and its click area together. What is shown reaches paint and helpEvent through the
 * model's roles, and the model fills its text and symbol roles from the static functions here.
 * Only the pin and lock symbols are picked while painting, from the flag roles.
 */
#include "LayerRow.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicEnums.h"
#include "Model/ComicLocalization.h"
#include "Panels/LayerListModel.h"

namespace {

// The size is spelled out, so another entry needs it raised as well. A kind without an entry gets
// an empty symbol name from kindSymbol.
constexpr std::array<std::pair<ComicElementKind, const char*>, 6> kindSymbols = {{
    {ComicElementKind::panel, "rectangle.split.3x1"},
    {ComicElementKind::balloon, "bubble.left"},
    {ComicElementKind::caption, "text.bubble"},
    {ComicElementKind::lettering, "textformat.size"},
    {ComicElementKind::image, "photo"},
    {ComicElementKind::sticker, "star"},
}};

constexpr double selectedBackgroundOpacity = 0.10;
constexpr int lineSpacing = 2;

// Centres by integer division, so an odd remainder goes below: a 24-pixel square in a 41-pixel row
// has 8 above and 9 below it.
QRect centredSquare(int left, const QRect& row, int side)
{
    return {left, row.top() + (row.height() - side) / 2, side, side};
}

void paintIcon(QPainter& painter, const QRect& box, const QString& symbol, const QColor& tint)
{
    // An 18-pixel icon in a 24-pixel box is inset by 3 on each side.
    const QRect target = centredSquare(box.left() + (box.width() - LayerRow::iconSize) / 2, box, LayerRow::iconSize);
    SymbolIcon::icon(symbol, tint).paint(&painter, target);
}

}

LayerRow::LayerRow(QObject* parent) : QStyledItemDelegate(parent) { }

QRect LayerRow::iconRect(const QRect& row)
{
    return centredSquare(row.left() + horizontalPadding, row, iconBoxWidth);
}

QRect LayerRow::lockButtonRect(const QRect& row)
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. For a row from 0 with
    // width 320 the button starts at 320 - 8 - 24 = 288.
    return centredSquare(row.right() + 1 - horizontalPadding - buttonSize, row, buttonSize);
}

QRect LayerRow::pinButtonRect(const QRect& row)
{
    // Placed from the lock button leftwards: in the same 320-pixel row it starts at 288 - 12 - 24
    // = 252.
    return centredSquare(lockButtonRect(row).left() - spacing - buttonSize, row, buttonSize);
}

// The gap between the buttons belongs to the body: in a 320-pixel row from 0, x 252 to 275 is the
// pin, 276 to 287 body and 288 to 311 the lock. The strips above and below a button are body too,
// as the boxes are only 24 high.
LayerRow::Part LayerRow::partAt(const QRect& row, const QPoint& point)
{
    if (pinButtonRect(row).contains(point))
        return Part::pinButton;
    if (lockButtonRect(row).contains(point))
        return Part::lockButton;
    return Part::body;
}

QString LayerRow::title(const ComicElement& element)
{
    return element.text.isEmpty() ? displayName(element.kind) : element.text;
}

QString LayerRow::subtitle(const ComicElement& element)
{
    // "Grouped " is a prefix of the model's own words, not a looked-up interface text.
    const QString kindName = displayName(element.kind);
    return element.groupID ? QStringLiteral("Grouped ") + kindName : kindName;
}

QString LayerRow::kindSymbol(ComicElementKind kind)
{
    for (const auto& [rowKind, symbol] : kindSymbols)
        if (rowKind == kind)
            return QString::fromLatin1(symbol);
    return {};
}

QString LayerRow::pinSymbol(bool pinned)
{
    return pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
}

// The label names what a click will do, while the symbol shows the present state, so the two read
// as opposites. lockLabel and lockSymbol work the same way.
QString LayerRow::pinLabel(bool pinned)
{
    return ComicLocalization::text(pinned ? QStringLiteral("Unpin layer") : QStringLiteral("Pin layer"));
}

QString LayerRow::lockSymbol(bool locked)
{
    return locked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
}

QString LayerRow::lockLabel(bool locked)
{
    return ComicLocalization::text(locked ? QStringLiteral("Unlock layer") : QStringLiteral("Lock layer"));
}

QSize LayerRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Must add up the same heights as textsHeight in paint, or the two lines no longer fit the
    // row. With fonts 17 and 14 high the texts take 33, more than the 24-pixel boxes, and the row
    // becomes 41.
    const int texts = QFontMetrics(option.font).height() + lineSpacing + QFontMetrics(OVTypography::label()).height();
    const int content = std::max({iconBoxWidth, buttonSize, texts});
    // The fixed width serves only while the option has no width of its own.
    return {option.rect.width() > 0 ? option.rect.width() : 320, content + 2 * verticalPadding};
}

void LayerRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = index.data(LayerListModel::IsSelectedRole).toBool();
    // The font, pen and render hint set below must not leak into whatever is painted next with
    // this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QColor background = OVColors::accent();
        background.setAlphaF(selectedBackgroundOpacity);
        painter->fillRect(row, background);
    }

    const QRect icon = iconRect(row);
    paintIcon(*painter, icon, index.data(LayerListModel::SymbolRole).toString(),
              selected ? OVColors::accent() : OVColors::textSecondary(palette));

    const QRect pin = pinButtonRect(row);
    const QRect lock = lockButtonRect(row);
    paintIcon(*painter, pin, pinSymbol(index.data(LayerListModel::IsPinnedRole).toBool()), OVColors::textPrimary(palette));
    paintIcon(*painter, lock, lockSymbol(index.data(LayerListModel::IsLockedRole).toBool()), OVColors::textPrimary(palette));

    // The texts take what is left between the icon and the buttons; each stays on one line.
    const int textLeft = icon.right() + 1 + spacing;
    // In a 320-pixel row from 0 the texts start at 32 + 12 = 44 and get 252 - 12 - 44 = 196. A row
    // too narrow for all parts gives 0 instead of a negative width.
    const int textWidth = std::max(0, pin.left() - spacing - textLeft);
    const QFontMetrics titleMetrics(option.font);
    const QFont labelFont = OVTypography::label();
    const QFontMetrics labelMetrics(labelFont);
    const int textsHeight = titleMetrics.height() + lineSpacing + labelMetrics.height();
    const int top = row.top() + (row.height() - textsHeight) / 2;
    QString title = index.data(Qt::DisplayRole).toString();
    // An element's text can hold line breaks; only its first line is drawn, while the display role
    // keeps the whole text.
    title = title.section(QLatin1Char('\n'), 0, 0);
    painter->setFont(option.font);
    painter->setPen(OVColors::textPrimary(palette));
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
    painter->setFont(labelFont);
    painter->setPen(OVColors::textSecondary(palette));
    painter->drawText(QRect(textLeft, top + titleMetrics.height() + lineSpacing, textWidth, labelMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      labelMetrics.elidedText(index.data(LayerListModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

bool LayerRow::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                         const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString text;
    switch (partAt(option.rect, event->pos())) {
    case Part::pinButton:
        text = index.data(LayerListModel::PinLabelRole).toString();
        break;
    case Part::lockButton:
        text = index.data(LayerListModel::LockLabelRole).toString();
        break;
    case Part::body:
        break;
    }
    // Over the body, a tooltip left from a button is hidden at once. Returning true marks the
    // event as handled, and the base class is not asked.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}
