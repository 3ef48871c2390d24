/*
 * Expands two compact tables, one row per scene and one row per run of numbered files, into a
 * single flat list of assets. buildCatalog does this once, on the first call of all(), and lookup
 * by id, filtering by category and the common balloons all read that list. Ids are put together
 * from folder, prefix, number and extension, so editing those parts of a row changes the ids of
 * its assets. The files themselves are never opened or checked here.
 */
#include "ComicAssetCatalog.h"

#include <QHashFunctions>

namespace {

// All four terms are filled in for each scene; unlike the collection terms they are appended
// without a null check.
struct SceneRow {
    const char* fileName;
    const char* displayName;
    std::array<const char*, 4> terms;
};

// Row order is catalog order. The number in a file name is part of the text and is not used for
// sorting.
constexpr std::array<SceneRow, 16> sceneTable = {{
    {"01-cafe-friends.png", "Cafe Friends", {"friends", "coffee", "cafe", "everyday"}},
    {"02-skatepark-jump.png", "Skatepark Jump", {"teen", "skateboard", "sport", "action"}},
    {"03-family-baking.png", "Family Baking", {"family", "kitchen", "cake", "home"}},
    {"04-garden-lantern.png", "Garden Lantern", {"child", "dog", "garden", "wonder"}},
    {"05-coastal-road-trip.png", "Coastal Road Trip", {"friends", "car", "coast", "travel"}},
    {"06-classroom-volcano.png", "Classroom Volcano", {"school", "science", "children", "experiment"}},
    {"07-city-courier-robot.png", "City Courier", {"bicycle", "city", "robot", "action"}},
    {"08-rainy-bus-stop.png", "Rainy Bus Stop", {"rain", "umbrella", "dog", "friendship"}},
    {"09-library-mystery.png", "Library Mystery", {"detective", "library", "clue", "adventure"}},
    {"10-band-rehearsal.png", "Band Rehearsal", {"music", "band", "friends", "performance"}},
    {"11-dog-beach.png", "Dog at the Beach", {"dog", "beach", "ocean", "play"}},
    {"12-football-celebration.png", "Football Celebration", {"football", "soccer", "team", "sport"}},
    {"13-luminous-forest-ruins.png", "Luminous Forest Ruins", {"fantasy", "forest", "ruins", "map"}},
    {"14-orbital-greenhouse.png", "Orbital Greenhouse", {"space", "science fiction", "greenhouse", "astronaut"}},
    {"15-farmers-market.png", "Farmers Market", {"market", "community", "food", "city"}},
    {"16-lakeside-camping.png", "Lakeside Camping", {"camping", "lake", "raccoon", "friends"}},
}};

// Added to every scene after its own terms, which gives a scene nine search terms.
constexpr std::array<const char*, 5> commonSceneTerms = {"scene", "photo", "panel", "background", "original"};

// One row stands for the files numbered 1 to last, less the skipped number. The path is folder, a
// slash, prefix, number, a dot and extension: the first row with number 7 gives
// "speech/modern/speech_7.svg".
struct CollectionRow {
    const char* name;
    ComicAssetCategory category;
    const char* folder;
    const char* prefix;
    const char* extension;
    int last;
    int skipped; // a number inside 1...last that has no file, or 0
    std::array<const char*, 5> terms; // unused places are null
};

const std::array<CollectionRow, 14>& collectionTable()
{
    using C = ComicAssetCategory;
    static const std::array<CollectionRow, 14> table = {{
        {"Modern", C::speechBalloon, "speech/modern", "speech_", "svg", 48, 0, {"speech", "bubble", "balloon", "dialogue", "modern"}},
        {"Classic", C::speechBalloon, "speech/classic", "bubble_", "png", 19, 0, {"speech", "bubble", "balloon", "classic"}},
        {"Outline 2024", C::speechBalloon, "speech/20240921", "bubble_", "png", 11, 0, {"speech", "bubble", "outline"}},
        {"Holiday 2024", C::speechBalloon, "speech/20241225", "bubble_", "png", 12, 0, {"speech", "bubble", "holiday"}},
        {"Dynamic 2024", C::speechBalloon, "speech/20240919", "bubble_", "png", 14, 0, {"speech", "bubble", "dynamic"}},
        {"Expressive 2024", C::speechBalloon, "speech/20240920", "bubble_", "png", 11, 0, {"speech", "bubble", "expressive"}},
        {"No Text A", C::speechBalloon, "speech/no_text/20240922", "bubble_", "png", 122, 0, {"speech", "bubble", "empty", "no text"}},
        {"No Text B", C::speechBalloon, "speech/no_text/20240923", "bubble_", "png", 19, 0, {"speech", "bubble", "empty", "no text"}},
        {"No Text C", C::speechBalloon, "speech/no_text/20240924", "bubble_", "png", 44, 0, {"speech", "bubble", "empty", "no text"}},
        {"Smoke & Explosion", C::smokeExplosion, "effects/smoke_explosion", "", "png", 98, 0, {"smoke", "explosion", "impact", "action"}},
        {"Sound Effects", C::soundEffect, "effects/sound_effects", "", "png", 136, 102, {"sound", "sfx", "lettering", "onomatopoeia"}},
        {"Emotion", C::emotion, "effects/emotion", "", "png", 229, 0, {"emotion", "reaction", "mood", "face"}},
        {"Comic Joy", C::comicJoy, "effects/comic_joy", "", "png", 128, 0, {"joy", "happy", "celebration", "sparkle"}},
        {"Comic Fun", C::comicFun, "effects/comic_fun", "", "png", 211, 125, {"fun", "comic", "decoration", "sticker"}},
    }};
    return table;
}

QList<ComicAsset> buildCatalog()
{
    QList<ComicAsset> assets;
    // 16 scenes and 1100 numbered files, which is the sum of every row's last less the two skipped
    // numbers. It only saves reallocation; the list still grows correctly if the tables change,
    // but the figure should follow them.
    assets.reserve(1116);

    const QString sceneCollection = QStringLiteral("Original Comic Scenes");
    const QString sceneFolder = QStringLiteral("scenes/original/");
    for (const SceneRow& row : sceneTable) {
        ComicAsset asset;
        asset.relativeResourcePath = sceneFolder + QLatin1String(row.fileName);
        // Assigned from the path instead of being built again, which keeps the two fields equal.
        asset.id = asset.relativeResourcePath;
        asset.category = ComicAssetCategory::originalScene;
        asset.collectionName = sceneCollection;
        asset.displayName = QString::fromUtf8(row.displayName);
        for (const char* term : row.terms)
            asset.searchTerms.append(QString::fromUtf8(term));
        for (const char* term : commonSceneTerms)
            asset.searchTerms.append(QString::fromUtf8(term));
        assets.append(asset);
    }

    for (const CollectionRow& row : collectionTable()) {
        const QString name = QString::fromUtf8(row.name);
        const QString stem = QLatin1String(row.folder) + u'/' + QLatin1String(row.prefix);
        const QString extension = u'.' + QLatin1String(row.extension);
        QStringList fixedTerms;
        // Rows with fewer than five terms end in null pointers, which must not reach fromUtf8 as
        // if they were terms.
        for (const char* term : row.terms)
            if (term)
                fixedTerms.append(QString::fromUtf8(term));
        for (int n = 1; n <= row.last; ++n) {
            // Sound Effects has last 136 and skipped 102, so it yields 1 to 101 and 103 to 136,
            // 135 assets in all. A skipped value of 0 matches nothing because counting starts at
            // 1.
            if (n == row.skipped)
                continue;
            const QString number = QString::number(n);
            ComicAsset asset;
            asset.relativeResourcePath = stem + number + extension;
            asset.id = asset.relativeResourcePath;
            asset.category = row.category;
            asset.collectionName = name;
            asset.displayName = name + u' ' + number;
            asset.searchTerms = fixedTerms;
            // The number becomes a term of this asset only: appending detaches its list from
            // fixedTerms, which the rest of the row goes on sharing.
            asset.searchTerms.append(number);
            assets.append(asset);
        }
    }
    return assets;
}

}

