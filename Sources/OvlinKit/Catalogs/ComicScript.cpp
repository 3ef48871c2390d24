// The script record's own operations: writing its elements back as text and the element
// style chosen per kind. The record itself is declared with the model (Model/ComicRecords.h).

#include <QStringList>

#include "Model/ComicRecords.h"

bool createsBalloon(ComicScriptElementKind kind)
{
    return kind == ComicScriptElementKind::dialogue || kind == ComicScriptElementKind::thought;
}

namespace {
QString formattedLine(const ComicScriptElement& element)
{
    // The fallback applies only to an absent speaker; a present but empty one is written as it is,
    // giving ": text".
    const QString speaker = element.speaker.value_or(QStringLiteral("Character"));
    switch (element.kind) {
    case ComicScriptElementKind::scene:
        return QStringLiteral("# ") + element.text;
    case ComicScriptElementKind::panel:
        return QStringLiteral("Panel: ") + element.text;
    case ComicScriptElementKind::dialogue:
        return speaker + QStringLiteral(": ") + element.text;
    case ComicScriptElementKind::thought:
        // " (think)" is one of the markers the script parser looks for, so "Ann (think): Hm" reads
        // back as a thought by Ann.
        return speaker + QStringLiteral(" (think): ") + element.text;
    case ComicScriptElementKind::caption:
        return QStringLiteral("Caption: ") + element.text;
    case ComicScriptElementKind::lettering:
        return QStringLiteral("SFX: ") + element.text;
    }
    // Reached only by a kind value outside the enumerators above.
    return element.text;
}
}

QString ComicScript::formattedText() const
{
    QStringList lines;
    lines.reserve(elements.size());
    for (const ComicScriptElement& element : elements)
        lines.append(formattedLine(element));
    // Newlines go between lines only, so the text has no trailing one and an empty script gives an
    // empty string.
    return lines.join(QLatin1Char('\n'));
}

std::optional<QUuid> ComicScript::styleID(ComicScriptElementKind kind) const
{
    if (!styleIDsByKind)
        return std::nullopt;
    const auto found = styleIDsByKind->constFind(rawValue(kind));
    if (found == styleIDsByKind->constEnd())
        return std::nullopt;
    return *found;
}

// Edits a copy of the map and stores it back. Removing the last entry resets the optional, so a
// script without styles holds no map instead of an empty one.
void ComicScript::setStyleID(std::optional<QUuid> id, ComicScriptElementKind kind)
{
    QMap<QString, QUuid> map = styleIDsByKind.value_or(QMap<QString, QUuid>());
    if (id)
        map.insert(rawValue(kind), *id);
    else
        map.remove(rawValue(kind));
    if (map.isEmpty())
        styleIDsByKind.reset();
    else
        styleIDsByKind = std::move(map);
}
