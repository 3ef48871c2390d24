#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QUuid>
#include <functional>

#include "Story/VozadovadModel.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class VozadovadPhotoRow;

// The sheet in which the user starts a photo story: a story kind, up to 50 photos from image
// files in reading order, and "Create Editable Draft", which hands kind and photos to the
// window and closes. The sheet makes no pages; it asks the generator first only so that a
// collection the generator would refuse keeps the sheet open with the reason, instead of closing
// it and losing the photos.
class VozadovadView final : public QDialog {
    Q_OBJECT

public:
    using OnCreate = std::function<void(ComicVozadovadKind, const QList<ComicVozadovadPhoto>&)>;

    explicit VozadovadView(OnCreate onCreate, QWidget* parent = nullptr,
                           VozadovadPhotoLoader loader = &VozadovadModel::loadPhotos);

    VozadovadModel& model() { return m_model; }
    // The rows of the storyboard, in reading order.
    QList<VozadovadPhotoRow*> rows() const;

    // Opens the image file chooser and hands the chosen files to the model.
    void choosePhotos();
    void createDraft();

    // However the sheet closes, a batch still loading is stopped: its photos have nowhere to go.
    void done(int result) override;

private:
    QWidget* makeHeader();
    QWidget* makeKindChooser();
    QWidget* makeStoryboard();
    QWidget* makeFooter();
    QWidget* makeStoryboardList();
    QWidget* makeLoadingOverlay(QWidget* parent);

    void showKind();
    void showPhotos();
    void showMessage();
    void showLoading();
    // Where a photo dragged to `y` (in the list's coordinates) goes.
    qsizetype dropIndex(int y) const;
    bool dropPhoto(const QString& text, int y);

    OnCreate m_onCreate;
    VozadovadModel m_model;
    bool m_hasCreated = false;

    QList<QAbstractButton*> m_kindCards;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_addButton = nullptr;
    QWidget* m_message = nullptr;
    QLabel* m_messageSymbol = nullptr;
    QLabel* m_messageLabel = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_listWidget = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QHash<QUuid, VozadovadPhotoRow*> m_rowsByID;
    QWidget* m_loadingOverlay = nullptr;
    QLabel* m_loadingLabel = nullptr;
    QLabel* m_footerLabel = nullptr;
    QPushButton* m_createButton = nullptr;
};
