#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Small building blocks of the export center's cards. The sync functions show a value from the
// model in a control without the control reporting it back as a change, and leave a control
// alone that already shows the value (so that a field being typed in keeps its cursor).
namespace ExportCenterControls {

// One choice of a menu picker: its label and the value it writes.
using PickerChoice = std::pair<QString, int>;

// A row with the label at the leading edge and `content` at the trailing edge. Content that
// wraps (a long value text) takes all the room beside the label instead of its own width.
enum class RowContent { compact, fillsRest };
QWidget* labelledRow(const QString& label, QWidget* content, QWidget* parent,
                     RowContent fit = RowContent::compact);
// A wrapping note in the label font, coloured as secondary text by the sheet.
QLabel* noteLabel(const QString& text, QWidget* parent);
// A menu picker whose items carry their values; its accessible name is the label.
QComboBox* picker(const QString& label, const QList<PickerChoice>& choices, QWidget* parent);
// Selects the item holding `value`, or none when no item holds it.
void syncPicker(QComboBox* picker, int value);
// A segmented control: exclusive checkable buttons side by side, with ids 0, 1, ...
QWidget* segments(const QString& label, const QStringList& titles, QButtonGroup*& group, QWidget* parent);
void syncSegments(QButtonGroup* group, int id);
void syncText(QLineEdit* field, const QString& text);
void syncLabel(QLabel* label, const QString& text);
void syncChecked(QAbstractButton* button, bool checked);

}
