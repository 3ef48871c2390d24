/*
 * Checks what a window does with its own edits when the package it opened has since been saved by
 * another document, replaced or deleted. The tests open a window, change the package behind its
 * back, edit through the undo bridge, and then either call save() and answer the question box or
 * let autosave run. Afterwards they compare what is on disk with both sides' versions, and look at
 * the window's path, modified state and messages. Saving runs on the event loop, so each result is
 * waited for, up to 20 seconds, before it is checked.
 */
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "App/SaveConflictQuestion.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"

namespace {

// Edits the project the way the window's own commands can: it writes through the binding and then
// records the step. However many pages are added, they make one undo step, since there is one
// record call with the project as it was before the first of them.
void addPages(OvlinMainWindow* window, int count)
{
    const Binding<ComicProject> binding = window->undoBridge()->projectBinding();
    const ComicProject before = binding.get();
    ComicProject edited = before;
    for (int i = 0; i < count; ++i)
        edited.appendPage();
    binding.set(edited);
    window->undoBridge()->record(before, QStringLiteral("Add Page"));
}

// Every file under `folder` with its bytes, by path inside it.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and system files are listed too, so that a stray file left inside the package shows
    // up as a difference. Empty folders do not appear in the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        // A file that can't be opened still gets an entry, so it is not mistaken for a missing
        // one.
        files.insert(QDir(folder).relativeFilePath(file), in.open(QIODevice::ReadOnly) ? in.readAll() : "unreadable");
    }
    return files;
}

