#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Model/EnumTable.h"

// The library of ready-made comic images that ship in Resources/CompanyComicAssets: scene
// pictures, speech balloons and effect stickers. The catalog only names the files; an asset is
// identified by its path below the asset folder.

enum class ComicAssetCategory { originalScene, speechBalloon, smokeExplosion, soundEffect, emotion, comicJoy, comicFun };

template <>
struct EnumTraits<ComicAssetCategory> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicAssetCategory>, 7> rows = {{
        {ComicAssetCategory::originalScene, "originalScene", "Original Scenes", "photo.on.rectangle.angled"},
        {ComicAssetCategory::speechBalloon, "speechBalloon", "Speech Balloons", "bubble.left.and.bubble.right"},
        {ComicAssetCategory::smokeExplosion, "smokeExplosion", "Smoke & Explosions", "burst"},
        {ComicAssetCategory::soundEffect, "soundEffect", "Sound Effects", "waveform"},
        {ComicAssetCategory::emotion, "emotion", "Emotions", "face.smiling"},
        {ComicAssetCategory::comicJoy, "comicJoy", "Comic Joy", "sparkles"},
        {ComicAssetCategory::comicFun, "comicFun", "Comic Fun", "party.popper"},
    }};
};

struct ComicAsset {
    QString id; // always equal to relativeResourcePath
    ComicAssetCategory category = ComicAssetCategory::originalScene;
    QString collectionName;
    QString displayName;
    QString relativeResourcePath; // "/"-separated, below the asset folder, with extension
    QStringList searchTerms;

    bool isVector() const;
    bool isPanelScene() const;
    // Name, collection, localized category name and search terms, lower-cased and space-joined.
    QString searchableText() const;

    bool operator==(const ComicAsset&) const = default;
};

size_t qHash(const ComicAsset& asset, size_t seed = 0) noexcept;

namespace ComicAssetCatalog {

// Every asset in catalog order: the scenes, then the numbered collections. Built once.
const QList<ComicAsset>& all();

// The ten balloons the element shelf offers, in shelf order.
const QStringList& commonBalloonIDs();
const QList<ComicAsset>& commonBalloons();

// Exact lookup (no trimming, no case folding). The only way an id from outside becomes an asset.
std::optional<ComicAsset> asset(const QString& id);

// Without a category, the shared list itself; with one, its assets in catalog order.
QList<ComicAsset> assets(std::optional<ComicAssetCategory> category = std::nullopt);

}
