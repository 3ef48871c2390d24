#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Catalogs/ComicAssetCatalog.h"

// What the asset library shows for its three state values: the category id ("all" or a
// category's raw value), the collection name ("all" or a name from `collections`) and the
// search text. Plain functions over the catalog, evaluated afresh on every use.
namespace AssetLibraryFilter {

inline const QString allValue = QStringLiteral("all");

// The category a category id names; none ("all assets") for "all" and for any other text.
std::optional<ComicAssetCategory> category(const QString& categoryID);

// The assets of the category filter, in catalog order.
QList<ComicAsset> categoryAssets(const QString& categoryID);

// The collection picker's options: the distinct collection names of the category's assets, in
// code-point order; the search plays no part.
QStringList collections(const QString& categoryID);

// The search text as it is compared: without whitespace at either end, lower-cased, composed.
QString query(const QString& searchText);

// The assets shown, in catalog order: of the category, of the collection unless it is "all",
// and holding the query as one contiguous piece of their searchable text.
QList<ComicAsset> filteredAssets(const QString& categoryID, const QString& collectionName, const QString& searchText);

}