// Creates the missing parent folders first. A failed assertion here leaves only this helper: the
// caller goes on, with the test marked as failed.
void writeFileAt(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What another program may put in place of a package: something this build cannot read, or
// something that is no project at all.
struct Replacement {
    const char* name;
    // Called once the old package is gone, so it builds the whole content at the path and nothing
    // of the old package is mixed in.
    std::function<void(const QString& path)> put;
    bool isProject; // a project package (Replace may be offered), or never to be replaced
};

const std::vector<Replacement>& replacements()
{
    static const std::vector<Replacement> rows = {
        {"a folder of other files",
         [](const QString& path) {
             writeFileAt(path + "/notes.txt", "the other program's notes");
             writeFileAt(path + "/Drawings/sketch.png", QByteArray("\x89PNG sketch", 11));
             // A folder named Recovery without a document in it: the name alone must not make this
             // folder count as a project.
             writeFileAt(path + "/Recovery/readme", "not a document");
         },
         false},
        {"a project of a newer format",
         [](const QString& path) {
             ComicProject newer = OvlinDocument::newDocumentProject();
             for (int i = 0; i < 6; ++i)
                 newer.appendPage();
             ComicPackageDisk::write(ComicProjectPackage::encode(newer), path);
             // The main copy and the recovery copy are both raised to the newer version, so that
             // no copy in the current format is left to read.
             for (const char* copy : {"/document.json", "/Recovery/document.json"}) {
                 QFile file(path + copy);
                 ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                 QByteArray bytes = file.readAll();
                 file.close();
                 // Changes the version in the written text. The key with its quotes, colon and
                 // space is 17 characters long, so the digit sits at `at` + 17, and 2 becomes 3
                 // with the length unchanged. If the encoder ever writes the key or the version
                 // differently, the assertion below stops the row here instead of leaving a
                 // readable project.
                 const qsizetype at = bytes.indexOf("\"formatVersion\": 2");
                 ASSERT_GE(at, 0);
                 bytes[at + qsizetype(qstrlen("\"formatVersion\": "))] = '3';
                 writeFileAt(path + copy, bytes);
             }
         },
         true},
        {"an unreadable document",
         [](const QString& path) {
             // Both copies break off in the middle of the JSON. The package still has a project's
             // layout, which is why the row counts as a project and Replace is expected to be
             // offered.
             writeFileAt(path + "/document.json", "{ \"formatVersion\": ");
             writeFileAt(path + "/Recovery/document.json", "{ \"formatVersion\": ");
             // An extra file beside the broken documents, so that comparing the files also shows
             // whether the assets were left alone.
             writeFileAt(path + "/Assets/kept.image", "bytes of the other program");
         },
         true},
    };
    return rows;
}

// The packages in `folder`, by name.
QStringList packagesIn(const QString& folder)
{
    // A package is a directory, not a file, hence the Dirs filter.
    return QDir(folder).entryList({"*.ovlin"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}

// A window on a package that another program (a second document on the same package, as a second
// Ovlin process would hold it) also opens and saves.
class ChangesMadeElsewhereTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        OvlinAppTest::SetUp();
    }

    void TearDown() override
    {
        // The interval is set for the class, not for one window, so a test that shortened it to 30
        // ms must not pass that on to the next. TearDown also runs after a failed assertion.
        OvlinMainWindow::setAutosaveInterval(OvlinMainWindow::defaultAutosaveInterval);
        OvlinAppTest::TearDown();
    }

    QString writePackage(const QString& name) { return writeTitledPackage(folder.path(), name); }

    // Another program opens the package, adds `count` pages and saves: the project it wrote.
    static ComicProject saveFromAnotherProgram(const QString& path, int count)
    {
        // Works on a document of its own, without a window, so the window under test can learn of
        // this save only from the disk.
        const std::unique_ptr<OvlinDocument> other(OvlinDocument::open(path, path));
        // The project is read only once loading has ended. Taken earlier, it might lack pages, and
        // the save would then write an incomplete project. These are EXPECT checks because ASSERT
        // can't be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !other->isLoading(); }, 20000));
        ComicProject project = other->project();
        for (int i = 0; i < count; ++i)
            project.appendPage();
        other->setProject(project);
        EXPECT_TRUE(other->save(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !other->isSaving(); }, 20000));
        EXPECT_FALSE(other->isModified());
        return project;
    }

    // Opens a window on the package at `path`, then another program puts what `row` says in its
    // place; the window, or null.
    OvlinMainWindow* openThenReplace(const QString& path, const Replacement& row)
    {
        // The window has to open the package before it is removed, so that it knows the earlier
        // state and the replacement is a change to it.
        OvlinMainWindow* window = openDocument(path);
        if (!window || !QDir(path).removeRecursively())
            return nullptr;
        row.put(path);
        return window;
    }

    // Finds the box by its object name among the window's children and also requires it to be
    // visible, so a box that was answered but not yet deleted is not taken for a new question.
    // Returns null when none appears in time.
    static QMessageBox* waitForQuestion(OvlinMainWindow* window)
    {
        QMessageBox* question = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            question = window->findChild<QMessageBox*>(QStringLiteral("saveConflictQuestion"));
            return question && question->isVisible();
        }, 20000);
        return shown ? question : nullptr;
    }

    // Waits for a running save to end and returns at once if there is none. It doesn't tell
    // whether the save succeeded, so callers look at the disk or at isModified() afterwards.
    static bool waitForSave(OvlinMainWindow* window)
    {
        return QTest::qWaitFor([window] { return !window->document()->isSaving(); }, 20000);
    }

    FakeFileDialogs dialogs;
    FakePrompts prompts;
    QTemporaryDir folder;
};

