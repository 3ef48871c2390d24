#include "Export/ComicPDFDevice.h"

#include "Export/ComicPDFPageBoxes.h"
#include "Export/ComicPDFPaintEngine.h"

#include <QList>
#include <algorithm>
#include <utility>
#include <cairo-pdf.h>
#include <cmath>
#include <limits>

namespace {

constexpr char creator[] = "Ovlin";

// Cairo hands over the document as it writes it (each page's content and images when the page
// ends); a refused write makes the surface fail, and with it the document.
struct Output {
    QIODevice* device = nullptr;
    // What the page boxes are later written from: the document as far as it was written.
    ComicPDFPageBoxes::DocumentSkeleton* written = nullptr;
    bool failed = false;
    // A document given up before it ended: Cairo writes nothing more of it.
    bool abandoned = false;
};

cairo_status_t writeToDevice(void* closure, const unsigned char* data, unsigned int length)
{
    auto* output = static_cast<Output*>(closure);
    if (output->abandoned)
        return CAIRO_STATUS_WRITE_ERROR;
    const auto* bytes = reinterpret_cast<const char*>(data);
    output->written->append(bytes, length);
    qint64 left = length;
    while (left > 0) {
        const qint64 written = output->device->write(bytes, left);
        if (written <= 0) {
            output->failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        bytes += written;
        left -= written;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool isPageSize(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// Cairo always writes at least one page, so a document without pages is written here: a catalog,
// an empty page tree and the document information, with the cross-reference table that points
// at them.
QByteArray documentWithoutPages()
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        QByteArray("<< /Creator (") + creator + ") >>",
    };
    QByteArray pdf = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype crossReference = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n";
    // Each entry is exactly 20 bytes, its end of line included.
    pdf += "0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\n";
    pdf += "startxref\n" + QByteArray::number(crossReference) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// The Cairo objects of a document that has pages, writing to the device's output, which
// outlives the surface.
struct ComicPDFDevice::Document {
    Output output;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;

    Document(QSizeF firstPage, QIODevice* device, ComicPDFPageBoxes::DocumentSkeleton& written)
        : output{device, &written}
    {
        surface = cairo_pdf_surface_create_for_stream(writeToDevice, &output, firstPage.width(), firstPage.height());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator);
        context = cairo_create(surface);
    }

    ~Document()
    {
        // Destroying an unfinished surface would finish it, writing the rest of a document
        // that was given up (cancelled or failed).
        output.abandoned = true;
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }

    bool failed() const
    {
        return cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_status(context) != CAIRO_STATUS_SUCCESS;
    }

    void startPage(QSizeF size)
    {
        cairo_show_page(context);
        cairo_pdf_surface_set_size(surface, size.width(), size.height());
    }

    // Writes the rest of the document; false when Cairo failed at any point.
    bool finish()
    {
        const bool drawingFailed = cairo_status(context) != CAIRO_STATUS_SUCCESS;
        cairo_destroy(context);
        context = nullptr;
        cairo_surface_finish(surface);
        const bool writingFailed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        surface = nullptr;
        return !drawingFailed && !writingFailed;
    }
};

ComicPDFDevice::ComicPDFDevice()
    : ComicPDFDevice(nullptr)
{
}

ComicPDFDevice::ComicPDFDevice(QIODevice* output)
    : m_engine(std::make_unique<ComicPDFPaintEngine>())
{
    if (output) {
        m_output = output;
    } else {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::WriteOnly);
        m_output = &m_buffer;
    }
}

ComicPDFDevice::~ComicPDFDevice()
{
    m_engine->setContext(nullptr);
}

bool ComicPDFDevice::newPage(QSizeF size, double bleed)
{
    if (m_finished || !isPageSize(size) || !(bleed >= 0) || !(2 * bleed < std::min(size.width(), size.height())))
        return false;
    if (m_document) {
        if (m_document->failed())
            return false;
        m_document->startPage(size);
    } else {
        m_document = std::make_unique<Document>(size, m_output, m_written);
        if (m_document->failed())
            return false;
        m_engine->setContext(m_document->context);
    }
    m_pageSize = size;
    m_pageBleeds.append(bleed);
    m_pageSizes.append(size);
    ++m_pageCount;
    return true;
}

bool ComicPDFDevice::outputFailed() const
{
    return m_outputFailed || (m_document && m_document->output.failed);
}

int ComicPDFDevice::pageCount() const
{
    return m_pageCount;
}

QSizeF ComicPDFDevice::pageSize() const
{
    return m_pageSize;
}

std::optional<QByteArray> ComicPDFDevice::finish()
{
    if (m_finished || paintingActive())
        return std::nullopt;
    m_finished = true;
    m_engine->setContext(nullptr);
    bool written = false;
    if (m_document) {
        written = m_document->finish();
        m_outputFailed = m_document->output.failed;
        m_document.reset();
    } else {
        const QByteArray empty = documentWithoutPages();
        written = m_output->write(empty) == empty.size();
        m_outputFailed = !written;
    }
    if (!written)
        return std::nullopt;
    if (!appendTrimAndBleedBoxes())
        return std::nullopt;
    if (m_output != &m_buffer)
        return QByteArray();
    m_buffer.close();
    return std::exchange(m_bytes, QByteArray());
}

QList<std::optional<ComicPDFPageBoxes::PageBoxes>> ComicPDFDevice::trimAndBleedBoxes() const
{
    QList<std::optional<ComicPDFPageBoxes::PageBoxes>> boxes;
    for (qsizetype page = 0; page < m_pageBleeds.size(); ++page) {
        const double bleed = m_pageBleeds[page];
        const QSizeF media = m_pageSizes[page];
        if (bleed > 0) {
            boxes.append(ComicPDFPageBoxes::PageBoxes{
                QRectF(bleed, bleed, media.width() - 2 * bleed, media.height() - 2 * bleed), QRectF(QPointF(0, 0), media)});
        } else {
            boxes.append(std::nullopt);
        }
    }
    return boxes;
}

bool ComicPDFDevice::appendTrimAndBleedBoxes()
{
    // The boxes are an incremental update after the bytes Cairo wrote, made from what was kept
    // of them on the way out: the output is never read back.
    const QByteArray update = ComicPDFPageBoxes::pageBoxesUpdate(m_written, trimAndBleedBoxes());
    if (update.isEmpty())
        return true;
    if (m_output->write(update) != update.size()) {
        m_outputFailed = true;
        return false;
    }
    return true;
}

QPaintEngine* ComicPDFDevice::paintEngine() const
{
    return m_engine.get();
}

int ComicPDFDevice::metric(PaintDeviceMetric metric) const
{
    constexpr double millimetresPerPoint = 25.4 / 72;
    switch (metric) {
    case PdmWidth:
        return qRound(m_pageSize.width());
    case PdmHeight:
        return qRound(m_pageSize.height());
    case PdmWidthMM:
        return qRound(m_pageSize.width() * millimetresPerPoint);
    case PdmHeightMM:
        return qRound(m_pageSize.height() * millimetresPerPoint);
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
