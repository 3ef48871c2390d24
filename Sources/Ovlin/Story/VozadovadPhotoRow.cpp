/*
 * Shows one storyboard photo as a row with its number, a thumbnail, a title, its orientation and
 * buttons for moving and removing it. The row appears with an empty frame while the picture is
 * decoded on the thread pool, and the result then switches the frame to the picture or a warning
 * symbol. Button clicks are passed on to the callbacks given at construction; the row does not
 * reorder or delete anything itself. A left press followed by enough movement starts a drag that
 * carries the photo's id as text.
 */
#include "VozadovadPhotoRow.h"

#include "Design/LabelFactory.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "Document/RunOnPool.h"
#include "Design/IconOnlyControl.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicImageDecoder.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicJSON.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr int photoRowSpacing = 12;
constexpr int rowInset = 4;
constexpr int photoRowTextSpacing = 4;
constexpr int numberWidth = 24;
constexpr QSize thumbnailSize(64, 48);
constexpr double photoRowThumbnailCornerRadius = 6;
constexpr int warningSymbolSide = 28;
// Thumbnails are decoded at most this large, enough for the frame at a device pixel ratio of 3.
constexpr int thumbnailPixelSize = 192;

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// The thumbnail frame: the picture filling it, cut to its rounded corners and outlined; or the
// warning symbol alone when the bytes did not decode; or an empty rounded frame while decoding.
class PhotoThumbnail final : public QWidget {
public:
    explicit PhotoThumbnail(QWidget* parent) : QWidget(parent) { setFixedSize(thumbnailSize); }

    // Hides QWidget::show() and does not make the widget visible: it stores the picture with its
    // state and schedules a repaint.
    void show(const QImage& image, VozadovadPhotoRow::ThumbnailState state)
    {
        m_image = image;
        m_state = state;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (m_state == VozadovadPhotoRow::ThumbnailState::unreadable) {
            // Centres the symbol: in the 64 by 48 frame its 28-point square starts at 18, 10.
            const QRect symbol((width() - warningSymbolSide) / 2, (height() - warningSymbolSide) / 2,
                               warningSymbolSide, warningSymbolSide);
            SymbolIcon::icon(QStringLiteral("photo.badge.exclamationmark"), OVColors::textSecondary(palette()))
                .paint(&painter, symbol);
            return;
        }
        // The half-point inset keeps the 1-wide outline, which is centred on the path, inside the
        // widget.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = ComicShapeGeometry::roundedRectangle(
            frame, photoRowThumbnailCornerRadius, ComicShapeGeometry::CornerStyle::continuous);
        if (m_state == VozadovadPhotoRow::ThumbnailState::shown && !m_image.isNull()) {
            // The clip applies to the picture alone. If it were still set for the outline, the
            // outer half of the stroke would be cut away.
            painter.save();
            painter.setClipPath(shape);
            painter.drawImage(filledRect(m_image.size()), m_image);
            painter.restore();
        } else {
            // Fills the frame while decoding, and also if the state says shown but the image is
            // null.
            painter.fillPath(shape, OVColors::surfaceSubtle(palette()));
        }
        QPen outline(OVColors::border(palette()), 1);
        outline.setJoinStyle(Qt::MiterJoin);
        outline.setCapStyle(Qt::FlatCap);
        painter.strokePath(shape, outline);
    }

private:
    // The picture scaled to cover the frame, its proportions kept, centred: what overflows is
    // cut off by the clip.
    QRectF filledRect(QSize imageSize) const
    {
        // A square picture of 100 by 100 becomes 64 by 64 and starts at 0, -8, so 8 points are
        // lost at the top and at the bottom.
        const QSizeF covered = QSizeF(imageSize).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        return QRectF(QPointF((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    }

    QImage m_image;
    VozadovadPhotoRow::ThumbnailState m_state = VozadovadPhotoRow::ThumbnailState::decoding;
};

QToolButton* makeIconButton(const QString& symbol, const QString& label, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    IconOnlyControl::configure(button, symbol, label);
    button->setAutoRaise(true);
    button->setIconSize(QSize(14, 14));
    return button;
}

}

VozadovadPhotoRow::VozadovadPhotoRow(int number, ComicVozadovadPhoto photo, bool canMoveUp, bool canMoveDown,
                                     Actions actions, QWidget* parent)
    : QWidget(parent), m_number(number), m_photo(std::move(photo))
{
    // The layout comes first, because setPosition(), the orientation text and the thumbnail all
    // write into widgets it creates.
    buildLayout(std::move(actions));
    setPosition(number, canMoveUp, canMoveDown);
    // Set once, since it depends on the photo and not on its place in the list.
    m_orientation->setText(ComicLocalization::text(orientationText(m_photo.aspectRatio())));
    decodeThumbnail();
}

void VozadovadPhotoRow::buildLayout(Actions actions)
{
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("photo-row-number"));
    m_numberLabel->setFont(OVTypography::label());
    setTextColor(m_numberLabel, OVColors::textSecondary(palette()));
    m_numberLabel->setFixedWidth(numberWidth);
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_thumbnail = new PhotoThumbnail(this);

    m_title = new QLabel(this);
    m_title->setFont(semibold(OVTypography::body()));
    m_orientation = new QLabel(this);
    m_orientation->setObjectName(QStringLiteral("photo-row-orientation"));
    m_orientation->setFont(OVTypography::label());
    setTextColor(m_orientation, OVColors::textSecondary(palette()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(photoRowTextSpacing);
    // The stretches above and below keep the two text lines together in the vertical middle of the
    // row.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_orientation);
    texts->addStretch(1);

    m_moveUp = makeIconButton(QStringLiteral("arrow.up"), ComicLocalization::text(QStringLiteral("Move photo up")),
                              QStringLiteral("photo-move-up"), this);
    m_moveDown = makeIconButton(QStringLiteral("arrow.down"),
                                ComicLocalization::text(QStringLiteral("Move photo down")),
                                QStringLiteral("photo-move-down"), this);
    m_delete = makeIconButton(QStringLiteral("trash"), ComicLocalization::text(QStringLiteral("Remove photo")),
                              QStringLiteral("photo-remove"), this);
    // Each button owns its action through the connection, which ends with the button. An empty
    // action is allowed and makes the click do nothing.
    const auto forward = [](QToolButton* button, std::function<void()> action) {
        QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
            if (action)
                action();
        });
    };
    forward(m_moveUp, std::move(actions.onMoveUp));
    forward(m_moveDown, std::move(actions.onMoveDown));
    forward(m_delete, std::move(actions.onDelete));
    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    controls->addWidget(m_moveUp);
    controls->addWidget(m_moveDown);
    controls->addWidget(m_delete);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, rowInset, 0, rowInset);
    row->setSpacing(photoRowSpacing);
    row->addWidget(m_numberLabel, 0, Qt::AlignVCenter);
    row->addWidget(m_thumbnail, 0, Qt::AlignVCenter);
    row->addLayout(texts);
    // This stretch takes the spare width, which keeps the texts beside the thumbnail and the
    // buttons at the far end.
    row->addStretch(1);
    row->addLayout(controls);
}

