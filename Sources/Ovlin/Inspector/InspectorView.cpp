/*
 * Builds the inspector column: a header above a stack of two forms, one for the document and one
 * for the selected element. Project changes pass showsChange() and a coalescer on their way to
 * refresh(), while selection changes call refresh() directly. Edits go back through bindings that
 * look up the page and element at each call, so they follow the selection. Alerts, the font sheet
 * and the photo chooser are driven by stored states, whose setters open something only when the
 * state really changes.
 */
#include "Inspector/InspectorView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/SheetHost.h"
#include "Design/IconOnlyControl.h"
#include "Design/LabelFactory.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Inspector/DocumentPageInspectorView.h"
#include "Inspector/InspectorAlerts.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorSection.h"
#include "Inspector/LocaleNumberField.h"
#include "Panels/FontLibraryView.h"
#include "Workspace/ProjectChangeCoalescer.h"
#include "Workspace/WorkspaceController.h"

namespace {

const QString layerMenuSymbol = QStringLiteral("square.3.layers.3d");
const QString selectedRowSymbol = QStringLiteral("checkmark.circle.fill");

// Looked up by id each time, because an index goes stale once elements are reordered or removed.
// Gives nullopt for an id that is not on this page.
std::optional<qsizetype> indexOfElement(const ComicPage& page, const QUuid& id)
{
    for (qsizetype i = 0; i < page.elements.size(); ++i) {
        if (page.elements[i].id == id)
            return i;
    }
    return std::nullopt;
}

// A scroll area that shows its content on the inspector's own background.
QScrollArea* makeTransparentScrollArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the form has to fit its rows into the column and
    // only scrolls vertically.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

}

InspectorView::InspectorView(WorkspaceController& workspace, QWidget* parent)
    : QWidget(parent), m_workspace(workspace)
{
    // Auto-fill paints the palette's Window colour, so this flag and the palette change below work
    // only together.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, OVColors::surfaceBase());
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette separator = divider->palette();
    separator.setColor(QPalette::WindowText, OVColors::border());
    divider->setPalette(separator);
    layout->addWidget(divider);

    m_content = new QStackedWidget(this);
    // The form gets bindings and a predicate instead of a page value, so this one instance serves
    // whichever page is current later.
    m_documentForm = new DocumentPageInspectorView(projectTitle(), page(), [this] { return hasPage(); });
    // The order of these two calls fixes the stack's indexes: 0 is the document form and 1 the
    // element form. refresh() and showsElementForm() rely on those numbers.
    m_content->addWidget(makeTransparentScrollArea(m_documentForm, m_content));
    m_content->addWidget(makeTransparentScrollArea(makeElementForm(), m_content));
    layout->addWidget(m_content, 1);

    // The form follows what it shows, at most once a frame while a gesture runs.
    auto* changes = new ProjectChangeCoalescer(m_workspace, [this](const ProjectChange&) { refresh(); }, this);
    connect(&m_workspace, &WorkspaceController::projectChanged, this,
            [this, changes](const ProjectChange& change) {
                // Changes that do not concern the visible form are dropped before the coalescer,
                // so they cause no refresh at all.
                if (showsChange(change))
                    changes->add(change);
            });
    // A refused value's reason belongs to what was selected when it was typed.
    const auto clearRefusals = [this] {
        for (LocaleNumberField* field : findChildren<LocaleNumberField*>())
            field->clearRefusal();
    };
    // Connected ahead of refresh() on purpose: Qt runs the slots of a signal in the order of
    // connection, so old refusals are gone before the fields take the new selection's values.
    connect(&m_workspace.state(), &WorkspaceState::selectedPageIDChanged, this, clearRefusals);
    connect(&m_workspace.state(), &WorkspaceState::selectedElementIDChanged, this, clearRefusals);
    connect(&m_workspace.state(), &WorkspaceState::selectedPageIDChanged, this, &InspectorView::refresh);
    connect(&m_workspace.state(), &WorkspaceState::selectedElementIDChanged, this,
            &InspectorView::refresh);
    // The first fill, as no signal has arrived yet. It uses the header labels, the stack and both
    // forms, so it must come after all of them are made.
    refresh();
}

