/*
 * Collects photos for a story by reading chosen files in batches on the thread pool and appending
 * what could be read to an ordered list. receiveFiles() trims the selection to the free places,
 * starts the loader and gives the batch a run number; progress and result count only while that
 * number is current. Finishing and cancelling both raise it, so late reports fall away without any
 * waiting. The editing methods change the list at once, also during a batch, and signal only when
 * something changed.
 */
#include "VozadovadModel.h"

#include <QImage>
#include <algorithm>
#include <utility>

#include "Document/ImageImportService.h"
#include "Document/RunOnPool.h"
#include "Export/ComicImageDecoder.h"

namespace {

QString unreadableFilesMessage(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" selected file(s) could not be read.");
}

// The limit is spelled out in this text and in the full-storyboard message, so both must follow a
// change of maximumPhotos.
QString partialSelectionMessage(qsizetype accepted)
{
    return QStringLiteral("Only the first ") + QString::number(accepted)
        + QStringLiteral(" photos were added because the limit is 50.");
}

const QString fullStoryboardMessage = QStringLiteral("A story can contain up to 50 photos.");

// The picture in the file, normalised and measured, with a new id; nothing when it cannot be
// read, decoded or measured.
std::optional<ComicVozadovadPhoto> readPhoto(const QString& path)
{
    QByteArray data;
    try {
        data = ImageImportService::normalizedImageData(path, ImageImportService::defaultMaximumPixelSize);
    } catch (const ComicError&) {
        // Only a ComicError counts as one unreadable file. Any other exception leaves
        // loadPhotos(), and the pool work in receiveFiles() then reports the whole batch as
        // unread.
        return std::nullopt;
    }
    const QImage image = ComicImageDecoder::decodeRaster(data);
    // The height check also protects the division below.
    if (image.isNull() || image.height() <= 0)
        return std::nullopt;
    // The ratio is width by height of the normalised picture, so 4000 by 3000 gives about 1.33.
    return ComicVozadovadPhoto(QUuid::createUuid(), data, double(image.width()) / image.height());
}

}

VozadovadLoadResult VozadovadModel::loadPhotos(const QStringList& paths, std::stop_token stop,
                                               const VozadovadProgress& progress)
{
    VozadovadLoadResult result;
    qsizetype failures = 0;
    qsizetype done = 0;
    for (const QString& path : paths) {
        // The stop is looked at between files: a file already being read is finished, and the
        // photos read so far are returned.
        if (stop.stop_requested())
            break;
        if (std::optional<ComicVozadovadPhoto> photo = readPhoto(path))
            result.photos.append(*photo);
        else
            ++failures;
        // Unreadable files count as done too. Of three files with a bad second one, the reports
        // are 1, 2 and 3, and the result holds two photos and a message about one file.
        if (progress)
            progress(++done);
    }
    if (failures > 0)
        result.failure = unreadableFilesMessage(failures);
    return result;
}

VozadovadModel::VozadovadModel(VozadovadPhotoLoader loader, QObject* parent)
    : QObject(parent), m_loader(std::move(loader))
{
}

VozadovadModel::~VozadovadModel()
{
    // The batch's worker may still be reading; it stops at its next file, and its result has
    // nowhere to go.
    m_batchStop.request_stop();
}

