/*
 * Builds the inspector controls for a comic balloon's tails, bubble count, clipping and panel
 * attachment, and keeps them in step with the selected element. The constructor ties the controls
 * to the element through bindings, so a user's change is written to the document without passing
 * through this class's own state. The plus and minus buttons run a static edit on a copy of the
 * element and write that copy back. In the other direction, refresh() reloads the controls from
 * the element and brings the panel list up to date.
 */
#include "Inspector/BalloonTailSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "Design/IconOnlyControl.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorStepper.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/InspectorView.h"

namespace {

constexpr double firstTailAnchor = 0.38;
constexpr double defaultTailLength = 0.22;
constexpr double defaultTailWidth = 0.28;

// Each call makes a fresh id, so tails built with the same anchor, length and width can still be
// told apart.
ComicBalloonTail newTail(double anchor)
{
    return ComicBalloonTail{QUuid::createUuid(), anchor, defaultTailLength, defaultTailWidth, false, 0};
}

// An absent list counts as 0, the same as an empty one.
qsizetype tailCountOf(const ComicElement& element)
{
    return element.balloonTails ? element.balloonTails->size() : 0;
}

// Runs `edit` on the selected element and writes it back once.
void editElement(const Binding<ComicElement>& element, void (*edit)(ComicElement&))
{
    // The edit works on a copy, so the document sees one finished change. The write happens even
    // when the edit returns early and leaves the copy as it was.
    ComicElement changed = element.get();
    edit(changed);
    element.set(changed);
}

}

BalloonTailSection::BalloonTailSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Balloon Tail"));
    QFormLayout* form = formOf(box);
    const Binding<ComicElement> element = inspector.selectedElementBinding();

    // The stepper runs from 1 to 12, and the first 1 is the fallback handed to the binding for a
    // balloon with no stored count.
    m_bubbles = new InspectorStepper(
        optionalIntBinding(memberBinding(element, &ComicElement::balloonBubbleCount), 1), 1, 12, box);
    m_bubbles->setAccessibleName(tr("Bubbles"));
    form->addRow(tr("Bubbles"), m_bubbles);

    auto* tails = new QWidget(box);
    auto* tailsRow = new QHBoxLayout(tails);
    tailsRow->setContentsMargins(0, 0, 0, 0);
    tailsRow->setSpacing(4);
    m_tailCount = new QLabel(tails);
    m_plus = new QToolButton(tails);
    IconOnlyControl::configure(m_plus, QStringLiteral("plus"), tr("Add balloon tail"));
    m_minus = new QToolButton(tails);
    IconOnlyControl::configure(m_minus, QStringLiteral("minus"), tr("Remove balloon tail"));
    tailsRow->addWidget(m_tailCount);
    tailsRow->addWidget(m_plus);
    tailsRow->addWidget(m_minus);
    tailsRow->addStretch();
    form->addRow(tr("Tails"), tails);
    // The binding is captured by value because the local `element` is gone by the time the button
    // is clicked.
    connect(m_plus, &QToolButton::clicked, this, [element] { editElement(element, &addBalloonTail); });
    connect(m_minus, &QToolButton::clicked, this, [element] { editElement(element, &removeBalloonTail); });

    // Capturing by reference is fine here because the lambda is called only inside this
    // constructor. The member pointer picks which optional field a slider edits.
    const auto addSlider = [&](const QString& label, std::optional<double> ComicElement::*field,
                               double defaultValue, double minimum, double maximum) {
        auto* slider = new DoubleSlider(optionalDoubleBinding(memberBinding(element, field), defaultValue),
                                        minimum, maximum, box);
        slider->setAccessibleName(label);
        form->addRow(label, slider);
        return slider;
    };
    // These edit the element-level tail, not an entry of the list.
    m_position = addSlider(tr("Position"), &ComicElement::balloonTailAnchor, firstTailAnchor, 0.12, 0.88);
    m_length = addSlider(tr("Length"), &ComicElement::balloonTailLength, defaultTailLength, 0.08, 0.48);
    m_thickness = addSlider(tr("Thickness"), &ComicElement::balloonTailWidth, defaultTailWidth, 0.08, 0.6);
    m_reverse = new InspectorToggle(
        tr("Reverse tail connection"),
        optionalBoolBinding(memberBinding(element, &ComicElement::balloonTailReversed)), box);
    form->addRow(m_reverse);
    m_clip = new InspectorToggle(
        tr("Clip inside panels"), optionalBoolBinding(memberBinding(element, &ComicElement::clipsToPanel)), box);
    form->addRow(m_clip);

    m_follow = new QComboBox(box);
    m_follow->setAccessibleName(tr("Follow Panel"));
    m_follow->setToolTip(tr("Move this balloon with a specific panel"));
    const Binding<std::optional<QUuid>> attached = memberBinding(element, &ComicElement::attachedPanelID);
    // Each entry carries its panel's id; "None" carries none and clears the attachment.
    connect(m_follow, &QComboBox::activated, this, [this, attached](int index) {
        // Data that holds no id converts to a null QUuid, which is how "None" is recognised.
        const QUuid id = m_follow->itemData(index).toUuid();
        attached.set(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
    });
    form->addRow(tr("Follow Panel"), m_follow);
}

