#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// Every control that shows only an icon needs a tooltip and an accessible name. Run on a window
// (shown, so that its tool bars have made their buttons), this adds one failure for each
// icon-only button that lacks either.
namespace IconOnlyControlCheck {

// Hidden buttons show nothing, and Qt's own (the tool bar's overflow button, named "qt_...")
// are not ours to label.
inline bool showsOnlyIcon(const QAbstractButton& button, const QWidget& window)
{
    if (!button.isVisibleTo(&window) || button.objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (button.icon().isNull())
        return false;
    if (const auto* toolButton = qobject_cast<const QToolButton*>(&button))
        return toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly || button.text().isEmpty();
    return button.text().isEmpty();
}

// The name assistive technology reads: the accessible name, else the button's own text.
inline QString accessibleName(QAbstractButton& button)
{
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button))
        return accessible->text(QAccessible::Name);
    return button.accessibleName();
}

inline QString describe(const QAbstractButton& button)
{
    const QString name = button.objectName().isEmpty() ? QStringLiteral("(unnamed)") : button.objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(button.metaObject()->className()), name);
}

}

inline void expectIconOnlyControlsLabelled(const QWidget& window)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!IconOnlyControlCheck::showsOnlyIcon(*button, window))
            continue;
        const std::string control = IconOnlyControlCheck::describe(*button).toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << control << ": icon-only control without a tooltip";
        EXPECT_FALSE(IconOnlyControlCheck::accessibleName(*button).isEmpty())
            << control << ": icon-only control without an accessible name";
    }
}