void VozadovadModel::setKind(ComicVozadovadKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

void VozadovadModel::receiveFiles(const QStringList& paths)
{
    if (m_isLoading || paths.isEmpty())
        return;
    // With 48 photos and 5 chosen files, 2 places remain: the first two files are read and the
    // message names 2.
    const qsizetype remaining = std::max<qsizetype>(0, maximumPhotos - m_photos.size());
    const QStringList accepted = paths.mid(0, remaining);
    if (accepted.isEmpty()) {
        setErrorMessage(fullStoryboardMessage);
        return;
    }
    // The loading state is set before the work starts, so a further receiveFiles() call is turned
    // away from here on.
    setLoading(true, accepted.size());
    setErrorMessage(accepted.size() < paths.size() ? std::optional(partialSelectionMessage(accepted.size()))
                                                   : std::nullopt);

    // A stop source cannot be reset once stopped, so each batch gets a fresh one; otherwise the
    // batch after a cancelled one would stop before its first file.
    m_batchStop = std::stop_source();
    // A batch that was cancelled or replaced meanwhile is dropped when it ends.
    const quint64 batch = ++m_batchRun;
    // The work captures copies of the loader, the paths and the stop token but not the model, so
    // it can run on after the model is gone. Only the two callbacks after it touch members.
    runOnPoolWithProgress(
        this, int(accepted.size()),
        [loader = m_loader, accepted,
         stop = m_batchStop.get_token()](const std::function<void(int)>& progress) {
            try {
                return loader(accepted, stop, [&progress](qsizetype done) { progress(int(done)); });
            } catch (...) {
                // A loader that fails as a whole has read none of the files.
                return VozadovadLoadResult{{}, unreadableFilesMessage(accepted.size())};
            }
        },
        [this, batch](int done) {
            if (batch != m_batchRun)
                return;
            m_loadedCount = done;
            emit loadingProgressChanged();
        },
        [this, batch](const QFuture<VozadovadLoadResult>& loaded) {
            // A future without a result is taken as an empty one, so that finishBatch() still runs
            // and ends the loading state.
            if (batch == m_batchRun)
                finishBatch(loaded.resultCount() > 0 ? loaded.result() : VozadovadLoadResult{});
        });
}

void VozadovadModel::finishBatch(const VozadovadLoadResult& result)
{
    // Progress reports of this batch that arrive after its end no longer match and are ignored.
    ++m_batchRun;
    if (!result.photos.isEmpty()) {
        m_photos.append(result.photos);
        emit photosChanged();
    }
    // A message already showing (the partial selection's) stays.
    if (result.failure && (!m_errorMessage || m_errorMessage->isEmpty()))
        setErrorMessage(result.failure);
    // Loading ends last: listeners to photosChanged still see isLoading() as true, and
    // canAddPhotos() turns true at loadingChanged at the earliest.
    setLoading(false);
}

void VozadovadModel::receiveError(const QString& description)
{
    setErrorMessage(description);
}

void VozadovadModel::cancelLoading()
{
    if (!m_isLoading)
        return;
    m_batchStop.request_stop();
    // Raising the number drops the batch at once, even while its worker is still in a file, so a
    // new batch may start immediately. Photos from earlier batches stay.
    ++m_batchRun;
    setLoading(false);
}

void VozadovadModel::setLoading(bool loading, qsizetype count)
{
    // The counts are set before the signal, so its listeners read the new values. Ending a batch
    // sets both to 0.
    m_loadingCount = loading ? count : 0;
    m_loadedCount = 0;
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit loadingChanged(loading);
}

void VozadovadModel::setErrorMessage(const std::optional<QString>& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void VozadovadModel::moveUp(qsizetype index)
{
    // The first photo has nothing above it to swap with, so index 0 is ignored like an index
    // outside the list.
    if (index <= 0 || index >= m_photos.size())
        return;
    m_photos.swapItemsAt(index, index - 1);
    emit photosChanged();
}

void VozadovadModel::moveDown(qsizetype index)
{
    if (index < 0 || index + 1 >= m_photos.size())
        return;
    m_photos.swapItemsAt(index, index + 1);
    emit photosChanged();
}

void VozadovadModel::remove(qsizetype index)
{
    if (index < 0 || index >= m_photos.size())
        return;
    m_photos.removeAt(index);
    emit photosChanged();
}

// Splits the list into moved and remaining photos and puts the moved ones back as one block. For A
// B C D E with rows 3 and 1 and destination 4, both rows lie before 4, so the insertion point
// drops to 2; B D goes into A C E there and gives A C B D E.
void VozadovadModel::move(QList<qsizetype> rows, qsizetype destination)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](qsizetype row) { return row < 0 || row >= m_photos.size(); });
    if (rows.isEmpty())
        return;
    destination = std::clamp<qsizetype>(destination, 0, m_photos.size());

    QList<ComicVozadovadPhoto> moved;
    QList<ComicVozadovadPhoto> others;
    qsizetype insertAt = destination;
    for (qsizetype index = 0; index < m_photos.size(); ++index) {
        if (rows.contains(index)) {
            moved.append(m_photos[index]);
            // The destination counts positions in the old list, so each moved photo in front of it
            // shifts the insertion point down by one.
            if (index < destination)
                --insertAt;
        } else {
            others.append(m_photos[index]);
        }
    }
    for (qsizetype offset = 0; offset < moved.size(); ++offset)
        others.insert(insertAt + offset, moved[offset]);
    // A drop that leaves the order as it was sends no signal.
    if (others == m_photos)
        return;
    m_photos = others;
    emit photosChanged();
}

bool VozadovadModel::canAddPhotos() const
{
    return !m_isLoading && m_photos.size() < maximumPhotos && m_kind != ComicVozadovadKind::blank;
}

QString VozadovadModel::footerMessage() const
{
    if (m_kind == ComicVozadovadKind::blank)
        return QStringLiteral("Creates one empty print-sized page.");
    if (m_photos.isEmpty())
        return QStringLiteral("Creates an empty layout that remains fully editable.");
    return QStringLiteral("Photo order is preserved across the generated pages.");
}

QList<ComicVozadovadPhoto> VozadovadModel::photosForDraft() const
{
    // A blank page only hides the photos from the draft; they stay in the model and count again
    // once another kind is chosen.
    return m_kind == ComicVozadovadKind::blank ? QList<ComicVozadovadPhoto>{} : m_photos;
}
