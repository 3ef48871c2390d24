#pragma once

#include <QScrollArea>

class PageCanvasFrame;
class PageCanvasView;
class WorkspaceController;

// The current page's canvas in a scroll area, bound to the window's workspace: the page is the
// workspace's current page (written as "Edit Page"), the selection its two selection fields,
// the master elements those of the page's master page, guides shown with the rulers, snapping
// as the document says, and canvas gestures bracketed as the workspace's continuous edits. A
// window without a current page shows its first page.
class WorkspacePageCanvas : public QScrollArea {
    Q_OBJECT

public:
    explicit WorkspacePageCanvas(WorkspaceController& workspace, QWidget* parent = nullptr);

    PageCanvasView* canvas() const { return m_canvas; }
    PageCanvasFrame* frame() const { return m_frame; }

private:
    void rebind();

    WorkspaceController& m_workspace;
    PageCanvasView* m_canvas;
    PageCanvasFrame* m_frame;
};
