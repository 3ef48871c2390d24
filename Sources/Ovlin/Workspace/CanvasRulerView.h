#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Model/ComicRecords.h"

// Which ruler: the top one measures x along the page width, the left one y along its height.
enum class CanvasRulerOrientation { horizontal, vertical };

// The guide being dragged out of a ruler: its axis and its position in page points.
struct PendingCanvasGuide {
    ComicGuideAxis axis;
    double position;

    bool operator==(const PendingCanvasGuide&) const = default;
};

// One tick of a ruler: where it lies in page points, how long it is, and its number if it has one.
struct CanvasRulerTick {
    double position;
    double length;
    std::optional<QString> label;

    bool operator==(const CanvasRulerTick&) const = default;
};

// A ruler beside the page, measured in page points from the page's top-left corner and scaled
// with the zoom. Its ticks grow from the edge that touches the page: 10 points at every major
// step (numbered), 7 at every half step, 4 at every tenth. Dragging from it onto the page
// previews a guide at the pointer and, on release, commits it; a ruler that is not interactive
// lets every press through and reacts to nothing.
class CanvasRulerView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        double pageLength = 0;
        double zoom = 1;
        bool isInteractive = true;
        // The position to preview in page points, or none to clear the preview.
        std::function<void(std::optional<double>)> onPreview;
        // The final position in page points, or none for no guide.
        std::function<void(std::optional<double>)> onCommit;
        double thickness = 24;
    };

    static constexpr double majorTickLength = 10;
    static constexpr double halfTickLength = 7;
    static constexpr double minorTickLength = 4;
    static constexpr double stepTolerance = 0.001;
    static constexpr double smallestMajorStepOnScreen = 56;
    static constexpr double minimumDragDistance = 1;

    explicit CanvasRulerView(CanvasRulerOrientation orientation, QWidget* parent = nullptr);

    CanvasRulerOrientation orientation() const { return m_orientation; }
    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    // The first of 25, 50, 100, 200 and 500 points whose length at the zoom is at least 56;
    // 1000 when none is.
    static double resolvedMajorStep(double zoom);
    double resolvedMajorStep() const { return resolvedMajorStep(m_inputs.zoom); }
    // Every tick of a ruler `drawnLength` long for a page `pageLength` points long, from 0 up to
    // the shorter of the two.
    static QList<CanvasRulerTick> ticks(double pageLength, double zoom, double drawnLength);
    // The guide position for a pointer at `location` (in the ruler's own coordinates): past the
    // ruler strip towards the page and within the page's extent along the ruler, both ends
    // included; none otherwise, and always none while not interactive.
    std::optional<double> guidePosition(const QPointF& location) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double drawnLength() const;
    void paintTick(class QPainter& painter, const CanvasRulerTick& tick) const;

    CanvasRulerOrientation m_orientation;
    Inputs m_inputs;
    std::optional<QPointF> m_pressPosition;
    bool m_dragging = false;
};
