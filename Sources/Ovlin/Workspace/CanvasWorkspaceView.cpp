/*
 * Lays out the middle of the window: a stack that shows either the empty state or a scrolling row
 * of one or two pages, with a shelf that can slide in below. setInputs stores the inputs first,
 * then updatePages fills the row and updateShelf compares the wanted shelf state with
 * m_shelfShown. The row widget paints the shadows for the page views that sit on it. setShelf
 * resets the shelf state and goes through updateShelf as well, and slideShelf animates by capping
 * the height of the shelf's slot.
 */
#include "CanvasWorkspaceView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "Design/ContentUnavailableView.h"
#include "Design/OVColors.h"
#include "Design/OVMotion.h"
#include "Workspace/RulerPageCanvasView.h"

namespace {

// The companion page shows no selection and keeps none.
Binding<std::optional<QUuid>> noElement()
{
    return {[] { return std::optional<QUuid>(); }, [](const std::optional<QUuid>&) {}};
}

Binding<QSet<QUuid>> noElements()
{
    return {[] { return QSet<QUuid>(); }, [](const QSet<QUuid>&) {}};
}

// The arrow keys on the page nudge the selection (the window's key handling): the scroll area
// passes them on to the window instead of scrolling with them.
class ArrowKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Ignored and filtered: the event travels on to the scroll area's parent.
                event->ignore();
                return true;
            default: break;
            }
        }
        // Other keys, such as Page Up and Page Down, still reach the scroll area.
        return QObject::eventFilter(watched, event);
    }
};

}

// The row of pages on the canvas colour, with each page's shadow and outer border beneath it.
class CanvasWorkspaceView::PageRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), OVColors::canvas(palette()));
        for (RulerPageCanvasView* view : findChildren<RulerPageCanvasView*>(Qt::FindDirectChildrenOnly)) {
            if (!view->isVisible())
                continue;
            // The canvas rectangle is relative to its view, so it is moved by the view's place in
            // the row: with the view at (32, 32), a canvas at (24, 24) gets its shadow at (56,
            // 56).
            const QRect canvas = view->scaledCanvasGeometry().translated(view->pos());
            m_shadows[view].paint(painter, canvas, view->inputs().zoom, palette());
        }
    }

private:
    QHash<const RulerPageCanvasView*, PageCanvasShadow> m_shadows;
};

// The members are built in their declared order, which puts each parent before its children. The
// row starts without a parent because setWidget hands it to the scroll area.
CanvasWorkspaceView::CanvasWorkspaceView(QWidget* parent)
    : QWidget(parent),
      m_content(new QStackedWidget(this)),
      m_emptyState(makeContentUnavailableView(QStringLiteral("doc"), tr("No Page"), QString(),
                                              QStringLiteral("canvas-empty-state"), m_content)),
      m_scrollArea(new QScrollArea(m_content)),
      m_row(new PageRow),
      m_rowLayout(new QHBoxLayout(m_row)),
      m_currentView(new RulerPageCanvasView(m_row)),
      m_companionView(new RulerPageCanvasView(m_row)),
      m_divider(new QFrame(this)),
      m_shelfSlot(new QWidget(this)),
      m_shelfLayout(new QVBoxLayout(m_shelfSlot))
{
    setObjectName(QStringLiteral("canvas-workspace"));
    QPalette canvasPalette = palette();
    canvasPalette.setColor(QPalette::Window, OVColors::canvas(palette()));
    setPalette(canvasPalette);
    setAutoFillBackground(true);

    m_currentView->setObjectName(QStringLiteral("canvas-current-page"));
    m_companionView->setObjectName(QStringLiteral("canvas-companion-page"));
    m_companionView->hide();
    m_rowLayout->setContentsMargins(rowInset, rowInset, rowInset, rowInset);
    // Fixes the row at its layout's size hint, so pages larger than the viewport scroll instead of
    // being squeezed.
    m_rowLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_rowLayout->addWidget(m_currentView, 0, Qt::AlignTop);

    m_scrollArea->setObjectName(QStringLiteral("canvas-scroll-area"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollArea->setWidget(m_row);
    m_scrollArea->viewport()->setAutoFillBackground(true);
    m_scrollArea->installEventFilter(new ArrowKeysToWindow(m_scrollArea));

    m_content->addWidget(m_emptyState);
    m_content->addWidget(m_scrollArea);

    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->hide();
    m_shelfLayout->setContentsMargins(0, 0, 0, 0);
    m_shelfSlot->setObjectName(QStringLiteral("canvas-shelf-slot"));
    m_shelfSlot->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_divider);
    layout->addWidget(m_shelfSlot);
    updatePages();
}

QWidget* CanvasWorkspaceView::row() const
{
    return m_row;
}

bool CanvasWorkspaceView::showsEmptyState() const
{
    return m_content->currentWidget() == m_emptyState;
}

QList<RulerPageCanvasView*> CanvasWorkspaceView::pageViews() const
{
    QList<RulerPageCanvasView*> views;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        auto* view = qobject_cast<RulerPageCanvasView*>(m_rowLayout->itemAt(i)->widget());
        // isHidden tells of a view hidden explicitly, so the list is right even before the window
        // is shown, when isVisible would still be false.
        if (view && !view->isHidden())
            views.append(view);
    }
    return views;
}