// Goes through the three answers, each on a package of its own. Replace leaves our version on
// disk, the copy leaves theirs and puts ours beside it, and cancel leaves theirs and keeps our
// edit unsaved in the window.
TEST_F(ChangesMadeElsewhereTest, ASaveAfterAnotherProgramSavedAsksAndEachAnswerKeepsWhatItSays)
{
    const struct {
        const char* button;
        SaveConflictAnswer answer;
    } rows[] = {
        {"replaceButton", SaveConflictAnswer::replace},
        {"saveConflictCopyButton", SaveConflictAnswer::saveConflictCopy},
        {"cancelButton", SaveConflictAnswer::cancel},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // The rows use Shared0, Shared1 and Shared2 in one folder, so what an earlier row left
        // behind is still there when a later one looks.
        const QString path = writePackage(QStringLiteral("Shared%1").arg(index++));
        OvlinMainWindow* window = openDocument(path);
        ASSERT_NE(window, nullptr);

        // Starting from n pages, their version has n + 2 and ours n + 1, so a comparison can't
        // pass by taking one for the other.
        const ComicProject theirs = saveFromAnotherProgram(path, 2);
        addPages(window, 1);
        const ComicProject ours = window->document()->project();
        // Stays empty until the callback runs, which tells a save still waiting for its answer
        // from one that ended with false.
        std::optional<bool> saved;
        window->save([&saved](bool done) { saved = done; });
        QMessageBox* question = waitForQuestion(window);
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->text().contains(QStringLiteral("Shared")));
        EXPECT_EQ(OvlinDocument::readProject(path), theirs); // nothing written before the answer
        question->findChild<QPushButton*>(row.button)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));
        ASSERT_TRUE(waitForSave(window));

        // The packages whose names start with this row's base name, without the package itself:
        // these are the conflict copies of this row. The prefix matters in the last row, where the
        // copy of Shared1 is still in the folder and must not count for Shared2.
        const QStringList otherPackages = [&] {
            QStringList names = packagesIn(folder.path());
            names.removeAll(QFileInfo(path).fileName());
            const QString base = QFileInfo(path).completeBaseName();
            names.removeIf([&base](const QString& name) { return !name.startsWith(base); });
            return names;
        }();
        switch (row.answer) {
        case SaveConflictAnswer::replace:
            EXPECT_TRUE(*saved);
            EXPECT_EQ(OvlinDocument::readProject(path), ours);
            EXPECT_FALSE(window->document()->isModified());
            EXPECT_TRUE(otherPackages.isEmpty()) << otherPackages.join(", ").toStdString();
            break;
        case SaveConflictAnswer::saveConflictCopy: {
            EXPECT_TRUE(*saved);
            EXPECT_EQ(OvlinDocument::readProject(path), theirs);
            ASSERT_EQ(otherPackages.size(), 1);
            const QString copyPath = QDir(folder.path()).absoluteFilePath(otherPackages.first());
            // The copy answer is the second row, so its package is Shared1.
            EXPECT_TRUE(otherPackages.first().startsWith(QStringLiteral("Shared1 — Conflict Copy (")))
                << otherPackages.first().toStdString();
            const ComicProject copy = OvlinDocument::readProject(copyPath);
            EXPECT_EQ(copy.pages, ours.pages);
            // Same pages but another id: the copy is a separate project, not a second file of the
            // same one.
            EXPECT_NE(copy.id, ours.id);
            EXPECT_TRUE(copy.title.startsWith(ours.title + QStringLiteral(" — Conflict Copy ("))) << copy.title.toStdString();
            // The window goes on with the copy.
            EXPECT_EQ(window->document()->filePath(), copyPath);
            EXPECT_EQ(window->document()->project(), copy);
            EXPECT_FALSE(window->document()->isModified());
            break;
        }
        case SaveConflictAnswer::cancel:
            EXPECT_FALSE(*saved);
            EXPECT_EQ(OvlinDocument::readProject(path), theirs);
            EXPECT_TRUE(window->document()->isModified());
            EXPECT_EQ(window->document()->filePath(), path);
            EXPECT_TRUE(otherPackages.isEmpty()) << otherPackages.join(", ").toStdString();
            break;
        }
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(", ").toStdString();
        // After cancel the document still has unsaved changes. Marking it saved lets the window
        // close without them getting in the way of the next row.
        window->document()->markSaved();
        window->close();
    }
}

// Covers the cases around the question: a window's own repeated saves don't raise it, a different
// project at the path does, and a path where nothing is left is simply written.
TEST_F(ChangesMadeElsewhereTest, AReplacedPackageIsNotOverwrittenUnaskedAndAnUnchangedOrDeletedOneIsJustSaved)
{
    const QString path = writePackage(QStringLiteral("Replaced"));
    OvlinMainWindow* window = openDocument(path);
    ASSERT_NE(window, nullptr);

    // Saves while nobody else touches the package ask nothing.
    for (int i = 0; i < 2; ++i) {
        // The second round saves over the window's own first save, so it shows that the window
        // does not take what it wrote itself for somebody else's change.
        addPages(window, 1);
        window->save();
        ASSERT_TRUE(waitForSave(window));
        EXPECT_FALSE(window->document()->isModified());
    }
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("saveConflictQuestion")), nullptr);

    // Another project put in its place.
    ComicProject another = OvlinDocument::newDocumentProject();
    another.title = QStringLiteral("Another Project");
    another.modifiedAt = fixedNow();
    ComicPackageDisk::write(ComicProjectPackage::encode(another), path);
    addPages(window, 1);
    window->save();
    QMessageBox* question = waitForQuestion(window);
    ASSERT_NE(question, nullptr);
    question->findChild<QPushButton*>("cancelButton")->click();
    // This save was given no callback to wait for. Running the event loop for a moment gives a
    // write that should not happen the chance to show up in the next check.
    QTest::qWait(50);
    EXPECT_EQ(OvlinDocument::readProject(path), another);

    // A deleted package is written anew.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // The cancelled save left the window's edit in place, so there is still something to write. No
    // question is answered here: if one came up, the package would not be written and the check on
    // its content would fail.
    const ComicProject ours = window->document()->project();
    window->save();
    ASSERT_TRUE(waitForSave(window));
    EXPECT_EQ(OvlinDocument::readProject(path), ours);
    EXPECT_FALSE(window->document()->isModified());
}