InspectorView::~InspectorView()
{
    // An alert still open must not call back into a destroyed inspector.
    if (m_alert)
        m_alert->disconnect();
    // Deleting a null pointer does nothing, so this needs no check for an open alert.
    delete m_alert;
    // Cuts only the sheet's connections to this inspector, so the finished handler cannot run on
    // it during destruction. Connections that other objects made to the sheet stay in place.
    if (m_fontSheet)
        m_fontSheet->disconnect(this);
}

QWidget* InspectorView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);

    m_title = new QLabel(header);
    m_title->setFont(OVTypography::heading());
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_layerButton = new QToolButton(header);
    IconOnlyControl::configure(m_layerButton, layerMenuSymbol, tr("Select page layer"));
    m_layerButton->setToolTip(tr("Select any page layer, including panels behind photos or lettering"));
    m_layerButton->setAutoRaise(true);
    // A press opens the menu at once; the button has no action of its own.
    m_layerButton->setPopupMode(QToolButton::InstantPopup);
    m_layerMenu = new QMenu(m_layerButton);
    m_layerButton->setMenu(m_layerMenu);
    // The rows are made each time the menu opens, from the page as it is then.
    connect(m_layerMenu, &QMenu::aboutToShow, this, &InspectorView::rebuildLayerMenu);
    row->addWidget(m_layerButton, 0, Qt::AlignVCenter);

    m_kind = new QLabel(header);
    m_kind->setFont(OVTypography::label());
    QPalette secondary = m_kind->palette();
    secondary.setColor(QPalette::WindowText, OVColors::textSecondary());
    m_kind->setPalette(secondary);
    row->addWidget(m_kind, 0, Qt::AlignVCenter);
    return header;
}

QWidget* InspectorView::makeElementForm()
{
    // Made without a parent: the scroll area takes ownership when the constructor hands the form
    // to setWidget().
    m_elementForm = new QWidget;
    auto* column = new QVBoxLayout(m_elementForm);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    // Every section is made here once, in table order from top to bottom, and kept by slot so that
    // refreshElementForm() can show and hide it later.
    for (const InspectorSectionSlotRow& row : inspectorSectionSlots()) {
        InspectorSection* section = makeInspectorSection(row.slot, *this);
        section->setParent(m_elementForm);
        m_sections.insert(row.slot, section);
        column->addWidget(section);
    }
    // The stretch takes the spare height, so a few visible sections stay at the top instead of
    // spreading out.
    column->addStretch(1);
    return m_elementForm;
}

// Finds the current page at each read and write, so one binding keeps working when another page is
// selected. With no page, a read gives a default ComicPage and a write is dropped with a default
// EditResult; hasPage() tells that case from a page that is really empty. The lambdas hold the
// workspace, not this inspector, so the workspace must outlive the binding.
Binding<ComicPage> InspectorView::page() const
{
    WorkspaceController* workspace = &m_workspace;
    return Binding<ComicPage>(
        [workspace] {
            const Binding<ComicPage> current = workspace->editPath().currentPage();
            return current ? current.get() : ComicPage();
        },
        [workspace](const ComicPage& value) {
            const Binding<ComicPage> current = workspace->editPath().currentPage();
            return current ? current.set(value) : EditResult();
        });
}

bool InspectorView::hasPage() const
{
    return bool(m_workspace.editPath().currentPage());
}

Binding<QString> InspectorView::projectTitle() const
{
    WorkspaceController* workspace = &m_workspace;
    return Binding<QString>([workspace] { return workspace->project().title; },
                            [workspace](const QString& title) {
                                workspace->editPath().setProjectTitle(title);
                            });
}

std::optional<QUuid> InspectorView::selectedElementID() const
{
    return m_workspace.state().selectedElementID();
}

