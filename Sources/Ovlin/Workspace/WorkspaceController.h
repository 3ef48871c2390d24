#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "Document/Binding.h"
#include "Export/ComicExportOptions.h"
#include "Export/ComicPreflight.h"
#include "Catalogs/ComicVozadovadEngine.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Model/ComicProject.h"
#include "Workspace/ProjectChange.h"
#include "Workspace/ProjectLoadCheck.h"
#include "Workspace/WorkspaceExportSession.h"
#include "Workspace/WorkspaceFindReplace.h"
#include "Workspace/WorkspaceState.h"

class CustomTemplateLibrary;
class OvlinDocument;
class ProjectUndoBridge;

// The workspace of one document window: it owns the window's state (state()) and its exports
// (exportSession()), holds the commands views forward gestures to, and is the one path by which
// the window writes its project. None of it is saved with the document.
//
// Every discrete edit goes through updateCurrentPage() or updateProject() (or a setter built on
// them): the change is made on a copy, an edit that changes nothing stops there, an edit whose
// result could not be opened again is dropped with the reason in the state's alert, and
// otherwise the project is stamped, stored in the document once and recorded as one undo step.
class WorkspaceController : public QObject {
    Q_OBJECT

public:
    using PageMutation = std::function<void(ComicPage&)>;
    using ProjectMutation = std::function<void(ComicProject&)>;

    // Bound to the window's document (which it writes through setProject() only) and to the
    // window's undo bridge. Reads the stored workspace mode and applies it.
    WorkspaceController(OvlinDocument* document, ProjectUndoBridge* undoBridge,
                        bool offersInitialTemplateChooser, QObject* parent = nullptr);

    OvlinDocument* document() const { return m_document; }
    ProjectUndoBridge* undoBridge() const { return m_undoBridge; }
    const ComicProject& project() const;
    // True for a new document that has no file yet: the window offers the template chooser once.
    bool offersInitialTemplateChooser() const { return m_offersInitialTemplateChooser; }

    // The window's selection, layout, modes, presented sheets and alert.
    WorkspaceState& state() { return m_state; }
    const WorkspaceState& state() const { return m_state; }

    // The window's exports and printouts.
    WorkspaceExportSession& exportSession() { return m_exportSession; }
    const WorkspaceExportSession& exportSession() const { return m_exportSession; }

    // --- Values derived from the project ---
    // The selected page (WorkspaceEditPath.cpp): reads and writes the first page with the selected id, looked up again
    // at each use; empty when no page is selected or none has that id. Its setter is the
    // "Edit Page" edit; a write after the page has gone is ignored.
    Binding<ComicPage> currentPage();
    // The page shown beside the current one: its setter stores the page and stamps the project
    // without an undo step. Empty when no page has the id.
    Binding<ComicPage> companionPage(const QUuid& pageID);
    // The project's own styles in their order, then each built-in style whose name, ignoring
    // case, none of those has.
    QList<ComicElementStyle> availableStyles() const;
    // The element of the current page that is the primary selection.
    std::optional<ComicElement> primarySelectedElement() const;

    // --- The edit path (WorkspaceEditPath.cpp) ---
    // Runs the mutation on the selected page of a copy of the project and records the change
    // under `label`; nothing happens without a selected page that exists. Says what became of
    // the edit and what it changed.
    EditResult updateCurrentPage(const QString& label, const PageMutation& mutation);
    // The same for the whole project.
    EditResult updateProject(const QString& label, const ProjectMutation& mutation);

    // The document settings; a project without settings reads the defaults and gets them on
    // its first change.
    ComicPageDisplayMode displayMode() const;
    void setDisplayMode(ComicPageDisplayMode mode);            // "Change Page View"
    bool showRulers() const;
    void setShowRulers(bool show);                             // "Show Rulers & Guides"
    bool snapToGuides() const;
    void setSnapToGuides(bool snap);                           // "Snap to Guides"

    // A guide through the middle of the current page, "Add Vertical Guide" or "Add Horizontal
    // Guide".
    void addCenterGuide(ComicGuideAxis axis);
    // The inspector's title field: stored at once, without a date stamp or an undo step.
    void setProjectTitle(const QString& title);

