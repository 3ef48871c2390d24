/*
 * Tests the sheet that compares a page's current layout with another template, driven through its
 * picker, buttons and keys. Each test builds a Sheet, which shows a LayoutComparisonView over a
 * page and records the templates its Apply callback receives. The default page holds three photos,
 * so two columns give no candidate page while a four-panel grid does. The tests check that the
 * candidate, the placeholder, the Apply button and the recorded templates agree with each other.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "Catalogs/ComicVozadovadEngine.h"
#include "Story/LayoutComparisonView.h"
#include "Story/TemplateThumbnailCache.h"
#include "Story/TemplateThumbnailView.h"

namespace {

// A page of three panels, each holding a photo.
ComicPage pageWithThreePhotos()
{
    ComicPage page = makePage(ComicPageTemplate::threePanelStory, 1, 612, 792);
    int photo = 0;
    // The counter is raised before use, which gives photo-1, photo-2 and photo-3. All differ, so a
    // lost or swapped photo shows when two pages are compared.
    for (ComicElement& element : page.elements.forWriting())
        if (element.kind == ComicElementKind::panel)
            element.imageData = QByteArray("photo-") + QByteArray::number(++photo);
    // The tests need exactly three photos, too many for two columns and few enough for four
    // panels.
    EXPECT_EQ(photo, 3);
    return page;
}

// Skips elements without image data, so pages of different layouts can be compared by their photos
// and the order of these alone.
QList<QByteArray> photosInOrder(const ComicPage& page)
{
    QList<QByteArray> photos;
    for (const ComicElement& element : page.elements)
        if (element.imageData)
            photos.append(*element.imageData);
    return photos;
}

// A widget is visible only when its parents are shown too, so the view has to be on screen for
// this to be true.
bool showsUnavailable(const LayoutComparisonView& view)
{
    const auto* placeholder = view.findChild<QWidget*>(QStringLiteral("layoutUnavailable"));
    return placeholder && placeholder->isVisible();
}

QStringList visibleTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// The sheet shown over nothing, with the templates it was given and every Apply recorded.
struct Sheet {
    // Waits for the window to become active, because focus and key presses in the tests depend on
    // it.
    explicit Sheet(QList<ComicPageTemplate> templates, ComicPage page = pageWithThreePhotos())
        : view(std::move(page), std::move(templates), [this](ComicPageTemplate tmpl) { applied.append(tmpl); },
               std::nullopt, nullptr, &thumbnails)
    {
        view.show();
        QApplication::setActiveWindow(&view);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Choosing by code emits no activated signal, since Qt sends that one only for a user's
    // choice. It is emitted by hand to make this count as one.
    void choose(ComicPageTemplate tmpl)
    {
        const int index = view.picker()->findText(displayName(tmpl));
        // A template that is not offered gives -1. The assertion then leaves only this helper, and
        // the calling test goes on.
        ASSERT_GE(index, 0);
        view.picker()->setCurrentIndex(index);
        emit view.picker()->activated(index);
    }

    // The order of these members matters: the view keeps a pointer to the cache and its callback
    // appends to this list, so both are built before the view and destroyed after it.
    QList<ComicPageTemplate> applied;
    TemplateThumbnailCache thumbnails;
    LayoutComparisonView view;
};

}

TEST(LayoutComparisonView, IsAWindowModalSheetOfAtLeast820By620StartingOnTheFirstTemplate)
{
    Sheet sheet({ComicPageTemplate::fourPanelGrid, ComicPageTemplate::sixPanelGrid});
    EXPECT_EQ(sheet.view.windowModality(), Qt::WindowModal);
    EXPECT_GE(sheet.view.minimumWidth(), 820);
    EXPECT_GE(sheet.view.minimumHeight(), 620);
    EXPECT_EQ(sheet.view.selectedTemplate(), ComicPageTemplate::fourPanelGrid);
    EXPECT_EQ(sheet.view.picker()->count(), 2);
    EXPECT_EQ(sheet.view.picker()->currentText(), QStringLiteral("Four-Panel Grid"));
    EXPECT_EQ(sheet.view.picker()->parentWidget()->width(), 230);
    // Only labels are collected, so the picker's own text does not count as the visible
    // "Four-Panel Grid".
    const QStringList texts = visibleTexts(sheet.view);
    for (const char* text : {"Compare Layouts", "Preview another layout before changing the editable page.",
                             "New layout", "Current", "Four-Panel Grid",
                             "Photos, crops, filters, and independent text stay intact."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(sheet.view.findChild<TemplateThumbnailView*>(QStringLiteral("currentPreview"))->page(),
              sheet.view.originalPage());
}

TEST(LayoutComparisonView, ALayoutWithTooFewPanelsShowsThePlaceholderAndDisablesApply)
{
    Sheet sheet({ComicPageTemplate::twoColumns, ComicPageTemplate::fourPanelGrid});
    // Two columns cannot hold three photos.
    EXPECT_FALSE(sheet.view.candidatePage());
    EXPECT_TRUE(showsUnavailable(sheet.view));
    EXPECT_FALSE(sheet.view.applyButton()->isEnabled());
    EXPECT_TRUE(visibleTexts(sheet.view).contains(QStringLiteral("Layout Unavailable")));
    EXPECT_TRUE(visibleTexts(sheet.view).contains(QStringLiteral("This layout cannot hold the photos already on the page.")));

    sheet.choose(ComicPageTemplate::fourPanelGrid);
    // An assertion that stops the test, because the candidate is dereferenced below.
    ASSERT_TRUE(sheet.view.candidatePage());
    EXPECT_FALSE(showsUnavailable(sheet.view));
    EXPECT_TRUE(sheet.view.applyButton()->isEnabled());
    EXPECT_TRUE(visibleTexts(sheet.view).contains(QStringLiteral("Four-Panel Grid")));
    // The fourth panel gets no photo and adds no entry, so both lists read photo-1, photo-2,
    // photo-3.
    EXPECT_EQ(photosInOrder(*sheet.view.candidatePage()), photosInOrder(sheet.view.originalPage()));
    EXPECT_EQ(sheet.view.findChild<TemplateThumbnailView*>(QStringLiteral("candidatePreview"))->page(),
              *sheet.view.candidatePage());
    // The current column never changes.
    EXPECT_EQ(sheet.view.findChild<TemplateThumbnailView*>(QStringLiteral("currentPreview"))->page(),
              sheet.view.originalPage());
}

TEST(LayoutComparisonView, AnEmptyListReLaysThePageOnTheBlankTemplate)
{
    // With no template to start on, the selection falls back to blank, which has no room for the
    // three photos.
    Sheet withPhotos({});
    EXPECT_EQ(withPhotos.view.selectedTemplate(), ComicPageTemplate::blank);
    EXPECT_EQ(withPhotos.view.picker()->count(), 0);
    EXPECT_TRUE(showsUnavailable(withPhotos.view));
    EXPECT_FALSE(withPhotos.view.applyButton()->isEnabled());

    // Without photos the blank layout fits; the candidate is that page, and Apply is enabled.
    Sheet withoutPhotos({}, makePage(ComicPageTemplate::threePanelStory, 1, 612, 792));
    ASSERT_TRUE(withoutPhotos.view.candidatePage());
    EXPECT_EQ(*withoutPhotos.view.candidatePage(),
              ComicVozadovadEngine::reflow(withoutPhotos.view.originalPage(), ComicPageTemplate::blank));
    EXPECT_TRUE(withoutPhotos.view.applyButton()->isEnabled());
}

TEST(LayoutComparisonView, ApplyCallsOnceWithTheChoiceAndClosesWhileCancelAndEscapeCallNothing)
{
    Sheet applying({ComicPageTemplate::fourPanelGrid, ComicPageTemplate::sixPanelGrid});
    // The second template is chosen, so a callback that just passed the preselected first one
    // would fail here.
    applying.choose(ComicPageTemplate::sixPanelGrid);
    QTest::mouseClick(applying.view.applyButton(), Qt::LeftButton);
    EXPECT_EQ(applying.applied, QList<ComicPageTemplate>{ComicPageTemplate::sixPanelGrid});
    EXPECT_EQ(applying.view.result(), QDialog::Accepted);
    EXPECT_FALSE(applying.view.isVisible());

    Sheet escaping({ComicPageTemplate::fourPanelGrid});
    QTest::keyClick(&escaping.view, Qt::Key_Escape);
    EXPECT_TRUE(escaping.applied.isEmpty());
    // A dialog holds this result before it is closed as well, so it is the visibility check that
    // shows Escape had an effect.
    EXPECT_EQ(escaping.view.result(), QDialog::Rejected);
    EXPECT_FALSE(escaping.view.isVisible());

    Sheet cancelling({ComicPageTemplate::fourPanelGrid});
    QTest::mouseClick(cancelling.view.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(cancelling.applied.isEmpty());
    EXPECT_FALSE(cancelling.view.isVisible());
}

TEST(LayoutComparisonView, ReturnAppliesOnlyWhileApplyIsEnabled)
{
    Sheet sheet({ComicPageTemplate::twoColumns, ComicPageTemplate::fourPanelGrid});
    sheet.view.picker()->setFocus();
    // The key goes to the widget with focus, as a real press would, or to the sheet if none has
    // it. Two columns leave Apply disabled, so Return may neither apply nor close.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet.view, Qt::Key_Return);
    EXPECT_TRUE(sheet.applied.isEmpty());
    EXPECT_TRUE(sheet.view.isVisible());

    sheet.choose(ComicPageTemplate::fourPanelGrid);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet.view, Qt::Key_Return);
    EXPECT_EQ(sheet.applied, QList<ComicPageTemplate>{ComicPageTemplate::fourPanelGrid});
    EXPECT_FALSE(sheet.view.isVisible());
}
