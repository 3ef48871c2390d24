#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks of PDF bytes with tools that others wrote: `qpdf --check` says whether the file is a
// sound PDF, `pdfinfo` reads its document information and page sizes, `qpdf --qdf` gives the
// uncompressed form to search, and `pdftoppm` rasterises a page for pixel probes. A tool that is
// not installed fails the test, naming the Debian package that brings it.
namespace PdfCheck {

struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString output; // standard output and error together
};

inline QString debianPackageOf(const QString& tool)
{
    return tool == QLatin1String("qpdf") ? QStringLiteral("qpdf") : QStringLiteral("poppler-utils");
}

// Runs `tool` with `arguments`; a failure of the test when the tool is missing or does not end.
inline ToolRun runTool(const QString& tool, const QStringList& arguments)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed: install the Debian package "
                      << debianPackageOf(tool).toStdString();
        return run;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << tool.toStdString() << " did not finish";
        return run;
    }
    run.ran = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// A scratch folder holding the PDF under test as "document.pdf".
class PdfFile {
public:
    explicit PdfFile(const QByteArray& pdf)
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            ADD_FAILURE() << "could not write " << path().toStdString();
    }
    QString path() const { return m_folder.filePath(QStringLiteral("document.pdf")); }
    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

struct Report {
    bool valid = false;        // qpdf --check found neither errors nor warnings
    QString qpdfOutput;
    QString info;              // pdfinfo's whole output
    QMap<QString, QString> fields; // "Creator" -> "Ovlin", "Pages" -> "2", ...
    QStringList pageSizes;     // one per page, as pdfinfo gives it: "595.28 x 841.89 pts"

    int pages() const { return fields.value(QStringLiteral("Pages"), QStringLiteral("-1")).toInt(); }
    bool has(const QString& field) const { return fields.contains(field); }
};

inline QMap<QString, QString> fieldsOf(const QString& info)
{
    QMap<QString, QString> fields;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

// "595.28 x 841.89 pts (A4)" loses its paper name: only the numbers are checked.
inline QString withoutPaperName(QString size)
{
    const qsizetype paren = size.indexOf(QLatin1String(" ("));
    return paren < 0 ? size : size.left(paren);
}

// Poppler's pdfinfo (22.12) refuses every document whose page tree is empty ("Invalid page count
// 0") and prints nothing else, so for such a document qpdf counts the pages and reads the
// document information.
inline bool refusesDocumentWithoutPages(const ToolRun& pdfinfo)
{
    return pdfinfo.ran && pdfinfo.output.contains(QLatin1String("Invalid page count 0"));
}

inline int qpdfPageCount(const PdfFile& file)
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), { QStringLiteral("--show-npages"), file.path() });
    bool ok = false;
    const int pages = run.output.trimmed().toInt(&ok);
    return run.ran && run.exitCode == 0 && ok ? pages : -1;
}

// The trailer's /Info dictionary as name -> text ("Creator" -> "Ovlin"), from qpdf's JSON, in
// which text strings are written "u:" and the text.
inline QMap<QString, QString> qpdfDocumentInformation(const PdfFile& file)
{
    const ToolRun run = runTool(QStringLiteral("qpdf"),
                                { QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), file.path() });
    const QJsonArray parts = QJsonDocument::fromJson(run.output.toUtf8()).object().value(QLatin1String("qpdf")).toArray();
    const QJsonObject objects = parts.at(1).toObject();
    const QString info = objects.value(QLatin1String("trailer")).toObject().value(QLatin1String("value")).toObject()
                             .value(QLatin1String("/Info")).toString();
    const QJsonObject dictionary = objects.value(QStringLiteral("obj:") + info).toObject().value(QLatin1String("value")).toObject();
    QMap<QString, QString> fields;
    for (auto entry = dictionary.begin(); entry != dictionary.end(); ++entry) {
        QString text = entry.value().toString();
        if (text.startsWith(QLatin1String("u:")))
            text = text.mid(2);
        fields.insert(entry.key().mid(1), text);
    }
    return fields;
}

// Runs `qpdf --check` (a failure of the test when it complains) and `pdfinfo` on the bytes.
inline Report inspect(const QByteArray& pdf)
{
    Report report;
    PdfFile file(pdf);
    const ToolRun check = runTool(QStringLiteral("qpdf"), { QStringLiteral("--check"), file.path() });
    report.qpdfOutput = check.output;
    report.valid = check.ran && check.exitCode == 0;
    EXPECT_TRUE(report.valid) << "qpdf --check: " << check.output.toStdString();

    const ToolRun info = runTool(QStringLiteral("pdfinfo"), { file.path() });
    report.info = info.output;
    if (info.ran && info.exitCode == 0) {
        report.fields = fieldsOf(info.output);
    } else if (refusesDocumentWithoutPages(info) && qpdfPageCount(file) == 0) {
        report.fields = qpdfDocumentInformation(file);
        report.fields.insert(QStringLiteral("Pages"), QStringLiteral("0"));
    } else {
        ADD_FAILURE() << "pdfinfo: " << info.output.toStdString();
    }
    if (report.pages() > 0) {
        const ToolRun sizes = runTool(QStringLiteral("pdfinfo"),
                                      { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QString::number(report.pages()), file.path() });
        for (const QString& line : sizes.output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Page ")) && line.contains(QLatin1String(" size:")))
                report.pageSizes.append(withoutPaperName(line.mid(line.indexOf(QLatin1String("size:")) + 5).trimmed()));
        }
    }
    return report;
}

// The document rewritten by `qpdf --qdf` with every stream uncompressed, for searching its text.
inline QByteArray uncompressed(const QByteArray& pdf)
{
    PdfFile file(pdf);
    const QString out = file.pathOf(QStringLiteral("qdf.pdf"));
    const ToolRun run = runTool(QStringLiteral("qpdf"),
                                { QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file.path(), out });
    EXPECT_TRUE(run.ran && run.exitCode == 0) << "qpdf --qdf: " << run.output.toStdString();
    QFile result(out);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

// Page `page` (1-based) as pdftoppm draws it at `dpi`; a null image (and a failure) when it
// cannot.
inline QImage rasterise(const QByteArray& pdf, int dpi = 150, int page = 1)
{
    PdfFile file(pdf);
    const QString prefix = file.pathOf(QStringLiteral("page"));
    const ToolRun run = runTool(QStringLiteral("pdftoppm"),
                                { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                                  QStringLiteral("-png"), QStringLiteral("-singlefile"), file.path(), prefix });
    EXPECT_TRUE(run.ran && run.exitCode == 0) << "pdftoppm: " << run.output.toStdString();
    QImage image(prefix + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull()) << "pdftoppm wrote no page " << page;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace PdfCheck
