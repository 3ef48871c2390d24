#pragma once

#include <optional>

#include "ComicRecords.h"

// The page the workspace shows beside the selected one. Positions are 0-based indices into the
// project's page list; out-of-range input gives no companion.
// `twoUp` pairs a page with the next one (the last page with the one before); `facing` uses the
// fixed pairs 0-1, 2-3, ... (the last page of an odd count has none); `single` never pairs.
std::optional<qint64> companionPageIndex(ComicPageDisplayMode mode, qint64 selectedIndex,
                                         qint64 pageCount);
// Whether there is a companion and it comes before the selected page.
bool companionPrecedesCurrent(ComicPageDisplayMode mode, qint64 selectedIndex, qint64 pageCount);
