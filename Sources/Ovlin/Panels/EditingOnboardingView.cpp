/*
 * Leads the user through a series of steps in one fixed-size modal sheet and runs a callback once
 * the last step is confirmed and the sheet has closed. The constructor builds the widgets a single
 * time; showStep() then refills them whenever Back or the primary button moves m_step. Confirming
 * the last step sets m_startsAfterClosing before closing, and the handler of `finished` consumes
 * that flag to decide whether to queue the callback. Skip closes through the same signal with the
 * flag unset.
 */
#include "EditingOnboardingView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<EditingOnboardingStep>& editingOnboardingSteps()
{
    static const QList<EditingOnboardingStep> steps = {
        {QStringLiteral("square.grid.2x2"), QStringLiteral("Choose a layout"),
         QStringLiteral("Start with one of 65 original templates or a blank page.")},
        {QStringLiteral("photo.badge.plus"), QStringLiteral("Drop photos into panels"),
         QStringLiteral("Photos stay clipped to panels. Double-click a panel to refine its crop.")},
        {QStringLiteral("crop"), QStringLiteral("Frame the moment"),
         QStringLiteral("Use Fill or Fit, then zoom and reposition without moving the panel.")},
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("Let characters speak"),
         QStringLiteral("Add balloons, extra tails, captions, and expressive lettering.")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("Preflight and publish"),
         QStringLiteral("Choose pages, bleed, color profile, print, or export to seven formats.")},
    };
    return steps;
}

namespace {

constexpr QSize sheetSize(620, 460);
constexpr int partSpacing = 32;
constexpr int sheetMargin = 40;
constexpr int tileSide = 96;
constexpr int tileCornerRadius = 21;
constexpr int symbolSide = 52;
constexpr int textSpacing = 8;
constexpr int textWidth = 430;
constexpr int markerSpacing = 8;
constexpr QSize currentMarkerSize(28, 8);
constexpr QSize markerSize(8, 8);

// The step's symbol in the accent colour on a faint accent tile. It is decoration: the title
// says the same, so it carries no accessible text.
class SymbolTile final : public QWidget {
public:
    explicit SymbolTile(QWidget* parent) : QWidget(parent) { setFixedSize(tileSide, tileSide); }

    void setSymbol(const QString& symbol)
    {
        // A blank step has no symbol name; its null icon paints nothing and leaves just the empty
        // tile.
        m_icon = symbol.isEmpty() ? QIcon() : SymbolIcon::icon(symbol, OVColors::accent());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tile = OVColors::accent();
        tile.setAlphaF(0.10f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), tileCornerRadius, tileCornerRadius);
        painter.fillPath(shape, tile);
        // Centres the symbol: (96 - 52) / 2 leaves 22 on each side.
        const QRect symbolRect(QPoint((width() - symbolSide) / 2, (height() - symbolSide) / 2),
                               QSize(symbolSide, symbolSide));
        m_icon.paint(&painter, symbolRect);
    }

private:
    QIcon m_icon;
};

// One step marker: a capsule, wide and in the accent colour for the current step.
class StepMarker final : public QWidget {
public:
    explicit StepMarker(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("stepMarker"));
        // Gives the marker its small size from the start, before showStep() picks the current one.
        setCurrent(false);
    }

    void setCurrent(bool current)
    {
        m_current = current;
        // The size itself marks the current step, so the layout moves the neighbours when it
        // changes. With five steps the row keeps one width whichever is current: 28 + 4 x 8 for
        // the markers and 4 x 8 for the gaps make 92.
        setFixedSize(current ? currentMarkerSize : markerSize);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half the height rounds the ends fully: at 8 high the radius is 4, so an 8 x 8 marker is
        // a circle and a 28 x 8 one a capsule.
        const qreal radius = height() / 2.0;
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(capsule, m_current ? OVColors::accent() : OVColors::border(palette()));
    }

private:
    bool m_current = false;
};

}

EditingOnboardingView::EditingOnboardingView(QList<EditingOnboardingStep> steps,
                                             std::function<void()> onStart, QWidget* parent)
    : QDialog(parent), m_steps(std::move(steps)), m_onStart(std::move(onStart))
{
    // Must come before buildLayout(), which makes one marker per step. It also keeps the upper
    // bound in showStep() at 0 instead of -1, so that m_steps[m_step] exists.
    if (m_steps.isEmpty())
        m_steps.append(EditingOnboardingStep{});
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetSize);
    // The order matters: applyColors() and showStep() use the labels, buttons and markers through
    // pointers that are null until buildLayout() has run.
    buildLayout();
    applyColors();
    showStep(0);
    // `finished` is emitted however the sheet closes; only "Choose a Template" starts.
    connect(this, &QDialog::finished, this, [this] {
        // Reading the flag also clears it, so a sheet that is shown again and then skipped does
        // not start on the strength of an earlier run.
        if (std::exchange(m_startsAfterClosing, false))
            startAfterClosing();
    });
}