void InspectorView::setSelectedElementID(const std::optional<QUuid>& id)
{
    m_workspace.state().setSelectedElementID(id);
}

// Sets the whole set of selected ids as well as the single id, where setSelectedElementID() passes
// on only the single one. With nullopt the set becomes empty.
void InspectorView::selectOnly(const std::optional<QUuid>& id)
{
    m_workspace.state().setSelectedElementIDs(id ? QSet<QUuid>{*id} : QSet<QUuid>());
    m_workspace.state().setSelectedElementID(id);
}

// Returns a copy, so changing it does not change the page. The result is nullopt with no
// selection, with no page, or when the selected id is not on the current page; refresh() then
// falls back to the document form.
std::optional<ComicElement> InspectorView::selectedElement() const
{
    const std::optional<QUuid> id = selectedElementID();
    const Binding<ComicPage> current = m_workspace.editPath().currentPage();
    if (!id || !current)
        return std::nullopt;
    const ComicPage value = current.get();
    if (const std::optional<qsizetype> index = indexOfElement(value, *id))
        return value.elements[*index];
    return std::nullopt;
}

// A write puts the element into a fresh copy of the page, at the index its id has now, and sets
// the whole page. It lands on the element selected at that moment, not on the one selected when
// the binding was made, and does nothing if there is none. All fields are replaced, so start from
// a value just read or older values come back with it. The lambdas hold this inspector, which must
// outlive the binding.
Binding<ComicElement> InspectorView::selectedElementBinding() const
{
    const InspectorView* inspector = this;
    return Binding<ComicElement>(
        [inspector] { return inspector->selectedElement().value_or(ComicElement()); },
        [inspector](const ComicElement& element) {
            const std::optional<QUuid> id = inspector->selectedElementID();
            const Binding<ComicPage> current = inspector->workspace().editPath().currentPage();
            if (!id || !current)
                return EditResult();
            ComicPage value = current.get();
            const std::optional<qsizetype> index = indexOfElement(value, *id);
            if (!index)
                return EditResult();
            value.elements.writable(*index) = element;
            return current.set(value);
        });
}

QString InspectorView::layerTitle(const ComicPage& page, const ComicElement& element,
                                  qsizetype index)
{
    // Counts elements of the same kind up to and including this one. On a page of panel, caption,
    // panel, index 2 gives end 3 and matches at 0 and 2, so the ordinal is 2. The min keeps an
    // index past the end inside the list.
    const qsizetype end = std::min(index + 1, page.elements.size());
    qsizetype ordinal = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (page.elements[i].kind == element.kind)
            ++ordinal;
    }
    return displayName(element.kind) + QLatin1Char(' ') + QString::number(ordinal);
}

QString InspectorView::layerSymbol(ComicElementKind kind)
{
    // Left without a default so that the compiler can point out a kind with no symbol; a value
    // outside the enumeration ends at the empty string below.
    switch (kind) {
    case ComicElementKind::panel: return QStringLiteral("rectangle");
    case ComicElementKind::balloon: return QStringLiteral("bubble.left");
    case ComicElementKind::caption: return QStringLiteral("text.below.photo");
    case ComicElementKind::lettering: return QStringLiteral("character.textbox");
    case ComicElementKind::image: return QStringLiteral("photo");
    case ComicElementKind::sticker: return QStringLiteral("sparkles.rectangle.stack");
    }
    return {};
}

void InspectorView::moveSelected(int step)
{
    m_workspace.moveSelected(step);
}

void InspectorView::deleteSelectedElement()
{
    m_workspace.deleteSelectedElement();
}

void InspectorView::removeSelectedImage()
{
    m_workspace.removeSelectedImage();
}

// Asks the stack, not the selection, so it tells which form is up now. Between a change of
// selection and the next refresh() the two can differ.
bool InspectorView::showsElementForm() const
{
    return m_content->currentIndex() == 1;
}

