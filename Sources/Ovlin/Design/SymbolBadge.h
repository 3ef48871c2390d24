#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

// A symbol in the accent colour, centred on a square of the soft accent tint with continuously
// rounded corners: the small badge that names a panel or the kind of a row. It is decoration (the
// text beside it says the same), so it carries no accessible text.
class SymbolBadge final : public QWidget {
public:
    SymbolBadge(int side, int symbolSide, double cornerRadius = 8, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_symbolSide;
    double m_cornerRadius;
    QString m_symbol;
    QIcon m_icon;
};
