#pragma once

#include "Model/CanvasGeometry.h"
#include "Model/ComicElement.h"

// The rules behind dragging an element's rotation knob, free of any view. The session keeps the
// element's rotation at the gesture's first change; every change sets the rotation to that plus
// one degree for each point the pointer has moved to the right since the press (clockwise on
// screen; to the left anticlockwise). The vertical movement counts for nothing, there is no
// snapping and no wrapping into 0...360, and the element turns about its frame's centre: the
// frame itself stays as it is.
class ComicRotationGestureSession {
public:
    explicit ComicRotationGestureSession(double originDegrees) : m_origin(originDegrees) { }

    double origin() const { return m_origin; }
    double rotation(CanvasPoint translation) const { return m_origin + translation.x; }
    // `element` turned to rotation(translation); nothing else of it changes.
    ComicElement step(const ComicElement& element, CanvasPoint translation) const
    {
        ComicElement turned = element;
        turned.rotationDegrees = rotation(translation);
        return turned;
    }

private:
    double m_origin = 0;
};