bool ComicAsset::isVector() const
{
    // The test is on the path and is case-sensitive, which suits the lower-case extensions of the
    // tables. Of the present rows only Modern holds vector files.
    return relativeResourcePath.endsWith(QLatin1String(".svg"), Qt::CaseSensitive);
}

bool ComicAsset::isPanelScene() const
{
    return category == ComicAssetCategory::originalScene;
}

QString ComicAsset::searchableText() const
{
    // The leading :: is needed because the member displayName hides the free function that names a
    // category. The result is lower-cased, so text to be looked up in it must be lower-cased as
    // well.
    QStringList parts{displayName, collectionName, ::displayName(category)};
    parts.append(searchTerms);
    return parts.join(u' ').toLower();
}

// Covers the same six fields as the defaulted operator==, so equal assets hash equally. A field
// added to the struct is compared automatically, but has to be added here by hand to take part in
// the hash.
size_t qHash(const ComicAsset& asset, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, asset.id);
    seed = combine(seed, rawValue(asset.category));
    seed = combine(seed, asset.collectionName);
    seed = combine(seed, asset.displayName);
    seed = combine(seed, asset.relativeResourcePath);
    // The count goes in before the terms, so the length of the list takes part in the hash as well
    // as its contents.
    seed = combine(seed, asset.searchTerms.size());
    for (const QString& term : asset.searchTerms)
        seed = combine(seed, term);
    return seed;
}