void EditingOnboardingView::buildLayout()
{
    m_symbolTile = new SymbolTile(this);

    m_title = new QLabel(this);
    m_title->setFont(OVTypography::title());
    m_title->setAlignment(Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The wrapped sentence is centred in a column of the largest width it may take.
    m_text->setFixedWidth(textWidth);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    texts->addWidget(m_title, 0, Qt::AlignHCenter);
    texts->addWidget(m_text, 0, Qt::AlignHCenter);

    auto* markers = new QHBoxLayout;
    markers->setSpacing(markerSpacing);
    // The markers are kept in step order, because showStep() finds the current one by comparing
    // its index with m_step.
    for (qsizetype index = 0; index < m_steps.size(); ++index) {
        auto* marker = new StepMarker(this);
        m_markers.append(marker);
        markers->addWidget(marker);
    }

    m_skip = new QPushButton(ComicLocalization::text(QStringLiteral("Skip")), this);
    m_back = new QPushButton(ComicLocalization::text(QStringLiteral("Back")), this);
    m_primary = new QPushButton(this);
    // Return belongs to the primary button alone: a focused Skip or Back must not take it.
    m_skip->setAutoDefault(false);
    m_back->setAutoDefault(false);
    m_primary->setDefault(true);
    // Skipping goes through reject(), as Esc does, so it ends in `finished` without
    // m_startsAfterClosing having been set.
    connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, &EditingOnboardingView::goBack);
    connect(m_primary, &QPushButton::clicked, this, &EditingOnboardingView::goForwardOrStart);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_skip);
    // The stretch holds Skip at the left and the other two at the right, and takes up the room
    // when Back is hidden.
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_primary);

    // The four parts sit 32 apart, centred as one block in the sheet.
    auto* parts = new QVBoxLayout;
    parts->setSpacing(partSpacing);
    parts->addWidget(m_symbolTile, 0, Qt::AlignHCenter);
    parts->addLayout(texts);
    parts->addLayout(markers);
    // Keeps the markers together in the middle. Stretched over the full width, the row would
    // spread these fixed-size widgets apart.
    markers->setAlignment(Qt::AlignHCenter);
    parts->addLayout(buttons);

    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(sheetMargin, sheetMargin, sheetMargin, sheetMargin);
    sheet->setSpacing(0);
    sheet->addStretch(1);
    sheet->addLayout(parts);
    sheet->addStretch(1);
}

void EditingOnboardingView::showStep(int step)
{
    // Clamping keeps a step before the first or past the last in range: with five steps, -1
    // becomes 0 and 5 becomes 4.
    m_step = std::clamp(step, 0, int(m_steps.size()) - 1);
    const EditingOnboardingStep& shown = m_steps[m_step];
    // The cast holds because buildLayout() stores a SymbolTile here. The member is a plain QWidget
    // pointer since the tile class is local to this file; the same goes for the markers below.
    static_cast<SymbolTile*>(m_symbolTile)->setSymbol(shown.symbol);
    m_title->setText(shown.title);
    setWindowTitle(shown.title);
    m_text->setText(shown.text);
    for (qsizetype index = 0; index < m_markers.size(); ++index)
        static_cast<StepMarker*>(m_markers[index])->setCurrent(index == m_step);
    m_back->setVisible(m_step >= 1);
    m_primary->setText(ComicLocalization::text(isLastStep() ? QStringLiteral("Choose a Template")
                                                            : QStringLiteral("Continue")));
}

// The secondary text and the primary button take their colours from the palette, so they are
// set again whenever the palette changes.
void EditingOnboardingView::applyColors()
{
    // Starts from the label's present palette so that only the text role changes. The secondary
    // colour is worked out from the sheet's own palette, not the label's, which already carries
    // the earlier override.
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, OVColors::textSecondary(palette()));
    m_text->setPalette(textPalette);

    QPalette primaryPalette = m_primary->palette();
    primaryPalette.setColor(QPalette::Button, OVColors::accent());
    primaryPalette.setColor(QPalette::ButtonText, Qt::white);
    m_primary->setPalette(primaryPalette);
}

void EditingOnboardingView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // applyColors() sets palettes on the children only, so it does not bring another palette
    // change back to the sheet and loop.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void EditingOnboardingView::goBack()
{
    showStep(m_step - 1);
}

void EditingOnboardingView::goForwardOrStart()
{
    if (!isLastStep()) {
        showStep(m_step + 1);
        return;
    }
    // Set before accept(), which emits `finished` before it returns; set afterwards, the flag
    // would be read too late.
    m_startsAfterClosing = true;
    accept();
}

// Queued on the presenter (or the application when there is none), not on this sheet, so that
// it still runs when the presenter deletes the sheet on `finished`.
void EditingOnboardingView::startAfterClosing()
{
    if (!m_onStart)
        return;
    // Qt drops a queued call whose context object is destroyed first, so the start is lost if the
    // presenter itself goes away. The call holds its own copy of m_onStart and does not need the
    // sheet's member any more.
    QObject* context = parentWidget() ? static_cast<QObject*>(parentWidget()) : QCoreApplication::instance();
    QMetaObject::invokeMethod(context, m_onStart, Qt::QueuedConnection);
}