// Can be called again on a finished row after a reorder: the number, title and arrow buttons
// change, while the decoded thumbnail stays and is not read again.
void VozadovadPhotoRow::setPosition(int number, bool canMoveUp, bool canMoveDown)
{
    m_number = number;
    m_numberLabel->setText(QString::number(number));
    m_title->setText(ComicLocalization::text(QStringLiteral("Photo %1")).arg(number));
    m_moveUp->setEnabled(canMoveUp);
    m_moveDown->setEnabled(canMoveDown);
}

// Takes width by height. A 4:3 picture (1.33) is landscape and a 3:4 one (0.75) portrait, both
// limits included; what lies between, such as 1.1, counts as square. The text is returned
// untranslated, and the constructor localises it.
QString VozadovadPhotoRow::orientationText(double aspectRatio)
{
    if (aspectRatio >= 1.15)
        return QStringLiteral("Landscape");
    if (aspectRatio <= 0.85)
        return QStringLiteral("Portrait");
    return QStringLiteral("Square");
}

void VozadovadPhotoRow::decodeThumbnail()
{
    // The work gets its own copy of the picture data and does not touch the row; the widgets are
    // changed in the callback alone.
    runOnPool(
        this,
        [data = m_photo.data()] { return ComicImageDecoder::decodeUprightRaster(data, thumbnailPixelSize); },
        [this](const QFuture<QImage>& decoded) {
            // A future without a result becomes a null image, which showThumbnail() shows as
            // unreadable.
            showThumbnail(decoded.resultCount() > 0 ? decoded.result() : QImage());
        });
}

void VozadovadPhotoRow::showThumbnail(const QImage& image)
{
    // A null image is the one sign of failure here, so a decoding error needs no separate report.
    m_thumbnailState = image.isNull() ? ThumbnailState::unreadable : ThumbnailState::shown;
    // The cast holds because buildLayout() puts a PhotoThumbnail into m_thumbnail.
    static_cast<PhotoThumbnail*>(m_thumbnail)->show(image, m_thumbnailState);
}

// The caller takes over the returned object; in mouseMoveEvent() the QDrag does. The id names the
// photo itself, so it stays right even if row numbers change.
QMimeData* VozadovadPhotoRow::makeMimeData() const
{
    auto* data = new QMimeData;
    data->setText(ComicJSON::formatUuid(m_photo.id()));
    return data;
}

void VozadovadPhotoRow::mousePressEvent(QMouseEvent* event)
{
    // Remembers where a drag might begin. Presses of other buttons leave the stored position
    // alone.
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void VozadovadPhotoRow::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both offsets: with a start distance of 10, moving 6 across and 4
    // down is just enough. Smaller movements go on to the base class.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - *m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // Copied before the reset, which empties the stored position. The reset comes before
        // exec(), which runs until the drop, because the release that ends a drag may not reach
        // mouseReleaseEvent(); a stale position could start a second drag.
        const QPoint hotSpot = *m_pressPosition;
        m_pressPosition.reset();
        auto* drag = new QDrag(this);
        drag->setMimeData(makeMimeData());
        drag->setPixmap(grab());
        // The press position is in row coordinates and the pixmap is the whole row, so the picture
        // hangs from the cursor at the point where it was grabbed.
        drag->setHotSpot(hotSpot);
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void VozadovadPhotoRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that ended without a drag is forgotten, so the next movement starts from a new
    // press.
    m_pressPosition.reset();
    QWidget::mouseReleaseEvent(event);
}
