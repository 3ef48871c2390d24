/*
 * Counts the matches of a query in a project's element texts and passes a replace-all request to
 * the owner's handler. Edits of the query, flips of the toggle and projects with different texts
 * lead to requestCount, which queues a single updateCount for later in the event loop. That run
 * writes the number and enables or disables Replace All, and replaceAll checks this state before
 * it calls the handler. The form and the actions have to be built before the first updateCount,
 * which touches widgets of both.
 */
#include "FindReplaceView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "Design/OVTypography.h"
#include "Editing/ComicTextSearch.h"
#include "Model/ComicLocalization.h"

namespace {

// Whether two lists of elements hold the same texts in the same order; a list that still shares
// its data with the other (the pages an edit did not touch) is not looked into.
bool sameTexts(const ComicElementList& before, const ComicElementList& after)
{
    if (before.isSharedWith(after))
        return true;
    if (before.size() != after.size())
        return false;
    // Texts are compared by position, so two elements that swap places count as a difference
    // although the total stays the same; the price is one extra count.
    for (qsizetype index = 0; index < before.size(); ++index)
        if (before[index].text != after[index].text)
            return false;
    return true;
}

// Whether the texts the count reads may differ between two projects. Pages are matched by id, so
// that moving pages or changing what is not text (frames, pictures, styles) counts nothing again.
bool countedTextsDiffer(const ComicProject& before, const ComicProject& after)
{
    if (before.pages.isSharedWith(after.pages))
        return false;
    // An added or removed page counts as a difference even when it holds no text. Past this check
    // both lists have the same length, so an index into one is valid in the other.
    if (before.pages.size() != after.pages.size())
        return true;
    // Filled only when a page is not at its old index. The pointers lead into `before`, which
    // stays unchanged for the whole call.
    QHash<QUuid, const ComicPage*> earlier;
    for (qsizetype index = 0; index < after.pages.size(); ++index) {
        const ComicPage& page = after.pages[index];
        // The same index is tried first. If A, B, C becomes B, A, C, the map is built at index 0
        // and finds the old B and A, while C is matched in place.
        const ComicPage* previous = before.pages[index].id == page.id ? &before.pages[index] : nullptr;
        if (!previous) {
            if (earlier.isEmpty())
                for (const ComicPage& old : before.pages)
                    earlier.insert(old.id, &old);
            previous = earlier.value(page.id);
        }
        // A page whose id was not there before gives null, which is how a page exchanged for a new
        // one is noticed when the number of pages is unchanged.
        if (!previous || !sameTexts(previous->elements, page.elements))
            return true;
    }
    return false;
}

}

FindReplaceView::FindReplaceView(ComicProject project, ReplaceHandler onReplace, QWidget* parent)
    : QDialog(parent), m_project(std::move(project)), m_onReplace(std::move(onReplace))
{
    setWindowTitle(ComicLocalization::text("Find & Replace"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(16);
    layout->addWidget(makeHeader());
    layout->addWidget(makeForm());
    layout->addWidget(makeActions());
    // Called directly, not queued, so that the label has its number before the height is measured
    // below.
    updateCount();
    // The width is the sheet's; the height follows the content.
    setFixedHeight(sizeHint().height());
}

QWidget* FindReplaceView::makeHeader()
{
    auto* header = new QWidget;
    auto* title = new QLabel(ComicLocalization::text("Find & Replace"));
    title->setFont(OVTypography::title());
    m_doneButton = new QPushButton(ComicLocalization::text("Done"));
    m_doneButton->setDefault(true);
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(m_doneButton);
    return header;
}

QWidget* FindReplaceView::makeForm()
{
    // A grouped form: the rows on one raised panel.
    auto* group = new QFrame;
    group->setFrameShape(QFrame::StyledPanel);
    group->setAutoFillBackground(true);
    m_findField = new QLineEdit;
    m_replacementField = new QLineEdit;
    m_matchCaseToggle = new QCheckBox;
    m_matchCountLabel = new QLabel;
    m_matchCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(ComicLocalization::text("Find"), m_findField);
    form->addRow(ComicLocalization::text("Replace with"), m_replacementField);
    form->addRow(ComicLocalization::text("Match case"), m_matchCaseToggle);
    form->addRow(ComicLocalization::text("Matches"), m_matchCountLabel);
    m_matchCaseToggle->setAccessibleName(ComicLocalization::text("Match case"));
    // The replacement field is left unconnected because its text has no influence on the count.
    connect(m_findField, &QLineEdit::textChanged, this, &FindReplaceView::requestCount);
    connect(m_matchCaseToggle, &QCheckBox::toggled, this, &FindReplaceView::requestCount);
    return group;
}

QWidget* FindReplaceView::makeActions()
{
    auto* actions = new QWidget;
    m_replaceAllButton = new QPushButton(ComicLocalization::text("Replace All"));
    // A focused push button in a dialog would otherwise take over the Enter key; with this off,
    // Enter stays with Done and cannot replace everything.
    m_replaceAllButton->setAutoDefault(false);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceView::replaceAll);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_replaceAllButton);
    return actions;
}

void FindReplaceView::setProject(const ComicProject& project)
{
    // Compared before the assignment, which overwrites the texts last counted.
    const bool recount = countedTextsDiffer(m_project, project);
    m_project = project;
    if (recount)
        requestCount();
}

void FindReplaceView::requestCount()
{
    // The flag stays set until updateCount runs, so three changes in a row queue one run.
    if (std::exchange(m_countRequested, true))
        return;
    QMetaObject::invokeMethod(this, &FindReplaceView::updateCount, Qt::QueuedConnection);
}

qsizetype FindReplaceView::matchCount(const ComicProject& project, const QString& query, bool matchesCase)
{
    if (query.isEmpty())
        return 0;
    qsizetype count = 0;
    for (const ComicPage& page : project.pages)
        for (const ComicElement& element : page.elements)
            count += ComicTextSearch::occurrences(element.text, query, matchesCase).size();
    return count;
}

qsizetype FindReplaceView::matchCount() const
{
    return matchCount(m_project, m_findField->text(), m_matchCaseToggle->isChecked());
}

void FindReplaceView::updateCount()
{
    // Without this reset requestCount would return early from then on and the count would freeze.
    m_countRequested = false;
    ++m_countRuns;
    const qsizetype count = matchCount();
    m_matchCountLabel->setText(QString::number(count));
    m_replaceAllButton->setEnabled(!m_findField->text().isEmpty() && count > 0);
}

void FindReplaceView::replaceAll()
{
    // An empty handler is skipped, since calling an empty std::function throws.
    if (!m_replaceAllButton->isEnabled() || !m_onReplace)
        return;
    m_onReplace(m_findField->text(), m_replacementField->text(), m_matchCaseToggle->isChecked());
}
