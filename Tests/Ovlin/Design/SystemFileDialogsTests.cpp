#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "Design/FileDialogs.h"

namespace {

// The system dialogs, answered by driving the open dialog as a user would.
class SystemFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("other.ovlin")));
        FileDialogs::setInstance(nullptr);
    }

    static QFileDialog* openDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Types `name` into the open dialog's name field and presses its default button.
    static void typeAndAccept(const QString& name)
    {
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        // The dialog's own accept is protected: pressing its default button calls it as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
        QCoreApplication::processEvents();
    }

    QString package() const { return QDir(folder.path()).filePath(QStringLiteral("other.ovlin")); }

    QTemporaryDir folder;
};

}

TEST_F(SystemFileDialogsTest, SaveProjectChoosesAnExistingPackageByItsNameOrBySelectingIt)
{
    QString answer = QStringLiteral("none");
    const auto saveAs = [&] {
        FileDialogs::saveProject(nullptr, package(), QStringLiteral("Mine"), [&answer](const QString& path) { answer = path; });
    };
    saveAs();
    ASSERT_NE(openDialog(), nullptr);
    typeAndAccept(QStringLiteral("other.ovlin"));
    EXPECT_EQ(answer, package());
    EXPECT_EQ(openDialog(), nullptr);

    // Selecting the package and saving chooses it.
    answer = QStringLiteral("none");
    saveAs();
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->selectFile(package());
    QMetaObject::invokeMethod(openDialog(), "accept");
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(answer).canonicalPath(), QDir(package()).canonicalPath());

    // A new name still gets the package suffix.
    saveAs();
    typeAndAccept(QStringLiteral("fresh"));
    EXPECT_EQ(QDir::cleanPath(answer), QDir(folder.path()).filePath(QStringLiteral("fresh.ovlin")));
}

// Each dialog shows the folder and name it was given, whatever the dialog before it was left
// at: one cancelled inside a folder of photos leaves neither that folder nor its name behind.
TEST_F(SystemFileDialogsTest, DialogsStartBesideTheProjectWithItsNameAfterOneWasCancelledElsewhere)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("photos")));
    const QString photos = QDir(folder.path()).filePath(QStringLiteral("photos"));
    const auto expectStart = [this](const QString& name) {
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath()) << name.toStdString();
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), name);
    };
    const auto cancelInPhotos = [&] {
        // Typing a folder's name and accepting goes into the folder, as a user browses.
        typeAndAccept(QStringLiteral("photos"));
        ASSERT_NE(openDialog(), nullptr);
        EXPECT_EQ(QDir(openDialog()->directory()).canonicalPath(), QDir(photos).canonicalPath());
        openDialog()->selectFile(photos);
        openDialog()->reject();
        QCoreApplication::processEvents();
    };
    QStringList answers;
    const auto record = [&answers](const QString& path) { answers.append(path); };

    for (int round = 0; round < 2; ++round) {
        FileDialogs::saveProject(nullptr, package(), QStringLiteral("Mine"), record);
        expectStart(QStringLiteral("Mine.ovlin"));
        cancelInPhotos();
        FileDialogs::saveExport(nullptr, package(), QStringLiteral("Mine.pdf"), QStringLiteral("PDF (*.pdf)"), record);
        expectStart(QStringLiteral("Mine.pdf"));
        cancelInPhotos();
    }
    FileDialogs::openProject(nullptr, package() + QStringLiteral("/document.json"), record);
    expectStart(QString());
    openDialog()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QStringList(5, QString()));
}
