#pragma once

#include "Design/SymbolIcon.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

// Colours a widget's text through its palette. The palette passes to the widget's children, so
// a caller names only the roles it means to change: WindowText for labels, ButtonText too where
// labels sit inside buttons (they draw with the button's text role).
inline void setTextColor(QWidget* widget, const QColor& color,
                         std::initializer_list<QPalette::ColorRole> roles = {QPalette::WindowText})
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, color);
    widget->setPalette(palette);
}

// `text` as an action, button or menu shows it verbatim: each "&" is doubled so that template
// and user names such as "Before & After" are no mnemonics.
inline QString mnemonicFree(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A label in the given font and colour, readable inside a button as well.
inline QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setTextColor(label, color, {QPalette::WindowText, QPalette::ButtonText});
    return label;
}

// A symbol drawn at the given side in the given tint, sharp at the parent's pixel ratio.
inline QLabel* makeSymbolLabel(const QString& symbol, int side, const QColor& tint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(SymbolIcon::icon(symbol, tint).pixmap(QSize(side, side), parent->devicePixelRatioF()));
    label->setFixedSize(side, side);
    return label;
}
