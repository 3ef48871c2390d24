#pragma once

#include <QFuture>
#include <QString>
#include <functional>

#include "Document/Binding.h"
#include "Model/ComicProject.h"
#include "Workspace/WorkspaceCommands.h"

// The element clipboard: copies the selected elements of the current page and pastes elements or
// a picture into it.
class WorkspaceClipboard : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

    // The clipboard type of copied elements.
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
};
