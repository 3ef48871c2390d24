#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicPage.h"

// What was dropped on the canvas and where: local image files, or else texts (a script line,
// "ovlin-asset:" and a library asset's id, or an element kind's raw value).
struct PageCanvasDrop {
    QStringList files;
    QStringList texts;
    CanvasPoint point; // in page points
};

// What the page canvas is made with: the page and the two selection fields it reads and writes,
// the master page's elements drawn beneath the page's own, three switches, the two callbacks
// that bracket a continuous edit and where drops go.
struct PageCanvasInputs {
    Binding<ComicPage> page;
    Binding<std::optional<QUuid>> selectedElementID;
    Binding<QSet<QUuid>> selectedElementIDs;
    ComicElementList masterElements;
    bool showsGuides = true;
    bool snapToGuides = true;
    bool isInteractive = true; // handed to every guide; without it no drag starts on the canvas
    std::function<void(const QString& label)> onBeginEditing;
    std::function<void()> onEndEditing;
    // Takes a drop; true when it is accepted. Without it the canvas takes no drops.
    std::function<bool(const PageCanvasDrop& drop)> onDrop;
};
