#pragma once

#include <QDateTime>
#include <QUuid>
#include <functional>

// The clock and the identifier source behind every "now" and every fresh id of the model.
// Tests replace them to make results repeatable; production uses the system clock (UTC) and
// random version-4 UUIDs.
namespace ComicClock {
QDateTime now();
void setSource(std::function<QDateTime()> source); // an empty function restores the system clock
}

namespace ComicIdentifiers {
QUuid make();
void setSource(std::function<QUuid()> source); // an empty function restores random UUIDs
}
