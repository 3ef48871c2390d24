/*
 * Checks what a launched main window looks like and how its menus and window actions behave, then
 * repeats the launch with no fonts to load. Most tests start from the untitled document that a
 * launch without files opens, and trigger the window's actions directly. The font tests need their
 * own fixture, since the message handler and launch options have to be in place before the app
 * starts. Warnings then pass through a file-wide list that the test reads after the launch.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Catalogs/ComicFontManifest.h"
#include "Catalogs/FontRegistry.h"
#include "Design/OVColors.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"

namespace {

// text() returns a copy, so removing the mnemonic marks leaves the menu's own titles as they are.
QStringList menuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions())
        titles.append(action->text().remove(u'&'));
    return titles;
}

// Separators are skipped and submenus count by their title, so the lists compared below give the
// order of entries but not their grouping.
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().remove(u'&'));
    }
    return texts;
}

}

using OvlinMainWindowTest = OvlinAppTest;

TEST_F(OvlinMainWindowTest, LaunchOpensOneWindowOnANewDocument)
{
    OvlinMainWindow* window = mainWindow();
    ASSERT_EQ(ovlin().windows().size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->offersInitialTemplateChooser());
    EXPECT_EQ(window->document()->project().title, QStringLiteral("Untitled Comic"));
    EXPECT_EQ(window->document()->project().createdAt, fixedNow());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->size(), OvlinMainWindow::defaultWindowSize);
    EXPECT_EQ(window->palette().color(QPalette::Highlight), OVColors::accent());
    EXPECT_EQ(window->centralWidget(), window->content());
}

TEST_F(OvlinMainWindowTest, ContentNeverShrinksBelowItsMinimum)
{
    OvlinMainWindow* window = mainWindow();
    window->resize(800, 600);
    // Lets pending resize and layout events run before the sizes are read. The request of 800 by
    // 600 is below the minimum of 1120 by 720 in both directions.
    QCoreApplication::processEvents();
    EXPECT_GE(window->content()->width(), 1120);
    EXPECT_GE(window->content()->height(), 720);
}

TEST_F(OvlinMainWindowTest, OffersFileEditAndViewMenus)
{
    OvlinMainWindow* window = mainWindow();
    EXPECT_EQ(menuTitles(window->menuBar()), QStringList({"File", "Edit", "View"}));
    EXPECT_EQ(actionTexts(window->fileMenu()), QStringList({"New", "Open…", "Open Recent", "Save", "Save As…", "Import", "Print", "Export", "Close", "Quit"}));
    EXPECT_EQ(actionTexts(window->viewMenu()), QStringList({"Hide Sidebar", "Hide Toolbar", "Script", "Inspector", "Elements", "Zoom"}));

    // Both parts are visible at the start, so the entries read "Hide" above. After one trigger
    // each they must read "Show", which shows that the labels follow the state.
    window->toggleSidebarAction()->trigger();
    window->toggleToolbarAction()->trigger();
    EXPECT_FALSE(window->isSidebarVisible());
    EXPECT_EQ(actionTexts(window->viewMenu()).mid(0, 2), QStringList({"Show Sidebar", "Show Toolbar"}));
}

TEST_F(OvlinMainWindowTest, NewAndCloseOpenAndCloseWindows)
{
    mainWindow()->newAction()->trigger();
    ASSERT_EQ(ovlin().windows().size(), 2);
    OvlinMainWindow* second = ovlin().windows().last();
    EXPECT_NE(second->document()->project().id, mainWindow()->document()->project().id);

    second->closeAction()->trigger();
    // An object given to deleteLater() goes when its DeferredDelete event is handled, and no event
    // loop is running here. Sending those events directly completes the close before the windows
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ovlin().windows().size(), 1);
}

TEST_F(OvlinMainWindowTest, NewProjectSavedAndReadBackIsEqual)
{
    const ComicProject project = mainWindow()->document()->project();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Untitled Comic.ovlin"));
    ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
    // Checks the round trip through the disk without a window first, so a failure here points at
    // the encoding and not at opening.
    EXPECT_EQ(ComicProjectPackage::decode(ComicPackageDisk::read(path)), project);

    // A package named on the command line opens in a window of its own, as saved.
    OvlinMainWindow* opened = openDocument(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->offersInitialTemplateChooser());
    EXPECT_EQ(opened->document()->project(), project);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Untitled Comic[*]"));
}

namespace {

// Qt's message handler is a plain function pointer and cannot carry a fixture with it, so the list
// lives at file level. SetUp clears it for each test.
QStringList capturedWarnings;

// Keeps warnings and drops other messages; nothing is passed on to the previous handler while this
// one is installed.
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}

}

// A launch whose resources hold no fonts, with a registry that knows no installed fonts.
class OvlinLaunchWithoutFontsTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        capturedWarnings.clear();
        // Installed before the base SetUp because the fonts are registered during the launch, and
        // their warnings would otherwise be missed.
        m_previousHandler = qInstallMessageHandler(captureWarning);
        OvlinAppTest::SetUp();
    }

    void TearDown() override
    {
        // The app is torn down first and the earlier handler restored last, so messages from
        // closing do not reach it.
        OvlinAppTest::TearDown();
        qInstallMessageHandler(m_previousHandler);
    }

    OvlinApp::LaunchOptions launchOptions() const override
    {
        // No files to open, an empty folder in place of the resources, and the fixture's own
        // registry, which must stay alive until the app is torn down.
        return {{}, m_emptyResources.path(), &m_registry};
    }

private:
    QTemporaryDir m_emptyResources;
    // Mutable because launchOptions() is const and still hands out a pointer to it.
    mutable FontRegistry m_registry{FontRegistry::InstalledFonts::exclude};
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(OvlinLaunchWithoutFontsTest, LogsEachMissingFontAndStillOpensAWindow)
{
    EXPECT_TRUE(capturedWarnings.contains(
        QStringLiteral("Ovlin font registration: Missing bundled font resource: Acme-Regular.ttf")));
    // One message is expected for each font in the manifest; the check above samples the wording
    // for a single one.
    EXPECT_EQ(ovlin().fontRegistrationMessages().size(), ComicBundledFontManifest::all().size());
    EXPECT_TRUE(mainWindow()->isVisible());
}
