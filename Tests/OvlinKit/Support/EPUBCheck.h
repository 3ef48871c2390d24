#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Runs the EPUB validator that the set-up script installs on books held in memory. The Debian
// package's own command needs binfmt support for jar files, which containers lack, so the jar is
// run through java. A run costs seconds, mostly the virtual machine starting: the client
// compiler and the serial collector start fastest, and several books are checked at once.
namespace EPUBCheck {

inline QString jarPath()
{
    return QStringLiteral("/usr/share/java/epubcheck.jar");
}

inline bool isInstalled()
{
    return QFileInfo(jarPath()).isFile();
}

// Passes when the validator reports neither fatal errors, errors nor warnings for any of the
// books; a failure quotes the validator's report of each book it failed.
inline ::testing::AssertionResult areClean(const QList<QByteArray>& epubs)
{
    QTemporaryDir folder;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (qsizetype i = 0; i < epubs.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("book-%1.epub").arg(i + 1));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(epubs[i]) != epubs[i].size())
            return ::testing::AssertionFailure() << "could not write " << path.toStdString();
        file.close();
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral("java"),
                       {QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"),
                        QStringLiteral("-jar"), jarPath(), path});
        runs.push_back(std::move(process));
    }

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool clean = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        QProcess& process = *runs[i];
        const bool finished = process.waitForFinished(300000);
        const QString output = QString::fromUtf8(process.readAll());
        if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
            && output.contains(QStringLiteral("No errors or warnings detected.")))
            continue;
        if (clean)
            result = ::testing::AssertionFailure();
        clean = false;
        result << "book " << (i + 1) << ": epubcheck "
               << (finished ? "exit " + std::to_string(process.exitCode()) : std::string("did not finish"))
               << "\n" << output.toStdString() << "\n";
    }
    return result;
}

} // namespace EPUBCheck
