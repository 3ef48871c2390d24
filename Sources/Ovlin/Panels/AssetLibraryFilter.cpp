/*
 * Narrows the asset catalog by category, then collection, then search text, and lists the
 * collection names a category offers. The name list and the shown assets both start from the same
 * category step, so they agree on what belongs to a category. Search text and asset text are
 * composed alike before they are compared.
 */
#include "AssetLibraryFilter.h"

#include <QSet>
#include <algorithm>

#include "Model/EnumTable.h"

namespace {

QString composed(const QString& text)
{
    // An e followed by a combining accent becomes the single letter é, so both spellings match.
    return text.normalized(QString::NormalizationForm_C);
}

// Compares by Unicode scalar value; QString's own order compares UTF-16 units, which puts
// characters beyond the basic plane before those from U+E000 on.
bool precedesInCodePointOrder(const QString& left, const QString& right)
{
    const QList<uint> a = left.toUcs4();
    const QList<uint> b = right.toUcs4();
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

}

namespace AssetLibraryFilter {

std::optional<ComicAssetCategory> category(const QString& categoryID)
{
    return enumFromRaw<ComicAssetCategory>(categoryID);
}

QList<ComicAsset> categoryAssets(const QString& categoryID)
{
    return ComicAssetCatalog::assets(category(categoryID));
}

QStringList collections(const QString& categoryID)
{
    QStringList names;
    QSet<QString> seen;
    for (const ComicAsset& asset : categoryAssets(categoryID))
        if (!seen.contains(asset.collectionName)) {
            seen.insert(asset.collectionName);
            names.append(asset.collectionName);
        }
    std::sort(names.begin(), names.end(), precedesInCodePointOrder);
    return names;
}

QString query(const QString& searchText)
{
    return composed(searchText.trimmed().toLower());
}

QList<ComicAsset> filteredAssets(const QString& categoryID, const QString& collectionName, const QString& searchText)
{
    const QString wanted = query(searchText);
    QList<ComicAsset> shown;
    for (const ComicAsset& asset : categoryAssets(categoryID)) {
        if (collectionName != allValue && asset.collectionName != collectionName)
            continue;
        // A search of nothing but spaces is empty after trimming and lets assets through. The
        // asset's text is composed here but not lower-cased, unlike the query.
        if (!wanted.isEmpty() && !composed(asset.searchableText()).contains(wanted))
            continue;
        shown.append(asset);
    }
    return shown;
}

}
