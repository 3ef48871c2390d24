#pragma once

#include <QFuture>
#include <QImage>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <variant>

#include "Catalogs/ComicAssetCatalog.h"
#include "Document/Binding.h"
#include "Model/ComicProject.h"
#include "Workspace/WorkspaceCommands.h"

// The commands that put new content on the current page: new elements, library assets, dropped
// text, the font library's target, and pictures from files, photos and the clipboard.
class WorkspaceInsertion : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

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

    // The file importer's answer: lowers isImportingImages, then imports `files` (none:
    // cancelled).
    void importChosenImages(const QStringList& files);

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

private:
    // Appends the element to the current page, a balloon attached to the panel under `point`,
    // and selects it alone; false when there is no page or the write was refused.
    bool addElement(ComicElement element, CanvasPoint point);
    // Normalised pictures onto the current page: the first into `firstPanel` when it is a panel,
    // each else into the first empty panel or a new image element (at the drop point, else on
    // the import grid). A drop writes and selects each in turn; the Import command writes once.
    void placePictures(const QList<QByteArray>& pictures, std::optional<QUuid> firstPanel,
                       std::optional<CanvasPoint> dropPoint);
};
