#pragma once

#include "Document/Binding.h"
#include "Inspector/InspectorSection.h"

class InspectorStepper;
class InspectorToggle;
class QPushButton;

// "Caption Styling": the decorative initial capital, connecting the caption to a caption thread
// or taking it out of one, its place in the thread, flowing the thread's text through its
// captions, and the warning that the text may not fit.
class CaptionStylingSection : public InspectorSection {
    Q_OBJECT

public:
    explicit CaptionStylingSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // On while the caption belongs to a thread. Switching on writes the thread id (its own or a
    // new one), then the order (its own or 1); switching off makes the id and then the order
    // absent: two writes either way, and no other caption is touched.
    static Binding<bool> captionThreadBinding(const Binding<ComicElement>& element);
    // How many user-perceived characters a caption of this size holds before it may overflow:
    // its area over 140, at least 20, truncated.
    static qint64 overflowCapacity(const CanvasSize& size);
    // The number of user-perceived characters (grapheme clusters) of `text`.
    static qint64 graphemeCount(const QString& text);
    // Whether the caption is flagged as overflowing, holds more characters than its capacity, or
    // has text that the page's text layout cuts (the measure the export checks use).
    static bool mayOverflow(const ComicElement& element);

    InspectorToggle* threadToggle() const { return m_thread; }
    InspectorStepper* orderStepper() const { return m_order; }
    QPushButton* flowButton() const { return m_flow; }
    QWidget* overflowWarning() const { return m_warning; }
    // Whether the form shows the row of `field` now.
    bool showsRow(QWidget* field) const;

private:
    void flowThread();

    InspectorToggle* m_decorativeCap;
    InspectorToggle* m_thread;
    InspectorStepper* m_order;
    QPushButton* m_flow;
    QWidget* m_warning;
};
