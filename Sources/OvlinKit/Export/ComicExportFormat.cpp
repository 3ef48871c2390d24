/*
 * Finds a format's table row by value rather than by position, so reordering rows changes nothing;
 * a value without a row gives an empty string.
 */
#include "ComicExportFormat.h"

#include "Model/ComicLocalization.h"

namespace {
const ComicExportFormatRow* formatRow(ComicExportFormat format)
{
    for (const auto& row : EnumTraits<ComicExportFormat>::rows)
        if (row.value == format)
            return &row;
    return nullptr;
}
}

QString fileExtension(ComicExportFormat format)
{
    const auto* row = formatRow(format);
    return row ? QString::fromLatin1(row->fileExtension) : QString();
}

QString detail(ComicExportFormat format)
{
    const auto* row = formatRow(format);
    return row ? ComicLocalization::text(QString::fromUtf8(row->detail)) : QString();
}
