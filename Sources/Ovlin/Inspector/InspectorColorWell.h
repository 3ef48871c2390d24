#pragma once

#include <QPointer>
#include <QPushButton>

#include "Document/Binding.h"

#include <QColorDialog>

// A colour well of the inspector: a button showing the bound colour that opens a window-modal
// colour dialog without opacity. The chosen colour is written as it is accepted; a colour
// that has no sRGB form writes nothing.
class InspectorColorWell : public QPushButton {
    Q_OBJECT

public:
    InspectorColorWell(const QString& accessibleName, Binding<QColor> color, QWidget* parent = nullptr);

    void refresh();
    // Writes the colour as if it had been chosen in the dialog.
    void choose(const QColor& color);
    // The dialog open now, if any.
    QColorDialog* dialog() const { return m_dialog; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openDialog();

    Binding<QColor> m_color;
    QColor m_shown;
    QPointer<QColorDialog> m_dialog;
};