    // --- The primary selected element (WorkspaceElementActions.cpp) ---
    // Each is one write of the current page ("Edit Page"), and does nothing without a current
    // page.
    // Moves the selected element `step` places towards the front (positive) or the back of the
    // drawing order, stopping at either end; nothing is written when it cannot move.
    void moveSelected(int step);
    // Removes the selected element (whatever its lock, pin or group) and clears the selection.
    // Balloons attached to a deleted panel are detached, since loading refuses an attachment to
    // a panel that is gone; groups and caption threads keep their other members as they are.
    void deleteSelectedElement();
    // Takes the photo out of the selected element: its bytes, storage path and every picture
    // adjustment become absent; the element and the selection stay.
    void removeSelectedImage();

    // Gestures and typing: every write between begin and end becomes one undo step under the
    // label given at the beginning. A second begin while one is open is ignored.
    void beginContinuousEdit(const QString& label);
    void endContinuousEdit();
    bool isContinuousEditOpen() const;

    // --- Window layout and lifecycle (WorkspaceLifecycle.cpp) ---
    // The position in the page list of the page shown beside the current one: none in the single
    // display mode, without a current page, or when the mode pairs the page with none.
    std::optional<qint64> companionPageIndex() const;
    // That page, read and written by id (a stamped write without an undo step); empty when there
    // is none.
    Binding<ComicPage> companionPage();
    // Whether the companion page comes first (to the left of the current page).
    bool companionPrecedesCurrent() const;
    // The elements of the current page's master page; empty without a current page, a master
    // page id, or a master page of that id.
    QList<ComicElement> currentMasterElements() const;
    // The one-time template offer of a new document: raises the template chooser in its
    // replacing role, once per window, and only when the window offers it.
    void offerInitialTemplateIfPossible();
    // After the page list changed: the selected page stays while it is still in the project,
    // otherwise the first page becomes current (none without pages). Elements stay selected.
    void repairSelectedPage();
    // Stops the running export, if any, when the window goes away.
    void cancelExport();

    // --- Toolbar and menus: enabling values (WorkspaceToolbarState.cpp) ---
    // The template chooser in its add-a-page role, never as the first choice of a new document.
    void browseTemplates();
    // Removes every guide of the current page as one step ("Clear Guides").
    void clearPageGuides();
    bool currentPageHasGuides() const;
    // The templates the current page can be laid out on again without losing a photo, in
    // catalogue order; empty without a current page.
    QList<ComicPageTemplate> compatibleLayoutTemplates() const;
    // What enables the selection commands, read from the current page (0, false or none
    // without one): selected panels and captions, whether a selected element belongs to a
    // caption thread, and the first selected lettering in drawing order.
    int selectedPanelCount() const;
    int selectedCaptionCount() const;
    bool selectionContainsThreadedCaption() const;
    std::optional<QUuid> selectedLetteringID() const;
    // (end of this block)

    // --- Element insertion and picture import (WorkspaceInsertion.cpp) ---
    // Each insertion and each import is one write of the current page ("Edit Page") after which
    // the new or filled elements are the whole selection. Without a current page nothing happens.
    // A write the edit path refuses (a project that would not open again) leaves the selection.

    // A new element of `kind` centred on the page, or on a drop point. Only a balloon is
    // attached, to the frontmost panel under that point. False when nothing was added.
    bool insertElement(ComicElementKind kind, std::optional<CanvasPoint> point = std::nullopt);
    // A library asset. A scene fills the selected panel (when dropped: the panel under the drop
    // point), else the first empty panel; otherwise, and for every other category, a new element
    // at the page centre attached to nothing (when dropped: at the drop point, a balloon attached
    // to the panel under it). An asset file that is missing or unreadable changes nothing and,
    // unless dropped, sets errorMessage. False when nothing was added.
    bool insertAsset(const ComicAsset& asset, std::optional<CanvasPoint> point = std::nullopt);
    // Text dropped on the page at a point, the first string only: a script line becomes its
    // element, "ovlin-asset:" and an asset id inserts that library asset, an element kind's raw
    // value a new element of the kind. False, with nothing changed, for any other text.
    bool dropText(const QStringList& strings, CanvasPoint point);
    // Opens the font library for the selected balloon, caption or lettering; with anything else
    // (or nothing) selected, a new lettering is inserted first to receive the font.
    void openArtFonts();
    // The font of the primary selected element, found again by page and element id at every use.
    // A write is stored and stamped at once, without an undo step. Empty without such an element.
    Binding<std::optional<QString>> selectedFont();

