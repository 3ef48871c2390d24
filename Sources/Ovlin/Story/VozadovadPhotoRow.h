#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Catalogs/ComicVozadovadEngine.h"

class QLabel;
class QMimeData;
class QToolButton;

// One photo of the photo-story sheet's storyboard: its position, a small thumbnail, "Photo N"
// with its orientation, and buttons that move it up or down or remove it. The row reports the
// clicks; the sheet changes its list. Dragging the row carries the photo's id as text, which
// the storyboard takes to reorder.
//
// The thumbnail is decoded once for the row's photo, off the GUI thread, so a list of 50 large
// photos opens at once; bytes that do not decode show a warning symbol instead.
class VozadovadPhotoRow final : public QWidget {
public:
    struct Actions {
        std::function<void()> onMoveUp;
        std::function<void()> onMoveDown;
        std::function<void()> onDelete;
    };

    VozadovadPhotoRow(int number, ComicVozadovadPhoto photo, bool canMoveUp, bool canMoveDown, Actions actions,
                      QWidget* parent = nullptr);

    const ComicVozadovadPhoto& photo() const { return m_photo; }
    int number() const { return m_number; }
    // The row's place in the list changed (the photo stays).
    void setPosition(int number, bool canMoveUp, bool canMoveDown);

    // "Landscape" from 1.15 up, "Portrait" from 0.85 down, "Square" between.
    static QString orientationText(double aspectRatio);

    enum class ThumbnailState { decoding, shown, unreadable };
    ThumbnailState thumbnailState() const { return m_thumbnailState; }

    // The photo's id in upper case as plain text; the caller owns it.
    QMimeData* makeMimeData() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildLayout(Actions actions);
    void decodeThumbnail();
    void showThumbnail(const QImage& image);

    int m_number;
    ComicVozadovadPhoto m_photo;
    ThumbnailState m_thumbnailState = ThumbnailState::decoding;
    std::optional<QPoint> m_pressPosition;

    QLabel* m_numberLabel = nullptr;
    QWidget* m_thumbnail = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_orientation = nullptr;
    QToolButton* m_moveUp = nullptr;
    QToolButton* m_moveDown = nullptr;
    QToolButton* m_delete = nullptr;
};
