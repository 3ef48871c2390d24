/*
 * Turns an element's stored outline data into its canvas path through the shared shape geometry,
 * asking for continuous corners.
 */
#include "ComicElementShape.h"

#include "Export/ComicShapeGeometry.h"

QPainterPath ComicElementShape::path(const QRectF& rect) const
{
    return ComicShapeGeometry::elementOutline(rect, element.compoundPaths, element.freeformPoints,
                                              element.cornerRadius,
                                              ComicShapeGeometry::CornerStyle::continuous);
}
