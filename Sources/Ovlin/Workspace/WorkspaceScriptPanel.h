#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "Model/ComicRecords.h"

// The column the workspace shows beside the canvas for writing the project's script. The window
// makes the panel through its factory, passes the project's script and the offered styles on
// every change, and ends the panel's open editing group with finishPendingEdit() before it hides
// the column and before undo or redo swaps the project.
class WorkspaceScriptPanel : public QWidget {
public:
    using QWidget::QWidget;

    virtual void setScript(const std::optional<ComicScript>& script) = 0;
    virtual void setStyles(const QList<ComicElementStyle>& styles) = 0;
    virtual void finishPendingEdit() = 0;
};
