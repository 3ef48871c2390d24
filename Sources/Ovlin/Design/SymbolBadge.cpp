/*
 * Paints a symbol centred on a rounded, tinted square. The icon is made when the symbol changes
 * and kept, while the square's colour is read from the widget's palette at each painting.
 */
#include "SymbolBadge.h"

#include <QPainter>

#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicShapeGeometry.h"

SymbolBadge::SymbolBadge(int side, int symbolSide, double cornerRadius, QWidget* parent)
    : QWidget(parent), m_symbolSide(symbolSide), m_cornerRadius(cornerRadius)
{
    setFixedSize(side, side);
}

void SymbolBadge::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // An empty name skips the lookup and leaves a null icon, so only the square is drawn.
    m_icon = symbol.isEmpty() ? QIcon() : SymbolIcon::icon(symbol, OVColors::accent());
    update();
}

void SymbolBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComicShapeGeometry::roundedRectangle(QRectF(rect()), m_cornerRadius,
                                                          ComicShapeGeometry::CornerStyle::continuous),
                     OVColors::accentSoft(palette()));
    // A side of 28 with a symbol of 16 leaves a margin of 6.
    const QRect symbolRect((width() - m_symbolSide) / 2, (height() - m_symbolSide) / 2, m_symbolSide,
                           m_symbolSide);
    m_icon.paint(&painter, symbolRect);
}
