#pragma once

#include <QWidget>

// An area painted in the canvas colour (OVColors::canvas) under its children. It paints the
// colour itself instead of changing its palette's window colour, so that the cards and previews
// inside it still read the surface colour from their palette.
class CanvasBackdrop : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
