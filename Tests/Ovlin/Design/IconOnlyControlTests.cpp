/*
 * Checks that icon-only controls carry a tooltip and an accessible name. The first test runs a
 * toolbar action and a push button through `configure` and reads the results back from the shown
 * window. The second turns the checker on itself, feeding it controls that lack one label at a
 * time and expecting a failure that names the control.
 */
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Design/IconOnlyControl.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Ovlin/Support/SymbolIcons.h"

namespace {

// Painted in memory, so the checker's test needs no icon files and has no skip.
QIcon plainIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

}

TEST(IconOnlyControl, SetsTheIconTooltipAndAccessibleNameTogether)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    QMainWindow window;
    auto* toolBar = window.addToolBar(QStringLiteral("Tools"));
    auto* action = toolBar->addAction(QString());
    IconOnlyControl::configure(action, QStringLiteral("crop"), QStringLiteral("Crop Image"));
    auto* central = new QWidget;
    auto* button = new QPushButton(QStringLiteral("old text"), central);
    IconOnlyControl::configure(button, QStringLiteral("doc"), QStringLiteral("New Page"));
    window.setCentralWidget(central);
    window.show();

    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->toolTip(), QStringLiteral("New Page"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("New Page"));
    // An action has no widget of its own, so the icon and labels are read from the button the
    // toolbar made for it.
    auto* toolButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_FALSE(toolButton->icon().isNull());
    EXPECT_EQ(toolButton->toolTip(), QStringLiteral("Crop Image"));
    EXPECT_EQ(IconOnlyControlCheck::accessibleName(*toolButton), QStringLiteral("Crop Image"));
    expectIconOnlyControlsLabelled(window);
}

TEST(IconOnlyControlCheck, FailsOnAnIconOnlyButtonWithoutTooltipOrAccessibleName)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* labelled = new QPushButton(&window);
    labelled->setIcon(plainIcon());
    labelled->setToolTip(QStringLiteral("Delete"));
    labelled->setAccessibleName(QStringLiteral("Delete"));
    auto* withText = new QPushButton(QStringLiteral("Export"), &window); // the text says it
    withText->setIcon(plainIcon());
    layout->addWidget(labelled);
    layout->addWidget(withText);
    window.show();
    expectIconOnlyControlsLabelled(window);

    // `EXPECT_NONFATAL_FAILURE` wants exactly one failure. This button is therefore added only
    // after the clean window has passed, and gets its tooltip before the next faulty control joins
    // the layout.
    auto* noTooltip = new QPushButton(&window);
    noTooltip->setObjectName(QStringLiteral("noTooltip"));
    noTooltip->setIcon(plainIcon());
    noTooltip->setAccessibleName(QStringLiteral("Rotate"));
    layout->addWidget(noTooltip);
    noTooltip->show();
    EXPECT_NONFATAL_FAILURE(expectIconOnlyControlsLabelled(window), "noTooltip: icon-only control without a tooltip");
    noTooltip->setToolTip(QStringLiteral("Rotate"));

    // A tool button shows only its icon by default, even when it carries a text.
    auto* noName = new QToolButton(&window);
    noName->setObjectName(QStringLiteral("noName"));
    noName->setIcon(plainIcon());
    noName->setToolTip(QStringLiteral("Zoom In"));
    layout->addWidget(noName);
    noName->show();
    EXPECT_NONFATAL_FAILURE(expectIconOnlyControlsLabelled(window),
                            "noName: icon-only control without an accessible name");
    // The text is not drawn in the default style, yet it satisfies the check as the accessible
    // name. The button remains icon-only and still needs its tooltip.
    noName->setText(QStringLiteral("Zoom In"));
    expectIconOnlyControlsLabelled(window);
}
