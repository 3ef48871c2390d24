/*
 * Runs the app against packages in a temporary folder and checks opening, editing, saving, refusal
 * and staged loading through the main window. The fixture writes a one-page package and puts its
 * path into the launch options, so the launch itself opens it. Tests then edit through the undo
 * bridge or edit path, trigger the window's own actions, and compare the document with what is
 * read back from disk. Fake dialogs supply file choices and fake prompts collect errors and
 * questions, so tests set answers before triggering an action and clear old errors where they
 * count new ones.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"

namespace {

// An ASSERT in a helper returns from the helper alone, so after a failed open the calling test
// runs on, already marked as failed. The QFile destructor closes the file, so the bytes are
// written out by the time this returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

// Ovlin launched with a saved package on its command line.
class DocumentWindowTest : public OvlinAppTest {
protected:
    // The order matters: the path must be set and the package written before the base SetUp runs,
    // because launchOptions() names that path. The window can be fetched only after the base
    // SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("Fixture.ovlin"));
        // The clock is fixed before the project is made, so times taken from it do not differ
        // between runs.
        ComicClock::setSource([] { return fixedNow(); });
        ComicProject project = OvlinDocument::newDocumentProject();
        project.title = QStringLiteral("Fixture");
        project.modifiedAt = fixedNow();
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        OvlinAppTest::SetUp();
        window = mainWindow();
    }

    OvlinApp::LaunchOptions launchOptions() const override
    {
        OvlinApp::LaunchOptions options;
        options.files = {path};
        return options;
    }

    // Makes the edit in two steps: the binding puts the changed project into the document, then
    // record() names the undo step and receives the state from before. That copy has to be taken
    // ahead of set(), or the step would hold the edited project on both sides.
    void addPageThroughTheBinding(OvlinMainWindow* target)
    {
        const Binding<ComicProject> binding = target->undoBridge()->projectBinding();
        const ComicProject before = binding.get();
        ComicProject edited = before;
        edited.appendPage();
        binding.set(edited);
        target->undoBridge()->record(before, QStringLiteral("Add Page"));
    }

    // Runs the event loop until the document is no longer saving, for at most 20 seconds. It is
    // also true at once when no save was started, so callers check the saved result as well.
    bool waitForSave(OvlinMainWindow* target)
    {
        return QTest::qWaitFor([target] { return !target->document()->isSaving(); }, 20000);
    }

    FakeFileDialogs dialogs;
    FakePrompts prompts;
    QTemporaryDir folder;
    QString path;
    // Set again for each test by SetUp. Tests that close this window go on with the pointer
    // openDocument() returns and leave this one alone.
    OvlinMainWindow* window = nullptr;
};

TEST_F(DocumentWindowTest, ACommandLinePackageEditedAndSavedReopensEqual)
{
    ASSERT_EQ(ovlin().windows().size(), 1);
    EXPECT_FALSE(window->offersInitialTemplateChooser());
    EXPECT_EQ(window->document()->filePath(), QFileInfo(path).absoluteFilePath());

    addPageThroughTheBinding(window);
    EXPECT_TRUE(window->isWindowModified());
    // Copied after the edit and before the save, so the reopened document is compared with what
    // the window held and not with a second read of the file.
    const ComicProject edited = window->document()->project();
    window->saveAction()->trigger();
    ASSERT_TRUE(waitForSave(window));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(prompts.errors.isEmpty());

    window->close();
    // The list of windows is awaited because a closed window may leave it only once events are
    // handled. With no window left, the project checked below has to come from the disk.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ovlin().windows().isEmpty(); }));
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project(), edited);
    EXPECT_EQ(reopened->document()->project().pages.size(), 2);
    EXPECT_FALSE(reopened->isWindowModified());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as set, so it
    // appears here for an unmodified document too.
    EXPECT_EQ(reopened->windowTitle(), QStringLiteral("Fixture[*]"));
}

TEST_F(DocumentWindowTest, BadOpensShowTheirSentenceAndOpenNoWindow)
{
    // A package folder that exists but holds no document.json. It gets the damaged sentence, while
    // a path that does not exist at all gets the one about a missing manifest.
    const QString empty = folder.filePath("x.ovlin");
    QDir().mkpath(empty);
    const QString truncated = folder.filePath("truncated.ovlin");
    QDir().mkpath(truncated);
    // Forty bytes end the JSON in mid-object, and this folder has no Recovery copy to fall back
    // on.
    writeFile(truncated + "/document.json", OvlinTest::readFile(path + "/document.json").left(40));
    const QString newer = folder.filePath("newer.ovlin");
    QDir().mkpath(newer);
    QDir().mkpath(newer + "/Recovery");
    // The replacement depends on the exact spelling the encoder writes, with one space after the
    // colon. If that spelling changed, nothing would be replaced and this case would hold a
    // readable format 2 project.
    const QByteArray version3 = OvlinTest::readFile(path + "/document.json")
                                    .replace("\"formatVersion\": 2", "\"formatVersion\": 3");
    writeFile(newer + "/document.json", version3);
    // The recovery copy has the newer format as well, so the expected answer is the sentence about
    // the version even though a Recovery folder is there.
    writeFile(newer + "/Recovery/document.json", version3);
    // Refused by validation on a later page, after its first page was shown.
    const QString refused = folder.filePath("refused.ovlin");
    // Page one stays valid and page two gets a width of 10. With two pages in the list, the
    // sentence expected below is "Page 2 has an invalid canvas size."
    ComicProject badSecondPage = OvlinDocument::readProject(path);
    badSecondPage.appendPage();
    badSecondPage.pages.last().width = 10;
    ComicPackageDisk::write(ComicProjectPackage::encode(badSecondPage), refused);
    const QString text = folder.filePath("notes.txt");
    writeFile(text, "Just some notes.\n");

    const struct {
        QString path;
        QString sentence; // empty: the JSON reader's own sentence
    } cases[] = {
        {folder.filePath("missing.ovlin"), "This Ovlin project is missing its document manifest."},
        {empty, "This Ovlin project is damaged and recovery data could not be read."},
        {truncated, "This Ovlin project is damaged and recovery data could not be read."},
        {newer, "This project was created by a newer version of Ovlin (format 3)."},
        {refused, QStringLiteral("Page %1 has an invalid canvas size.").arg(badSecondPage.pages.size())},
        {text, {}},
    };
    for (const auto& bad : cases) {
        // Cleared for each case, so the count of one below shows that this open reported exactly
        // one error. The window count stays at one because the fixture's window is still open.
        prompts.errors.clear();
        EXPECT_EQ(openDocument(bad.path), nullptr) << bad.path.toStdString();
        EXPECT_EQ(ovlin().windows().size(), 1);
        ASSERT_EQ(prompts.errors.size(), 1) << bad.path.toStdString();
        if (bad.sentence.isEmpty())
            EXPECT_FALSE(prompts.errors.first().isEmpty());
        else
            EXPECT_EQ(prompts.errors.first().toStdString(), bad.sentence.toStdString());
    }
}

TEST_F(DocumentWindowTest, TheThreeOpenFormsGiveEqualProjects)
{
    const QString bare = folder.filePath("Bare.json");
    writeFile(bare, OvlinTest::readFile(path + "/document.json"));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ovlin().windows().isEmpty(); }));

    // Two of the forms go through openDocument(): the document inside the package, which must
    // resolve to the package folder, and a bare copy of the same JSON. The third, the package
    // folder, is read with readProject().
    dialogs.openAnswers = {path + "/document.json", bare};
    OvlinMainWindow* insideDocument = openDocument(path + "/document.json");
    ASSERT_NE(insideDocument, nullptr);
    EXPECT_EQ(insideDocument->document()->filePath(), QFileInfo(path).absoluteFilePath());
    const ComicProject project = insideDocument->document()->project();
    insideDocument->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ovlin().windows().isEmpty(); }));

    OvlinMainWindow* bareWindow = openDocument(bare);
    ASSERT_NE(bareWindow, nullptr);
    EXPECT_EQ(bareWindow->document()->project(), project);
    EXPECT_FALSE(bareWindow->offersInitialTemplateChooser());
    // A bare JSON file gives the window its project and its title but no file of its own. That is
    // why Save has to ask for a place below.
    EXPECT_FALSE(bareWindow->document()->hasFile());
    EXPECT_EQ(bareWindow->windowTitle(), QStringLiteral("Bare[*]"));
    EXPECT_EQ(OvlinDocument::readProject(path), project);

    // Save asks for a package and never writes over the JSON file.
    const QByteArray bareBytes = OvlinTest::readFile(bare);
    const QString package = folder.filePath("FromBare.ovlin");
    dialogs.saveAnswers = {package};
    bareWindow->saveAction()->trigger();
    ASSERT_TRUE(waitForSave(bareWindow));
    // The suggestion takes the base name of the JSON file with the package suffix: Bare.json gives
    // Bare.ovlin.
    EXPECT_EQ(dialogs.suggestedNames, QStringList{"Bare.ovlin"});
    // The project opened last was the package, by its document: Save As starts beside it.
    EXPECT_EQ(dialogs.starts.last().folder, QDir::cleanPath(folder.path()));
    EXPECT_EQ(OvlinTest::readFile(bare), bareBytes);
    EXPECT_EQ(OvlinDocument::readProject(package), project);
    EXPECT_EQ(bareWindow->document()->filePath(), QFileInfo(package).absoluteFilePath());
}

TEST_F(DocumentWindowTest, SaveAsReplacesOnlyOvlinProjectsAndAsksFirst)
{
    addPageThroughTheBinding(window);
    const QString other = folder.filePath("Other.ovlin");
    // This package is a fresh project with another identity and without the page added above, so a
    // replacement shows up in its contents.
    ComicPackageDisk::write(ComicProjectPackage::encode(OvlinDocument::newDocumentProject()), other);
    const QByteArray otherBytes = OvlinTest::readFile(other + "/document.json");
    const QString plainFile = folder.filePath("plain.ovlin");
    writeFile(plainFile, "not a project");
    const QString foreignFolder = folder.filePath("Photos.ovlin");
    QDir().mkpath(foreignFolder);

    // Both targets carry the .ovlin suffix, one as a plain file and one as an empty folder, so the
    // suffix alone does not make them projects. The refusal comes before a save starts, hence
    // isSaving() is checked straight after the trigger.
    for (const QString& refused : {plainFile, foreignFolder}) {
        prompts.errors.clear();
        dialogs.saveAnswers = {refused};
        window->saveAsAction()->trigger();
        EXPECT_FALSE(window->document()->isSaving());
        ASSERT_EQ(prompts.errors.size(), 1);
        EXPECT_EQ(prompts.errors.first(),
                  QStringLiteral("\u201C%1\u201D is not an Ovlin project, so Ovlin will not replace it.")
                      .arg(QFileInfo(refused).fileName()));
    }
    EXPECT_EQ(OvlinTest::readFile(plainFile), QByteArray("not a project"));

    prompts.replaceAnswer = false;
    dialogs.saveAnswers = {other};
    window->saveAsAction()->trigger();
    // The questions were not cleared since the refusals above, so a list of exactly one name also
    // shows that those two targets were refused without asking.
    EXPECT_EQ(prompts.replaceQuestions, QStringList{"Other.ovlin"});
    EXPECT_FALSE(window->document()->isSaving());
    EXPECT_EQ(OvlinTest::readFile(other + "/document.json"), otherBytes);

    prompts.replaceAnswer = true;
    dialogs.saveAnswers = {other};
    window->saveAsAction()->trigger();
    ASSERT_TRUE(waitForSave(window));
    EXPECT_EQ(OvlinDocument::readProject(other), window->document()->project());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Other[*]"));
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(DocumentWindowTest, ABigProjectShowsItsFirstPageWhileTheRestIsReadAndTakesNoEditUntilWhole)
{
    ComicProject big = OvlinDocument::readProject(path);
    big.title = QStringLiteral("Big");
    // 200 pages with 30 added captions each make 6000 captions, placed from (40, 80) to (69, 109),
    // so that reading takes long enough to observe the loading state.
    while (big.pages.size() < 200)
        big.appendPage();
    for (ComicPage& page : big.pages) {
        for (int i = 0; i < 30; ++i)
            page.elements.append(ComicElement::make(ComicElementKind::caption, {40.0 + i, 80.0 + i}));
    }
    const QString bigPath = folder.filePath(QStringLiteral("Big.ovlin"));
    ComicPackageDisk::write(ComicProjectPackage::encode(big), bigPath);
    const ComicProject whole = OvlinDocument::readProject(bigPath);

    // Asked of the app directly, so the window is in hand while the document is still loading. The
    // QPointer turns null if the window is destroyed during the waits.
    const QPointer<OvlinMainWindow> opened = ovlin().openDocument(bigPath);
    ASSERT_TRUE(opened);
    OvlinDocument* document = opened->document();
    EXPECT_TRUE(document->isLoading());
    // The starting values are ones the checks below reject: if the signal never came, shown would
    // stay false, undoSteps -1 and modified true.
    struct {
        bool shown = false;
        bool loading = false;
        QList<ComicPage> pages;
        QList<ComicPage> pagesAfterEdit;
        int undoSteps = -1;
        bool modified = true;
    } seen;
    // Connected before the event loop runs again, so the signal is not missed. The lambda tries an
    // edit while loading and copies the pages on both sides of it; results are kept and checked
    // after the wait.
    QObject::connect(document, &OvlinDocument::firstPageShown, opened, [&] {
        seen.shown = true;
        seen.loading = document->isLoading();
        seen.pages = document->project().pages;
        opened->workspaceController()->editPath().updateProject(
            QStringLiteral("Add Page"), [](ComicProject& project) { project.appendPage(); });
        seen.pagesAfterEdit = document->project().pages;
        seen.undoSteps = opened->undoStack()->count();
        seen.modified = document->isModified();
    });
    // The pointer is tested first so that the document is not touched once its window is gone; the
    // wait then runs out and fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !document->isLoading(); }, 30000));

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.loading);
    EXPECT_EQ(seen.pages, QList<ComicPage>{whole.pages.first()});
    EXPECT_EQ(seen.pagesAfterEdit, seen.pages);
    EXPECT_EQ(seen.undoSteps, 0);
    EXPECT_FALSE(seen.modified);

    // Whole: the project as read, and edits are taken.
    EXPECT_EQ(document->project(), whole);
    EXPECT_FALSE(document->isModified());
    // The same edit that was ignored during loading now gives 201 pages and one undo step, which
    // shows that the loading state was what held it back.
    opened->workspaceController()->editPath().updateProject(
        QStringLiteral("Add Page"), [](ComicProject& project) { project.appendPage(); });
    EXPECT_EQ(document->project().pages.size(), whole.pages.size() + 1);
    EXPECT_EQ(opened->undoStack()->count(), 1);
}