void BalloonTailSection::addBalloonTail(ComicElement& element)
{
    // An absent list starts from one tail at 0.38, so the first click stores two tails, at 0.38
    // and 0.45. A list that is present but empty stays empty here and gets its first tail at 0.25.
    QList<ComicBalloonTail> tails =
        element.balloonTails.value_or(QList<ComicBalloonTail>{newTail(firstTailAnchor)});
    const qsizetype count = tails.size();
    if (count >= maximumTails)
        return;
    // With 2 tails the new one lands at 0.65, with 3 at 0.85. With 4 the sum would be 1.05, so
    // from there on the cap holds and new tails share that anchor.
    tails.append(newTail(std::min(0.25 + 0.2 * double(count), 0.85)));
    element.balloonTails = tails;
}

void BalloonTailSection::removeBalloonTail(ComicElement& element)
{
    // An absent list is left absent, and a list of one is kept as it is.
    if (!element.balloonTails || element.balloonTails->size() < 2)
        return;
    element.balloonTails->removeLast();
}

void BalloonTailSection::refresh(const ComicElement& element)
{
    m_bubbles->refresh();
    const qsizetype count = tailCountOf(element);
    m_tailCount->setText(QString::number(count));
    // These limits match the early returns in addBalloonTail and removeBalloonTail: plus goes off
    // at 12 tails, minus below 2.
    m_plus->setEnabled(count <= maximumTails - 1);
    m_minus->setEnabled(count >= 2);
    for (DoubleSlider* slider : {m_position, m_length, m_thickness})
        slider->refresh();
    m_reverse->refresh();
    m_clip->refresh();
    refreshFollowPanel(element);
}

void BalloonTailSection::refreshFollowPanel(const ComicElement& element)
{
    QList<QUuid> panels;
    // Panels are gathered in the order of the page's element list, which also decides their
    // numbers in the picker.
    for (const ComicElement& other : inspector().page().get().elements) {
        if (other.kind == ComicElementKind::panel)
            panels.append(other.id);
    }
    // Refilling and selecting below change the current index, and listeners must not take that for
    // a choice by the user.
    const QSignalBlocker blocker(m_follow);
    // The entries are made again only when the page's panels changed.
    bool same = m_follow->count() == panels.size() + 1;
    // Entry 0 is "None", so panel i sits at entry i + 1: three panels need four entries. The loop
    // stops at the first id that differs.
    for (qsizetype i = 0; same && i < panels.size(); ++i)
        same = m_follow->itemData(int(i) + 1).toUuid() == panels[i];
    if (!same) {
        m_follow->clear();
        m_follow->addItem(tr("None"), QVariant());
        // The number is only a position. If the first of three panels is deleted, the old "Panel
        // 2" becomes "Panel 1", while its id in the item data stays the same.
        for (qsizetype i = 0; i < panels.size(); ++i)
            m_follow->addItem(tr("Panel %1").arg(i + 1), panels[i]);
    }
    // An id naming no panel of the page shows no entry chosen.
    m_follow->setCurrentIndex(element.attachedPanelID ? m_follow->findData(*element.attachedPanelID) : 0);
}
