#include "ComicImagePreviewCache.h"

#include "Model/ComicElement.h"

#include <QCryptographicHash>
#include <QUuid>
#include <atomic>
#include <limits>

namespace {

// A remembered digest holds a reference to the bytes it was computed from: while it does, the
// buffer cannot be freed, so its address cannot come back for other bytes, and a buffer shared
// with someone else is copied before it is changed.
struct RememberedDigest {
    QByteArray data;
    QString digest;
};

using BufferIdentity = std::pair<quintptr, qsizetype>;

// Bounded by the bytes it keeps alive, so that it does not hold many large photos after their
// documents let go of them; a count would drop digests that one crowded page still needs.
ComicLeastRecentlyUsed<BufferIdentity, RememberedDigest>& rememberedDigests()
{
    static ComicLeastRecentlyUsed<BufferIdentity, RememberedDigest> digests(
        std::numeric_limits<qsizetype>::max(), ComicImagePreviewCache::rememberedDigestsCost);
    return digests;
}

// What one remembered digest costs besides its buffer's bytes, so that tiny pictures are bounded
// too.
constexpr qint64 rememberedDigestOverhead = 256;

std::atomic<qint64> computedDigests{0};

// Bytes without a buffer of their own (raw data, which has no capacity) have no identity to
// remember: whoever owns that memory may free it or write over it.
std::optional<BufferIdentity> identityOf(const QByteArray& data)
{
    if (data.isEmpty() || data.capacity() == 0)
        return std::nullopt;
    return BufferIdentity{quintptr(data.constData()), data.size()};
}

// Three decimals and a full stop whatever the locale.
QString decimal(double value)
{
    return QString::number(value, 'f', 3);
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}

void ComicImagePreviewCache::Storage::store(const QImage& image, const QString& key)
{
    m_images.insert(key, image, ComicImagePreviewCache::cost(image));
}

std::optional<QImage> ComicImagePreviewCache::Storage::image(const QString& key)
{
    if (const QImage* found = m_images.find(key))
        return *found;
    return std::nullopt;
}

ComicImagePreviewCache::Storage& ComicImagePreviewCache::storage()
{
    static Storage storage;
    return storage;
}

qint64 ComicImagePreviewCache::cost(const QImage& image)
{
    return qint64(image.width()) * image.height() * 4;
}

QString ComicImagePreviewCache::digestOf(const QByteArray& data)
{
    computedDigests.fetch_add(1, std::memory_order_relaxed);
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.first(12).toHex());
}

qint64 ComicImagePreviewCache::digestCount()
{
    return computedDigests.load(std::memory_order_relaxed);
}

bool ComicImagePreviewCache::sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.isSharedWith(b) || a == b;
}

std::optional<QString> ComicImagePreviewCache::rememberedDigest(const QByteArray& data)
{
    const std::optional<BufferIdentity> identity = identityOf(data);
    if (!identity)
        return std::nullopt;
    if (const RememberedDigest* remembered = rememberedDigests().find(*identity))
        return remembered->digest;
    return std::nullopt;
}

void ComicImagePreviewCache::rememberDigest(const QByteArray& data, const QString& digest)
{
    if (const std::optional<BufferIdentity> identity = identityOf(data))
        rememberedDigests().insert(*identity, RememberedDigest{data, digest},
                                    data.size() + rememberedDigestOverhead);
}

QString ComicImagePreviewCache::imageDigest(const QByteArray& data)
{
    if (std::optional<QString> remembered = rememberedDigest(data))
        return *remembered;
    QString digest = digestOf(data);
    rememberDigest(data, digest);
    return digest;
}

std::optional<QString> ComicImagePreviewCache::key(const ComicElement& element)
{
    if (!element.imageData)
        return std::nullopt;
    return key(element, imageDigest(*element.imageData));
}

QString ComicImagePreviewCache::key(const ComicElement& element, const QString& digest)
{
    const QStringList fields = {
        element.id.toString(QUuid::WithoutBraces).toUpper(),
        digest,
        rawValue(element.imageFilter.value_or(ComicImageFilter::none)),
        decimal(element.imageFilterIntensity.value_or(1)),
        boolean(element.instantAlphaEnabled.value_or(false)),
        decimal(element.instantAlphaTolerance.value_or(0.18)),
        decimal(element.imageExposure.value_or(0)),
        decimal(element.imageContrast.value_or(1)),
        decimal(element.imageSaturation.value_or(1)),
        decimal(element.imageWarmth.value_or(0)),
        QString::number(element.imageRotationQuarterTurns.value_or(0)),
        boolean(element.imageFlipHorizontal.value_or(false)),
        boolean(element.imageFlipVertical.value_or(false)),
    };
    return fields.join(QLatin1Char('|'));
}
