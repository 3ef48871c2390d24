#pragma once

// Small fixtures that many tests build their pages from.

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <limits>
#include <QUuid>

#include "Model/ComicPage.h"

namespace OvlinTest {

// The values that must never reach a frame, a size or a position.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// An element of the kind's defaults, placed exactly on `frame`.
inline ComicElement elementAt(ComicElementKind kind, CanvasRect frame)
{
    ComicElement element = ComicElement::make(kind, frame.center());
    element.frame = frame;
    return element;
}

// An element of `kind` in `frame` filled with `fill` and nothing more: a fresh id, no outline, no
// rotation, fully opaque; so its pixels are the fill's.
inline ComicElement plainElement(ComicElementKind kind, CanvasRect frame, const QString& fill)
{
    ComicElement element = elementAt(kind, frame);
    element.id = QUuid::createUuid();
    element.fillHex = fill;
    element.strokeWidth = 0;
    element.rotationDegrees = 0;
    element.opacity = 1;
    return element;
}

// Every id a page carries: its own, its guides' and its elements'.
// How every refused project file's message begins when its JSON cannot be read.
inline const QString jsonFailureLead = QStringLiteral("The data could not be read because it is not in the correct format");

// The bytes of the file at `path`; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page's element with `id`, or null.
inline const ComicElement* findElement(const ComicPage& page, const QUuid& id)
{
    for (const ComicElement& element : page.elements)
        if (element.id == id)
            return &element;
    return nullptr;
}

inline QSet<QUuid> allIDs(const ComicPage& page)
{
    QSet<QUuid> ids{page.id};
    for (const ComicGuide& guide : page.guides.value_or(QList<ComicGuide>()))
        ids.insert(guide.id);
    for (const ComicElement& element : page.elements)
        ids.insert(element.id);
    return ids;
}

} // namespace OvlinTest
