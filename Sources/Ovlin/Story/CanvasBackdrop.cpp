/*
 * Fills the widget's whole rectangle with the palette's canvas colour.
 */
#include "CanvasBackdrop.h"

#include <QPainter>

#include "Design/OVColors.h"

void CanvasBackdrop::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), OVColors::canvas(palette()));
}