    // The file importer's answer: lowers isImportingImages, then imports `files` (none:
    // cancelled); the folder of the first file is where the next importer starts.
    void importChosenImages(const QStringList& files);
    // The folder the file importer starts in: that of the last import, at first the home folder.
    static QString lastImportFolder();

    // Image files, in order: normalised off the GUI thread, then placed on the GUI thread into the
    // current page as it is by then. The first file may go into the selected panel; each file
    // fills the first empty panel or becomes a new image element on a grid of six places. The
    // first file that fails drops the whole import and puts its sentence in errorMessage. The
    // future finishes once the page is written.
    // With a drop point the files were dropped on the page: the first goes into the panel under
    // the point (found before anything changes), files that fail are skipped silently, new image
    // elements are centred on the point, and each file is written and selected on its own.
    QFuture<void> importImages(const QStringList& files, std::optional<CanvasPoint> dropPoint = std::nullopt);
    // The photo picker's files: normalised off the GUI thread in order, those that fail left out
    // silently, then imported with importImageData(); photoPickerItems is emptied afterwards.
    QFuture<void> importPhotoPickerItems(const QStringList& items);
    // A picture from the clipboard: its encoded bytes as they came, or the image itself when the
    // clipboard offered no encoded form.
    using PastedPicture = std::variant<QByteArray, QImage>;
    // Normalised off the GUI thread, then imported with importImageData(); a picture that cannot
    // be read puts its sentence in errorMessage. The future finishes once the page is written.
    QFuture<void> importPastedPicture(PastedPicture picture);
    // Normalised pictures: each fills the first empty panel, else becomes a new image element at
    // the page centre; all of them are selected. The current selection plays no part.
    void importImageData(const QList<QByteArray>& pictures);
    // Makes `id` the primary selection and the whole selection.
    void selectAlone(const QUuid& id);

private:
    // Appends the element to the current page, a balloon attached to the panel under `point`,
    // and selects it alone; false when there is no page or the write was refused.
    bool addElement(ComicElement element, CanvasPoint point);
    // Normalised pictures onto the current page: the first into `firstPanel` when it is a panel,
    // each else into the first empty panel or a new image element (at the drop point, else on
    // the import grid). A drop writes and selects each in turn; the Import command writes once.
    void placePictures(const QList<QByteArray>& pictures, std::optional<QUuid> firstPanel,
                       std::optional<CanvasPoint> dropPoint);

public:
    // (end of this block)

    // --- Selection commands and the element clipboard (WorkspaceSelectionCommands.cpp) ---
    // Each acts on selectedElementIDs() on the current page through updateCurrentPage() under its
    // own label; a command whose page operation changes nothing leaves no undo step. No command
    // widens the selection to group or thread mates: the page operation decides that.
    // Copies of the selection 12 points right and down, which become the selection.
    void duplicateSelectedElements();          // "Duplicate Elements"
    // Locked and pinned elements stay; the selection is emptied all the same.
    void deleteSelectedElements();             // "Delete Elements"
    void groupSelection();                     // "Group Elements"
    void ungroupSelection();                   // "Ungroup Elements"
    // Locks every selected element when one of them is unlocked, else unlocks them all.
    void toggleSelectionLock();                // "Lock Elements" / "Unlock Elements"
    void alignSelection(ComicAlignment alignment);          // "Align Elements"
    void distributeSelection(ComicDistributionAxis axis);   // "Distribute Elements"
    void nudgeSelection(double x, double y);   // "Nudge Elements"
    // A balloon made from a library picture loses the picture first.
    void applyStyle(const ComicElementStyle& style);        // "Apply Style"
    // Groups the selected panels and merges the group into one panel, which becomes the
    // selection; when the shapes cannot be merged the grouping alone is recorded and the
    // selection is emptied.
    void combineSelectedPanels(ComicShapeOperation operation);  // "Combine Panels"
    void connectSelectedCaptions();            // "Connect Caption Thread"
    void disconnectSelectedCaptions();         // "Disconnect Caption Thread"
    // Puts a balloon behind the backmost selected lettering; both become the selection.
    void envelopSelectedLettering();           // "Envelop Lettering"

