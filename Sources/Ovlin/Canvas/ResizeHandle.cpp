/*
 * Answers what a resize handle is called, where it sits, which edges it drags and which cursor it
 * shows from one constant table. Each public function finds the handle's row through `row()` and
 * returns, scales or respaces a column of it.
 */
#include "ResizeHandle.h"

#include <QRegularExpression>

namespace {

using Edges = ComicResizeEdges;

struct HandleRow {
    ResizeHandle handle;
    const char* raw;
    // Where the handle sits in its box, as fractions of the box's width and height.
    double x;
    double y;
    ComicResizeEdges edges;
    Qt::CursorShape cursor;
};

// The rows must stay in the order of the enum: `row()` indexes with the enum's value and never
// compares the `handle` column, so a misplaced row would give a handle another one's edges and
// cursor.
constexpr std::array<HandleRow, 8> handleRows = {{
    {ResizeHandle::topLeft, "topLeft", 0, 0, {Edges::left, Edges::top}, Qt::SizeFDiagCursor},
    {ResizeHandle::top, "top", 0.5, 0, Edges::top, Qt::SizeVerCursor},
    {ResizeHandle::topRight, "topRight", 1, 0, {Edges::right, Edges::top}, Qt::SizeBDiagCursor},
    {ResizeHandle::right, "right", 1, 0.5, Edges::right, Qt::SizeHorCursor},
    {ResizeHandle::bottomRight, "bottomRight", 1, 1, {Edges::right, Edges::bottom}, Qt::SizeFDiagCursor},
    {ResizeHandle::bottom, "bottom", 0.5, 1, Edges::bottom, Qt::SizeVerCursor},
    {ResizeHandle::bottomLeft, "bottomLeft", 0, 1, {Edges::left, Edges::bottom}, Qt::SizeBDiagCursor},
    {ResizeHandle::left, "left", 0, 0.5, Edges::left, Qt::SizeHorCursor},
}};

const HandleRow& row(ResizeHandle handle)
{
    return handleRows[size_t(handle)];
}

}

namespace ResizeHandles {

QString rawValue(ResizeHandle handle)
{
    return QString::fromLatin1(row(handle).raw);
}

QString accessibilityName(ResizeHandle handle)
{
    // Matches a lower-case letter and the capital after it: in "bottomRight" that is "mR", put
    // back as "m R".
    static const QRegularExpression boundary(QStringLiteral("([a-z])([A-Z])"));
    return rawValue(handle).replace(boundary, QStringLiteral("\\1 \\2"));
}

ComicResizeEdges edges(ResizeHandle handle)
{
    return row(handle).edges;
}

QPointF position(ResizeHandle handle, QSizeF boxSize)
{
    // In a 200 by 100 box, `right` (1, 0.5) sits at (200, 50).
    return {row(handle).x * boxSize.width(), row(handle).y * boxSize.height()};
}

Qt::CursorShape cursorShape(ResizeHandle handle)
{
    return row(handle).cursor;
}

}
