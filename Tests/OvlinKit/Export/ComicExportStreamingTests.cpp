/*
 * Runs whole comic exports into open QIODevices and checks what arrives there. Small projects are
 * built from plain pages and pictures, passed to exportProject with a device, and the bytes are
 * then read back and examined as an archive or a PDF. The failure tests work from inside the
 * device instead: its writeData refuses bytes or requests a stop, and the test expects the
 * matching exception from the export. The caller opens the device before the export and flushes or
 * closes a file before reading it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <stop_token>

#include "Export/ComicExportOutput.h"
#include "Export/ComicExportService.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/ArchiveCheck.h"
#include "OvlinKit/Support/PdfCheck.h"
#include "OvlinKit/Support/PhotoLikeImage.h"
#include "OvlinKit/Support/SampleProject.h"
#include "OvlinKit/Support/StoredEntries.h"

// Exports written to a device as they are made: archives and PDFs that readers accept, pages in
// order, pictures embedded once, and writes the device refuses reported rather than lost.
namespace {

using namespace Qt::StringLiterals;
using F = ComicExportFormat;
using A = ComicRasterArrangement;

ComicProject projectOf(const QList<ComicPage>& pages)
{
    ComicProject project(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Tides"), {}, {},
                         pages);
    project.pages = pages;
    return project;
}

// The size is in points, so at 72 dpi the page comes out as 100 x 80 pixels. With no elements
// added by the caller, the background is what identifies the page in the output.
ComicPage smallPage(const QString& backgroundHex)
{
    ComicPage page = ComicPage::blank(1);
    page.width = 100;
    page.height = 80;
    page.backgroundHex = backgroundHex;
    return page;
}

ComicElement picture(const QByteArray& bytes, CanvasRect frame)
{
    // The element is made around the frame's centre, then the next line replaces its frame, so the
    // position and size are exactly the ones the caller gave.
    ComicElement element = ComicElement::make(ComicElementKind::image, frame.center());
    element.frame = frame;
    element.imageData = bytes;
    return element;
}

// Packaging is fixed to zipArchive so that formats which could give a bare image, such as jpeg,
// still produce an archive with named entries. The page selection is nullopt, which takes the
// whole project, and 720 is the pixel width that the strip and carousel cases draw at.
ComicExportOptions optionsFor(F format, int dpi = 72, A arrangement = A::pageImages)
{
    return ComicExportOptions(format, dpi, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::zipArchive, arrangement, 720, 0,
                              ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"),
                                                  ComicReadingDirection::leftToRight));
}

QByteArray exportedThroughFile(const ComicProject& project, const ComicExportOptions& options)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("out")));
    // ReadWrite lets the same handle read the result back after the export. The checks are EXPECT
    // because gtest's ASSERT macros return without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    ComicExportService::exportProject(project, options, file);
    // Flushing first makes a late write failure show up here, before the position goes back to the
    // start for reading.
    EXPECT_TRUE(file.flush());
    file.seek(0);
    return file.readAll();
}

// A device that takes `capacity` bytes and refuses every write after them, as a full disk does.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // A write that would cross the capacity is refused whole and not counted. With 1500 of
        // 2000 bytes taken, another 600 fails and m_written stays at 1500.
        if (m_written + length > m_capacity) {
            // The text has to be set before returning -1, because the export's error carries it as
            // its reason and the test compares the two.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_written += length;
        return length;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

}

TEST(ComicExportStreamingTest, ArchivesWrittenThroughAFilePassUnzipWithTheirPagesInOrder)
{
    // Six pages, each its own colour: drawn a few at a time, they must still arrive in order.
    const QStringList colours = {u"#D03030"_s, u"#30D030"_s, u"#3030D0"_s,
                                 u"#D0D030"_s, u"#30D0D0"_s, u"#D030D0"_s};
    QList<ComicPage> pages;
    for (const QString& colour : colours)
        pages.append(smallPage(colour));
    const ComicProject project = projectOf(pages);

    struct Case {
        F format;
        QString firstImage;
        QString imageFormat;
    };
    for (const Case& test : {Case{F::images, u"page-%1.png"_s, u"png"_s}, Case{F::cbz, u"page-%1.png"_s, u"png"_s},
                             Case{F::epub, u"OEBPS/images/page-%1.png"_s, u"png"_s},
                             Case{F::jpeg, u"page-%1.jpg"_s, u"jpeg"_s}}) {
        SCOPED_TRACE(int(test.format));
        const QByteArray archive = exportedThroughFile(project, optionsFor(test.format));
        EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
        for (qsizetype position = 0; position < colours.size(); ++position) {
            // The number is padded to three digits in base 10, so position 0 looks up page-001 and
            // position 5 looks up page-006.
            const QString name = test.firstImage.arg(position + 1, 3, 10, QLatin1Char('0'));
            const QImage image = QImage::fromData(StoredEntries::data(archive, name), test.imageFormat.toLatin1());
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
            const QColor expected(colours[position]);
            // The tolerance of 6 absorbs JPEG loss without hiding a swapped page: the colours
            // combine only 0x30 and 0xD0, so two different ones are 160 apart in at least one
            // channel.
            EXPECT_NEAR(centre.red(), expected.red(), 6) << name.toStdString();
            EXPECT_NEAR(centre.green(), expected.green(), 6) << name.toStdString();
            EXPECT_NEAR(centre.blue(), expected.blue(), 6) << name.toStdString();
        }
    }
}

TEST(ComicExportStreamingTest, APDFEmbedsAnUnchangedJPEGOnceAsItsOwnBytes)
{
    const QByteArray jpeg = SampleProject::jpeg(OvlinTest::photoLikeImage(640, 480));
    ComicPage page = ComicPage::blank(1);
    page.elements = {picture(jpeg, {{36, 36}, {320, 240}})};

    struct Case {
        const char* name;
        std::function<void(ComicElement&)> change;
        // How many streams in the PDF use the JPEG filter: 1 when the stored bytes are embedded as
        // they are, 0 when the picture is written from its pixels.
        int dctImages;
    };
    const Case cases[] = {
        {"unchanged on both pages", [](ComicElement&) {}, 1},
        // The pixels differ from the stored bytes: drawn from pixels, still once for both pages.
        {"turned", [](ComicElement& element) { element.imageRotationQuarterTurns = 1; }, 0},
        {"with a filter", [](ComicElement& element) { element.imageFilter = ComicImageFilter::noir; }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ComicPage shown = page;
        // The change goes to a copy, so the next case starts again from the untouched page.
        test.change(shown.elements.writable(0));
        // Both pages hold the same picture, so a count of one image below proves that it is shared
        // and not merely that one page drew it.
        const QByteArray pdf = exportedThroughFile(projectOf({shown, shown}), optionsFor(F::pdf));
        EXPECT_TRUE(PdfCheck::inspect(pdf).valid);
        // Object dictionaries can sit inside compressed streams, so the names are counted in the
        // expanded text.
        const QByteArray plain = PdfCheck::uncompressed(pdf);
        EXPECT_EQ(plain.count("/DCTDecode"), test.dctImages);
        EXPECT_EQ(plain.count("/Subtype /Image"), 1);
        // One embedded copy plus the PDF's own structure fits in one and a half times the JPEG; a
        // second copy would bring the file to at least twice its size. The bound says nothing
        // about pictures stored as pixels, so it applies to the JPEG case alone.
        if (test.dctImages == 1)
            EXPECT_LT(pdf.size(), jpeg.size() * 3 / 2);
    }
}

// A print PDF says where to cut whatever it is written to: the export made in memory, a file
// opened only for writing and a pipe (which can neither be read back nor sought) all carry each
// page's TrimBox and BleedBox.
TEST(ComicExportStreamingTest, ABleedPDFCarriesItsPageBoxesOnEveryDevice)
{
    ComicPage page = ComicPage::blank(1);
    page.width = 612;
    page.height = 792;
    page.elements = {picture(SampleProject::jpeg(OvlinTest::photoLikeImage(320, 240)), {{36, 36}, {320, 240}})};
    const ComicProject project = projectOf({page, page});
    ComicExportOptions options = optionsFor(F::pdf);
    // A bleed of 9 points on each side turns the 612 x 792 page into 630 x 810. The trim box
    // therefore runs from 9 to 612 + 9 = 621 across and from 9 to 792 + 9 = 801 up, while the
    // bleed box covers the full 630 x 810.
    options.bleed = 9;
    options.includeCropMarks = true;

    // Takes what it is given and cannot go back.
    class Pipe : public QIODevice {
    public:
        Pipe() { open(QIODevice::WriteOnly); }
        // QIODevice refuses to seek on a sequential device, so the page boxes must already be
        // right when their bytes are first written.
        bool isSequential() const override { return true; }
        QByteArray bytes;

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override
        {
            bytes.append(data, length);
            return length;
        }
    };

    // Declared outside the lambdas, which capture it by reference, so the folder lasts until the
    // loop has run them.
    QTemporaryDir folder;
    const std::pair<const char*, std::function<QByteArray()>> outputs[] = {
        {"in memory", [&] { return ComicExportService::exportProject(project, options).data; }},
        {"a write-only file",
         [&] {
             QFile file(folder.filePath(u"print.pdf"_s));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             ComicExportService::exportProject(project, options, file);
             // A write-only handle cannot read, so the file is closed, which also flushes it, and
             // opened again for reading.
             file.close();
             EXPECT_TRUE(file.open(QIODevice::ReadOnly));
             return file.readAll();
         }},
        {"a pipe",
         [&] {
             Pipe pipe;
             ComicExportService::exportProject(project, options, pipe);
             return pipe.bytes;
         }},
    };
    for (const auto& [name, write] : outputs) {
        SCOPED_TRACE(name);
        const QByteArray pdf = write();
        const PdfCheck::Report report = PdfCheck::inspect(pdf);
        EXPECT_TRUE(report.valid) << report.qpdfOutput.toStdString();
        // Puts the bytes under a path that pdfinfo can open, so it has to live until the tool has
        // run.
        const PdfCheck::PdfFile file(pdf);
        // pdfinfo pads its columns with spaces; simplified() reduces each run of whitespace to one
        // space, which lets the expected strings match literally.
        const QString boxes =
            PdfCheck::runTool(u"pdfinfo"_s, {u"-box"_s, u"-f"_s, u"1"_s, u"-l"_s, u"2"_s, file.path()}).output.simplified();
        for (const char* expected : {"Page 1 TrimBox: 9.00 9.00 621.00 801.00", "Page 1 BleedBox: 0.00 0.00 630.00 810.00",
                                     "Page 2 TrimBox: 9.00 9.00 621.00 801.00", "Page 2 BleedBox: 0.00 0.00 630.00 810.00"})
            EXPECT_TRUE(boxes.contains(QLatin1String(expected))) << expected << "\n" << boxes.toStdString();
    }
}

TEST(ComicExportStreamingTest, AWriteTheDeviceRefusesFailsTheExportWithItsReason)
{
    ComicPage page = smallPage(u"#FFFFFF"_s);
    page.elements = {picture(SampleProject::jpeg(OvlinTest::photoLikeImage(320, 240)), {{10, 10}, {80, 60}})};
    const ComicProject project = projectOf({page, page, page});
    const std::pair<F, A> exports[] = {{F::pdf, A::pageImages},  {F::images, A::pageImages},
                                       {F::cbz, A::pageImages},  {F::epub, A::pageImages},
                                       {F::png, A::webtoonStrip}, {F::png, A::socialCarousel}};
    for (const auto& [format, arrangement] : exports) {
        SCOPED_TRACE(testing::Message() << int(format) << " " << int(arrangement));
        // The limit must stay below the size of the smallest export listed, or the write would
        // never be refused and the case would fail for lack of an error.
        FullDevice device(2000);
        try {
            ComicExportService::exportProject(project, optionsFor(format, 150, arrangement), device);
            ADD_FAILURE() << "the export did not fail";
        } catch (const ComicWriteError& error) {
            // The device's own error string must come through unchanged, while the message around
            // it is the application's wording.
            EXPECT_EQ(error.reason(), u"No space left on device"_s);
            EXPECT_TRUE(error.message().startsWith(u"Ovlin could not write \u201C"_s)) << error.what();
        }
    }
}

TEST(ComicExportStreamingTest, AStopBetweenPagesEndsTheExportWithoutFinishingTheFile)
{
    // Twelve pages of 100 x 400 points stand 2880 pixels high at 720: ten fill the first strip.
    ComicPage tall = smallPage(u"#FFFFFF"_s);
    tall.height = 400;
    // The two pages left over after the first ten make a second strip, so there is a second output
    // whose absence can be checked.
    const ComicProject project = projectOf(QList<ComicPage>(12, tall));
    struct Case {
        F format;
        A arrangement = A::pageImages;
        // The second output's name, never written: the stop comes while the first is written.
        QByteArray secondOutput = {};
    };
    for (const Case& test : {Case{F::pdf}, Case{F::images}, Case{F::cbz},
                             Case{F::png, A::webtoonStrip, "webtoon-002.png"},
                             Case{F::jpeg, A::socialCarousel, "carousel-002.jpg"}}) {
        SCOPED_TRACE(testing::Message() << int(test.format) << " " << int(test.arrangement));
        // A stop request cannot be withdrawn, so each case needs a source of its own.
        std::stop_source stop;
        // Stops as soon as the first bytes arrive, that is while pages are being made.
        class StoppingDevice : public QBuffer {
        public:
            explicit StoppingDevice(std::stop_source& stop) : m_stop(stop) { open(QIODevice::WriteOnly); }
            qint64 writeData(const char* data, qint64 length) override
            {
                // The bytes are still stored and the write reports success. The export therefore
                // ends through its stop check and not through a write error, and the partial
                // output can be inspected afterwards.
                m_stop.request_stop();
                return QBuffer::writeData(data, length);
            }
            std::stop_source& m_stop;
        } device(stop);
        EXPECT_THROW(ComicExportService::exportProject(project, optionsFor(test.format, 72, test.arrangement), device,
                                                       stop.get_token()),
                     ComicCancelled);
        // Neither an archive's closing directory nor a PDF's trailer was written.
        EXPECT_FALSE(device.data().contains(QByteArray::fromHex("504b0506")));
        EXPECT_FALSE(device.data().contains("%%EOF"));
        // A ZIP stores entry names uncompressed, so finding the name in the raw bytes would mean
        // that the second entry had been started. The page formats leave the name empty and skip
        // this check.
        if (!test.secondOutput.isEmpty())
            EXPECT_FALSE(device.data().contains(test.secondOutput));
    }
}