namespace ComicAssetCatalog {

const QList<ComicAsset>& all()
{
    // A function-local static is initialised once, also under concurrent first use.
    static const QList<ComicAsset> catalog = buildCatalog();
    return catalog;
}

const QStringList& commonBalloonIDs()
{
    // Each id must match a catalog path exactly. The numbers used here, from 2 to 24, lie within
    // the 1 to 48 of the Modern row.
    static const QStringList ids = {
        QStringLiteral("speech/modern/speech_2.svg"),  QStringLiteral("speech/modern/speech_3.svg"),
        QStringLiteral("speech/modern/speech_4.svg"),  QStringLiteral("speech/modern/speech_5.svg"),
        QStringLiteral("speech/modern/speech_7.svg"),  QStringLiteral("speech/modern/speech_8.svg"),
        QStringLiteral("speech/modern/speech_11.svg"), QStringLiteral("speech/modern/speech_12.svg"),
        QStringLiteral("speech/modern/speech_13.svg"), QStringLiteral("speech/modern/speech_24.svg"),
    };
    return ids;
}

const QList<ComicAsset>& commonBalloons()
{
    static const QList<ComicAsset> balloons = [] {
        QList<ComicAsset> found;
        // An id that the catalog does not know is left out without a message, so a mistake in the
        // list or a renamed folder shows up as a shorter shelf. Filling this list builds the
        // catalog first if nothing has asked for it yet.
        for (const QString& id : commonBalloonIDs())
            if (auto balloon = asset(id))
                found.append(*balloon);
        return found;
    }();
    return balloons;
}

std::optional<ComicAsset> asset(const QString& id)
{
    // A linear search over the whole list that returns a copy, so the caller's asset does not
    // depend on the catalog. An unknown id costs a full pass and gives no value.
    for (const ComicAsset& candidate : all())
        if (candidate.id == id)
            return candidate;
    return std::nullopt;
}

QList<ComicAsset> assets(std::optional<ComicAssetCategory> category)
{
    if (!category)
        return all();
    QList<ComicAsset> matching;
    for (const ComicAsset& candidate : all())
        if (candidate.category == *category)
            matching.append(candidate);
    return matching;
}

}
