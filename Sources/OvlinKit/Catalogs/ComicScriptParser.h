#pragma once

#include <QList>
#include <QString>

#include "Model/ComicRecords.h"

// Turns script text into typed script lines, one instruction per line: "# heading",
// "Panel: ...", "Caption: ...", "SFX: ...", "Name: words" and "Name (think): words".
// Every call gives every element a fresh id; a caller that wants links to survive a re-parse
// carries the old ids over itself.
namespace ComicScriptParser {
QList<ComicScriptElement> parse(const QString& text);
}
