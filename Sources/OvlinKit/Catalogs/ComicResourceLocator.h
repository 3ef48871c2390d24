#pragma once

#include <QString>

// Finds the application's resources folder ("Resources", holding "Fonts" and
// "CompanyComicAssets"). In the build tree it sits next to the executables; in an installed tree
// (bin/ovlin) it is share/ovlin/Resources beside bin/.
namespace ComicResourceLocator {
// The first of <application dir>/Resources and <application dir>/../share/ovlin/Resources that
// exists as a folder; the first when neither does (so that missing files are reported under the
// path where they were expected). Empty when no QCoreApplication exists.
QString resourcesDirectory();
}
