#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPaintDevice>
#include <QSizeF>
#include <memory>
#include <optional>

#include "Export/ComicPDFPageBoxes.h"

class ComicPDFPaintEngine;

// A paint device that writes a PDF document into memory or to a device, so that the page drawing written once
// against QPainter produces PDF pages as well as raster images. Drawing goes through Cairo's PDF
// surface, which keeps blend modes (written as /BM) and page sizes exactly as given.
//
// Units are points, 72 to the inch; QPainter's origin is the top-left corner of the page, y down.
// Use:
//     ComicPDFDevice device;
//     device.newPage({595.28, 841.89});
//     QPainter painter(&device);
//     ... draw; device.newPage(...) starts the next page, with or without an active painter ...
//     painter.end();
//     std::optional<QByteArray> pdf = device.finish();
//
// The engine draws natively: paths with their fill rule, solid pens (width, cap, join, miter
// limit, dashes) and solid brushes, world transforms, clip paths and regions, constant opacity,
// the composition modes source-over, multiply, screen, overlay, darken and lighten, and images
// (lossless, with their alpha channel as a soft mask). QPainter emulates the rest (gradient and
// pattern brushes, perspective transforms) by drawing them into images first.
//
// Strokes mean what they mean on Qt's raster engine, so that a PDF page and a raster page of the
// same drawing agree:
// - dash lengths and the dash offset count in pen widths, as QPen says. (The raster engine draws
//   lines no wider than one device pixel with its own hairline code, which counts dashes in
//   pixels; that is a property of the resolution, and a PDF has none.)
// - Qt::SvgMiterJoin's limit is the ratio of miter length to line width that PDF uses, so it is
//   the same on both: drawing that wants a platform-style miter limit (say 10) should use it.
//   Qt::MiterJoin extends a miter up to miterLimit pen widths from the joint and cuts it off
//   there, which PDF cannot: up to that point the PDF miter is the same, beyond it the joint is
//   bevelled.
// - A pen of width 0 (Qt's cosmetic hairline) is never stroked: it has no size in print.
//
// One device makes one document; it may be made and used on any thread, one thread at a time.
class ComicPDFDevice final : public QPaintDevice {
public:
    // A document made in memory and handed over by finish().
    ComicPDFDevice();
    // A document written to `output` as its pages end (null: in memory), so that a long
    // document never waits in memory whole; `output` must stay open until finish(). A write it
    // refuses fails the document.
    explicit ComicPDFDevice(QIODevice* output);
    ~ComicPDFDevice() override;
    ComicPDFDevice(const ComicPDFDevice&) = delete;
    ComicPDFDevice& operator=(const ComicPDFDevice&) = delete;

    // Ends the current page, if any, and starts a page of `size` points with its own media box.
    // A page with a `bleed` above 0 also says where to cut it: its TrimBox is the media box inset
    // by the bleed and its BleedBox the whole media box. False (and nothing changes) when the
    // size is not finite and positive, the bleed leaves no trim area, or the document is
    // finished or has failed.
    bool newPage(QSizeF size, double bleed = 0);

    // Whether the output refused a write: the document has failed.
    bool outputFailed() const;

    int pageCount() const;
    // The size of the current page; empty before the first page.
    QSizeF pageSize() const;

    // Ends the document and gives its bytes (empty when it was written to an output): the
    // document information holds the creator "Ovlin" and nothing else of the writer's choosing.
    // A document without pages is a valid PDF with an empty page tree. Nothing when Cairo failed
    // (no memory, a refused write), when a painter is still active on the device or when the
    // document was already finished.
    std::optional<QByteArray> finish();

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    struct Document;

    // The trim and bleed boxes of the pages that have a bleed, in page order.
    QList<std::optional<ComicPDFPageBoxes::PageBoxes>> trimAndBleedBoxes() const;
    // Appends those boxes to the finished document as an incremental update, whatever the
    // output; false when the output refused it.
    bool appendTrimAndBleedBoxes();

    QByteArray m_bytes;
    QBuffer m_buffer;
    QIODevice* m_output = nullptr;
    // The document as Cairo wrote it, less the data of its streams.
    ComicPDFPageBoxes::DocumentSkeleton m_written;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<ComicPDFPaintEngine> m_engine;
    QSizeF m_pageSize;
    // Each page's bleed, for its trim and bleed boxes.
    QList<double> m_pageBleeds;
    QList<QSizeF> m_pageSizes;
    int m_pageCount = 0;
    bool m_finished = false;
    bool m_outputFailed = false;
};
