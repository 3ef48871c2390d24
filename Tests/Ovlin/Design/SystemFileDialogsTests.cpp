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
    FileDialogs::saveProject(nullptr, QStringLiteral("Mine"), [&answer](const QString& path) { answer = path; });
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->setDirectory(folder.path());
    typeAndAccept(QStringLiteral("other.ovlin"));
    EXPECT_EQ(answer, package());
    EXPECT_EQ(openDialog(), nullptr);

    // The next Save As starts in that folder; selecting the package and saving chooses it.
    answer = QStringLiteral("none");
    FileDialogs::saveProject(nullptr, QStringLiteral("Mine"), [&answer](const QString& path) { answer = path; });
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(QDir(openDialog()->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    openDialog()->selectFile(package());
    QMetaObject::invokeMethod(openDialog(), "accept");
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(answer).canonicalPath(), QDir(package()).canonicalPath());

    // A new name still gets the package suffix.
    FileDialogs::saveProject(nullptr, QStringLiteral("Mine"), [&answer](const QString& path) { answer = path; });
    typeAndAccept(QStringLiteral("fresh"));
    EXPECT_EQ(QDir::cleanPath(answer), QDir(folder.path()).filePath(QStringLiteral("fresh.ovlin")));
}

TEST_F(SystemFileDialogsTest, ASecondExportStartsInTheFolderTheFirstEndedIn)
{
    QString answer;
    FileDialogs::saveExport(nullptr, QStringLiteral("Comic.pdf"), QStringLiteral("PDF (*.pdf)"),
                            [&answer](const QString& path) { answer = path; });
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->setDirectory(folder.path());
    typeAndAccept(QStringLiteral("Comic.pdf"));
    EXPECT_EQ(QDir::cleanPath(answer), QDir(folder.path()).filePath(QStringLiteral("Comic.pdf")));

    FileDialogs::saveExport(nullptr, QStringLiteral("Comic.pdf"), QStringLiteral("PDF (*.pdf)"), [](const QString&) {});
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(QDir(openDialog()->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    openDialog()->reject();
    QCoreApplication::processEvents();
}