bool InspectorView::showsChange(const ProjectChange& change) const
{
    // These count without asking which page they touch.
    if (change.pageList || change.styles || change.settings || change.masterPages)
        return true;
    const std::optional<QUuid> pageID = m_workspace.state().selectedPageID();
    // A change that does not touch the selected page matters only if it renames the project while
    // the document form is up. The uses of *pageID below rely on touchesPage() being false when no
    // page is selected.
    if (!change.touchesPage(pageID))
        return change.title && !showsElementForm();
    // The element form reads its element, and the page's order for the layer ordinals, the
    // panels a balloon can follow and the arrange buttons; the document form reads the title,
    // the page's own fields and how many elements it holds.
    if (change.elementOrder.contains(*pageID))
        return true;
    // With element A selected, a change to the fields of element B alone causes no refresh.
    if (showsElementForm())
        return change.touchesElement(selectedElementID());
    return change.title || change.pageFields.contains(*pageID);
}

void InspectorView::refresh()
{
    const Binding<ComicPage> current = m_workspace.editPath().currentPage();
    const std::optional<ComicPage> shownPage =
        current ? std::optional<ComicPage>(current.get()) : std::nullopt;
    const std::optional<ComicElement> element = selectedElement();
    refreshHeader(shownPage, element);
    if (m_fontSheet)
        m_fontSheet->refreshMarks();
    // Each form is filled before it is brought to the front, so it does not appear with old
    // values. The form left behind is not refreshed and catches up when it is next shown.
    if (element) {
        refreshElementForm(*element);
        m_content->setCurrentIndex(1);
    } else {
        m_documentForm->refresh();
        m_content->setCurrentIndex(0);
    }
}

void InspectorView::refreshHeader(const std::optional<ComicPage>& page,
                                  const std::optional<ComicElement>& element)
{
    m_title->setText(element ? tr("Inspector") : tr("Document"));
    // Hidden without a page or on an empty one, where the layer menu would have no rows.
    m_layerButton->setVisible(page && !page->elements.isEmpty());
    m_kind->setVisible(element.has_value());
    if (element)
        m_kind->setText(displayName(element->kind));
}

void InspectorView::refreshElementForm(const ComicElement& element)
{
    const QList<InspectorSectionSlot> shown = inspectorSectionsFor(element);
    // Goes through all sections, not just the fitting ones, so that those of the previous element
    // get hidden. Hidden sections keep their old values until they fit again. The map's order does
    // not matter here, as the layout fixes the places.
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const bool isShown = shown.contains(it.key());
        // A section is refreshed before it appears, so that it never shows another element.
        if (isShown)
            it.value()->refresh(element);
        it.value()->setVisible(isShown);
    }
}

void InspectorView::rebuildLayerMenu()
{
    // Clearing deletes the old rows, which belong to the menu, and their connections go with them.
    m_layerMenu->clear();
    const Binding<ComicPage> current = m_workspace.editPath().currentPage();
    if (!current)
        return;
    const ComicPage value = current.get();
    const std::optional<QUuid> selected = selectedElementID();
    for (qsizetype i = 0; i < value.elements.size(); ++i) {
        const ComicElement& element = value.elements[i];
        // An empty selection equals no id, so no row is marked then.
        const bool isSelected = selected == element.id;
        const QIcon icon = isSelected ? SymbolIcon::icon(selectedRowSymbol, OVColors::accent())
                                      : SymbolIcon::icon(layerSymbol(element.kind));
        QAction* row = m_layerMenu->addAction(icon, mnemonicFree(layerTitle(value, element, i)));
        row->setData(element.id);
        // The handler keeps its own copy of the id, since the page copy is gone by the time a row
        // is triggered. An id also still names the right element if the order has changed
        // meanwhile.
        const QUuid id = element.id;
        connect(row, &QAction::triggered, this, [this, id] { setSelectedElementID(id); });
    }
}

