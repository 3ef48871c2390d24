// What the page canvas does with dragged items dropped on it: image files from outside, and the
// texts of the application's own drag sources (script lines, library assets, element kinds). The
// canvas decides nothing about them: it hands what was dropped and where to its onDrop input,
// whose owner puts it on the page by the same rules as its insertion and import commands.

#include "PageCanvasView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <algorithm>

namespace {

bool hasLocalFile(const QList<QUrl>& urls)
{
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

// What the canvas takes from a drag: local file URLs, or text.
bool isAcceptable(const QMimeData* data)
{
    return data && ((data->hasUrls() && hasLocalFile(data->urls())) || data->hasText());
}

}

bool PageCanvasView::drop(const QList<QUrl>& urls, const QStringList& texts, CanvasPoint point)
{
    if (!m_inputs.onDrop)
        return false;
    PageCanvasDrop dropped;
    dropped.point = point;
    // Files first: file managers send the same URIs as plain text too. Only files on this
    // machine are read; any other URL counts as unreadable.
    if (!urls.isEmpty()) {
        for (const QUrl& url : urls)
            if (url.isLocalFile())
                dropped.files.append(url.toLocalFile());
        if (dropped.files.isEmpty())
            return false;
    } else {
        dropped.texts = texts;
    }
    // A copy: the owner may hand the canvas new inputs while it takes the drop.
    const std::function<bool(const PageCanvasDrop&)> onDrop = m_inputs.onDrop;
    return onDrop(dropped);
}

// ---- Drag and drop events ----

void PageCanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    // No highlight while hovering: the drop alone shows what happened.
    if (m_inputs.isInteractive && m_inputs.onDrop && isAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageCanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_inputs.isInteractive && m_inputs.onDrop && isAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageCanvasView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!m_inputs.isInteractive || !data) {
        event->ignore();
        return;
    }
    const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>();
    const QStringList texts = data->hasText() ? QStringList { data->text() } : QStringList();
    if (drop(urls, texts, canvasPoint(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}
