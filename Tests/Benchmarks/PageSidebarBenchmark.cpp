/*
 * Times scrolling a sidebar list of 500 pages by one screen and repainting it, once with the
 * pages' miniatures and once with a delegate that leaves them out, so that the gap between the two
 * is what the miniatures add to a repaint. Both benchmarks go through one runner, which builds and
 * warms the sidebar before the timed loop starts.
 */
#include <QCoreApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

#include "Panels/PageListModel.h"
#include "Panels/PageSidebarList.h"
#include "Panels/PageSidebarRow.h"
#include "Panels/PageSidebarView.h"
#include "Panels/PageThumbnailCache.h"

namespace {

constexpr int pageCount = 500;

// 500 copies of the sample page, each with its own ids and default name, and each with its
// elements shifted a little, so that every page has a miniature of its own.
QList<ComicPage> samplePages()
{
    QList<ComicPage> pages;
    for (int i = 0; i < pageCount; ++i) {
        ComicPage page = ComicPage::sample();
        page.regenerateIdentifiers();
        for (ComicElement& element : page.elements.forWriting())
            element.frame.origin.x += i * 0.2;
        page.name = QStringLiteral("Page %1").arg(i + 1);
        pages.append(page);
    }
    return pages;
}

// The same rows with the miniatures left out, as the baseline of the repaint.
class RowWithoutMiniature : public PageSidebarRowDelegate {
public:
    using PageSidebarRowDelegate::PageSidebarRowDelegate;

protected:
    void paintMiniature(QPainter&, const QPointF&, const ComicPage&, const QPalette&) const override { }
};

struct Sidebar {
    explicit Sidebar(bool miniatures)
        : view(Binding<std::optional<QUuid>>([this] { return selected; },
                                             [this](const std::optional<QUuid>& id) { selected = id; }),
               {})
    {
        const QList<ComicPage> pages = samplePages();
        selected = pages.first().id;
        view.setPages(pages);
        if (!miniatures)
            view.pageList()->setItemDelegate(
                new RowWithoutMiniature(view.pageModel(), view.thumbnailCache(), view.pageList()));
        view.resize(PageSidebarView::idealColumnWidth, 1000);
        view.show();
        QCoreApplication::processEvents();
        // Every screen painted once and every miniature finished: the cache is warm.
        QScrollBar* bar = view.pageList()->verticalScrollBar();
        // Runs one page step past the maximum and clamps, so the last, partial screen is painted
        // too: with a maximum of 1000 and a step of 300 the bar stops at 0, 300, 600, 900 and
        // 1000.
        for (int value = 0; value < bar->maximum() + bar->pageStep(); value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            view.pageList()->viewport()->repaint();
            view.thumbnailCache()->waitUntilIdle(30000);
        }
        bar->setValue(0);
    }

    void scrollOneScreenAndRepaint()
    {
        QScrollBar* bar = view.pageList()->verticalScrollBar();
        const int next = bar->value() + bar->pageStep();
        // Wraps to the top instead of clamping, since a bar stuck at its end would repaint the
        // same rows each time. With a maximum of 1000 and a step of 300, 900 is followed by 0.
        bar->setValue(next > bar->maximum() ? 0 : next);
        // Paints at once, where update() would only queue the paint and leave it outside the timed
        // iteration.
        view.pageList()->viewport()->repaint();
    }

    // Must stay declared before the view, whose binding reads and writes it through this: it is
    // then built first and destroyed last.
    std::optional<QUuid> selected;
    PageSidebarView view;
};

void runScrollRepaint(benchmark::State& state, bool miniatures)
{
    Sidebar sidebar(miniatures);
    for (auto _ : state)
        sidebar.scrollOneScreenAndRepaint();
    state.counters["cached"] = double(sidebar.view.thumbnailCache()->count());
    state.counters["rows"] = double(sidebar.view.pageModel()->rowCount());
}

void PageSidebarScrollRepaint(benchmark::State& state)
{
    runScrollRepaint(state, true);
}

void PageSidebarScrollRepaintWithoutMiniatures(benchmark::State& state)
{
    runScrollRepaint(state, false);
}

}

BENCHMARK(PageSidebarScrollRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSidebarScrollRepaintWithoutMiniatures)->Unit(benchmark::kMillisecond);