    // The element clipboard (WorkspaceClipboard.cpp). The clipboard type of copied elements.
    static const QString elementsMimeType;
    // Puts the selected elements of the current page, in drawing order, on the clipboard as a
    // JSON array, and the picture too when a single copied element holds one.
    void copySelectedElements();
    // Pastes copied elements 12 points right and down from where they were copied ("Paste", or
    // "Paste and Match Style", which takes fill, stroke and font from the primary selection);
    // without elements, a picture on the clipboard is imported. Clipboard data that is not a
    // valid comic, or that would take the project past its limits, is refused with a sentence in
    // errorMessage() and changes nothing. A picture lands once it has been prepared off the GUI
    // thread, when the returned future finishes; pasted elements have landed on return.
    QFuture<void> pasteFromClipboard(bool matchesStyle);
    // (end of this block)

    // --- Page commands, templates and master pages (WorkspacePageCommands.cpp) ---
    // The user's saved page templates. The window is given the application's library; until
    // then (and in a window made without one) the workspace keeps its own, in memory.
    CustomTemplateLibrary& customTemplateLibrary() const;
    void setCustomTemplateLibrary(CustomTemplateLibrary* library);

    // Each page command is one project edit under its label; afterwards the new page is
    // selected with no element selected. A page the project cannot take (the page limit, or a
    // saved template's page that would not open) leaves the selection as it was.
    // A 612 x 792 page of the template after the selected page (at the end without one).
    void addPage(ComicPageTemplate tmpl);                           // "Add Page"
    // A page made from the saved template, numbered one past the page count, likewise placed.
    void addPage(const ComicCustomPageTemplate& customTemplate);    // "Add Saved Template Page"
    // The first-run choice: the project's pages become page 1 of the template (612 x 792), or
    // the given page; master pages, script, styles and settings stay. Ends the chooser's
    // first-run role and, while the editing onboarding was never completed, raises it once
    // this edit is done.
    void replaceCurrentPage(ComicPageTemplate tmpl);                // "Choose Template"
    void replaceInitialPage(const ComicPage& page);                 // "Choose Saved Template"
    // Removes the selected page (never the last one); the first page becomes current and no
    // element stays selected, whichever page went.
    void deleteSelectedPage();                                      // "Delete Page"
    // A copy right after the selected page, which becomes current; the element selection stays.
    void duplicateSelectedPage();                                   // "Duplicate Page"
    // List-move of the pages at the offsets to before the page now at `toOffset`.
    void movePages(const QSet<qint64>& fromOffsets, qint64 toOffset); // "Reorder Pages"

    // The template chooser's actions (browseTemplates() opens it to add a page): a choice adds a
    // page or, in the first-run role, replaces the pages, and then closes the chooser. Deleting a
    // saved template changes only the library.
    void chooseTemplate(ComicPageTemplate tmpl);
    void chooseCustomTemplate(const ComicCustomPageTemplate& customTemplate);
    void deleteCustomTemplate(const QUuid& id);

    // The save sheet's first name: "My Page Template" without a current page or for an automatic
    // page name ("Page 12"), else the page's name and " Template".
    QString suggestedTemplateName() const;
    // What a saved template is made from: the current page, showing its master page's elements
    // beneath its own and no longer linked; nothing without a current page.
    std::optional<ComicPage> pageSnapshotForTemplate() const;
    // The save sheet's action: stores the snapshot under the name in the library. No undo step.
    void saveCustomTemplate(const QString& name);
    // "Save Page as Template…": raises the save sheet.
    void presentSaveCustomTemplate();

    // Moves the selected elements of the current page, in page order with their ids, into a new
    // master page "Master <count + 1>", links the page to it and clears the selection.
    void createMasterFromSelection();                               // "Create Master Page"
    // Clears the current page's master link; the master page stays in the project.
    void removeMasterFromPage();                                    // "Remove Master Page"

    // The Pages menu's enabling.
    bool canCreateMasterFromSelection() const;
    bool canRemoveMasterFromPage() const;
    bool canSavePageAsTemplate() const;

private:
    // The id of the page a page command added, once the edit has been stored.
    void selectAddedPage(const std::optional<QUuid>& pageID);
    void finishInitialChoice(const QString& label, const ComicPage& page);
    CustomTemplateLibrary* m_customTemplateLibrary = nullptr;
    mutable CustomTemplateLibrary* m_ownTemplateLibrary = nullptr;

public:
    // (end of this block)

