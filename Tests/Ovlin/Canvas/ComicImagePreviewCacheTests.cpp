/*
 * Pins down how image previews are keyed, digested and kept. The key tests build an image element,
 * change its settings and compare the joined string; the digest tests compare the remembered
 * digest with one worked out here from scratch. The storage tests fill a Storage of their own and
 * watch which keys survive its limits on count and cost. Digests are remembered in state shared by
 * the whole process, so their count is compared before and after a step and not with a fixed
 * number.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLocale>
#include <QUuid>
#include <clocale>
#include <functional>

#include "Canvas/ComicImagePreviewCache.h"
#include "Model/ComicElement.h"

namespace {

// Gives the element a fresh id on each call, so two calls with the same bytes still give elements
// with different keys.
ComicElement imageElement(const QByteArray& bytes)
{
    ComicElement element;
    element.id = QUuid::createUuid();
    element.kind = ComicElementKind::image;
    element.imageData = bytes;
    return element;
}

// Works out the expected digest without the cache: the first 12 of the 32 SHA-256 bytes, written
// as 24 lowercase hex digits.
QString digestOf(const QByteArray& bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).first(12).toHex());
}

// Sets the C library's and Qt's locale to German for the life of the object.
class GermanLocale {
public:
    // Passing nullptr to setlocale asks for the current locale and changes nothing. The answer is
    // copied into a string because a later setlocale call may overwrite the buffer it points to.
    GermanLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        // Not every machine has the German locale; Qt's default changes regardless.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The C library goes back to the locale saved at construction, while Qt's default is set to
    // the C locale whatever it was before.
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string m_previous;
};

}

TEST(ComicImagePreviewCache, keyOfDefaultSettingsJoinsTheThirteenFields)
{
    const QByteArray bytes = "picture bytes";
    ComicElement element = imageElement(bytes);
    // A fixed id lets the whole key be written out. The key holds it in upper case and without the
    // braces.
    element.id = QUuid("{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(ComicImagePreviewCache::key(element),
              "0F8FAD5B-D9CB-469F-A165-70867728950E|" + digestOf(bytes)
                  + "|none|1.000|false|0.180|0.000|1.000|1.000|0.000|0|false|false");
    EXPECT_EQ(digestOf(bytes).size(), 24);

    // An element without image data has no key at all, rather than a key with an empty digest.
    element.imageData.reset();
    EXPECT_EQ(ComicImagePreviewCache::key(element), std::nullopt);
}

// Each setting is given a value other than its default, so a field that is left out or swapped
// shows up. The warmth 0.12345 is written as 0.123, and -3 quarter turns stay -3 instead of being
// reduced to the equal turn 1.
TEST(ComicImagePreviewCache, keyWritesEverySettingAndRoundsToThreeDecimals)
{
    ComicElement element = imageElement("bytes");
    element.imageFilter = ComicImageFilter::dotScreen;
    element.imageFilterIntensity = 0.25;
    element.instantAlphaEnabled = true;
    element.instantAlphaTolerance = 0.3;
    element.imageExposure = -1.5;
    element.imageContrast = 1.25;
    element.imageSaturation = 0;
    element.imageWarmth = 0.12345;
    element.imageRotationQuarterTurns = -3;
    element.imageFlipHorizontal = true;
    element.imageFlipVertical = true;
    const QString key = *ComicImagePreviewCache::key(element);
    // Just the end of the key is compared, because the id at its start is random.
    EXPECT_TRUE(key.endsWith(
        "|dotScreen|0.250|true|0.300|-1.500|1.250|0.000|0.123|-3|true|true"))
        << key.toStdString();
}

TEST(ComicImagePreviewCache, contrastUnsetOneAndJustOverOneShareAKey)
{
    ComicElement element = imageElement("bytes");
    const auto unset = ComicImagePreviewCache::key(element);
    element.imageContrast = 1;
    EXPECT_EQ(ComicImagePreviewCache::key(element), unset);
    // Rounded to three decimals, 1.0004 is written 1.000, the same text as an unset contrast;
    // 1.001 is the first step that shows.
    element.imageContrast = 1.0004;
    EXPECT_EQ(ComicImagePreviewCache::key(element), unset);
    element.imageContrast = 1.001;
    EXPECT_NE(ComicImagePreviewCache::key(element), unset);
}

TEST(ComicImagePreviewCache, everySettingAndTheBytesChangeTheKey)
{
    const ComicElement base = imageElement("bytes");
    // Each value must differ from the default, or its key would equal that of the base: the
    // tolerance is 0.2 because the default is already 0.18.
    const std::vector<std::function<void(ComicElement&)>> changes = {
        [](ComicElement& e) { e.imageData = QByteArray("other bytes"); },
        [](ComicElement& e) { e.imageFilter = ComicImageFilter::noir; },
        [](ComicElement& e) { e.imageFilterIntensity = 0.5; },
        [](ComicElement& e) { e.instantAlphaEnabled = true; },
        [](ComicElement& e) { e.instantAlphaTolerance = 0.2; },
        [](ComicElement& e) { e.imageExposure = 0.1; },
        [](ComicElement& e) { e.imageContrast = 1.1; },
        [](ComicElement& e) { e.imageSaturation = 0.9; },
        [](ComicElement& e) { e.imageWarmth = -0.1; },
        [](ComicElement& e) { e.imageRotationQuarterTurns = 1; },
        [](ComicElement& e) { e.imageFlipHorizontal = true; },
        [](ComicElement& e) { e.imageFlipVertical = true; },
    };
    QSet<QString> keys{*ComicImagePreviewCache::key(base)};
    for (const auto& change : changes) {
        // Each change starts from a new copy of the base, so a key differs by one setting and no
        // earlier change can hide a missing field.
        ComicElement changed = base;
        change(changed);
        keys.insert(*ComicImagePreviewCache::key(changed));
    }
    // Twelve changes and the base make 13 keys. A setting missing from the key would repeat the
    // base key, and the set would come out smaller.
    EXPECT_EQ(keys.size(), qsizetype(changes.size() + 1));
}

// The element id is part of the key, so equal bytes are not enough to share one.
TEST(ComicImagePreviewCache, theSameBytesInTwoElementsGiveTwoKeys)
{
    const QByteArray bytes = "shared bytes";
    EXPECT_NE(ComicImagePreviewCache::key(imageElement(bytes)),
              ComicImagePreviewCache::key(imageElement(bytes)));
}

TEST(ComicImagePreviewCache, keyIsTheSameUnderAGermanLocale)
{
    ComicElement element = imageElement("bytes");
    element.imageFilterIntensity = 0.5;
    // A large negative fraction would show both German marks, the decimal comma and the thousands
    // point, if the number were written with the locale.
    element.imageWarmth = -1234.5;
    // Taken before the locale changes, so the two keys come from different locales.
    const auto key = ComicImagePreviewCache::key(element);
    GermanLocale german;
    EXPECT_EQ(ComicImagePreviewCache::key(element), key);
}

TEST(ComicImagePreviewCache, digestFollowsTheBytesWhateverBufferTheyAreIn)
{
    // Buffers of one size are freed and allocated again and again, so an address seen before
    // comes back for other bytes unless the remembered digest keeps its buffer alive.
    for (int round = 0; round < 200; ++round) {
        const QByteArray bytes(4096, char(round));
        EXPECT_EQ(ComicImagePreviewCache::imageDigest(bytes), digestOf(bytes)) << round;
    }

    QByteArray bytes(64, 'a');
    const QString before = ComicImagePreviewCache::imageDigest(bytes);
    bytes[0] = 'b';  // changes the bytes of the shared buffer: it detaches
    EXPECT_NE(ComicImagePreviewCache::imageDigest(bytes), before);
    EXPECT_EQ(ComicImagePreviewCache::imageDigest(bytes), digestOf(bytes));

    // fromRawData wraps the static array without copying it. sizeof counts the closing zero byte
    // too, which is harmless as both sides hash the same length.
    static const char raw[] = "raw bytes without a buffer of their own";
    EXPECT_EQ(ComicImagePreviewCache::imageDigest(QByteArray::fromRawData(raw, sizeof raw)),
              digestOf(QByteArray(raw, sizeof raw)));
}

// A page may hold hundreds of photos: their digests are all remembered, and asked again they
// are not computed again.
TEST(ComicImagePreviewCache, theDigestsOfAThousandPicturesStayRemembered)
{
    // The list keeps the buffers alive, so the second pass asks with the very same ones. char(i)
    // repeats after 256 pictures; the number added at the end keeps the contents distinct.
    QList<QByteArray> pictures;
    for (int i = 0; i < 1000; ++i)
        pictures.append(QByteArray(1024, char(i)) + QByteArray::number(i));
    for (const QByteArray& picture : pictures)
        ComicImagePreviewCache::imageDigest(picture);
    // Read after the first pass: if the count is unchanged after the second, no digest was worked
    // out twice.
    const qint64 digests = ComicImagePreviewCache::digestCount();
    for (const QByteArray& picture : pictures)
        EXPECT_EQ(ComicImagePreviewCache::imageDigest(picture), digestOf(picture));
    EXPECT_EQ(ComicImagePreviewCache::digestCount(), digests);
}

TEST(ComicImagePreviewCache, theEightyFirstEntryEvictsTheLeastRecentlyUsed)
{
    ComicImagePreviewCache::Storage storage;
    const QImage small(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 80; ++i)
        storage.store(small, QString::number(i));
    EXPECT_EQ(storage.count(), 80);
    EXPECT_TRUE(storage.image("0"));  // a read makes "0" the most recently used

    // Since "0" was just read, "1" is now the entry unused for longest and makes room for the new
    // one.
    storage.store(small, "80");
    EXPECT_EQ(storage.count(), 80);
    EXPECT_TRUE(storage.contains("0"));
    EXPECT_FALSE(storage.contains("1"));
    EXPECT_TRUE(storage.contains("80"));
    EXPECT_EQ(storage.image("1"), std::nullopt);
}

TEST(ComicImagePreviewCache, threeLargestPreviewsFitAndAFourthEvicts)
{
    ComicImagePreviewCache::Storage storage;
    // The cost counts 32-bit pixels whatever the image's own format.
    const QImage large(4096, 4096, QImage::Format_Mono);
    // 4096 x 4096 pixels at 4 bytes each are 64 MiB, though the one-bit image itself takes about 2
    // MiB, which keeps the test light.
    EXPECT_EQ(ComicImagePreviewCache::cost(large), qint64(64) << 20);
    for (const char* key : {"a", "b", "c"})
        storage.store(large, key);
    EXPECT_EQ(storage.count(), 3);
    EXPECT_EQ(storage.totalCost(), qint64(192) << 20);

    // A fourth would bring the total to 256 MiB, so "a", the oldest, goes and the total is back at
    // 192.
    storage.store(large, "d");
    EXPECT_EQ(storage.count(), 3);
    EXPECT_FALSE(storage.contains("a"));
    EXPECT_TRUE(storage.contains("d"));

    // Storing under a key already held replaces the entry and its cost.
    storage.store(QImage(4, 4, QImage::Format_Mono), "d");
    // "b" and "c" still cost 64 MiB each, and the new "d" costs 4 x 4 x 4 = 64 bytes.
    EXPECT_EQ(storage.totalCost(), (qint64(128) << 20) + 64);
}

TEST(ComicImagePreviewCache, anImageOverTheWholeBudgetIsNotKept)
{
    ComicImagePreviewCache::Storage storage;
    storage.store(QImage(4, 4, QImage::Format_Mono), "small");
    // Its cost is 8192 x 8192 x 4 bytes, or 256 MiB. It must be turned away before anything is
    // evicted for it, or "small" would be lost for nothing.
    storage.store(QImage(8192, 8192, QImage::Format_Mono), "huge");
    EXPECT_FALSE(storage.contains("huge"));
    EXPECT_TRUE(storage.contains("small"));
}
