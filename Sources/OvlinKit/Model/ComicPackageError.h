#pragma once

#include <QString>

#include "ComicError.h"

namespace ComicProjectPackage {

// The project package's own failures: a document of a newer format, and a package without a
// usable document. The JSON reader raises unsupportedVersion; the package reader raises all three.
class PackageError : public ComicError {
public:
    enum class Case { unsupportedVersion, missingManifest, corruptManifest };

    static PackageError unsupportedVersion(qint64 version)
    {
        return PackageError(Case::unsupportedVersion, version,
                            QStringLiteral("This project was created by a newer version of Ovlin (format ")
                                + QString::number(version) + QStringLiteral(")."));
    }
    static PackageError missingManifest()
    {
        return PackageError(Case::missingManifest, 0,
                            QStringLiteral("This Ovlin project is missing its document manifest."));
    }
    static PackageError corruptManifest()
    {
        return PackageError(Case::corruptManifest, 0,
                            QStringLiteral("This Ovlin project is damaged and recovery data could not be read."));
    }

    Case errorCase() const noexcept { return m_case; }
    // The format version read; meaningful for unsupportedVersion only.
    qint64 version() const noexcept { return m_version; }

private:
    PackageError(Case errorCase, qint64 version, QString message)
        : ComicError(std::move(message)), m_case(errorCase), m_version(version) { }

    Case m_case;
    qint64 m_version;
};

}
