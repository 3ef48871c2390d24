/*
 * Opens a document window on a package, pages through the onboarding sheet with the Return key and
 * checks that the document stays as it was. The project read back from disk before the window
 * opens is the reference for the later comparisons. Closing the sheet and running its start
 * callback are separate steps, and the test checks their order.
 */
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Panels/EditingOnboardingView.h"
#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"

namespace {

// Encodes a tiny partly transparent image in memory, so the fixture needs no image file. The
// buffer must be open for writing before the image is saved into it.
QByteArray smallPng()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40, 180));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A project with a balloon and an embedded image, so that the package holds an asset file.
ComicProject onboardingProject()
{
    ComicProject project = OvlinDocument::newDocumentProject();
    project.title = QStringLiteral("Onboarding Fixture");
    ComicElement balloon = OvlinTest::elementAt(ComicElementKind::balloon, CanvasRect(60, 80, 180, 100));
    balloon.text = QStringLiteral("Hello there!");
    ComicElement image = OvlinTest::elementAt(ComicElementKind::image, CanvasRect(300, 400, 120, 90));
    image.imageData = smallPng();
    project.pages.first().elements.append(balloon);
    project.pages.first().elements.append(image);
    return project;
}

// Reads straight from disk, without going through a window or its document.
ComicProject readPackage(const QString& path)
{
    return ComicProjectPackage::decode(ComicPackageDisk::read(path));
}

}

using EditingOnboardingWindowTest = OvlinAppTest;

TEST_F(EditingOnboardingWindowTest, WalkingThroughTheSheetOnADocumentWindowChangesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Onboarding Fixture.ovlin"));
    ComicPackageDisk::write(ComicProjectPackage::encode(onboardingProject()), path);
    // The reference comes from the package and not from a second onboardingProject() call, which
    // would build a project with another identity.
    const ComicProject saved = readPackage(path);

    OvlinMainWindow* window = openDocument(path);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->document()->project(), saved);

    int starts = 0;
    // The sheet deletes itself on closing, so it is held in a QPointer that turns null instead of
    // dangling.
    QPointer<EditingOnboardingView> sheet =
        new EditingOnboardingView(editingOnboardingSteps(), [&] { ++starts; }, window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->window()->parentWidget(), window);
    EXPECT_EQ(QApplication::activeModalWidget(), sheet.data());
    EXPECT_EQ(sheet->steps(), editingOnboardingSteps());
    expectIconOnlyControlsLabelled(*window);

    // Return, as the user presses it, pages through the five steps and on the last one chooses
    // a template.
    QApplication::setActiveWindow(sheet);
    // Press 0 must find step 0 and press 4 step 4, so the fifth Return is the one that closes the
    // sheet.
    for (int press = 0; press < 5; ++press) {
        ASSERT_TRUE(sheet && sheet->isVisible()) << "closed before press " << press;
        EXPECT_EQ(sheet->step(), press);
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused control when that belongs to the sheet, and otherwise to the
        // sheet itself.
        QTest::keyClick(focus && focus->window() == sheet ? focus : sheet.data(), Qt::Key_Return);
    }
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    // The callback has not run yet when the key press returns. It arrives with the next round of
    // events, and exactly once.
    EXPECT_EQ(starts, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(starts, 1);

    EXPECT_EQ(window->document()->project(), saved);
    EXPECT_FALSE(window->document()->isModified());

    // Writes the project held by the window over the package, so a difference that arose in memory
    // would show up when it is read back.
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    EXPECT_EQ(readPackage(path), saved);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project(), saved);
}
