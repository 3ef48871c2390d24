/*
 * Lays a dimming veil with a progress card over a window and keeps it in step with the workspace's
 * export session. Three session signals drive it: one shows or hides the overlay, one chooses the
 * wording, one moves the bar. The overlay begins as a child of the content widget and moves into
 * the content's window when shown. From then on an event filter on its current parent keeps it at
 * full size and on top. The filter must therefore move along whenever the parent changes.
 */
#include "ExportCenter/ExportProgressOverlay.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Workspace/WorkspaceController.h"

namespace {

// The card: a rounded panel on the window colour, 24 points inside, with a soft shadow below.
class OverlayCard : public QWidget {
public:
    static constexpr double cornerRadius = 12;

    explicit OverlayCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("export-progress-card"));
        // The corners outside the rounded shape stay unpainted, so the veil shows through them
        // instead of a square background.
        setAttribute(Qt::WA_TranslucentBackground);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        // The alpha is 0.33 * 255 = 84.15, rounded to 84.
        shadow->setColor(QColor(0, 0, 0, qRound(0.33 * 255)));
        shadow->setBlurRadius(20);
        shadow->setOffset(0, 8);
        setGraphicsEffect(shadow);
    }

protected:
    // Paints only the rounded shape; the shadow effect follows what is drawn here, so the shadow
    // gets the same corners.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(shape, OVColors::surfaceBase(palette()));
    }
};

}

ExportProgressOverlay::ExportProgressOverlay(WorkspaceController& workspace, QWidget* content)
    : QWidget(content), m_workspace(workspace), m_content(content)
{
    setObjectName(QStringLiteral("export-progress-overlay"));
    // The veil takes the clicks meant for the window below it.
    setAttribute(Qt::WA_NoMousePropagation);
    // Lets the overlay itself take keyboard focus, by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);

    m_card = new OverlayCard(this);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("export-progress-bar"));
    // An equal minimum and maximum of 0 makes QProgressBar show its busy animation until pages are
    // counted.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(220);
    m_title = new QLabel;
    m_title->setFont(OVTypography::heading());
    m_title->setAlignment(Qt::AlignCenter);
    m_message = new QLabel;
    m_message->setFont(OVTypography::label());
    m_message->setAlignment(Qt::AlignCenter);
    QPalette secondary = m_message->palette();
    secondary.setColor(QPalette::WindowText, OVColors::textSecondary(palette()));
    m_message->setPalette(secondary);
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("export-progress-cancel"));
    m_cancel->setAutoDefault(false);
    // The overlay is not hidden here; that waits for preparingExportChanged, which reaches follow.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_workspace.exportSession().cancelExport(); });

    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(m_progress, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);

    // The content is the first parent, so it is watched first; coverWindow moves the filter if the
    // overlay gets another parent.
    content->installEventFilter(this);
    setGeometry(content->rect());
    connect(&workspace.exportSession(), &WorkspaceExportSession::preparingExportChanged, this, &ExportProgressOverlay::follow);
    connect(&workspace.exportSession(), &WorkspaceExportSession::printingChanged, this, &ExportProgressOverlay::showTexts);
    connect(&workspace.exportSession(), &WorkspaceExportSession::exportProgressChanged, this, &ExportProgressOverlay::showProgress);
    // The signals tell only of later changes, so the present state is read once here. An overlay
    // made during a running export thus appears at once, and follow comes last so that its texts
    // and bar are already set.
    showTexts();
    showProgress();
    follow(workspace.exportSession().isPreparingExport());
}

// The same name goes to the overlay and its bar. The bar copies it back from the overlay, so the
// overlay's name has to be set first.
void ExportProgressOverlay::showTexts()
{
    const bool printing = m_workspace.exportSession().isPrinting();
    m_title->setText(printing ? tr("Printing") : tr("Preparing Export"));
    m_message->setText(printing ? tr("Rendering pages for the printer in the background. You can cancel safely.")
                                : tr("Rendering pages in the background. You can cancel safely."));
    m_cancel->setText(printing ? tr("Cancel Printing") : tr("Cancel Export"));
    setAccessibleName(printing ? tr("Printing") : tr("Preparing export"));
    m_progress->setAccessibleName(accessibleName());
}

void ExportProgressOverlay::showProgress()
{
    // Pages counted while a run reports them; a busy bar otherwise.
    const std::optional<WorkspaceExportSession::PageProgress>& progress = m_workspace.exportSession().exportProgress();
    // A total of 0 must not reach the counted branch, as a range of 0 to 0 means busy. With 3 of
    // 12 pages done the range is 0 to 12 and the value 3, a quarter of the bar.
    if (progress && progress->total > 0) {
        m_progress->setRange(0, progress->total);
        m_progress->setValue(progress->done);
    } else {
        m_progress->setRange(0, 0);
    }
}

void ExportProgressOverlay::follow(bool preparing)
{
    if (!preparing) {
        hide();
        return;
    }
    // This comes before show() because setParent hides a widget, which would undo an earlier
    // show().
    coverWindow();
    show();
    // Moves the keyboard away from the covered content, so that Space presses the cancel button.
    m_cancel->setFocus();
}

void ExportProgressOverlay::coverWindow()
{
    // The content is often made before it is placed in its window, so the window is looked up
    // each time the overlay shows.
    QWidget* window = m_content ? m_content->window() : parentWidget();
    // Runs only when the overlay is not yet in the right window. The old parent's filter is
    // removed before setParent, since parentWidget() names the new window afterwards. If the
    // content has been destroyed, the current parent is used and nothing moves.
    if (window && window != parentWidget()) {
        parentWidget()->removeEventFilter(this);
        setParent(window);
        window->installEventFilter(this);
    }
    // Needed on each showing, also without a move: the size is taken afresh, and raise() puts the
    // overlay above siblings added while it was hidden.
    setGeometry(parentWidget()->rect());
    raise();
}

bool ExportProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Events are only observed: the base class returns false, so the window still handles them
    // itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // A column added later would otherwise come out on top of the veil.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        raise();
    return QWidget::eventFilter(watched, event);
}

void ExportProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The veil's alpha is 0.24 * 255 = 61.2, rounded to 61.
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(dimmingOpacity * 255)));
}

// The overlay has no layout of its own, so the card gets its place here. A card of 300 x 200 in an
// overlay of 1000 x 700 lands at (350, 250).
void ExportProgressOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_card->sizeHint();
    m_card->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
