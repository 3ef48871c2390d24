// Edits of the primary selected element that change the page's element list or take its photo
// away: the inspector's Back, Front, Delete Element and Remove Photo. Each writes the current
// page once, so each is one "Edit Page" step.

#include <algorithm>

#include "Workspace/WorkspaceController.h"

namespace {

qsizetype elementIndex(const ComicPage& page, const QUuid& id)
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

}

void WorkspaceController::moveSelected(int step)
{
    const Binding<ComicPage> current = m_editPath.currentPage();
    if (!m_state.selectedElementID() || !current)
        return;
    ComicPage page = current.get();
    const qsizetype from = elementIndex(page, *m_state.selectedElementID());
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
    if (!m_state.selectedElementID())
        return;
    const QUuid id = *m_state.selectedElementID();
    if (const Binding<ComicPage> current = m_editPath.currentPage()) {
        ComicPage page = current.get();
        // Locked and pinned elements go too (the page's own removal keeps them); balloons
        // attached to a deleted panel are detached, every other reference stays.
        page.elements.removeIf([&id](const ComicElement& element) { return element.id == id; });
        page.detachFromMissingPanels();
        current.set(page);
    }
    m_state.setSelectedElementIDs({});
    m_state.setSelectedElementID(std::nullopt);
}

void WorkspaceController::removeSelectedImage()
{
    const Binding<ComicPage> current = m_editPath.currentPage();
    if (!m_state.selectedElementID() || !current)
        return;
    ComicPage page = current.get();
    const qsizetype index = elementIndex(page, *m_state.selectedElementID());
    if (index < 0)
        return;
    clearPicture(page.elements.writable(index));
    current.set(page);
}
