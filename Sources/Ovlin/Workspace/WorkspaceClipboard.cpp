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

#include "App/ImageImportService.h"
#include "Editing/ComicElementCopies.h"
#include "Export/ComicImageDecoder.h"
#include "Model/ComicProjectJSON.h"
#include "Workspace/WorkspaceController.h"

const QString WorkspaceController::elementsMimeType = QStringLiteral("com.quorvane.ovlin.elements");

namespace {

const QString pngMimeType = QStringLiteral("image/png");

// The longest side of a vector picture drawn for the clipboard.
constexpr double maximumDrawnPictureSide = 4096;

// The picture of image bytes for other applications: a raster as decoded, a vector picture drawn
// at its document size (at most maximumDrawnPictureSide on its long side). Null when the bytes
// are no picture.
QImage clipboardPicture(const QByteArray& bytes)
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

// Paste and Match Style: the source's fill, stroke colour and font, absent ones included.
void matchStyle(QList<ComicElement>& elements, const ComicElement& source)
{
    for (ComicElement& element : elements) {
        element.fillHex = source.fillHex;
        element.strokeHex = source.strokeHex;
        element.fontName = source.fontName;
        element.fontSize = source.fontSize;
    }
}

// Whether pasting would take the project past a limit that loading enforces: the element
// count, the image bytes of one element or of the whole project, or the path points.
bool exceedsProjectLimits(const ComicProject& project, const QList<ComicElement>& elements)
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


void pasteElements(WorkspaceController& workspace, QList<ComicElement> elements, bool matchesStyle)
{
    const Binding<ComicPage> current = workspace.currentPage();
    if (!current) {
        workspace.setSelectedElementIDs({});
        return;
    }
    if (matchesStyle && workspace.selectedElementID()) {
        for (const ComicElement& element : current.get().elements) {
            if (element.id == *workspace.selectedElementID()) {
                matchStyle(elements, element);
                break;
            }
        }
    }
    if (exceedsProjectLimits(workspace.project(), elements)) {
        workspace.setErrorMessage(tooLargeMessage());
        return;
    }
    if (!ComicElementCopies::canPaste(workspace.project(), elements)) {
        workspace.setErrorMessage(cannotPasteMessage());
        return;
    }
    QSet<QUuid> inserted;
    const QString label = matchesStyle ? QStringLiteral("Paste and Match Style") : QStringLiteral("Paste");
    workspace.updateCurrentPage(label, [&](ComicPage& page) {
        inserted = page.insertCopies(elements, {12, 12});
    });
    QSet<QUuid> stored;
    if (const Binding<ComicPage> after = workspace.currentPage()) {
        for (const ComicElement& element : after.get().elements) {
            if (inserted.contains(element.id))
                stored.insert(element.id);
        }
    }
    workspace.setSelectedElementIDs(stored);
}

void pastePicture(WorkspaceController& workspace, const QMimeData& data)
{
    if (!data.hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data.imageData());
    if (picture.isNull())
        return;
    const QByteArray png = pngBytes(picture);
    if (png.isEmpty())
        return;
    QByteArray normalized;
    try {
        normalized = ImageImportService::normalizedImageData(
            png, ImageImportService::defaultMaximumPixelSize);
    } catch (const ComicError& error) {
        workspace.setErrorMessage(error.message());
        return;
    }
    workspace.importImageData({normalized});
}

}

void WorkspaceController::copySelectedElements()
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    QList<ComicElement> copied;
    for (const ComicElement& element : current.get().elements) {
        if (m_selectedElementIDs.contains(element.id))
            copied.append(element);
    }
    QByteArray json;
    try {
        json = ComicProjectJSON::encodeElements(copied);
    } catch (const ComicError&) {
        // A number that is not finite cannot be written: the clipboard keeps what it had.
        return;
    }
    auto* data = new QMimeData;
    data->setData(elementsMimeType, json);
    // A single picture is offered to other applications as well.
    if (copied.size() == 1 && copied.first().imageData) {
        const QImage picture = clipboardPicture(*copied.first().imageData);
        if (!picture.isNull()) {
            data->setImageData(picture);
            const QByteArray png = pngBytes(picture);
            if (!png.isEmpty())
                data->setData(pngMimeType, png);
        }
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void WorkspaceController::pasteFromClipboard(bool matchesStyle)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasFormat(elementsMimeType)) {
        std::optional<QList<ComicElement>> elements;
        try {
            elements = ComicProjectJSON::decodeElements(data->data(elementsMimeType));
        } catch (const ComicError&) {
        }
        if (elements) {
            pasteElements(*this, *elements, matchesStyle);
            return;
        }
        // Elements that do not decode count as absent: a picture beside them is pasted instead.
        if (!data->hasImage()) {
            setErrorMessage(cannotPasteMessage());
            return;
        }
    }
    pastePicture(*this, *data);
}

