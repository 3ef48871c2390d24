/*
 * Finds a preset's row in the enum table and returns its translated tooltip sentence or its option
 * values.
 */
#include "ExportCenter/ExportPreset.h"

#include "Model/ComicLocalization.h"

QString presetDescription(ExportPreset preset)
{
    return ComicLocalization::text(QString::fromUtf8(static_cast<const ExportPresetRow*>(enumRow(preset))->description));
}

const ExportPresetValues& presetValues(ExportPreset preset)
{
    return static_cast<const ExportPresetRow*>(enumRow(preset))->values;
}
