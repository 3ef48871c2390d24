#include "ResizeHandle.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

struct HandleRow {
    ResizeHandle handle;
    const char* raw;
    // Where the handle sits in its box, as fractions of the box's width and height.
    double x;
    double y;
    bool movesLeft;
    bool movesRight;
    bool movesTop;
    bool movesBottom;
    Qt::CursorShape cursor;
};

constexpr std::array<HandleRow, 8> handleRows = {{
    {ResizeHandle::topLeft, "topLeft", 0, 0, true, false, true, false, Qt::SizeFDiagCursor},
    {ResizeHandle::top, "top", 0.5, 0, false, false, true, false, Qt::SizeVerCursor},
    {ResizeHandle::topRight, "topRight", 1, 0, false, true, true, false, Qt::SizeBDiagCursor},
    {ResizeHandle::right, "right", 1, 0.5, false, true, false, false, Qt::SizeHorCursor},
    {ResizeHandle::bottomRight, "bottomRight", 1, 1, false, true, false, true, Qt::SizeFDiagCursor},
    {ResizeHandle::bottom, "bottom", 0.5, 1, false, false, false, true, Qt::SizeVerCursor},
    {ResizeHandle::bottomLeft, "bottomLeft", 0, 1, true, false, false, true, Qt::SizeBDiagCursor},
    {ResizeHandle::left, "left", 0, 0.5, true, false, false, false, Qt::SizeHorCursor},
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

std::optional<ResizeHandle> fromRawValue(const QString& raw)
{
    for (const HandleRow& candidate : handleRows)
        if (raw == QLatin1String(candidate.raw))
            return candidate.handle;
    return std::nullopt;
}

QString accessibilityName(ResizeHandle handle)
{
    static const QRegularExpression boundary(QStringLiteral("([a-z])([A-Z])"));
    return rawValue(handle).replace(boundary, QStringLiteral("\\1 \\2"));
}

CanvasRect resized(ResizeHandle handle, const CanvasRect& start, QSizeF translation,
                   CanvasSize canvasSize, double minimumSize)
{
    const HandleRow& moves = row(handle);
    double left = start.minX();
    double top = start.minY();
    double right = start.maxX();
    double bottom = start.maxY();
    if (moves.movesLeft)
        left += translation.width();
    if (moves.movesRight)
        right += translation.width();
    if (moves.movesTop)
        top += translation.height();
    if (moves.movesBottom)
        bottom += translation.height();

    // The dragged side gives way when the frame would become too small: a handle on the left
    // or top keeps the opposite edge where it is.
    if (right - left < minimumSize) {
        if (moves.movesLeft)
            left = right - minimumSize;
        else
            right = left + minimumSize;
    }
    if (bottom - top < minimumSize) {
        if (moves.movesTop)
            top = bottom - minimumSize;
        else
            bottom = top + minimumSize;
    }

    const double x = left >= 0 ? left : 0;
    const double y = top >= 0 ? top : 0;
    double width = std::min(right, canvasSize.width) - x;
    double height = std::min(bottom, canvasSize.height) - y;
    if (width < minimumSize)
        width = minimumSize;
    if (height < minimumSize)
        height = minimumSize;
    return {x, y, width, height};
}

QPointF position(ResizeHandle handle, QSizeF boxSize)
{
    return {row(handle).x * boxSize.width(), row(handle).y * boxSize.height()};
}

Qt::CursorShape cursorShape(ResizeHandle handle)
{
    return row(handle).cursor;
}

}
