#pragma once

#include <QWidget>

#include "Model/ComicElement.h"

class InspectorView;
class QFormLayout;
class QGroupBox;

// One section of the inspector's element form: the titled boxes that edit some fields of the
// selected element. The frame makes every section once, shows those that fit the selected
// element and refreshes them in place after each change of the page or the selection; a section
// is never rebuilt per write.
//
// A section writes only when the user changes one of its controls: through the frame's
// selected-element binding for a field of the element, or through the frame's page binding
// and operations when the element list itself changes. It opens the frame's alerts, sheet and
// file chooser only by setting the frame's states.
class InspectorSection : public QWidget {
    Q_OBJECT

public:
    explicit InspectorSection(InspectorView& inspector, QWidget* parent = nullptr);

    // Shows `element`, the selected element; writes nothing.
    virtual void refresh(const ComicElement& element) = 0;

protected:
    InspectorView& inspector() const { return m_inspector; }
    // A box of the section, added below the ones before it, with a form layout of label and
    // control rows; an empty title gives an untitled box.
    QGroupBox* addBox(const QString& title);
    static QFormLayout* formOf(QGroupBox* box);

private:
    InspectorView& m_inspector;
};

// The look the inspector's boxes share (the element form and the document form).
QGroupBox* makeInspectorBox(const QString& title, QWidget* parent);