// The same conflict without a save() call: autosave has nobody to ask, so it must leave their
// package alone, write ours as a copy, move the window to that copy and name it in the autosave
// message.
TEST_F(ChangesMadeElsewhereTest, AutosaveKeepsItsVersionAsAConflictCopyAndSaysSo)
{
    OvlinMainWindow::setAutosaveInterval(std::chrono::milliseconds(30));
    const QString path = writePackage(QStringLiteral("Autosaved"));
    OvlinMainWindow* window = openDocument(path);
    ASSERT_NE(window, nullptr);

    // Their save is finished before our edit is made, so the autosave of that edit is certain to
    // meet a changed package.
    const ComicProject theirs = saveFromAnotherProgram(path, 2);
    addPages(window, 1);
    const ComicProject ours = window->document()->project();
    // Nothing in this test calls save(), so the modified state clearing is the sign that autosave
    // has written the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->document()->isModified(); }, 20000));

    EXPECT_EQ(OvlinDocument::readProject(path), theirs);
    const QString copyPath = window->document()->filePath();
    EXPECT_NE(copyPath, path);
    const ComicProject copy = OvlinDocument::readProject(copyPath);
    EXPECT_EQ(copy.pages, ours.pages);
    EXPECT_NE(copy.id, ours.id);
    EXPECT_TRUE(window->autosaveMessage().contains(QFileInfo(copyPath).completeBaseName()))
        << window->autosaveMessage().toStdString();
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("saveConflictQuestion")), nullptr);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// For each replacement, the question offers Replace only when the thing on disk has the form of a
// project, and offers the copy in every case. Cancelling must then leave each file as it was.
TEST_F(ChangesMadeElsewhereTest, ASaveNeverWritesOverWhatThisBuildCannotReadOrWhatIsNoProject)
{
    int index = 0;
    for (const Replacement& row : replacements()) {
        SCOPED_TRACE(row.name);
        const QString path = writePackage(QStringLiteral("Put%1").arg(index++));
        OvlinMainWindow* window = openThenReplace(path, row);
        ASSERT_NE(window, nullptr);
        // Taken after the replacement and before the save. The files are compared byte by byte
        // because these contents are not meant to be readable as a project.
        const QMap<QString, QByteArray> theirs = filesUnder(path);

        addPages(window, 1);
        std::optional<bool> saved;
        window->save([&saved](bool done) { saved = done; });
        QMessageBox* question = waitForQuestion(window);
        ASSERT_NE(question, nullptr);
        // Checks both directions at once: the button must be there for a project and must be
        // absent for the folder of other files.
        EXPECT_EQ(question->findChild<QPushButton*>("replaceButton") != nullptr, row.isProject);
        EXPECT_NE(question->findChild<QPushButton*>("saveConflictCopyButton"), nullptr);
        if (!row.isProject) {
            EXPECT_TRUE(question->text().contains(QStringLiteral("is not an Ovlin project, so Ovlin will not replace it")))
                << question->text().toStdString();
        }
        question->findChild<QPushButton*>("cancelButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));

        EXPECT_FALSE(*saved);
        EXPECT_EQ(filesUnder(path), theirs);
        // Only the package itself may match its base name. A conflict copy would carry the same
        // name at its start and make the count 2.
        EXPECT_EQ(packagesIn(folder.path()).filter(QFileInfo(path).completeBaseName()).size(), 1);
        EXPECT_TRUE(window->document()->isModified());
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(", ").toStdString();
        window->document()->markSaved();
        window->close();
    }
}

// Autosave on the same three replacements. It makes no difference here whether a replacement looks
// like a project: none is overwritten and each gets a conflict copy in the same folder, without a
// question.
TEST_F(ChangesMadeElsewhereTest, AutosaveWritesAConflictCopyBesideWhatThisBuildCannotReadOrWhatIsNoProject)
{
    OvlinMainWindow::setAutosaveInterval(std::chrono::milliseconds(30));
    int index = 0;
    for (const Replacement& row : replacements()) {
        SCOPED_TRACE(row.name);
        const QString path = writePackage(QStringLiteral("Auto%1").arg(index++));
        OvlinMainWindow* window = openThenReplace(path, row);
        ASSERT_NE(window, nullptr);
        const QMap<QString, QByteArray> theirs = filesUnder(path);

        addPages(window, 1);
        const ComicProject ours = window->document()->project();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->document()->isModified(); }, 20000));

        EXPECT_EQ(filesUnder(path), theirs);
        const QString copyPath = window->document()->filePath();
        EXPECT_EQ(QFileInfo(copyPath).absolutePath(), QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFileInfo(copyPath).fileName().startsWith(QFileInfo(path).completeBaseName() + " — Conflict Copy ("))
            << copyPath.toStdString();
        EXPECT_EQ(OvlinDocument::readProject(copyPath).pages, ours.pages);
        EXPECT_TRUE(window->autosaveMessage().contains(QFileInfo(copyPath).completeBaseName()));
        EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("saveConflictQuestion")), nullptr);
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(", ").toStdString();
        // No markSaved() is needed before closing, because the autosave has already left the
        // document unmodified.
        window->close();
    }
}