void CanvasWorkspaceView::setInputs(CanvasWorkspaceInputs inputs)
{
    m_inputs = std::move(inputs);
    updatePages();
    updateShelf();
}

void CanvasWorkspaceView::updatePages()
{
    // Without a page the row keeps its last setup behind the empty state.
    if (!m_inputs.current.page) {
        m_content->setCurrentWidget(m_emptyState);
        return;
    }
    m_content->setCurrentWidget(m_scrollArea);
    m_rowLayout->setSpacing(m_inputs.displayMode == ComicPageDisplayMode::facing ? facingSpacing
                                                                                 : pageSpacing);
    m_currentView->setInputs({m_inputs.current, m_inputs.zoom});

    const bool hasCompanion = bool(m_inputs.companionPage);
    if (hasCompanion) {
        PageCanvasInputs companion;
        companion.page = m_inputs.companionPage;
        companion.selectedElementID = noElement();
        companion.selectedElementIDs = noElements();
        companion.showsGuides = m_inputs.current.showsGuides;
        companion.snapToGuides = m_inputs.current.snapToGuides;
        companion.isInteractive = false;
        companion.onBeginEditing = [](const QString&) {};
        companion.onEndEditing = [] {};
        m_companionView->setInputs({std::move(companion), m_inputs.zoom});
        // Taken out first, so the layout holds just the current view and index 0 or 1 means before
        // or after it, even when the companion changes sides.
        m_rowLayout->removeWidget(m_companionView);
        m_rowLayout->insertWidget(m_inputs.companionPrecedesCurrent ? 0 : 1, m_companionView, 0,
                                  Qt::AlignTop);
    } else {
        m_rowLayout->removeWidget(m_companionView);
        m_companionView->setInputs({});
    }
    m_companionView->setVisible(hasCompanion);
    // The row takes its new size now, so that the scroll area and readers see it at once.
    m_rowLayout->activate();
    // The row paints the shadows, so it needs a repaint of its own when a page moves or the zoom
    // changes.
    m_row->update();
}

void CanvasWorkspaceView::setShelf(QWidget* shelf)
{
    // Deletion waits for the event loop. The former shelf belongs to this area, so a caller must
    // not hand the same one in again.
    if (m_shelf)
        m_shelf->deleteLater();
    m_shelf = shelf;
    if (shelf) {
        m_shelfLayout->addWidget(shelf);
        // A widget put into a parent already on screen stays hidden until it is shown; the slot
        // decides whether any of it shows.
        shelf->show();
    }
    // The new shelf shows at once where it is wanted; without one the slot goes.
    if (m_shelfAnimation)
        m_shelfAnimation->stop();
    // Stopping a slide early does not emit finished, so the height limit and visibility are put
    // back by hand here. With m_shelfShown at false, updateShelf sees a wanted shelf as a change.
    m_shelfShown = false;
    m_shelfSlot->setMaximumHeight(QWIDGETSIZE_MAX);
    m_shelfSlot->hide();
    m_divider->hide();
    updateShelf();
}

void CanvasWorkspaceView::updateShelf()
{
    // m_shelf turns null when the shelf is destroyed elsewhere, which counts as no shelf.
    const bool show = m_shelf && m_inputs.isElementShelfVisible;
    // setInputs comes here whatever changed, so this test keeps an unrelated change from
    // restarting a slide.
    if (show == m_shelfShown)
        return;
    m_shelfShown = show;
    if (m_animated && isVisible()) {
        slideShelf(show);
        return;
    }
    m_divider->setVisible(show);
    m_shelfSlot->setMaximumHeight(QWIDGETSIZE_MAX);
    m_shelfSlot->setVisible(show);
}

void CanvasWorkspaceView::slideShelf(bool show)
{
    if (m_shelfAnimation)
        m_shelfAnimation->stop();
    else
        m_shelfAnimation = new QVariantAnimation(this);
    // Drops the handlers of the former slide: its finished handler captured the former direction
    // and would apply that too.
    m_shelfAnimation->disconnect(this);
    const int full = m_shelfSlot->sizeHint().height();
    // A slide turned round midway starts from the height reached: a 200-pixel shelf stopped at 120
    // on its way in goes from 120 to 0.
    const int from = m_shelfSlot->isVisible() ? m_shelfSlot->height() : 0;
    m_divider->setVisible(true);
    // Limited before it is shown, so that it does not appear at full height for a moment.
    m_shelfSlot->setMaximumHeight(from);
    m_shelfSlot->setVisible(true);
    m_shelfAnimation->setStartValue(from);
    m_shelfAnimation->setEndValue(show ? full : 0);
    m_shelfAnimation->setDuration(OVMotion::slideMilliseconds);
    m_shelfAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_shelfAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_shelfSlot->setMaximumHeight(value.toInt()); });
    connect(m_shelfAnimation, &QVariantAnimation::finished, this, [this, show] {
        // Lifting the limit at the end lets the shelf grow later; hiding waits until here so that
        // a slide out stays visible.
        m_shelfSlot->setMaximumHeight(QWIDGETSIZE_MAX);
        m_shelfSlot->setVisible(show);
        m_divider->setVisible(show);
    });
    m_shelfAnimation->start();
}
