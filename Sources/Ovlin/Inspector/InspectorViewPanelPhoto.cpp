// The panel photo import of the inspector: the file chooser, the picture's preparation off the
// GUI thread, and its placement in the panel that is still selected when it returns.

#include "Design/FileDialogs.h"
#include "Document/RunOnPool.h"
#include "Document/ImageImportService.h"
#include "Inspector/InspectorView.h"
#include "Workspace/WorkspaceController.h"

void InspectorView::presentPhotoChooser()
{
    // The answer is dropped when the inspector has gone meanwhile.
    FileDialogs::openImages(this, ImageDialogKind::photos, 1,
                            [this](const QStringList& paths) {
                                setImportingPanelPhoto(false);
                                importPanelPhoto(paths);
                            });
}

void InspectorView::importPanelPhoto(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    ++m_preparingPhotos;
    runOnPool(this, [path = paths.first()] { return ImageImportService::preparedImageData(path); },
              [this](const QFuture<ImageImportService::PreparedImage>& prepared) {
                  --m_preparingPhotos;
                  if (prepared.resultCount() == 0)
                      return;
                  const ImageImportService::PreparedImage photo = prepared.result();
                  if (photo.failure)
                      setPanelImageError(*photo.failure);
                  else
                      placePanelPhoto(photo.data);
              });
}

void InspectorView::placePanelPhoto(const QByteArray& data)
{
    // The selection may have moved while the picture was prepared: only a panel still selected
    // takes it.
    const std::optional<ComicElement> element = selectedElement();
    if (!element || element->kind != ComicElementKind::panel)
        return;
    const ComicImageContentMode mode = ImageImportService::suggestedContentMode(data, element->frame.size);
    ComicElement changed = *element;
    changed.replaceImageData(data, mode);
    selectedElementBinding().set(changed);
}
