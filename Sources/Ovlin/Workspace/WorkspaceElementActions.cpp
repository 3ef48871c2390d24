// Edits of the primary selected element that change the page's element list or take its photo
// away: the inspector's Back, Front, Delete Element and Remove Photo. Each writes the current
// page once, so each is one "Edit Page" step.

#include <algorithm>

#include "Workspace/WorkspaceController.h"

namespace {

qsizetype indexOfElement(const ComicPage& page, const QUuid& id)
{
    for (qsizetype i = 0; i < page.elements.size(); ++i) {
        if (page.elements[i].id == id)
            return i;
    }
    return -1;
}

// The picture fields a photo brings with it. The storage path goes too: a path without bytes
// names a file the next save will not write, and a project holding one does not open again.
void clearPicture(ComicElement& element)
{
    element.imageData.reset();
    element.imageStoragePath.reset();
    element.imageContentMode.reset();
    element.imageScale.reset();
    element.imageOffsetX.reset();
    element.imageOffsetY.reset();
    element.imageFilter.reset();
    element.imageFilterIntensity.reset();
    element.instantAlphaEnabled.reset();
    element.instantAlphaTolerance.reset();
    element.imageExposure.reset();
    element.imageContrast.reset();
    element.imageSaturation.reset();
    element.imageWarmth.reset();
    element.imageRotationQuarterTurns.reset();
    element.imageFlipHorizontal.reset();
    element.imageFlipVertical.reset();
}

// Loading refuses an element attached to a panel that is not on its page, so deleting a panel
// must not leave its balloons pointing at it; every other reference (groups, caption threads)
// stays as it is.
void detachFromMissingPanels(ComicPage& page)
{
    QSet<QUuid> panels;
    for (const ComicElement& element : page.elements) {
        if (element.kind == ComicElementKind::panel)
            panels.insert(element.id);
    }
    for (ComicElement& element : page.elements) {
        if (element.attachedPanelID && !panels.contains(*element.attachedPanelID))
            element.attachedPanelID.reset();
    }
}

}

void WorkspaceController::moveSelected(int step)
{
    const Binding<ComicPage> current = currentPage();
    if (!m_selectedElementID || !current)
        return;
    ComicPage page = current.get();
    const qsizetype from = indexOfElement(page, *m_selectedElementID);
    if (from < 0)
        return;
    const qsizetype to = std::clamp<qsizetype>(from + step, 0, page.elements.size() - 1);
    if (to == from)
        return;
    page.elements.move(from, to);
    current.set(page);
}

void WorkspaceController::deleteSelectedElement()
{
    if (!m_selectedElementID)
        return;
    const QUuid id = *m_selectedElementID;
    if (const Binding<ComicPage> current = currentPage()) {
        ComicPage page = current.get();
        page.elements.removeIf([&id](const ComicElement& element) { return element.id == id; });
        detachFromMissingPanels(page);
        current.set(page);
    }
    setSelectedElementIDs({});
    setSelectedElementID(std::nullopt);
}

void WorkspaceController::removeSelectedImage()
{
    const Binding<ComicPage> current = currentPage();
    if (!m_selectedElementID || !current)
        return;
    ComicPage page = current.get();
    const qsizetype index = indexOfElement(page, *m_selectedElementID);
    if (index < 0)
        return;
    clearPicture(page.elements[index]);
    current.set(page);
}
