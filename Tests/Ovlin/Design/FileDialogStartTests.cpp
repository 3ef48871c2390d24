/*
 * Checks which folder and file name the file dialogs start with. Each test gets its own temporary
 * tree of folders and passes its paths to FileDialogStarts, along with a callback for the last
 * project where one matters. Project dialogs are answered from the paths given in the call, while
 * image imports depend on what imagesImported() was told before, so the order of calls matters
 * there.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Design/FileDialogStart.h"

namespace {

// A home with the user's folders, a folder of comics holding a package, and a folder holding the
// project saved last.
class FileDialogStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // mkpath() also makes the parents, so Comics and A.ovlin come with Assets. No files are
        // made: the project and image paths in the tests need not exist, but the folder they lead
        // to must.
        for (const char* folder : {"Documents", "Pictures", "Home", "Comics/A.ovlin/Assets", "Comics/A.ovlin/Inner.ovlin",
                                   "Last/B.ovlin", "Scans"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    }

    // An empty path stays empty and stands for "no project"; joined to the root it would name the
    // root folder instead.
    QString at(const QString& relative) const { return relative.isEmpty() ? QString() : QDir(root.path()).filePath(relative); }

    // Tests swap one of these for "Missing", which SetUp() does not create, to reach the next
    // fallback.
    FileDialogStarts::Places places() const { return {at("Documents"), at("Pictures"), at("Home")}; }

    QTemporaryDir root;
};

}

TEST_F(FileDialogStartTest, ProjectDialogsStartBesideTheProjectOutsideAnyPackage)
{
    // Project, lastProject and folder are relative and go through at(); the two names are compared
    // as written.
    struct Case {
        const char* what;
        QString project;
        QString lastProject;
        QString name;
        QString folder;
        QString expectedName;
    };
    // The rows walk down the fallbacks: the project's folder, then the last project's, then
    // Documents, each passed over if it is gone. A path inside nested packages climbs out of the
    // outermost one, so Comics/A.ovlin/Inner.ovlin gives Comics.
    const QList<Case> cases = {
        {"a saved package", "Comics/A.ovlin", "Last/B.ovlin", "A.ovlin", "Comics", "A.ovlin"},
        {"its document file", "Comics/A.ovlin/document.json", "", "A.ovlin", "Comics", "A.ovlin"},
        {"a file deep inside it", "Comics/A.ovlin/Assets/1.image", "", "", "Comics", ""},
        {"a package inside a package", "Comics/A.ovlin/Inner.ovlin", "", "", "Comics", ""},
        {"an upper-case extension", "Comics/A.OVLIN", "", "", "Comics", ""},
        {"a bare project file", "Comics/bare.json", "", "", "Comics", ""},
        {"untitled: beside the last project", "", "Last/B.ovlin", "Untitled.ovlin", "Last", "Untitled.ovlin"},
        {"untitled: last opened by its document", "", "Last/B.ovlin/document.json", "", "Last", ""},
        {"untitled: nothing opened yet", "", "", "Untitled.ovlin", "Documents", "Untitled.ovlin"},
        {"untitled: the last project's folder is gone", "", "Gone/C.ovlin", "", "Documents", ""},
        {"the project's folder is gone", "Gone/A.ovlin", "Last/B.ovlin", "", "Last", ""},
        {"a name with a slash stays one name", "Comics/A.ovlin", "", "Cats/Dogs.pdf", "Comics", "Cats-Dogs.pdf"},
    };
    for (const Case& row : cases) {
        // Resolved first and captured by value, so the callback owns its copy of the path.
        const QString lastProject = at(row.lastProject);
        const FileDialogStarts starts(places(), [lastProject] { return lastProject; });
        EXPECT_EQ(starts.besideProject(at(row.project), row.name), (FileDialogStart{at(row.folder), row.expectedName}))
            << row.what;
    }

    // Without a documents folder the home folder is the last resort.
    const FileDialogStarts noDocuments({at("Missing"), at("Pictures"), at("Home")});
    EXPECT_EQ(noDocuments.besideProject({}, {}).folder, at("Home"));
}

TEST_F(FileDialogStartTest, PhotosStartInPicturesAndAnImportWhereTheLastAcceptedOneCameFrom)
{
    FileDialogStarts starts(places());
    EXPECT_EQ(starts.forImages(ImageDialogKind::photos).folder, at("Pictures"));
    EXPECT_EQ(starts.forImages(ImageDialogKind::import).folder, at("Home"));

    // With files from two folders, the first one decides: Scans, not Comics. Photos keep their own
    // start.
    starts.imagesImported({at("Scans/one.png"), at("Comics/two.png")});
    EXPECT_EQ(starts.forImages(ImageDialogKind::import).folder, at("Scans"));
    EXPECT_EQ(starts.forImages(ImageDialogKind::photos).folder, at("Pictures"));

    // A cancelled import changes nothing; one from inside a package starts outside it next.
    starts.imagesImported({});
    EXPECT_EQ(starts.forImages(ImageDialogKind::import).folder, at("Scans"));
    // The folder of this file is Assets, inside A.ovlin, so the start moves up to Comics, as it
    // does for projects.
    starts.imagesImported({at("Comics/A.ovlin/Assets/1.image")});
    EXPECT_EQ(starts.forImages(ImageDialogKind::import).folder, at("Comics"));

    // Without a Pictures folder photos start at home.
    EXPECT_EQ(FileDialogStarts({at("Documents"), at("Missing"), at("Home")}).forImages(ImageDialogKind::photos).folder,
              at("Home"));
}
