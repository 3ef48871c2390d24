#pragma once

#include <QString>
#include <functional>

// User-visible catalogue texts are looked up with their English text as key; the application
// installs the lookup (its translation table). Without one, every key is its own translation.
namespace ComicLocalization {
using Lookup = std::function<QString(const QString& key)>;

QString text(const QString& key);
// The same for a key written as a UTF-8 literal in the source.
QString text(const char* key);
void setLookup(Lookup lookup);
}
