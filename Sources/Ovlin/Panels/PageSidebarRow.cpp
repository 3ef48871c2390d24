/*
 * Draws a page row from the outside in: the selection background, the miniature at the left, the
 * number at the right, then the name and size in the width left between them. The page is read
 * from the model by row number at each paint, and nothing about a row is kept between calls. The
 * texts come from the static helpers of PageListModel, and the miniature goes through the shared
 * thumbnail cache.
 */
#include "PageSidebarRow.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Export/ComicShapeGeometry.h"
#include "Panels/PageListModel.h"
#include "Panels/PageThumbnailView.h"

namespace {

constexpr double selectionCornerRadius = 6;
constexpr int textLineSpacing = 4;

// The platform's tertiary foreground: the secondary text colour, fainter.
QColor tertiaryText(const QPalette& palette)
{
    QColor colour = OVColors::textSecondary(palette);
    // Scales the alpha the colour already has instead of replacing it, so a text colour of alpha
    // 0.8 becomes 0.56.
    colour.setAlphaF(colour.alphaF() * 0.7f);
    return colour;
}

}

// The model and the cache are borrowed: they are never deleted here and must live as long as rows
// are painted.
PageSidebarRowDelegate::PageSidebarRowDelegate(const PageListModel* model, PageThumbnailCache* cache,
                                               QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_cache(cache)
{
}

// The height is the same for every row, which the list's uniform item sizes rely on. With a card
// 84 high it is 84 + 2 * 6 = 96. The width of 200 stands in when the option has no rectangle yet.
QSize PageSidebarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : 200,
                 int(PageThumbnailView::cardHeight) + 2 * verticalPadding);
}

void PageSidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // This return comes before save(), so save() and restore() stay paired. The index must belong
    // to the delegate's own model, since just its row number is used.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const ComicPage& page = m_model->page(index.row());
    const QPalette& palette = option.palette;
    // The inset of 1 above and below leaves a gap of 2 between the backgrounds of neighbouring
    // rows.
    const QRectF row = QRectF(option.rect).adjusted(4, 1, -4, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
        painter->fillPath(ComicShapeGeometry::roundedRectangle(row, selectionCornerRadius,
                                                               ComicShapeGeometry::CornerStyle::continuous),
                          OVColors::accentSoft(palette));

    // Rounding the card's top puts it on a whole pixel. In a row 96 high starting at 0, the centre
    // is 47 + 0.5; less 42 that is 5.5, rounded to 6, the vertical padding.
    const double centreY = option.rect.center().y() + 0.5;
    const QPointF cardTopLeft(option.rect.left() + horizontalPadding,
                              std::round(centreY - PageThumbnailView::cardHeight / 2));
    paintMiniature(*painter, cardTopLeft, page, palette);

    const QFont labelFont = OVTypography::label();
    const QFont nameFont = OVTypography::body();
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF nameMetrics(nameFont);

    const QString number = PageListModel::numberText(index.row());
    const double numberWidth = labelMetrics.horizontalAdvance(number);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the edge. A
    // row 200 wide starting at 0 gives 199 + 1 - 10 = 190.
    const double right = option.rect.right() + 1 - horizontalPadding;
    painter->setFont(labelFont);
    painter->setPen(tertiaryText(palette));
    painter->drawText(QRectF(right - numberWidth, option.rect.top(), numberWidth, option.rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter, number);

    const double textLeft = cardTopLeft.x() + PageThumbnailView::cardWidth + spacing;
    // The number is measured first and the text gets the rest. With the right edge at 190, a
    // number 7 wide and the text starting at 82, that is 190 - 7 - 8 - 82 = 93. A very narrow
    // column would go below zero, hence the clamp.
    const double textWidth = std::max(0.0, right - numberWidth - spacing - textLeft);
    const double blockHeight = nameMetrics.height() + textLineSpacing + labelMetrics.height();
    const double top = centreY - blockHeight / 2;
    painter->setFont(nameFont);
    painter->setPen(OVColors::textPrimary(palette));
    painter->drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(page.name, Qt::ElideRight, textWidth));
    painter->setFont(labelFont);
    painter->setPen(OVColors::textSecondary(palette));
    painter->drawText(QRectF(textLeft, top + nameMetrics.height() + textLineSpacing, textWidth, labelMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      labelMetrics.elidedText(PageListModel::sizeText(page), Qt::ElideRight, textWidth));
    painter->restore();
}

void PageSidebarRowDelegate::paintMiniature(QPainter& painter, const QPointF& cardTopLeft, const ComicPage& page,
                                            const QPalette& palette) const
{
    PageThumbnailView::paintThumbnail(painter, cardTopLeft, page, m_cache, OVColors::border(palette));
}