// Only the step from false to true opens the alert; a repeated true returns early, so no second
// one appears. Setting false resets the state but does not close an open alert.
void InspectorView::setConfirmsDeletion(bool confirms)
{
    if (confirms == m_confirmsDeletion)
        return;
    m_confirmsDeletion = confirms;
    if (confirms)
        openDeletionAlert();
}

void InspectorView::setConfirmsImageRemoval(bool confirms)
{
    if (confirms == m_confirmsImageRemoval)
        return;
    m_confirmsImageRemoval = confirms;
    if (confirms)
        openImageRemovalAlert();
}

// Closing can start on either side. Setting false calls done(), whose finished signal comes back
// here with false and stops at the check, because the flag is already stored. When the user closes
// the sheet, the finished handler calls this and the flag is reset here.
void InspectorView::setFontLibraryPresented(bool presented)
{
    if (presented == m_isFontLibraryPresented)
        return;
    m_isFontLibraryPresented = presented;
    if (presented)
        presentFontLibrary();
    else if (m_fontSheet)
        m_fontSheet->done(QDialog::Rejected);
}

FontLibraryView* InspectorView::fontLibrarySheet() const
{
    return m_fontSheet;
}

// A new sheet each time, bound to the font of the element selected at each read and write:
// every choice is one write of the element, and the sheet stays open until "Done". With no
// element selected the binding reads no font and ignores writes.
void InspectorView::presentFontLibrary()
{
    if (m_fontSheet)
        return;
    m_fontSheet = new FontLibraryView(memberBinding(selectedElementBinding(), &ComicElement::fontName),
                                      FontLibrarySources::catalog(), this);
    // The sheet host shows it in its turn and deletes it once it has finished.
    connect(m_fontSheet, &QDialog::finished, this, [this] {
        // Cleared before the flag, so that setFontLibraryPresented() finds no sheet and does not
        // call done() on one that has just finished.
        m_fontSheet = nullptr;
        setFontLibraryPresented(false);
    });
    SheetHost::presentSheet(this, m_fontSheet);
}

// Only the step to true opens the chooser. Setting false just stores the state, which has to
// happen before a later true can open it again.
void InspectorView::setImportingPanelPhoto(bool importing)
{
    if (importing == m_isImportingPanelPhoto)
        return;
    m_isImportingPanelPhoto = importing;
    if (importing)
        presentPhotoChooser();
}

void InspectorView::setPanelImageError(const std::optional<QString>& message)
{
    if (message == m_panelImageError)
        return;
    // Worked out before the assignment, which overwrites the old state. Going from no message to a
    // message opens the alert; replacing one message by another only stores the new text.
    const bool opens = message && !m_panelImageError;
    m_panelImageError = message;
    if (opens)
        openImageErrorAlert();
}

// The last callback resets the flag; while it stays true, setConfirmsDeletion(true) counts as a
// repeat and opens nothing.
void InspectorView::openDeletionAlert()
{
    m_alert = InspectorAlerts::openConfirmation(
        this, tr("Delete this element?"), tr("The selected element will be removed from this page."),
        tr("Delete Element"), [this] { deleteSelectedElement(); },
        [this] { m_confirmsDeletion = false; });
}

void InspectorView::openImageRemovalAlert()
{
    m_alert = InspectorAlerts::openConfirmation(
        this, tr("Remove this panel photo?"),
        tr("The panel remains in place. Only its embedded photo and image effects are removed."),
        tr("Remove Photo"), [this] { removeSelectedImage(); },
        [this] { m_confirmsImageRemoval = false; });
}

void InspectorView::openImageErrorAlert()
{
    // An empty message is still an error: it opens the alert like any other and gets the general
    // text here.
    const QString message = m_panelImageError && !m_panelImageError->isEmpty()
                                ? *m_panelImageError
                                : tr("Ovlin could not import this image.");
    // Clearing goes through the setter with nullopt, for which nothing opens, and the next error
    // can then raise an alert again.
    m_alert = InspectorAlerts::openNotice(this, tr("Could Not Add This Image"), message,
                                          [this] { setPanelImageError(std::nullopt); });
}
