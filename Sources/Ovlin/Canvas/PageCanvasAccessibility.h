#pragma once

class PageCanvasView;

// The page canvas to assistive technology: "Comic page canvas", whose children are one element
// per page element (its label) and one per shown guide (label, hint, and, while interactive,
// increase and decrease by 1 point). The children are no widgets; each stands for the
// CanvasElementView or CanvasGuideView object, whose QObject name is its identifier (Qt has no
// identifier role).

// Installs the accessibility factory for the canvas and its parts; once per process is enough.
void installPageCanvasAccessibility();

// Moves the accessibility focus to the canvas's child at `childIndex`.
void announcePageCanvasChildFocus(PageCanvasView* canvas, int childIndex);
