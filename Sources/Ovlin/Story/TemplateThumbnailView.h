#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class TemplateThumbnailCache;

// A page thumbnail as a widget draws it: the finished image from the thumbnail cache when there
// is one for the page and the box; until then the page rectangle filled with the page colour,
// while the cache draws the image off the GUI thread and the host repaints when it arrives.
// Cards and sheets own one and call paint() from their paintEvent, so that the page's shadow and
// elements past the page may reach into the host's margins around the box.
class TemplateThumbnail : public QObject {
    Q_OBJECT
public:
    explicit TemplateThumbnail(QWidget* host, TemplateThumbnailCache* cache = nullptr);

    void setPage(const ComicPage& page);
    // The template's page (TemplatePreview), made once per template.
    void setTemplate(ComicPageTemplate tmpl);
    const ComicPage& page() const { return m_page; }

    // Draws into `box` of the host's painter.
    void paint(QPainter& painter, const QRectF& box);
    // Whether the last paint drew the finished image (else the page colour).
    bool showedImage() const { return m_showedImage; }

private:
    void imageReady(const QByteArray& key, const QImage& image);

    QPointer<QWidget> m_host;
    TemplateThumbnailCache* m_cache;
    ComicPage m_page;
    // The image last drawn or delivered for m_key; kept so that an image too large for the
    // cache is still shown.
    QByteArray m_key;
    QImage m_image;
    bool m_showedImage = false;
};

// A widget that shows one page thumbnail in its contents rectangle (its contents margins are the
// room the shadow may draw into). Optionally on a card: a continuous rounded rectangle of radius
// 21 filled with the surface colour and outlined in the border colour. It takes no input and is
// not offered to accessibility: the card or sheet around it labels it.
class TemplateThumbnailView : public QWidget {
    Q_OBJECT
public:
    explicit TemplateThumbnailView(QWidget* parent = nullptr, TemplateThumbnailCache* cache = nullptr);

    void setPage(const ComicPage& page);
    void setTemplate(ComicPageTemplate tmpl);
    const ComicPage& page() const { return m_thumbnail->page(); }
    void setCardBackground(bool card);

    bool showsImage() const { return m_thumbnail->showedImage(); }

    QSize sizeHint() const override { return QSize(240, 240); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TemplateThumbnail* m_thumbnail;
    bool m_card = false;
};
