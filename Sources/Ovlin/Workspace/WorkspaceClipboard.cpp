// The element clipboard: Copy puts the selected elements of the current page on the system
// clipboard as JSON, Paste inserts them into the current page of any window, and falls back to a
// picture copied in another application. The clipboard is the only store.
//
// What comes from the clipboard is outside input: it is decoded strictly and checked the way a
// loaded file is checked before anything is inserted, and a refusal says why.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include "Editing/ComicElementCopies.h"
#include "Export/ComicImageDecoder.h"
#include "Model/ComicProjectJSON.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceClipboard.h"

const QString WorkspaceClipboard::elementsMimeType = QStringLiteral("com.quorvane.ovlin.elements");

namespace {

const QString pngMimeType = QStringLiteral("image/png");
const QString qtImageMimeType = QStringLiteral("application/x-qt-image");

// The longest side of a vector picture drawn for the clipboard.
constexpr double maximumDrawnPictureSide = 4096;

// The picture of image bytes for other applications: a raster as decoded, a vector picture drawn
// at its document size (at most maximumDrawnPictureSide on its long side). Null when the bytes
// are no picture.
QImage decodedPicture(const QByteArray& bytes)
{
    const ComicDecodedImage decoded = ComicImageDecoder::decode(bytes);
    if (decoded.isEmpty())
        return {};
    if (!decoded.isSvg())
        return decoded.image();
    QSizeF size = decoded.size();
    const double longest = std::max(size.width(), size.height());
    if (longest > maximumDrawnPictureSide)
        size *= maximumDrawnPictureSide / longest;
    QImage image(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    decoded.draw(painter, QRectF(QPointF(0, 0), image.size()));
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// The clipboard type of a raster's own encoding, when the bytes are one the decoder reads.
std::optional<QString> rasterMimeType(const QByteArray& bytes)
{
    const std::optional<ComicRasterFormat> format = ComicImageDecoder::sniffRasterFormat(bytes);
    if (!format)
        return std::nullopt;
    for (const ComicImageDecoder::RasterFormatInfo& info : ComicImageDecoder::rasterFormats())
        if (info.format == *format)
            return info.mimeType;
    return std::nullopt;
}

// Whether other applications can be offered the bytes as a picture, told from the raster's
// header or the SVG's checks alone: copying decodes no pixels.
bool offersPicture(const QByteArray& bytes)
{
    if (ComicImageDecoder::sniffRasterFormat(bytes))
        return ComicImageDecoder::readRasterHeader(bytes).has_value();
    return ComicImageDecoder::checkedSvg(bytes).has_value();
}

// What Copy leaves on the clipboard: the copied elements' JSON and, for a single element with a
// picture, that picture for other applications. The picture is offered in the stored bytes' own
// format as they are, and as PNG and as an image that are made only when a receiver asks for
// them (then once), so that copying the panel of a large photo decodes and encodes nothing.
class CopiedElementsData final : public QMimeData {
public:
    CopiedElementsData(const QByteArray& json, std::optional<QByteArray> picture)
        : m_picture(std::move(picture))
    {
        setData(WorkspaceClipboard::elementsMimeType, json);
        if (m_picture)
            m_pictureType = rasterMimeType(*m_picture);
    }

    QStringList formats() const override
    {
        QStringList types = QMimeData::formats();
        if (!m_picture)
            return types;
        if (m_pictureType && *m_pictureType != pngMimeType)
            types.append(*m_pictureType);
        types.append({pngMimeType, qtImageMimeType});
        return types;
    }

    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        if (!m_picture)
            return QMimeData::retrieveData(type, preferred);
        if (type == m_pictureType)
            return *m_picture;
        if (type == pngMimeType)
            return png();
        if (type == qtImageMimeType)
            return QVariant::fromValue(picture());
        return QMimeData::retrieveData(type, preferred);
    }

private:
    const QImage& picture() const
    {
        if (!m_decoded)
            m_decoded = decodedPicture(*m_picture);
        return *m_decoded;
    }

    const QByteArray& png() const
    {
        if (!m_png)
            m_png = pngBytes(picture());
        return *m_png;
    }

    std::optional<QByteArray> m_picture;
    std::optional<QString> m_pictureType;
    mutable std::optional<QImage> m_decoded;
    mutable std::optional<QByteArray> m_png;
};

// The picture on the clipboard as it came: the encoded bytes of the first format the importer
// reads, else the image the clipboard offers decoded. Taking the bytes decodes nothing.
std::optional<WorkspaceInsertion::PastedPicture> pastedPicture(const QMimeData& data)
{
    for (const ComicImageDecoder::RasterFormatInfo& info : ComicImageDecoder::rasterFormats()) {
        if (!data.hasFormat(info.mimeType))
            continue;
        const QByteArray bytes = data.data(info.mimeType);
        if (!bytes.isEmpty())
            return bytes;
    }
    if (!data.hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Paste and Match Style: the source's fill, stroke colour and font, absent ones included.
void matchStyle(ComicElementList& elements, const ComicElement& source)
{
    for (ComicElement& element : elements.forWriting()) {
        element.fillHex = source.fillHex;
        element.strokeHex = source.strokeHex;
        element.fontName = source.fontName;
        element.fontSize = source.fontSize;
    }
}

// Whether pasting would take the project past a limit that loading enforces: the element
// count, the image bytes of one element or of the whole project, or the path points.
bool exceedsProjectLimits(const ComicProject& project, const ComicElementList& elements)
{
    for (const ComicElement& element : elements) {
        if (element.imageData && element.imageData->size() > ComicProject::maximumEmbeddedImageBytes)
            return true;
    }
    return !project.canAddElements(elements);
}

QString cannotPasteMessage()
{
    return QStringLiteral("The clipboard holds comic elements that Ovlin cannot paste.");
}

QString tooLargeMessage()
{
    return QStringLiteral("Pasting these elements would make the comic larger than Ovlin can open.");
}


void pasteElements(WorkspaceController& workspace, ComicElementList elements, bool matchesStyle)
{
    const Binding<ComicPage> current = workspace.editPath().currentPage();
    if (!current) {
        workspace.state().setSelectedElementIDs({});
        return;
    }
    if (matchesStyle && workspace.state().selectedElementID()) {
        for (const ComicElement& element : current.get().elements) {
            if (element.id == *workspace.state().selectedElementID()) {
                matchStyle(elements, element);
                break;
            }
        }
    }
    if (exceedsProjectLimits(workspace.project(), elements)) {
        workspace.state().setErrorMessage(tooLargeMessage());
        return;
    }
    if (!ComicElementCopies::canPaste(workspace.project(), elements)) {
        workspace.state().setErrorMessage(cannotPasteMessage());
        return;
    }
    QSet<QUuid> inserted;
    const QString label = matchesStyle ? QStringLiteral("Paste and Match Style") : QStringLiteral("Paste");
    workspace.editPath().updateCurrentPage(label, [&](ComicPage& page) {
        inserted = page.insertCopies(elements, {12, 12});
    });
    QSet<QUuid> stored;
    if (const Binding<ComicPage> after = workspace.editPath().currentPage()) {
        for (const ComicElement& element : after.get().elements) {
            if (inserted.contains(element.id))
                stored.insert(element.id);
        }
    }
    workspace.state().setSelectedElementIDs(stored);
}

}

void WorkspaceClipboard::copySelectedElements()
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    ComicElementList copied;
    for (const ComicElement& element : current.get().elements) {
        if (m_state.selectedElementIDs().contains(element.id))
            copied.append(element);
    }
    QByteArray json;
    try {
        json = ComicProjectJSON::encodeElements(copied);
    } catch (const ComicError&) {
        // A number that is not finite cannot be written: the clipboard keeps what it had.
        return;
    }
    // A single picture is offered to other applications as well.
    std::optional<QByteArray> picture;
    if (copied.size() == 1 && copied.first().imageData && offersPicture(*copied.first().imageData))
        picture = *copied.first().imageData;
    auto* data = new CopiedElementsData(json, std::move(picture));
    QGuiApplication::clipboard()->setMimeData(data);
}

QFuture<void> WorkspaceClipboard::pasteFromClipboard(bool matchesStyle)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QtFuture::makeReadyFuture();
    if (data->hasFormat(elementsMimeType)) {
        std::optional<ComicElementList> elements;
        try {
            elements = ComicProjectJSON::decodeElements(data->data(elementsMimeType));
        } catch (const ComicError&) {
        }
        if (elements) {
            pasteElements(m_workspace, *elements, matchesStyle);
            return QtFuture::makeReadyFuture();
        }
    }
    // Elements that do not decode count as absent: a picture beside them is pasted instead. The
    // picture is prepared on the thread pool as imported files are, so the window stays
    // responsive while a large one is decoded.
    std::optional<WorkspaceInsertion::PastedPicture> picture = pastedPicture(*data);
    if (picture)
        return m_workspace.insertion().importPastedPicture(std::move(*picture));
    if (data->hasFormat(elementsMimeType))
        m_state.setErrorMessage(cannotPasteMessage());
    return QtFuture::makeReadyFuture();
}
