#include "ProcessedComicImageView.h"

#include "Document/RunOnPool.h"
#include "ComicImagePreviewCache.h"
#include "ComicProgressIndicator.h"
#include "Export/ComicImageDecoder.h"

#include <QPainter>
#include <QWidget>

namespace {

// The longest side an SVG is drawn at when it is shown unfiltered.
constexpr double unfilteredSvgSide = 4096;

// Bytes from this size on are hashed on the pool: below it, hashing takes well under a
// millisecond and the key is known at once.
constexpr qsizetype digestOnPoolBytes = 64 * 1024;

// The bytes decoded as they are, through the framework's decoder with its allocation limit; a
// null image when they do not decode. Runs off the GUI thread.
QImage unfilteredImage(const QByteArray& data)
{
    const ComicDecodedImage decoded = ComicImageDecoder::decode(data);
    if (!decoded.isSvg())
        return decoded.image();
    QSizeF size = decoded.size();
    const double longest = std::max(size.width(), size.height());
    if (longest > unfilteredSvgSide)
        size *= unfilteredSvgSide / longest;
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    decoded.draw(painter, QRectF(QPointF(), QSizeF(image.size())));
    return image;
}

}

ProcessedComicImageView::ProcessedComicImageView(QWidget* host, Processor processor,
                                                 QObject* parent)
    : QObject(parent),
      m_processor(processor ? std::move(processor) : Processor(&ComicImageProcessor::processedImageAsync)),
      m_indicator(new ComicProgressIndicator(host))
{
    // A parentless indicator is never shown: it would open a window of its own.
    m_indicator->setVisible(false);
}

ProcessedComicImageView::~ProcessedComicImageView()
{
    stopRequest();
    delete m_indicator.data();
}

void ProcessedComicImageView::setElement(const ComicElement& element)
{
    // A page-wide change (a nudge, its undo) hands every view a new element with the bytes it
    // already holds: those keep their digest, so no photo is hashed again.
    const bool sameBytes = m_element.imageData && element.imageData
        && ComicImagePreviewCache::sameBytes(*m_element.imageData, *element.imageData);
    m_element = element;
    if (!element.imageData) {
        forgetDigest();
        useKey(std::nullopt);
        return;
    }
    if (sameBytes && m_digestingBytes)
        return;  // the digest running keys the element as it then stands
    if (!sameBytes || !m_digest) {
        forgetDigest();
        m_digest = ComicImagePreviewCache::rememberedDigest(*element.imageData);
        if (!m_digest && element.imageData->size() >= digestOnPoolBytes) {
            startDigest();
            return;
        }
        if (!m_digest)
            m_digest = ComicImagePreviewCache::imageDigest(*element.imageData);
    }
    useKey(ComicImagePreviewCache::key(element, *m_digest));
}

void ProcessedComicImageView::forgetDigest()
{
    // A digest still being computed is for bytes the element no longer holds.
    m_digestingBytes.reset();
    m_digest.reset();
}

void ProcessedComicImageView::useKey(std::optional<QString> key)
{
    if (m_hasElement && key == m_key)
        return;
    m_hasElement = true;
    m_key = std::move(key);
    restart();
}

// Hashing a photo of a few megabytes takes the GUI thread tens of milliseconds, as long as
// painting a page: the digest is computed on the pool the first time a buffer is seen. Until it
// is in, the key and the picture shown stay as they were and the indicator turns.
void ProcessedComicImageView::startDigest()
{
    const QByteArray data = *m_element.imageData;
    m_digestingBytes = data;
    updateIndicator();
    runOnPool(
        this, [data] { return ComicImagePreviewCache::digestOf(data); },
        [this, data](const QFuture<QString>& digest) {
            ComicImagePreviewCache::rememberDigest(data, digest.result());
            // Held by `data`, the buffer cannot have been freed and reused meanwhile.
            if (!m_digestingBytes || m_digestingBytes->constData() != data.constData())
                return;
            m_digestingBytes.reset();
            m_digest = digest.result();
            useKey(ComicImagePreviewCache::key(m_element, *m_digest));
            updateIndicator();
        });
}

void ProcessedComicImageView::restart()
{
    stopRequest();
    if (!m_key) {
        setImage(QImage());
        return;
    }
    if (std::optional<QImage> cached = ComicImagePreviewCache::image(*m_key)) {
        setImage(*cached);
        return;
    }
    startProcessing(*m_key);
}

void ProcessedComicImageView::stopRequest()
{
    m_stop.request_stop();
    ++m_generation;
    setProcessing(false);
}

void ProcessedComicImageView::startProcessing(const QString& key)
{
    m_stop = std::stop_source();
    const quint64 generation = ++m_generation;
    setProcessing(true);
    QFuture<QImage> result;
    try {
        result = m_processor(*m_element.imageData, ComicImageProcessor::Settings::of(m_element),
                             m_stop.get_token());
    } catch (const ComicCancelled&) {
        setProcessing(false);
        return;
    }
    result.then(this, [this, generation, key](QFuture<QImage> finished) {
        processingFinished(generation, key, finished);
    });
}

void ProcessedComicImageView::processingFinished(quint64 generation, const QString& key,
                                                 QFuture<QImage> result)
{
    if (generation != m_generation || m_stop.stop_requested())
        return;
    try {
        result.waitForFinished();  // rethrows the processor's failure
    } catch (const ComicCancelled&) {
        setProcessing(false);
        return;
    } catch (...) {
        // Failures are not reported: the element shows its picture unfiltered instead.
        startUnfilteredDecoding(generation);
        return;
    }
    if (result.resultCount() == 0) {
        setProcessing(false);
        return;
    }
    const QImage image = result.result();
    ComicImagePreviewCache::store(image, key);
    setProcessing(false);
    setImage(image);
}

void ProcessedComicImageView::startUnfilteredDecoding(quint64 generation)
{
    runOnPool(this, [data = *m_element.imageData] { return unfilteredImage(data); },
              [this, generation](const QFuture<QImage>& decoded) { unfilteredDecodingFinished(generation, decoded); });
}

void ProcessedComicImageView::unfilteredDecodingFinished(quint64 generation,
                                                         QFuture<QImage> result)
{
    if (generation != m_generation || m_stop.stop_requested())
        return;
    setProcessing(false);
    setImage(result.resultCount() > 0 ? result.result() : QImage());
}

void ProcessedComicImageView::setImage(const QImage& image)
{
    const bool changed = image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull();
    m_image = image;
    updateIndicator();
    if (changed)
        emit imageChanged();
}

void ProcessedComicImageView::setProcessing(bool processing)
{
    m_processing = processing;
    updateIndicator();
}

void ProcessedComicImageView::updateIndicator()
{
    if (!m_indicator)
        return;
    const bool shown = showsProgressIndicator();
    // It turns only while a request runs; left for bytes that do not decode, it stands still.
    m_indicator->setAnimating(shown && isProcessing());
    if (m_indicator->parentWidget())
        m_indicator->setVisible(shown);
}
