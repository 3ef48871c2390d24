#pragma once

#include <QDateTime>
#include <cstdlib>

#include "Model/ComicEnvironment.h"
#include "Model/ComicError.h"
#include "Model/ComicProjectPackage.h"

// Shared by the fuzz targets: decoding outside input may fail only with a ComicError, and a
// project that opened must save and open again to the very same package.
namespace FuzzSupport {

inline void useFixedClock()
{
    ComicClock::setSource([] { return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC); });
}

inline void decodeAndReopen(const FileTree& tree)
{
    ComicProject project;
    try {
        project = ComicProjectPackage::decode(tree);
    } catch (const ComicError&) {
        return; // refused with a sentence: the expected outcome for most inputs
    }
    // Anything thrown from here on (or a mismatch) is a finding: what opens must save and reopen.
    const FileTree saved = ComicProjectPackage::encode(project);
    const ComicProject reopened = ComicProjectPackage::decode(saved);
    if (!(ComicProjectPackage::encode(reopened) == saved))
        std::abort();
}

}
