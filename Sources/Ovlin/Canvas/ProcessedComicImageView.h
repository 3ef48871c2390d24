#pragma once

#include "Export/ComicImageProcessor.h"
#include "Model/ComicElement.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <stop_token>

class ComicProgressIndicator;
class QWidget;

// The processed picture of one panel or image element on the canvas. The canvas keeps one per
// element that holds image data and hands it the element whenever the element changes; it draws
// `image()` when there is one and the progress indicator otherwise, and repaints on
// `imageChanged`.
//
// An element with the bytes the view already holds (a move, a change of settings, an undo) keeps
// the digest of those bytes: they are not hashed again.
//
// Each change of the preview key (image bytes, any image setting, another element) stops the
// running request and starts a new one; the previous picture stays shown meanwhile. A key in the
// preview cache is shown at once without processing. Results come back on the GUI thread, and a
// result of anything but the newest request is dropped, so a stale preview never replaces a newer
// one and only the newest is cached. When processing fails, the bytes are shown decoded as they
// are (not cached); bytes that do not decode at all leave the indicator standing.
class ProcessedComicImageView : public QObject {
    Q_OBJECT
public:
    using Processor = std::function<QFuture<QImage>(
        const QByteArray& data, const ComicImageProcessor::Settings& settings, std::stop_token stop)>;

    // `host` is the widget the progress indicator is placed in (none in a view without one);
    // `processor` stands in for the image processor's asynchronous entry.
    explicit ProcessedComicImageView(QWidget* host = nullptr, Processor processor = {},
                                     QObject* parent = nullptr);
    // Removing the view cancels its request.
    ~ProcessedComicImageView() override;

    void setElement(const ComicElement& element);
    const ComicElement& element() const { return m_element; }
    const std::optional<QString>& key() const { return m_key; }

    // The picture shown now; null until the first result.
    const QImage& image() const { return m_image; }
    bool showsProgressIndicator() const { return m_image.isNull(); }
    // Whether a request (the digest of new bytes, processing or the unfiltered fallback) is
    // running.
    bool isProcessing() const { return m_processing || m_digestingBytes.has_value(); }
    ComicProgressIndicator* progressIndicator() const { return m_indicator; }

signals:
    void imageChanged();

private:
    void useKey(std::optional<QString> key);
    void forgetDigest();
    void startDigest();
    void restart();
    void stopRequest();
    void startProcessing(const QString& key);
    void processingFinished(quint64 generation, const QString& key, QFuture<QImage> result);
    void startUnfilteredDecoding(quint64 generation);
    void unfilteredDecodingFinished(quint64 generation, QFuture<QImage> result);
    void setImage(const QImage& image);
    void setProcessing(bool processing);
    void updateIndicator();

    Processor m_processor;
    ComicElement m_element;
    std::optional<QString> m_key;
    bool m_hasElement = false;
    QImage m_image;
    bool m_processing = false;
    // The bytes whose digest is being computed on the pool; a digest of others is not used.
    std::optional<QByteArray> m_digestingBytes;
    // The digest of the element's bytes once it is known; an element with the same bytes is
    // keyed with it.
    std::optional<QString> m_digest;
    // Counts requests; a result that does not carry the current number is dropped.
    quint64 m_generation = 0;
    std::stop_source m_stop;
    QPointer<ComicProgressIndicator> m_indicator;
};
