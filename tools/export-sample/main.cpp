// Writes the exports of the sample comic into a folder, so that a developer can look at every
// output the export engine makes from one project with photos, masters, colours and every
// element kind:
//
//   ovlin-export-sample <folder> [output name...]
//
// Each output is one row of the table below; naming rows writes only those. Outputs are written
// as "sample-<name>.<extension>". The program is not installed.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <algorithm>
#include <functional>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicError.h"
#include "OvlinKit/Support/SampleProject.h"

namespace {

using namespace Qt::StringLiterals;

// The bytes of one output and the extension they are written under.
struct Written {
    QByteArray data;
    QString extension;
};

struct Output {
    QString name;
    QString description;
    std::function<Written(const ComicProject&)> make;
};

// The print PDF: the bleed the project asks for, with crop marks.
Written printPDF(const ComicProject& project)
{
    const double bleed = project.documentSettings ? project.documentSettings->defaultBleed : 0;
    return {ComicPDFRenderer::render(project, std::nullopt, bleed, true), u"pdf"_s};
}

// Book details from the project, as the export center fills them in.
ComicExportMetadata metadataOf(const ComicProject& project)
{
    const ComicDocumentSettings settings = project.documentSettings.value_or(ComicDocumentSettings());
    return ComicExportMetadata(project.title, settings.author.value_or(QString()), settings.publisher.value_or(QString()),
                               settings.languageCode,
                               settings.readingDirection.value_or(ComicReadingDirection::leftToRight));
}

// What an export of the service varies between the rows; every row exports all pages, pages
// without bleed or marks, several files as one ZIP.
struct ServiceExport {
    ComicExportFormat format;
    qint64 dpi = 150;
    ComicRasterArrangement arrangement = ComicRasterArrangement::pageImages;
    ComicExportColorProfile colorProfile = ComicExportColorProfile::sRGB;
    qint64 targetPixelWidth = 1080;
    qint64 interPageSpacing = 0;
};

std::function<Written(const ComicProject&)> exported(const ServiceExport& choice)
{
    return [choice](const ComicProject& project) {
        const ComicExportOptions options(choice.format, choice.dpi, std::nullopt, 0, false, 0.85, choice.colorProfile,
                                         ComicRasterPackaging::zipArchive, choice.arrangement,
                                         choice.targetPixelWidth, choice.interPageSpacing, metadataOf(project));
        const ComicExportArtifact artifact = ComicExportService::exportProject(project, options);
        return Written{artifact.data, artifact.fileExtension};
    };
}

const QList<Output>& outputs()
{
    using Format = ComicExportFormat;
    using Arrangement = ComicRasterArrangement;
    static const QList<Output> table{
        {u"pdf"_s, u"PDF with the project's bleed (9 points) and crop marks"_s, printPDF},
        {u"png"_s, u"PNG pages at 150 dpi in a ZIP"_s, exported({Format::png})},
        {u"jpeg"_s, u"JPEG pages at 150 dpi, quality 0.85, in a ZIP"_s, exported({Format::jpeg})},
        {u"tiff"_s, u"TIFF pages at 150 dpi in a ZIP"_s, exported({Format::tiff})},
        {u"png-p3"_s, u"PNG pages at 150 dpi in Display P3, in a ZIP"_s,
         exported({Format::png, 150, Arrangement::pageImages, ComicExportColorProfile::displayP3})},
        {u"cbz"_s, u"CBZ comic archive of 150-dpi pages"_s, exported({Format::cbz})},
        {u"epub"_s, u"fixed-layout EPUB 3 book of 150-dpi pages"_s, exported({Format::epub})},
        {u"webtoon"_s, u"webtoon strips 800 pixels wide, pages 24 pixels apart, PNG in a ZIP"_s,
         exported({Format::png, 150, Arrangement::webtoonStrip, ComicExportColorProfile::sRGB, 800, 24})},
        {u"carousel"_s, u"carousel squares of 1080 pixels, PNG in a ZIP"_s,
         exported({Format::png, 150, Arrangement::socialCarousel})},
    };
    return table;
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: ovlin-export-sample <folder> [output name...]\noutputs:\n";
    for (const Output& output : outputs())
        err() << "  " << output.name << "\t" << output.description << "\n";
    return 2;
}

bool write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// Writes one output; false when it failed (the reason is printed).
bool writeOutput(const Output& output, const ComicProject& project, const QDir& folder)
{
    QElapsedTimer timer;
    timer.start();
    Written written;
    try {
        written = output.make(project);
    } catch (const ComicError& error) {
        err() << output.name << ": " << error.message() << "\n";
        return false;
    }
    const QString path = folder.filePath(u"sample-"_s + output.name + u'.' + written.extension);
    if (!write(path, written.data)) {
        err() << output.name << ": could not write " << path << "\n";
        return false;
    }
    out() << path << "  " << written.data.size() << " bytes  " << timer.elapsed() << " ms\n";
    out().flush();
    return true;
}

}

int main(int argc, char** argv)
{
    // Drawing needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first().startsWith(u'-'))
        return usage();
    const QDir folder(arguments.takeFirst());
    if (!QDir().mkpath(folder.path())) {
        err() << "could not make the folder " << folder.path() << "\n";
        return 1;
    }
    for (const QString& name : arguments) {
        if (std::none_of(outputs().begin(), outputs().end(), [&](const Output& o) { return o.name == name; }))
            return usage();
    }

    for (const ComicFontResourceIssue& issue : ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory()))
        err() << issue.message << "\n";

    const ComicProject project = SampleProject::project();
    bool succeeded = true;
    for (const Output& output : outputs()) {
        if (arguments.isEmpty() || arguments.contains(output.name))
            succeeded = writeOutput(output, project, folder) && succeeded;
    }
    return succeeded ? 0 : 1;
}
