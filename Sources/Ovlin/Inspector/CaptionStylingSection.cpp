/*
 * Builds the caption controls and decides when to warn that a caption's text may not fit. The
 * toggles and the stepper write through bindings to the selected element, while the flow button
 * rewrites the whole page, since a thread can span several captions. refresh() reloads the
 * controls and then shows or hides the thread and warning rows to suit the element. The overflow
 * test combines a stored flag, a character estimate and the export's own text check.
 */
#include "Inspector/CaptionStylingSection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Design/SymbolIcon.h"
#include "Export/ComicPreflight.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorStepper.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/InspectorView.h"

namespace {

const QColor warningOrange(0xFF, 0x95, 0x00);
constexpr double areaPerCharacter = 140;
constexpr double minimumCapacity = 20;

// The row carries the message as its accessible name, so it is announced as a whole and not only
// through its labels.
QWidget* makeWarning(QWidget* parent)
{
    const QString text = QObject::tr("Text may overflow this caption.");
    auto* warning = new QWidget(parent);
    warning->setAccessibleName(text);
    auto* layout = new QHBoxLayout(warning);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(warning);
    // The icon is sized from the font height, so it grows with the text beside it.
    const int size = icon->fontMetrics().height();
    icon->setPixmap(SymbolIcon::icon(QStringLiteral("exclamationmark.triangle"), warningOrange).pixmap(size, size));
    auto* words = new QLabel(text, warning);
    words->setWordWrap(true);
    // The palette is changed on a copy and set back, which recolours this label alone.
    QPalette palette = words->palette();
    palette.setColor(QPalette::WindowText, warningOrange);
    words->setPalette(palette);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(words, 1);
    return warning;
}

}

CaptionStylingSection::CaptionStylingSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Caption Styling"));
    QFormLayout* form = formOf(box);
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    m_decorativeCap = new InspectorToggle(
        tr("Decorative initial cap"),
        optionalBoolBinding(memberBinding(element, &ComicElement::decorativeCapEnabled)), box);
    form->addRow(m_decorativeCap);
    m_thread = new InspectorToggle(tr("Connected caption thread"), captionThreadBinding(element), box);
    form->addRow(m_thread);
    m_order = new InspectorStepper(
        optionalIntBinding(memberBinding(element, &ComicElement::captionThreadOrder), 1), 1, 99, box);
    m_order->setAccessibleName(tr("Thread order"));
    form->addRow(tr("Thread order"), m_order);
    m_flow = new QPushButton(tr("Flow Text Through Thread"), box);
    form->addRow(m_flow);
    connect(m_flow, &QPushButton::clicked, this, &CaptionStylingSection::flowThread);
    m_warning = makeWarning(box);
    form->addRow(m_warning);
}

// The setter makes two separate writes, so between them the element briefly has a thread id
// without an order, or an order without an id.
Binding<bool> CaptionStylingSection::captionThreadBinding(const Binding<ComicElement>& element)
{
    const Binding<std::optional<QUuid>> threadID = memberBinding(element, &ComicElement::captionThreadID);
    const Binding<std::optional<qint64>> order = memberBinding(element, &ComicElement::captionThreadOrder);
    return Binding<bool>([threadID] { return threadID.get().has_value(); },
                         [threadID, order](const bool& connected) {
                             if (connected) {
                                 // An id already present is kept, so switching on again does not
                                 // move the caption to another thread. value_or() evaluates its
                                 // argument first, so a new id is made in either case and dropped
                                 // when not needed.
                                 threadID.set(threadID.get().value_or(QUuid::createUuid()));
                                 order.set(order.get().value_or(1));
                             } else {
                                 threadID.set(std::nullopt);
                                 order.set(std::nullopt);
                             }
                         });
}

qint64 CaptionStylingSection::overflowCapacity(const CanvasSize& size)
{
    // A 200 by 100 frame gives 20000 / 140 = 142.86, so 142 characters. A 50 by 40 frame gives
    // 14.28 and is raised to 20. The constant must stay the first argument: if the area is NaN,
    // std::max then returns 20.
    const double capacity = std::max(minimumCapacity, size.width * size.height / areaPerCharacter);
    // A frame too large to count in is never short of room.
    if (!std::isfinite(capacity) || capacity >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    // The range check has to come before this cast, because converting a double that does not fit
    // into qint64 is undefined.
    return qint64(std::trunc(capacity));
}

qint64 CaptionStylingSection::graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    // The finder starts at 0 and returns -1 past the end. Two plain letters give 1, 2, -1 and
    // count as 2; an empty text gives -1 at once and counts as 0. A letter with a combining accent
    // counts once.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool CaptionStylingSection::mayOverflow(const ComicElement& element)
{
    // Only a flag that is true settles the matter; a false or absent one falls through to the
    // measurements below.
    if (element.captionHasOverflow.value_or(false))
        return true;
    if (graphemeCount(element.text) > overflowCapacity(element.frame.size))
        return true;
    // The count is a rule of thumb: large letters cut a text well below it, and the page then
    // prints only part of it, as the checks before an export say.
    return ComicExportService::hasOverflowingText(element);
}

// Flows the thread's joined text through its captions in order, each taking what fits, the
// rest appended to the last with its overflow flag set: one write of the page.
void CaptionStylingSection::flowThread()
{
    // The selection is read at the time of the click, and the flow does nothing if no element is
    // selected or the caption has left its thread.
    const std::optional<ComicElement> element = inspector().selectedElement();
    if (!element || !element->captionThreadID)
        return;
    const Binding<ComicPage> page = inspector().page();
    ComicPage changed = page.get();
    changed.reflowCaptionThreadPreservingOverflow(*element->captionThreadID);
    page.set(changed);
}

bool CaptionStylingSection::showsRow(QWidget* field) const
{
    // The form is reached through the toggle's parent, so the toggle must remain a direct child of
    // the group box. Inside another holder the cast would give null.
    return formOf(qobject_cast<QGroupBox*>(m_thread->parentWidget()))->isRowVisible(field);
}

void CaptionStylingSection::refresh(const ComicElement& element)
{
    m_decorativeCap->refresh();
    m_thread->refresh();
    m_order->refresh();
    const bool inThread = element.captionThreadID.has_value();
    QFormLayout* form = formOf(qobject_cast<QGroupBox*>(m_thread->parentWidget()));
    // Order and flow make sense only within a thread, so both rows follow the presence of the
    // thread id. Hiding a form row also hides its label.
    form->setRowVisible(m_order, inThread);
    form->setRowVisible(m_flow, inThread);
    form->setRowVisible(m_warning, mayOverflow(element));
}
