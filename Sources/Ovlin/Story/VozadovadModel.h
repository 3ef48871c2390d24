#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Catalogs/ComicVozadovadEngine.h"

// What reading one batch of chosen files gave: the photos of the readable files in the order of
// the files, and the unreadable-files message when any could not be read.
struct VozadovadLoadResult {
    QList<ComicVozadovadPhoto> photos;
    std::optional<QString> failure;
};

// Reads the files at `paths` into photos, off the GUI thread. It gets copies of the paths, a
// stop token and a report of how many files it has done, and nothing else of the sheet; it may
// end early once a stop is requested.
using VozadovadProgress = std::function<void(qsizetype filesDone)>;
using VozadovadPhotoLoader =
    std::function<VozadovadLoadResult(const QStringList& paths, std::stop_token stop, const VozadovadProgress& progress)>;

// The state of the photo-story sheet without its widgets: the chosen story kind, the storyboard
// of photos in reading order, the batch of chosen files being prepared and the message shown
// under the storyboard's header.
//
// At most `maximumPhotos` photos are collected: of a selection only the files that fit are
// read, the rest are never opened. One batch loads at a time on the thread pool; its photos
// are appended to the storyboard as it stands when the batch ends. A stopped batch, or one that
// ends after the model is gone, appends nothing.
class VozadovadModel : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumPhotos = 50;

    // The loader the sheet uses: every file through the image import normalisation (at most
    // 4096 pixels on the longer side), decoded, measured and given a new id.
    static VozadovadLoadResult loadPhotos(const QStringList& paths, std::stop_token stop,
                                          const VozadovadProgress& progress = {});

    explicit VozadovadModel(VozadovadPhotoLoader loader = &VozadovadModel::loadPhotos, QObject* parent = nullptr);
    ~VozadovadModel() override;

    ComicVozadovadKind kind() const { return m_kind; }
    void setKind(ComicVozadovadKind kind);
    const QList<ComicVozadovadPhoto>& photos() const { return m_photos; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // How many files of the batch being prepared were accepted, and how many of them are done
    // (both 0 when no batch is).
    qsizetype loadingCount() const { return m_loadingCount; }
    qsizetype loadedCount() const { return m_loadedCount; }

    // Takes the files the user chose, in order: keeps those that fit, starts reading them, and
    // says when some were left out. Ignored while a batch loads.
    void receiveFiles(const QStringList& paths);
    // The file chooser failed: its description becomes the message.
    void receiveError(const QString& description);
    // Stops the batch being prepared: nothing of it is appended.
    void cancelLoading();

    void moveUp(qsizetype index);
    void moveDown(qsizetype index);
    void remove(qsizetype index);
    // Moves the photos at `rows` (in any order) before position `destination` of the list as it
    // was; the moved photos keep their order, and so do the others.
    void move(QList<qsizetype> rows, qsizetype destination);

    // Whether photos can be added now: not while loading, not when full, not for a blank page.
    bool canAddPhotos() const;
    QString footerMessage() const;
    // The photos the draft is made from: none for a blank page.
    QList<ComicVozadovadPhoto> photosForDraft() const;

signals:
    void kindChanged();
    void photosChanged();
    void loadingChanged(bool loading);
    void loadingProgressChanged();
    void errorMessageChanged();

private:
    void setErrorMessage(const std::optional<QString>& message);
    void setLoading(bool loading, qsizetype count = 0);
    void finishBatch(const VozadovadLoadResult& result);

    VozadovadPhotoLoader m_loader;
    ComicVozadovadKind m_kind = ComicVozadovadKind::photoStory;
    QList<ComicVozadovadPhoto> m_photos;
    bool m_isLoading = false;
    qsizetype m_loadingCount = 0;
    qsizetype m_loadedCount = 0;
    std::optional<QString> m_errorMessage;
    std::stop_source m_batchStop;
    // Counts the batches started and ended, so that a batch cancelled meanwhile is not taken.
    quint64 m_batchRun = 0;
};
