#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks archives with the ZIP tools others wrote (Info-ZIP's unzip and zipinfo), so that what
// the export writes is judged by a real reader and not only by our own reading of the bytes.
// Every ZIP, CBZ and EPUB test runs its archives through here. A machine without the tools fails
// the check and names the Debian package to install: a missing checker never passes silently.
namespace ArchiveCheck {

// One line of zipinfo's listing.
struct ListedEntry {
    QString name;
    QString method; // "stor" for a stored entry
    qint64 size = 0;

    bool operator==(const ListedEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ListedEntry& entry)
{
    return out << entry.name.toStdString() << " (" << entry.method.toStdString() << ", "
               << entry.size << " bytes)";
}

struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString output; // stdout and stderr together
    QString problem; // why the tool could not run; empty when it ran
};

// Writes the archive to a temporary file and runs `tool arguments... file` on it.
inline ToolRun runOnArchive(const QString& tool, const QStringList& arguments,
                            const QByteArray& archive)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        run.problem = tool + QStringLiteral(" is not installed: install the Debian package unzip");
        return run;
    }
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("archive.zip"));
    QFile file(path);
    if (!directory.isValid() || !file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size()) {
        run.problem = QStringLiteral("could not write the archive to ") + path;
        return run;
    }
    file.close();

    QProcess process;
    // Names are shown as UTF-8 whatever the user's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments + QStringList{path});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        run.problem = tool + QStringLiteral(" did not finish: ") + process.errorString();
        return run;
    }
    run.ran = true;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// `unzip -t`: every entry's data is read back and its CRC checked.
inline ::testing::AssertionResult passesUnzipTest(const QByteArray& archive)
{
    const ToolRun run = runOnArchive(QStringLiteral("unzip"), {QStringLiteral("-t")}, archive);
    if (!run.ran)
        return ::testing::AssertionFailure() << run.problem.toStdString();
    if (run.exitCode != 0)
        return ::testing::AssertionFailure()
            << "unzip -t exited with " << run.exitCode << ":\n" << run.output.toStdString();
    return ::testing::AssertionSuccess();
}

// zipinfo's listing of the entries, in archive order. Fails when zipinfo is missing, reports an
// error or prints a line it does not recognise.
inline ::testing::AssertionResult zipinfoEntries(const QByteArray& archive,
                                                 QList<ListedEntry>* entries)
{
    // -s: one line per entry, after a two-line header and before a line of totals.
    const ToolRun run = runOnArchive(QStringLiteral("zipinfo"), {QStringLiteral("-s")}, archive);
    if (!run.ran)
        return ::testing::AssertionFailure() << run.problem.toStdString();
    if (run.exitCode != 0)
        return ::testing::AssertionFailure()
            << "zipinfo exited with " << run.exitCode << ":\n" << run.output.toStdString();

    // "-rw----  2.0 fat  20 b- stor 80-000-00 00:00 mimetype": the name is the rest of the line.
    static const QRegularExpression line(QStringLiteral(
        R"(^\S+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+(\S+)\s+\S+\s+\S+ (.*)$)"));
    QStringList lines = run.output.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The header is "Archive: ..." and "Zip file size: ...", the last line holds the totals.
    if (lines.size() < 3 || !lines.first().startsWith(QStringLiteral("Archive:")))
        return ::testing::AssertionFailure() << "unexpected zipinfo output:\n"
                                             << run.output.toStdString();
    entries->clear();
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = line.match(lines[i]);
        if (!match.hasMatch())
            return ::testing::AssertionFailure() << "unexpected zipinfo line: "
                                                 << lines[i].toStdString();
        entries->append({match.captured(3), match.captured(2), match.captured(1).toLongLong()});
    }
    return ::testing::AssertionSuccess();
}

// zipinfo lists exactly these names, in this order, every entry stored. Info-ZIP 6.0 shows the
// names of entries made on an MS-DOS host (as every entry of ours is) through code page 437 even
// when their UTF-8 flag is set, so a non-ASCII name is not listed as written: give ASCII names
// here and check non-ASCII ones in the archive's bytes.
inline ::testing::AssertionResult listsStoredEntries(const QByteArray& archive,
                                                     const QStringList& names)
{
    QList<ListedEntry> entries;
    if (auto listed = zipinfoEntries(archive, &entries); !listed)
        return listed;
    QStringList listedNames;
    for (const ListedEntry& entry : entries) {
        listedNames.append(entry.name);
        if (entry.method != QStringLiteral("stor"))
            return ::testing::AssertionFailure()
                << "entry " << entry.name.toStdString() << " is not stored: " << entry.method.toStdString();
    }
    if (listedNames != names)
        return ::testing::AssertionFailure()
            << "zipinfo lists [" << listedNames.join(QStringLiteral(", ")).toStdString()
            << "], expected [" << names.join(QStringLiteral(", ")).toStdString() << "]";
    return ::testing::AssertionSuccess();
}

}
