#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include "Model/ComicPage.h"

class PageThumbnailCache;
class QPainter;

// One element of a page as the miniature shows it: a small box in the card's coordinates.
struct PageThumbnailMark {
    QUuid id;
    QRectF rect;
    QColor fill;
    QColor stroke;

    bool operator==(const PageThumbnailMark&) const = default;
};

// The miniature of a page: a 64 x 84 card in the page's background colour on which each of the
// first 16 elements is a coloured box, stretched apart in x and y, so that a layout is recognised
// at a glance. It draws no text, image, pattern or rotation, which keeps a long page list cheap.
//
// The drawing functions are pure and may run on any thread; the sidebar renders the cards off the
// GUI thread through PageThumbnailCache and shows the bare card (background and border, no marks)
// until a page's miniature is ready. The widget shows one page the same way.
class PageThumbnailView : public QWidget {
    Q_OBJECT

public:
    static constexpr double cardWidth = 64;
    static constexpr double cardHeight = 84;
    static constexpr int maximumMarkCount = 16;
    // Room around the card for its shadow (blur and offset).
    static constexpr int shadowMargin = 4;

    // The marks of the first 16 elements, back to front. Each is at least 2 x 2 points (a size
    // that is not a number counts as 2) and centred on the element's scaled centre. A page whose
    // width or height is not positive and finite has no marks: it cannot be scaled.
    static QList<PageThumbnailMark> marks(const ComicPage& page);

    // The card's outline: 64 x 84 at the origin, corners of radius 3, continuous.
    static QPainterPath cardOutline();

    // The whole card at the origin: background and marks clipped to the outline, then the
    // 1-point border. With `withMarks` false only the background and the border (the bare card).
    static void drawCard(QPainter& painter, const ComicPage& page, const QColor& border, bool withMarks);
    // The card as an image of 64 x 84 points at the pixel ratio, transparent outside the outline.
    // Any thread.
    static QImage renderCard(const ComicPage& page, qreal devicePixelRatio, const QColor& border);
    // The card's shadow under a card whose top-left corner is at `cardTopLeft`: black at 8%,
    // blurred by 2 points, 1 point down. GUI thread (the blurred shape is made once per ratio).
    static void drawShadow(QPainter& painter, const QPointF& cardTopLeft);

    // The shadow, then the cached miniature of the page, or the bare card while it renders.
    static void paintThumbnail(QPainter& painter, const QPointF& cardTopLeft, const ComicPage& page,
                               PageThumbnailCache* cache, const QColor& border);

    // Draws through `cache`, which must outlive the view.
    explicit PageThumbnailView(PageThumbnailCache* cache, QWidget* parent = nullptr);

    void setPage(const ComicPage& page);
    const ComicPage& page() const { return m_page; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageThumbnailCache* m_cache;
    ComicPage m_page;
};
