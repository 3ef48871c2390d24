/*
 * Works out which page is shown beside the selected one and whether it comes before it, and
 * reduces the default locale to a bare language code.
 */
#include "ComicDocumentSettings.h"

#include <QLocale>

QString ComicDocumentSettings::currentLanguageCode()
{
    // The C locale and AnyLanguage name no real language, so both give English, as does a language
    // without a code.
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString code = QLocale::languageToCode(language);
    return code.isEmpty() ? QStringLiteral("en") : code;
}

std::optional<qint64> companionPageIndex(ComicPageDisplayMode mode, qint64 selectedIndex,
                                         qint64 pageCount)
{
    if (mode == ComicPageDisplayMode::single || pageCount < 2 || selectedIndex < 0
        || selectedIndex >= pageCount)
        return std::nullopt;
    qint64 candidate = 0;
    switch (mode) {
    case ComicPageDisplayMode::facing:
        // Index 3 gives 2; index 4 gives 5, which the range check below drops when there are only
        // 5 pages.
        candidate = selectedIndex % 2 == 1 ? selectedIndex - 1 : selectedIndex + 1;
        break;
    case ComicPageDisplayMode::twoUp:
        // At least two pages exist here, so the step back from the last one never goes below 0.
        candidate = selectedIndex + 1 < pageCount ? selectedIndex + 1 : selectedIndex - 1;
        break;
    case ComicPageDisplayMode::single:
        return std::nullopt;
    }
    if (candidate < 0 || candidate >= pageCount)
        return std::nullopt;
    return candidate;
}

bool companionPrecedesCurrent(ComicPageDisplayMode mode, qint64 selectedIndex, qint64 pageCount)
{
    const auto companion = companionPageIndex(mode, selectedIndex, pageCount);
    return companion && *companion < selectedIndex;
}
