/*
 * Builds a widget that stacks a symbol, a title and a description in the middle of its area. The
 * overload taking a string only makes a wrapping label and passes it to the other, which does all
 * the styling and layout.
 */
#include "ContentUnavailableView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"

namespace {
constexpr int contentUnavailableSymbolSide = 40;
constexpr int spacing = 8;
}

QWidget* makeContentUnavailableView(const QString& symbol, const QString& title, const QString& description,
                                    const QString& name, QWidget* parent)
{
    // Has no parent yet; the other overload makes it a child of the view, which then owns it.
    auto* heading = new QLabel(title);
    heading->setWordWrap(true);
    return makeContentUnavailableView(symbol, heading, description, name, parent);
}

QWidget* makeContentUnavailableView(const QString& symbol, QLabel* heading, const QString& description,
                                    const QString& name, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    const QPalette palette = parent ? parent->palette() : view->palette();

    auto* image = new QLabel(view);
    // The pixmap is rendered for the view's pixel ratio so that it stays sharp on dense screens,
    // while the label's size remains in logical pixels.
    image->setPixmap(SymbolIcon::icon(symbol, OVColors::textSecondary(palette))
                         .pixmap(QSize(contentUnavailableSymbolSide, contentUnavailableSymbolSide), view->devicePixelRatioF()));
    image->setFixedSize(contentUnavailableSymbolSide, contentUnavailableSymbolSide);

    heading->setParent(view);
    QFont headingFont = OVTypography::heading();
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignHCenter);

    auto* text = new QLabel(description, view);
    text->setFont(OVTypography::label());
    // Changes a copy of the label's palette, in the one role a `QLabel` draws its text with.
    QPalette secondary = text->palette();
    secondary.setColor(QPalette::WindowText, OVColors::textSecondary(palette));
    text->setPalette(secondary);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);

    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(spacing);
    // Equal stretches above and below keep the group centred vertically. The two text labels get
    // the full width, which word wrap needs, and centre their own lines.
    layout->addStretch(1);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
    return view;
}