    // --- The export center's issue actions (WorkspaceExport.cpp) ---
    // The export center's "Show": selects the issue's page and, when the issue names one, that
    // element alone; switches to the edit mode and closes the export center. Nothing happens
    // without a page index inside the project.
    void locatePreflightIssue(const ComicPreflightIssue& issue);
    // The export center's "Fix": moves the issue's element inside its page (locked or not) as one
    // "Fix Export Overflow" edit; nothing without a fix, page index inside the project and
    // element id, or when the element is already inside.
    void fixPreflightIssue(const ComicPreflightIssue& issue);
    // The position of the selected page in the project; none without one.
    std::optional<qint64> selectedPageIndex() const;

    // --- Script lines, photo-story drafts and layout changes (WorkspaceScript.cpp) ---
    // The quick script panel's text: stored and stamped when it differs from the project's
    // script, without an undo step (the panel brackets its typing as "Edit Script").
    void updateScript(const ComicScript& script);
    // Puts the element made from a script line on the current page ("Edit Page"): on the centre
    // of the selected panel, else on the next place of a staggered pattern; a balloon is attached
    // to the panel under that point, the kind's insertion style is applied when it is offered,
    // and the element is kept inside the page and selected alone. Nothing without a page.
    void insertScriptElement(const ComicScriptElement& line);
    // The style inserted lines of `kind` get (none: automatic), "Change Script Insertion Style";
    // a project without a script gets an empty one.
    void updateScriptStyle(ComicScriptElementKind kind, const std::optional<QUuid>& styleID);
    // Replaces every page by the photo-story generator's pages, "Create Vozadovad Draft", and
    // switches to editing the first of them. A refusal of the generator goes to the alert.
    void createVozadovadDraft(ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos);
    // Lays the current page out again on `tmpl` with its photos, "Change Page Layout"; a layout
    // without room for them puts the reason in the alert and changes nothing.
    void reflowCurrentPage(ComicPageTemplate tmpl);
    // (end of this block)

    // Find and replace across the comic.
    WorkspaceFindReplace& findReplace() { return m_findReplace; }

    // The editing onboarding's two exits (WorkspaceOnboarding.cpp); either marks the onboarding
    // as completed for every later window. Its "Choose a Template" opens the template chooser in
    // its replacing role; its closing, by any means, makes the one-time template offer if it is
    // still due.
    void startFromOnboarding();
    void onboardingDismissed();
    // (end of this block)

signals:
    // Once for every new project value stored in the document (an edit, undo or redo), with what
    // it changed against the value announced before it; views refresh only what they show of it.
    void projectChanged(const ProjectChange& change);
    // From the undo bridge: a continuous edit closed; undo or redo is about to swap the project,
    // so owners of open edits should end them; an edit still open was ended by undo or redo.
    void continuousEditEnded();
    void aboutToUndoRedo();
    void continuousEditInterrupted();

private:
    // Whether a write makes an undo step (and so stops when nothing changed) or only stamps.
    enum class Recording { undoStep, stampOnly };

    // The one function behind every write of the project.
    EditResult commitEdit(const QString& label, Recording recording, const ProjectMutation& mutation);
    // The document stored a new project value: works out what changed and announces it.
    void announceProjectChange();
    // A binding that finds its page by id at each use and writes through `write`.
    Binding<ComicPage> pageBinding(const QUuid& pageID, Binding<ComicPage>::Setter write);
    // The member of a non-empty selection that comes first on the current page.
    QUuid firstSelectedInDrawingOrder(const QSet<QUuid>& ids) const;
    static ComicDocumentSettings settingsOrDefault(const ComicProject& project);
    void updateDocumentSettings(const QString& label,
                                const std::function<void(ComicDocumentSettings&)>& change);
    static ComicPage* firstPage(ComicProject& project, const QUuid& id);
    static const ComicPage* firstPage(const ComicProject& project, const QUuid& id);
    // The first element of `page` with the id; null for none or for no id.
    static const ComicElement* firstElement(const ComicPage& page, const std::optional<QUuid>& id);

    OvlinDocument* m_document;
    ProjectUndoBridge* m_undoBridge;
    bool m_offersInitialTemplateChooser;
    ProjectLoadCheck m_loadCheck;
    // The project value last announced by projectChanged(), which the next one is compared with.
    ComicProject m_announcedProject;
    // Where the edit storing a value now wants to hear what it changed.
    ProjectChange* m_editChange = nullptr;
    WorkspaceState m_state;
    WorkspaceExportSession m_exportSession;
    WorkspaceFindReplace m_findReplace{*this};
};