// The conflict copy is a project of its own: stepping back past it keeps the copy's id and
// title, so no later save puts a second package with the original's id and title beside it.
TEST_F(ChangesMadeElsewhereTest, UndoAcrossAConflictCopyKeepsTheCopysIdentity)
{
    const QString path = writePackage(QStringLiteral("Identity"));
    OvlinMainWindow* window = openDocument(path);
    ASSERT_NE(window, nullptr);
    const ComicProject original = window->document()->project();
    const ComicProject theirs = saveFromAnotherProgram(path, 2);
    addPages(window, 1);
    window->save();
    QMessageBox* question = waitForQuestion(window);
    ASSERT_NE(question, nullptr);
    question->findChild<QPushButton*>("saveConflictCopyButton")->click();
    // The save was given no callback, so the new path is the sign that the window has gone over to
    // the copy. Only then is the path read that the rest of the test relies on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->document()->filePath() != path; }, 20000));
    ASSERT_TRUE(waitForSave(window));
    const QString copyPath = window->document()->filePath();
    const ComicProject copy = OvlinDocument::readProject(copyPath);

    // The step was recorded before the copy existed, so the project it goes back to carries the
    // original id and title. Undo has to bring back its pages but keep the identity the document
    // has now.
    window->undoBridge()->undo();
    EXPECT_EQ(window->document()->project().pages, original.pages);
    EXPECT_EQ(window->document()->project().id, copy.id);
    EXPECT_EQ(window->document()->project().title, copy.title);
    // Saves the undone state as well, to show that it goes into the copy's package with the copy's
    // id and title, while the package at the first path still holds their version.
    window->save();
    ASSERT_TRUE(waitForSave(window));
    const ComicProject undone = OvlinDocument::readProject(copyPath);
    EXPECT_EQ(undone.pages, original.pages);
    EXPECT_EQ(undone.id, copy.id);
    EXPECT_EQ(undone.title, copy.title);
    EXPECT_EQ(OvlinDocument::readProject(path), theirs);

    // The other end of the step was also recorded under the original identity, so redo needs the
    // same check: the added page returns, the id and title stay the copy's.
    window->undoBridge()->redo();
    EXPECT_EQ(window->document()->project().pages, copy.pages);
    EXPECT_EQ(window->document()->project().id, copy.id);
    EXPECT_EQ(window->document()->project().title, copy.title);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(", ").toStdString();
}
