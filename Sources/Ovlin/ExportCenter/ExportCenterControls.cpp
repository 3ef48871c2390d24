/*
 * Builds small form controls and brings them in line with values held elsewhere. The builders set
 * no signal handlers, so callers connect their own. The sync functions return early when the
 * control already shows the value, and those for input controls block signals while they write, so
 * that a refresh is not taken for a user's edit.
 */
#include "ExportCenter/ExportCenterControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "Design/OVTypography.h"

namespace ExportCenterControls {

QWidget* labelledRow(const QString& label, QWidget* content, QWidget* parent, RowContent fit)
{
    auto* row = new QWidget(parent);
    auto* title = new QLabel(label, row);
    title->setFont(OVTypography::label());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(row);
    if (fit == RowContent::fillsRest) {
        // A wrapped value starts level with the label.
        layout->addWidget(title, 0, Qt::AlignTop);
        layout->addWidget(content, 1);
    } else {
        layout->addWidget(title);
        // The stretch takes the spare width, so the content keeps to the far edge of the row.
        layout->addStretch(1);
        layout->addWidget(content);
    }
    return row;
}

QLabel* noteLabel(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setFont(OVTypography::label());
    note->setWordWrap(true);
    // Plain text shows characters such as < and & as they stand, instead of reading them as
    // markup.
    note->setTextFormat(Qt::PlainText);
    return note;
}

QComboBox* picker(const QString& label, const QList<PickerChoice>& choices, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setAccessibleName(label);
    for (const PickerChoice& choice : choices)
        box->addItem(choice.first, choice.second);
    return box;
}

void syncPicker(QComboBox* picker, int value)
{
    // A value that no choice carries gives -1, which leaves the picker with nothing selected.
    const int index = picker->findData(value);
    if (picker->currentIndex() == index)
        return;
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(index);
}

QWidget* segments(const QString& label, const QStringList& titles, QButtonGroup*& group, QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setAccessibleName(label);
    // Handed back through the reference parameter but owned by the strip, so the group must not be
    // used after the strip has gone.
    group = new QButtonGroup(strip);
    group->setExclusive(true);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype index = 0; index < titles.size(); ++index) {
        auto* segment = new QToolButton(strip);
        segment->setText(titles[index]);
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is the position in titles: three titles get 0, 1 and 2, the ids syncSegments()
        // looks up.
        group->addButton(segment, int(index));
        layout->addWidget(segment);
    }
    return strip;
}

void syncSegments(QButtonGroup* group, int id)
{
    QAbstractButton* segment = group->button(id);
    if (!segment || segment->isChecked())
        return;
    // Only the group is silenced: the buttons still emit toggled, so listeners should connect to
    // the group.
    const QSignalBlocker blocker(group);
    segment->setChecked(true);
}

void syncText(QLineEdit* field, const QString& text)
{
    // Setting equal text would still move the cursor to the end and disturb someone typing.
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void syncLabel(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void syncChecked(QAbstractButton* button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

}
