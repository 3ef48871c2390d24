/*
 * Drives one inspector through the controller's selection and checks which form it shows, what its
 * boxes and alerts say, and what its buttons store in the page. The usual path is a project built
 * from a few elements, showInspector, then a selection set on the controller's state, which the
 * view follows. Results are read back from three places: the widgets, the stored page and the undo
 * stack. The stack's count tells a change of selection, which must push nothing, from an edit,
 * which must push a step. Element ids are taken from the copies the test built, so they stay
 * usable after the project has been opened.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"
#include "Inspector/ArrangeSection.h"
#include "Inspector/DocumentPageInspectorView.h"
#include "Inspector/ElementGeometryAppearanceView.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/LocaleNumberField.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

namespace {

using InspectorViewTest = InspectorTest;
using Kind = ComicElementKind;

// QIcon has no equality of its own, so icons are compared by the pixels they draw at one fixed
// size. An icon that draws nothing gives a null image.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

}

TEST_F(InspectorViewTest, TheElementFormShowsTheSectionsOfTheKindAndItsImage)
{
    const QString untitled;
    struct Case {
        const char* name;
        ComicElement element;
        QStringList titles;
    };
    // Expects the same titles as the plain sticker, so neither flag may hide or add a box.
    ComicElement lockedSticker = element(Kind::sticker);
    lockedSticker.isLocked = true;
    lockedSticker.isPinned = true;
    // An image changes the boxes by kind: a panel or an image element gains "Image Editing"
    // between "Appearance" and "Arrange", while a balloon loses "Balloon Tail" and gains nothing.
    const QList<Case> cases = {
        {"panel", element(Kind::panel),
         {"Panel Image", "Panel Shape", "Geometry", "Appearance", "Arrange", untitled}},
        {"panel with image", element(Kind::panel, true),
         {"Panel Image", "Panel Shape", "Geometry", "Appearance", "Image Editing", "Arrange", untitled}},
        {"balloon", element(Kind::balloon),
         {"Content", "Balloon Tail", "Geometry", "Appearance", "Arrange", untitled}},
        {"balloon with image", element(Kind::balloon, true),
         {"Content", "Geometry", "Appearance", "Arrange", untitled}},
        {"caption", element(Kind::caption),
         {"Content", "Caption Styling", "Geometry", "Appearance", "Arrange", untitled}},
        {"lettering", element(Kind::lettering),
         {"Content", "Lettering Layout", "Geometry", "Appearance", "Arrange", untitled}},
        {"image", element(Kind::image), {"Geometry", "Appearance", "Arrange", untitled}},
        {"image with image", element(Kind::image, true),
         {"Geometry", "Appearance", "Image Editing", "Arrange", untitled}},
        {"sticker", element(Kind::sticker), {"Geometry", "Appearance", "Arrange", untitled}},
        {"locked and pinned sticker", lockedSticker, {"Geometry", "Appearance", "Arrange", untitled}},
    };
    // One inspector shows them all in turn: sections are shown and hidden, never rebuilt.
    ComicElementList elements;
    for (const Case& c : cases)
        elements.append(c.element);
    InspectorView& view = showInspector(projectWith(elements));
    // Taken before the first selection and compared after each one: the same pointer means the
    // section outlived the change of element.
    InspectorSection* arrange = view.section(InspectorSectionSlot::arrange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->state().setSelectedElementID(c.element.id);
        // Layout work is posted as events. Without this pass the boxes could still have the
        // positions of the previous element, and visibleBoxTitles sorts by position.
        QApplication::processEvents();
        EXPECT_EQ(visibleBoxTitles(), c.titles);
        EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Inspector"));
        EXPECT_EQ(view.kindLabel()->text(), displayName(c.element.kind));
        EXPECT_TRUE(view.kindLabel()->isVisibleTo(&view));
        EXPECT_EQ(view.section(InspectorSectionSlot::arrange), arrange);
    }
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(InspectorViewTest, WithoutAnElementOnThePageTheDocumentFormShows)
{
    InspectorView& view = showInspector(projectWith({element(Kind::panel)}));
    // The second selection is a fresh id that matches no element on the page; it must lead to the
    // same form as no selection at all.
    for (const std::optional<QUuid>& selection : {std::optional<QUuid>(), std::optional(QUuid::createUuid())}) {
        controller->state().setSelectedElementID(selection);
        EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Document"));
        EXPECT_FALSE(view.kindLabel()->isVisibleTo(&view));
        EXPECT_FALSE(view.showsElementForm());
        EXPECT_EQ(visibleBoxTitles(), (QStringList{"Document", "Page"}));
        EXPECT_TRUE(view.layerButton()->isVisibleTo(&view));
        // The view falls back to the document form without clearing the unmatched id from the
        // state.
        EXPECT_EQ(controller->state().selectedElementID(), selection);
    }

    // showInspector destroys the earlier inspector, so `view` must not be used from here on; the
    // new one is reached through the fixture's member.
    showInspector(projectWith({}));
    EXPECT_FALSE(inspector->layerButton()->isVisibleTo(inspector.get()));
}

TEST_F(InspectorViewTest, TheLayerMenuListsThePageBackToFrontAndSelectsOnly)
{
    const ComicElementList elements = {element(Kind::panel), element(Kind::panel),
                                          element(Kind::balloon), element(Kind::panel),
                                          element(Kind::image)};
    InspectorView& view = showInspector(projectWith(elements));
    controller->state().setSelectedElementIDs({elements[3].id});
    EXPECT_EQ(view.layerButton()->accessibleName(), QStringLiteral("Select page layer"));
    EXPECT_FALSE(view.layerButton()->toolTip().isEmpty());

    // The rows are filled in when the menu is about to show. Sending the signal by hand fills them
    // without opening a popup, which would wait for input.
    emit view.layerMenu()->aboutToShow();
    const QList<QAction*> rows = view.layerMenu()->actions();
    QStringList titles;
    for (QAction* row : rows)
        titles.append(row->text());
    // The number counts elements of the same kind, not positions: the panels at positions 0, 1 and
    // 3 are 1, 2 and 3, and the balloon between them starts at 1.
    EXPECT_EQ(titles, (QStringList{"Panel 1", "Panel 2", "Balloon 1", "Panel 3", "Image 1"}));
    // The selected element's row carries the accent-coloured check mark in place of its kind's
    // symbol; the other row checked below keeps the symbol.
    EXPECT_EQ(iconImage(rows[3]->icon()),
              iconImage(SymbolIcon::icon(QStringLiteral("checkmark.circle.fill"), OVColors::accent())));
    EXPECT_EQ(iconImage(rows[2]->icon()), iconImage(SymbolIcon::icon(QStringLiteral("bubble.left"))));
    // A kind whose symbol name has no drawing would give a null image here.
    for (Kind kind : allCases<Kind>())
        EXPECT_FALSE(iconImage(SymbolIcon::icon(InspectorView::layerSymbol(kind))).isNull()) << rawValue(kind).toStdString();

    // The backmost panel, hidden behind the others on the canvas.
    rows[0]->trigger();
    EXPECT_EQ(controller->state().selectedElementID(), elements[0].id);
    // Choosing a row moves the single selection only. The set of selected ids still holds the
    // element chosen at the start, so the two may differ.
    EXPECT_EQ(controller->state().selectedElementIDs(), QSet<QUuid>{elements[3].id});
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Inspector"));
    EXPECT_EQ(view.kindLabel()->text(), QStringLiteral("Panel"));
    EXPECT_EQ(stack->count(), 0);

    // The rows follow the page as it is when the menu opens.
    controller->deleteSelectedElement();
    emit view.layerMenu()->aboutToShow();
    EXPECT_EQ(view.layerMenu()->actions().size(), 4);
    // Numbers are counted afresh on the shorter page, so whichever panel is now backmost takes 1.
    EXPECT_EQ(view.layerMenu()->actions().first()->text(), QStringLiteral("Panel 1"));
}

TEST_F(InspectorViewTest, LayerTitlesCountTheKindFromTheBack)
{
    ComicPage page;
    page.elements = {element(Kind::sticker), element(Kind::caption), element(Kind::sticker)};
    // The count takes in the element at the given position: stickers lie at 0 and 2, so the one at
    // 2 is the second. The caption at 1 is the first of its kind, although a sticker lies behind
    // it.
    EXPECT_EQ(InspectorView::layerTitle(page, page.elements[2], 2), QStringLiteral("Comic Asset 2"));
    EXPECT_EQ(InspectorView::layerTitle(page, page.elements[1], 1), QStringLiteral("Caption 1"));
    // A position past the end counts the whole page.
    EXPECT_EQ(InspectorView::layerTitle(page, page.elements[0], 9), QStringLiteral("Comic Asset 2"));
}

TEST_F(InspectorViewTest, ShowingAnyElementWritesNothing)
{
    ComicElementList elements;
    for (Kind kind : allCases<Kind>()) {
        // Only the panel gets an image, which also brings the "Image Editing" box into the check.
        ComicElement made = element(kind, kind == Kind::panel);
        // The optional fields are left without a value, here and on the page below. A form that
        // wrote back the default it displays would turn them into stored values and make the
        // projects differ.
        made.isPinned.reset();
        made.fontSize.reset();
        elements.append(made);
    }
    ComicProject project = projectWith(elements);
    project.pages[0].bleed.reset();
    project.pages[0].safeAreaInset.reset();
    project.pages[0].texture.reset();
    showInspector(project);
    for (const ComicElement& shown : elements) {
        controller->state().setSelectedElementID(shown.id);
        inspector->refresh();
    }
    controller->state().setSelectedElementID(std::nullopt);
    inspector->refresh();

    // The three checks catch different slips: a value changed by any route, a step pushed even if
    // it changed nothing, and a document marked as modified. `this->` is needed because the local
    // project hides the fixture's method.
    EXPECT_EQ(this->project(), project);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(document->isModified());
}

// A form is filled again only when what it shows changed: the element form for its element and
// for the page's order (layer ordinals, the panels a balloon follows), the document form for the
// page's own fields and its element count. A refill puts the stored value over text typed into a
// field and not yet committed.
TEST_F(InspectorViewTest, AFormIsFilledAgainOnlyWhenWhatItShowsChanged)
{
    const ComicElement shown = element(Kind::panel);
    const ComicElement other = element(Kind::caption);
    InspectorView& view = showInspector(projectWith({shown, other}));
    auto* geometry = static_cast<ElementGeometryAppearanceView*>(view.section(InspectorSectionSlot::geometryAppearance));
    struct Case {
        const char* name;
        std::optional<QUuid> selected;
        std::function<void(ComicPage&)> edit;
        bool fillsAgain;
    };
    // The cases run in order on one project and their edits add up: the balloon appended in the
    // fourth is the element removed in the last.
    const QList<Case> cases = {
        {"another element moved", shown.id, [](ComicPage& p) { p.elements.writable(1).frame.origin.x += 10; }, false},
        {"the page renamed", shown.id, [](ComicPage& p) { p.name = QStringLiteral("Splash"); }, false},
        {"its element moved", shown.id, [](ComicPage& p) { p.elements.writable(0).frame.origin.x += 10; }, true},
        {"an element added", shown.id, [](ComicPage& p) { p.elements.append(element(Kind::balloon)); }, true},
        {"no element, an element moved", std::nullopt, [](ComicPage& p) { p.elements.writable(1).frame.origin.y += 10; }, false},
        {"no element, the page renamed", std::nullopt, [](ComicPage& p) { p.name = QStringLiteral("Cover"); }, true},
        {"no element, an element removed", std::nullopt, [](ComicPage& p) { p.elements.removeLast(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->state().setSelectedElementID(c.selected);
        // Lets any filling caused by the new selection happen first; otherwise it could replace
        // the marker text and be taken for an effect of the edit.
        QApplication::processEvents();
        QLineEdit* field = c.selected ? geometry->rotationField()->lineEdit() : view.documentForm()->nameField();
        // The marker equals no stored value, so if it is gone after the edit, the form was filled
        // again.
        field->setText(QStringLiteral("typed"));
        // The edit must really be written, or a field left alone would prove nothing.
        ASSERT_TRUE(controller->editPath().updateCurrentPage(QStringLiteral("Edit"), c.edit).written());
        QApplication::processEvents();
        EXPECT_EQ(field->text() != QStringLiteral("typed"), c.fillsAgain);
    }
}

TEST_F(InspectorViewTest, LockAndPinStorePresentValues)
{
    ComicElement sticker = element(Kind::sticker);
    sticker.isPinned.reset();
    InspectorView& view = showInspector(projectWith({sticker}));
    controller->state().setSelectedElementID(sticker.id);
    auto* arrange = static_cast<ArrangeSection*>(view.section(InspectorSectionSlot::arrange));
    EXPECT_FALSE(arrange->pinToggle()->isChecked());

    arrange->pinToggle()->click();
    EXPECT_EQ(page(0).elements[0].isPinned, true);
    arrange->lockToggle()->click();
    EXPECT_TRUE(page(0).elements[0].isLocked);
    arrange->lockToggle()->click();
    arrange->pinToggle()->click();
    EXPECT_FALSE(page(0).elements[0].isLocked);
    // The field is optional, and an empty optional does not equal false. Switching the pin off
    // must therefore store false and not return to the missing value it started with.
    EXPECT_EQ(page(0).elements[0].isPinned, false);
    EXPECT_EQ(stack->count(), 4);
}

TEST_F(InspectorViewTest, BackAndFrontButtonsMoveTheSelectedElement)
{
    const ComicElementList abc = {element(Kind::panel), element(Kind::balloon), element(Kind::sticker)};
    InspectorView& view = showInspector(projectWith(abc));
    controller->state().setSelectedElementID(abc[1].id);
    auto* arrange = static_cast<ArrangeSection*>(view.section(InspectorSectionSlot::arrange));

    arrange->frontButton()->click();
    EXPECT_EQ(page(0).elements, (ComicElementList{abc[0], abc[2], abc[1]}));
    // The element is already frontmost, so this click changes nothing and must not add a step: the
    // count stays at 1.
    arrange->frontButton()->click();
    EXPECT_EQ(stack->count(), 1);
    arrange->backButton()->click();
    arrange->backButton()->click();
    // After two clicks the element lies behind both others, which keep their own order.
    EXPECT_EQ(page(0).elements, (ComicElementList{abc[1], abc[0], abc[2]}));
}

TEST_F(InspectorViewTest, DeleteElementAsksFirstAndUndoesWhole)
{
    ComicElement locked = element(Kind::panel);
    // A lock does not keep the element from being deleted; the whole path below runs on a locked
    // one.
    locked.isLocked = true;
    const ComicProject start = projectWith({element(Kind::caption), locked});
    InspectorView& view = showInspector(start);
    controller->state().setSelectedElementID(locked.id);
    auto* remove = static_cast<DeleteElementSection*>(view.section(InspectorSectionSlot::deleteElement));

    remove->deleteButton()->click();
    // The click only raises the question. The page stays as it is until the alert is answered.
    ASSERT_TRUE(view.confirmsDeletion());
    QMessageBox* alert = view.openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), QStringLiteral("Delete this element?"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The selected element will be removed from this page."));
    answerAlert(QStringLiteral("Cancel"));
    EXPECT_FALSE(view.confirmsDeletion());
    EXPECT_EQ(project(), start);
    EXPECT_EQ(controller->state().selectedElementID(), locked.id);

    remove->deleteButton()->click();
    answerAlert(QStringLiteral("Delete Element"));
    EXPECT_FALSE(view.confirmsDeletion());
    EXPECT_EQ(page(0).elements.size(), 1);
    EXPECT_FALSE(controller->state().selectedElementID());
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Document"));
    // The removal and the cleared selection add up to one step, so a single undo brings the
    // element back at its old place and still locked.
    ASSERT_EQ(stack->count(), 1);
    bridge->undo();
    EXPECT_EQ(project().pages, start.pages);
}

TEST_F(InspectorViewTest, RemovePhotoAsksFirstAndKeepsThePanelSelected)
{
    const ComicElement panel = element(Kind::panel, true);
    InspectorView& view = showInspector(projectWith({panel}));
    controller->state().setSelectedElementID(panel.id);
    ASSERT_TRUE(visibleBoxTitles().contains(QStringLiteral("Image Editing")));

    // Sets the flag directly, so the alert is tested apart from the button that asks for it.
    view.setConfirmsImageRemoval(true);
    EXPECT_EQ(view.openAlert()->text(), QStringLiteral("Remove this panel photo?"));
    answerAlert(QStringLiteral("Cancel"));
    EXPECT_TRUE(page(0).elements[0].imageData);

    view.setConfirmsImageRemoval(true);
    answerAlert(QStringLiteral("Remove Photo"));
    EXPECT_FALSE(view.confirmsImageRemoval());
    EXPECT_FALSE(page(0).elements[0].imageData);
    // Unlike a deletion, this leaves the element selected; only its "Image Editing" box goes away.
    EXPECT_EQ(controller->state().selectedElementID(), panel.id);
    EXPECT_FALSE(visibleBoxTitles().contains(QStringLiteral("Image Editing")));
}

TEST_F(InspectorViewTest, AFailedPhotoImportShowsItsMessageUntilClosed)
{
    InspectorView& view = showInspector(projectWith({}));
    // The second message is empty. It must still raise the alert, with the general sentence in its
    // place, so it is having a message that counts and not its length.
    for (const QString& message : {QStringLiteral("The selected file is not a supported image."), QString()}) {
        view.setPanelImageError(message);
        ASSERT_NE(view.openAlert(), nullptr);
        EXPECT_EQ(view.openAlert()->text(), QStringLiteral("Could Not Add This Image"));
        EXPECT_EQ(view.openAlert()->informativeText(),
                  message.isEmpty() ? QStringLiteral("Ovlin could not import this image.") : message);
        answerAlert(QStringLiteral("OK"));
        EXPECT_FALSE(view.panelImageError());
    }
}
