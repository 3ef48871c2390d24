#pragma once

#include <QString>

// Finds the application's resources folder ("Resources", holding "Fonts" and
// "CompanyComicAssets"). In the build tree it sits next to the executables; in an installed tree
// (bin/ovlin) it is share/ovlin/Resources beside bin/.
namespace ComicResourceLocator {
// The folder given to setResourcesDirectory(), when one is; otherwise the first of
// <application dir>/Resources and <application dir>/../share/ovlin/Resources that
// exists as a folder; the first when neither does (so that missing files are reported under the
// path where they were expected). Empty when no QCoreApplication exists.
QString resourcesDirectory();

// Replaces the resources folder for everything that reads resources (fonts, library assets,
// icons); empty finds it again as above. Safe from any thread.
void setResourcesDirectory(const QString& directory);
}
