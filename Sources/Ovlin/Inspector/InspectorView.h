#pragma once

#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "Document/Binding.h"
#include "Inspector/InspectorSectionSlots.h"
#include "Model/ComicPage.h"

class DocumentPageInspectorView;
class FontLibraryView;
class InspectorSection;
class QLabel;
class QMenu;

class QStackedWidget;
class QToolButton;
class WorkspaceController;

// The form at the trailing edge of the document window. With no element selected it shows the
// document and page form; with one it shows the sections for that element's kind, chosen by the
// slot table (InspectorSectionSlots.h). Above either stands a header: "Document" or "Inspector",
// the layer menu that selects any element of the page, and the selected element's kind.
//
// The inspector keeps no model data: it reads the window's state at each refresh and writes
// through the workspace, the page through its current-page binding, so that every changing
// write is one "Edit Page" step (the inspector opens no continuous edit). It also holds the
// states through which its sections open the alerts, the font sheet and the photo chooser.
class InspectorView : public QWidget {
    Q_OBJECT

public:
    explicit InspectorView(WorkspaceController& workspace, QWidget* parent = nullptr);
    ~InspectorView() override;

    WorkspaceController& workspace() const { return m_workspace; }

    // --- What the sections read and write ---
    // The current page, looked up at each use; a write of a changed page is one undo step.
    Binding<ComicPage> page() const;
    bool hasPage() const;
    // The project's title: writes are stored at once, without an undo step or a date stamp.
    Binding<QString> projectTitle() const;
    std::optional<QUuid> selectedElementID() const;
    void setSelectedElementID(const std::optional<QUuid>& id);
    // Makes `id` the only selected element of the window, or selects nothing.
    void selectOnly(const std::optional<QUuid>& id);
    // The first element of the current page with the selected id; nothing when there is none.
    std::optional<ComicElement> selectedElement() const;
    // The selected element, looked up at each use: writing replaces it in the page (every other
    // element keeps its place) and writes the page once. Read only while selectedElement() is
    // present; a write without a selected element is ignored.
    Binding<ComicElement> selectedElementBinding() const;

    // The element's row title in the layer menu: its kind's name and its ordinal among the
    // elements of that kind, counted from the back of the page ("Panel 3").
    static QString layerTitle(const ComicPage& page, const ComicElement& element, qsizetype index);
    // The symbol of a layer menu row for an element of the kind.
    static QString layerSymbol(ComicElementKind kind);

    // --- The operations of the Arrange section and the alerts ---
    void moveSelected(int step);
    void deleteSelectedElement();
    void removeSelectedImage();

    // --- The operations of the Image Editing section ---
    // Adds `step` quarter turns (absent counts as 0) and stores the sum modulo 4, never negative.
    static void rotateImage(const Binding<ComicElement>& element, int step);
    // Stores the default of each of the fifteen picture adjustments, as present values, in one write.
    static void resetImageEditing(const Binding<ComicElement>& element);
    // Whether any of those fifteen adjustments differs from its default.
    static bool hasImageEdits(const ComicElement& element);
    // Whether zoom or offset is present and moved away from its default.
    static bool isImageOffCentre(const ComicElement& element);

    // --- The panel photo (InspectorViewPanelPhoto.cpp) ---
    // Brings the picture at the first of `paths` into the selected panel: it is normalised to at
    // most 4096 pixels off the GUI thread, and on its return the selection is looked up again;
    // a panel still selected takes it with the content mode that suits its frame (one write),
    // anything else drops it. A file that cannot be read shows its sentence in the error alert.
    void importPanelPhoto(const QStringList& paths);
    // Whether a picture is being prepared now.
    bool isPreparingPanelPhoto() const { return m_preparingPhotos > 0; }

    // --- What the sections open ---
    bool confirmsDeletion() const { return m_confirmsDeletion; }
    void setConfirmsDeletion(bool confirms);
    bool confirmsImageRemoval() const { return m_confirmsImageRemoval; }
    void setConfirmsImageRemoval(bool confirms);
    // The font sheet and the photo chooser: raising either presents it, and it lowers its flag
    // when it closes.
    bool isFontLibraryPresented() const { return m_isFontLibraryPresented; }
    void setFontLibraryPresented(bool presented);
    void setImportingPanelPhoto(bool importing);
    // The message of a failed photo import; present while its alert shows.
    const std::optional<QString>& panelImageError() const { return m_panelImageError; }
    void setPanelImageError(const std::optional<QString>& message);

    // --- Parts of the view ---
    QLabel* titleLabel() const { return m_title; }
    QToolButton* layerButton() const { return m_layerButton; }
    QMenu* layerMenu() const { return m_layerMenu; }
    QLabel* kindLabel() const { return m_kind; }
    DocumentPageInspectorView* documentForm() const { return m_documentForm; }
    InspectorSection* section(InspectorSectionSlot slot) const { return m_sections.value(slot); }
    bool showsElementForm() const;
    // The alert open now, if any.
    QMessageBox* openAlert() const { return m_alert; }
    // The font library sheet open now, if any.
    FontLibraryView* fontLibrarySheet() const;

public slots:
    // Shows the window's state afresh: header, form and every shown section. Writes nothing.
    void refresh();

private:
    // Whether a change of the project alters what the inspector shows now.
    bool showsChange(const ProjectChange& change) const;
    QWidget* makeHeader();
    QWidget* makeElementForm();
    void refreshHeader(const std::optional<ComicPage>& page, const std::optional<ComicElement>& element);
    void refreshElementForm(const ComicElement& element);
    void rebuildLayerMenu();
    void openDeletionAlert();
    void openImageRemovalAlert();
    void openImageErrorAlert();
    void presentPhotoChooser();
    void presentFontLibrary();
    void placePanelPhoto(const QByteArray& data);

    WorkspaceController& m_workspace;
    bool m_confirmsDeletion = false;
    bool m_confirmsImageRemoval = false;
    bool m_isFontLibraryPresented = false;
    bool m_isImportingPanelPhoto = false;
    std::optional<QString> m_panelImageError;
    int m_preparingPhotos = 0;

    QLabel* m_title = nullptr;
    QToolButton* m_layerButton = nullptr;
    QMenu* m_layerMenu = nullptr;
    QLabel* m_kind = nullptr;
    QStackedWidget* m_content = nullptr;
    DocumentPageInspectorView* m_documentForm = nullptr;
    QWidget* m_elementForm = nullptr;
    QMap<InspectorSectionSlot, InspectorSection*> m_sections;
    QPointer<QMessageBox> m_alert;
    QPointer<FontLibraryView> m_fontSheet;
};
