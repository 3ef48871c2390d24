#include "Export/ComicPDFDevice.h"

#include "Export/ComicPDFPageBoxes.h"
#include "Export/ComicPDFPaintEngine.h"

#include <QList>
#include <cairo-pdf.h>
#include <cmath>
#include <limits>

namespace {

constexpr char creator[] = "Ovlin";

cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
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

// The Cairo objects of a document that has pages. The bytes are declared first so that they
// outlive the surface, which writes into them until it is finished.
struct ComicPDFDevice::Document {
    QByteArray bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;

    explicit Document(QSizeF firstPage)
    {
        surface = cairo_pdf_surface_create_for_stream(appendToBytes, &bytes, firstPage.width(), firstPage.height());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator);
        context = cairo_create(surface);
    }

    ~Document()
    {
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

    // Writes the rest of the document into `bytes`; false when Cairo failed at any point.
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
    : m_engine(std::make_unique<ComicPDFPaintEngine>())
{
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
        m_document = std::make_unique<Document>(size);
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
    if (!m_document)
        return documentWithoutPages();
    const bool written = m_document->finish();
    QByteArray bytes = std::move(m_document->bytes);
    m_document.reset();
    if (!written)
        return std::nullopt;
    return withTrimAndBleedBoxes(bytes);
}

QByteArray ComicPDFDevice::withTrimAndBleedBoxes(const QByteArray& pdf) const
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
    return ComicPDFPageBoxes::withPageBoxes(pdf, boxes);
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
