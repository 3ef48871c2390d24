#pragma once

#include <QComboBox>

#include "Document/Binding.h"
#include "Model/EnumTable.h"

// A pop-up picker of the inspector over a fixed list of rows. The binding gives the row to show
// (-1 shows no row chosen) and takes the row the user chooses; a refresh only shows, and only
// the user's choice writes.
class InspectorPicker : public QComboBox {
    Q_OBJECT

public:
    InspectorPicker(const QStringList& labels, Binding<int> row, QWidget* parent = nullptr);

    void refresh();

private:
    Binding<int> m_row;
};

// The row of an enumeration case among its cases in declaration order, and back.
template <typename E>
Binding<int> enumRowBinding(const Binding<E>& value)
{
    return Binding<int>([value] { return int(allCases<E>().indexOf(value.get())); },
                        [value](const int& row) {
                            const QList<E> cases = allCases<E>();
                            if (row >= 0 && row < cases.size())
                                value.set(cases[row]);
                        });
}

// Every case of the enumeration labelled by `label`, in declaration order.
template <typename E>
QStringList enumLabels(QString (*label)(E))
{
    QStringList labels;
    for (E value : allCases<E>())
        labels.append(label(value));
    return labels;
}
