/*
 * Paints a page thumbnail from the image cache and bridges the wait with a plain rectangle in the
 * page colour. Each paint derives the key from the page, the box size and the painter's pixel
 * ratio; on a miss it requests the drawing, and the cache's signal later stores the image and
 * updates the host. Setting a page therefore only schedules a repaint, and the next paint finds
 * out what is needed. The view adds an optional card behind a thumbnail it owns.
 */
#include "TemplateThumbnailView.h"

#include <QPainter>
#include <QPainterPath>

#include "Design/ColorHex.h"
#include "Design/OVColors.h"
#include "Export/ComicShapeGeometry.h"
#include "Story/TemplatePagePreview.h"
#include "Story/TemplatePreviewGeometry.h"
#include "Story/TemplateThumbnailCache.h"

namespace {

constexpr double templateCornerRadius = 21;
constexpr double templateThumbnailCardOutlineWidth = 1;

}

TemplateThumbnail::TemplateThumbnail(QWidget* host, TemplateThumbnailCache* cache)
    : QObject(host), m_host(host), m_cache(cache ? cache : &TemplateThumbnailCache::shared())
{
    // The cache may be shared, so images for other thumbnails are announced here too; imageReady()
    // sorts them out by key.
    connect(m_cache, &TemplateThumbnailCache::imageReady, this, &TemplateThumbnail::imageReady);
}

void TemplateThumbnail::setPage(const ComicPage& page)
{
    if (page == m_page)
        return;
    // m_key and m_image still belong to the old page here; the next paint replaces both.
    m_page = page;
    if (m_host)
        m_host->update();
}

void TemplateThumbnail::setTemplate(ComicPageTemplate tmpl)
{
    setPage(TemplatePreview::page(tmpl));
}

void TemplateThumbnail::paint(QPainter& painter, const QRectF& box)
{
    m_showedImage = false;
    const std::optional<TemplatePreviewGeometry::PageFit> fit =
        TemplatePreviewGeometry::pageFit(box.size(), m_page.width, m_page.height);
    if (!fit)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QByteArray key = TemplateThumbnailCache::key(m_page, box.size(), ratio);
    // A new key drops the old image even when the cache has none yet, so a previous page is never
    // shown for the new one.
    if (key != m_key) {
        m_key = key;
        m_image = m_cache->image(key).value_or(QImage());
    } else if (m_image.isNull()) {
        m_image = m_cache->image(key).value_or(QImage());
    }
    if (!m_image.isNull()) {
        const QPointF margin(TemplatePagePreview::overflowMargin, TemplatePagePreview::overflowMargin);
        // The image carries the overflow margin around the box, so it starts that far up and left.
        // Its device-independent size undoes the pixel ratio: 480 pixels at ratio 2 cover 240
        // points.
        painter.drawImage(QRectF(box.topLeft() - margin, m_image.deviceIndependentSize()), m_image);
        m_showedImage = true;
        return;
    }
    painter.fillRect(fit->pageRect.translated(box.topLeft()), colorFromHex(m_page.backgroundHex));
    m_cache->request(key, m_page, box.size(), ratio);
}

void TemplateThumbnail::imageReady(const QByteArray& key, const QImage& image)
{
    // The key differs when the page, box or ratio has changed since the request; a null image
    // leaves the page colour standing.
    if (key != m_key || image.isNull())
        return;
    m_image = image;
    if (m_host)
        m_host->update();
}

TemplateThumbnailView::TemplateThumbnailView(QWidget* parent, TemplateThumbnailCache* cache)
    : QWidget(parent), m_thumbnail(new TemplateThumbnail(this, cache))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TemplateThumbnailView::setPage(const ComicPage& page)
{
    m_thumbnail->setPage(page);
}

void TemplateThumbnailView::setTemplate(ComicPageTemplate tmpl)
{
    m_thumbnail->setTemplate(tmpl);
}

void TemplateThumbnailView::setCardBackground(bool card)
{
    m_card = card;
    update();
}

void TemplateThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_card) {
        // A stroke is centred on its path, so insetting by half its width, 0.5, keeps the whole
        // outline inside the widget.
        const double half = templateThumbnailCardOutlineWidth / 2;
        const QPainterPath card = ComicShapeGeometry::roundedRectangle(
            QRectF(rect()).adjusted(half, half, -half, -half), templateCornerRadius,
            ComicShapeGeometry::CornerStyle::continuous);
        painter.fillPath(card, OVColors::surfaceBase(palette()));
        painter.strokePath(card, QPen(OVColors::border(palette()), templateThumbnailCardOutlineWidth));
    }
    m_thumbnail->paint(painter, QRectF(contentsRect()));
}
