/*
 * Builds and runs a horizontal strip of tiles that insert something when clicked or, where a tile
 * supplies drag text, can be dragged out. ShelfTile holds the shared behaviour: it paints the
 * rounded frame, tells a click from a drag, and leaves the content, colours and drag text to its
 * subclasses. ElementShelfView creates the tiles in its constructor and gives them callbacks that
 * look up the matching entry of m_actions at the time of the click. The balloon tiles request
 * their pictures while painting and repaint when the shared thumbnail store reports one ready.
 */
#include "Panels/ElementShelfView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "Document/CompanyComicAssetLoader.h"
#include "Design/LabelFactory.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Panels/AssetThumbnails.h"
#include "Panels/LibraryDrag.h"

namespace {

constexpr double elementShelfTileCornerRadius = 21;
constexpr int iconPointSize = 19;
const QSize iconBox(36, 24);
constexpr int iconTextGap = 4;
constexpr int rowSpacing = 8;
constexpr int edgeInset = 12;
constexpr int pictureInset = 8;


// The symbol in its 36 x 24 box above a one-line label, centred together in `rect`.
void paintSymbolAndLabel(QPainter& painter, const QRect& rect, const QString& symbol, const QString& label)
{
    const QFont font = OVTypography::label();
    const int textHeight = QFontMetrics(font).height();
    // The box, gap and text are centred as one block. In a tile 50 high with text 15 high the
    // total is 24 + 4 + 15 = 43, so the block starts 3 below the top.
    const int total = iconBox.height() + iconTextGap + textHeight;
    const int top = rect.top() + (rect.height() - total) / 2;
    const QRect box(rect.left() + (rect.width() - iconBox.width()) / 2, top, iconBox.width(), iconBox.height());
    const QSize iconSize(iconPointSize + 1, iconPointSize + 1);
    // The pixmap is made at the ratio of the device painted on, which keeps the symbol sharp on a
    // high-density screen.
    const QPixmap pixmap = SymbolIcon::icon(symbol, OVColors::accent()).pixmap(iconSize, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QRect(box.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize), pixmap);
    painter.setFont(font);
    painter.setPen(OVColors::textPrimary());
    // QRect::bottom() is the last row inside the box, hence the + 1: a box from 3 with height 24
    // has its bottom at 26, and the text starts at 27 + 4 = 31.
    painter.drawText(QRect(rect.left(), box.bottom() + 1 + iconTextGap, rect.width(), textHeight),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

// The sideways row: a vertical wheel turn scrolls it left and right.
class SidewaysScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint pixels = event->pixelDelta();
        const QPoint angle = event->angleDelta();
        // Pixel deltas, which touchpads usually send, are used as they are. Otherwise the angle is
        // halved, so one common wheel notch of 120 moves the row by 60.
        const int vertical = !pixels.isNull() ? pixels.y() : angle.y() / 2;
        const int horizontal = !pixels.isNull() ? pixels.x() : angle.x() / 2;
        // Real sideways movement wins, so the slight vertical drift of a sideways swipe does not
        // add to it.
        const int step = horizontal != 0 ? horizontal : vertical;
        if (step == 0) {
            QScrollArea::wheelEvent(event);
            return;
        }
        // A positive delta moves the row back towards its start. The scroll bar is hidden but
        // still holds the position, and setValue() keeps it within its range at both ends.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
        event->accept();
    }
};

}

// --- ShelfTile ---

ShelfTile::ShelfTile(QSize size, QWidget* parent) : QAbstractButton(parent), m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the tile, but a mouse click does not take the keyboard focus away from where the
    // user was working.
    setFocusPolicy(Qt::TabFocus);
    // `clicked` also comes from the Space key, so a focused tile can insert without the mouse. The
    // callback is tested on each click because it is set after construction.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onInsert)
            m_onInsert();
    });
}

QColor ShelfTile::fillColor() const
{
    return OVColors::surfaceSubtle();
}

QColor ShelfTile::outlineColor() const
{
    return OVColors::border();
}

void ShelfTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide outline on pixel centres: across a tile 68 wide it runs
    // from 0.5 to 67.5 and stays crisp and uncut.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, elementShelfTileCornerRadius, elementShelfTileCornerRadius);
    QColor fill = fillColor();
    if (isDown())
        fill = fill.darker(110);
    painter.fillPath(path, fill);
    QPen outline(outlineColor(), 1);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(OVColors::accent(), 2));
        // The focus ring lies 1 further in, with its radius reduced by 1 to match, so the 2-wide
        // line stays inside the tile.
        painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), elementShelfTileCornerRadius - 1, elementShelfTileCornerRadius - 1);
    }
    // paintContent() starts without a pen; a subclass that draws text has to set its own.
    painter.setPen(Qt::NoPen);
    paintContent(painter);
}

void ShelfTile::mousePressEvent(QMouseEvent* event)
{
    // Besides giving the hot spot, a stored position means that this press may still become a
    // drag. It is empty when no left press is pending.
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void ShelfTile::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: with a threshold of 10, a move by 6 and 4 starts the
    // drag. A tile without drag text falls through to ordinary button handling.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton) && !dragText().isEmpty()
        && (event->position().toPoint() - *m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const QPoint hotSpot = *m_pressPosition;
        // Cleared before the drag starts, so that later moves of the same press cannot start a
        // second one; the hot spot has to be copied out first.
        m_pressPosition.reset();
        // No longer down: the release that ends the drag is no click.
        setDown(false);
        LibraryDrag::start(this, LibraryDrag::textMimeData(dragText()), hotSpot);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void ShelfTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A release ends the chance of a drag, and this is done before the base class runs the click
    // and its callback.
    m_pressPosition.reset();
    QAbstractButton::mouseReleaseEvent(event);
}

// --- ElementShelfItem ---

ElementShelfItem::ElementShelfItem(ComicElementKind kind, QWidget* parent) : ShelfTile(QSize(68, 50), parent), m_kind(kind)
{
    setObjectName(QStringLiteral("element-shelf-") + rawValue(kind));
    setAccessibleName(ComicLocalization::text("Add ") + displayName(kind));
}

QString ElementShelfItem::symbolName(ComicElementKind kind)
{
    switch (kind) {
    case ComicElementKind::panel:
        return QStringLiteral("rectangle.split.2x1");
    case ComicElementKind::balloon:
        return QStringLiteral("bubble.left");
    case ComicElementKind::caption:
        return QStringLiteral("text.below.photo");
    case ComicElementKind::lettering:
        return QStringLiteral("character.textbox");
    case ComicElementKind::image:
        return QStringLiteral("photo");
    // A sticker has no symbol of its own and yields an empty name; the strip leaves this kind out
    // when it makes its tiles.
    case ComicElementKind::sticker:
        break;
    }
    return {};
}

QString ElementShelfItem::dragText() const
{
    return LibraryDrag::kindText(m_kind);
}

void ElementShelfItem::paintContent(QPainter& painter)
{
    paintSymbolAndLabel(painter, rect(), symbolName(m_kind), displayName(m_kind));
}

// --- QuickBalloonShelfItem ---

QuickBalloonShelfItem::QuickBalloonShelfItem(const ComicAsset& asset, QWidget* parent)
    : ShelfTile(QSize(60, 50), parent), m_asset(asset)
{
    setObjectName(QStringLiteral("quick-balloon-") + asset.id);
    setToolTip(ComicLocalization::text("Add ") + asset.displayName);
    setAccessibleName(ComicLocalization::text("Add common balloon: ") + asset.displayName);
    // Passing the tile as context ends the connection when the tile is destroyed, which matters
    // because the thumbnail store outlives it. The signal carries only the asset id, so a picture
    // of the same asset in another size also causes a repaint, which is harmless.
    connect(&AssetThumbnails::shared(), &AssetThumbnails::thumbnailReady, this, [this](const QString& id) {
        if (id == m_asset.id)
            update();
    });
}

QString QuickBalloonShelfItem::dragText() const
{
    return LibraryDrag::assetText(m_asset);
}

void QuickBalloonShelfItem::paintContent(QPainter& painter)
{
    const QRect box = rect().adjusted(pictureInset, pictureInset, -pictureInset, -pictureInset);
    // Asking while painting is what starts the making of the picture. The first paint usually
    // finds it unfinished, and the repaint after thumbnailReady() gets it from the cache. The box
    // is 60 - 16 by 50 - 16, that is 44 x 34.
    const AssetThumbnails::Thumbnail thumbnail = AssetThumbnails::shared().thumbnail(
        m_asset, box.size(), AssetThumbnails::Placement::fit, devicePixelRatioF());
    // Both flags are set afresh on each paint. Waiting leaves the bare frame, ready without an
    // image shows the fallback symbol, and anything else shows the picture.
    m_waiting = !thumbnail.isReady;
    m_showsFallback = thumbnail.isReady && thumbnail.image.isNull();
    if (m_waiting)
        return;
    if (!m_showsFallback) {
        // No target size is needed: the image carries its device pixel ratio, so 88 x 68 pixels at
        // ratio 2 cover exactly the 44 x 34 box.
        painter.drawImage(box.topLeft(), thumbnail.image);
        return;
    }
    const QSize iconSize(23, 23);
    const QPixmap symbol = SymbolIcon::icon(QStringLiteral("bubble.left"), OVColors::textSecondary())
                               .pixmap(iconSize, devicePixelRatioF());
    painter.drawPixmap(QRect(rect().center() - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize), symbol);
}

// --- ShelfLibraryButton ---

ShelfLibraryButton::ShelfLibraryButton(const QString& symbolName, const QString& text, QWidget* parent)
    : ShelfTile(QSize(84, 50), parent), m_symbolName(symbolName)
{
    // The label is kept as the button's own text, which paintContent() reads back through text().
    setText(text);
}

QColor ShelfLibraryButton::fillColor() const
{
    return OVColors::accentSoft();
}

QColor ShelfLibraryButton::outlineColor() const
{
    QColor color = OVColors::accent();
    color.setAlphaF(0.35f);
    return color;
}

void ShelfLibraryButton::paintContent(QPainter& painter)
{
    paintSymbolAndLabel(painter, rect(), m_symbolName, text());
}

// --- ElementShelfView ---

ElementShelfView::ElementShelfView(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("element-shelf"));
    setFixedHeight(stripHeight);
    // The strip's own colour, also for the children that fill (the canvas area around it has
    // another).
    QPalette strip = palette();
    strip.setColor(QPalette::Window, OVColors::surfaceBase());
    setPalette(strip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(edgeInset, 0, edgeInset, 0);
    layout->setSpacing(rowSpacing);

    layout->addWidget(makeLabel(ComicLocalization::text("Elements"), OVTypography::heading(), OVColors::textPrimary(), this),
                      0, Qt::AlignVCenter);

    m_row = new SidewaysScrollArea(this);
    m_row->setObjectName(QStringLiteral("element-shelf-row"));
    m_row->setFrameShape(QFrame::NoFrame);
    m_row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content grow with the viewport but not shrink below what its layout needs; the
    // excess is what the wheel scrolls through.
    m_row->setWidgetResizable(true);
    m_row->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(m_row);
    content->setAutoFillBackground(false);
    auto* items = new QHBoxLayout(content);
    items->setContentsMargins(0, rowSpacing, 0, rowSpacing);
    items->setSpacing(rowSpacing);

    for (const ComicElementKind kind : allCases<ComicElementKind>()) {
        if (kind == ComicElementKind::sticker)
            continue;
        auto* tile = new ElementShelfItem(kind, content);
        // The kind is captured by value since the loop variable is gone by the time of a click.
        // Capturing `this` is sound because the tile is a descendant of the strip and dies with
        // it.
        tile->setOnInsert([this, kind] {
            if (m_actions.onInsertKind)
                m_actions.onInsertKind(kind);
        });
        // The list only refers to the tile; `content` owns it as its parent.
        m_kindTiles.append(tile);
        items->addWidget(tile, 0, Qt::AlignVCenter);
    }

    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(48);
    items->addWidget(divider, 0, Qt::AlignVCenter);

    QLabel* common = makeLabel(ComicLocalization::text("Common Balloons"), OVTypography::label(), OVColors::textSecondary(), content);
    common->setWordWrap(true);
    common->setAlignment(Qt::AlignCenter);
    common->setFixedWidth(52);
    items->addWidget(common, 0, Qt::AlignVCenter);

    for (const ComicAsset& asset : ComicAssetCatalog::commonBalloons()) {
        auto* tile = new QuickBalloonShelfItem(asset, content);
        // Captures a copy of the asset, so the click does not depend on the list this loop runs
        // over.
        tile->setOnInsert([this, asset] {
            if (m_actions.onInsertAsset)
                m_actions.onInsertAsset(asset);
        });
        m_balloonTiles.append(tile);
        items->addWidget(tile, 0, Qt::AlignVCenter);
    }

    // The number is counted from the catalogue when the strip is built, so the label and the
    // accessible name agree with each other.
    const QString count = QString::number(ComicAssetCatalog::all().size());
    m_assetsButton = new ShelfLibraryButton(QStringLiteral("square.grid.3x3.fill"), count + ComicLocalization::text(" Assets"), content);
    m_assetsButton->setObjectName(QStringLiteral("element-shelf-assets"));
    m_assetsButton->setToolTip(ComicLocalization::text("Open the searchable comic asset library"));
    m_assetsButton->setAccessibleName(ComicLocalization::text("Browse ") + count + ComicLocalization::text(" comic assets"));
    m_assetsButton->setOnInsert([this] {
        if (m_actions.onBrowseAssets)
            m_actions.onBrowseAssets();
    });
    items->addWidget(m_assetsButton, 0, Qt::AlignVCenter);

    m_fontsButton = new ShelfLibraryButton(QStringLiteral("textformat"), ComicLocalization::text("76 Art Fonts"), content);
    m_fontsButton->setObjectName(QStringLiteral("element-shelf-fonts"));
    m_fontsButton->setToolTip(ComicLocalization::text("Add artistic lettering and choose a comic font"));
    m_fontsButton->setAccessibleName(ComicLocalization::text("Browse 76 included art fonts"));
    m_fontsButton->setOnInsert([this] {
        if (m_actions.onBrowseFonts)
            m_actions.onBrowseFonts();
    });
    items->addWidget(m_fontsButton, 0, Qt::AlignVCenter);
    // Takes the spare width at the end, so the tiles stay packed to the left when the strip is
    // wider than they need.
    items->addStretch(1);

    // Set only once the content has its layout and tiles, so that the scroll area sizes it from
    // the finished layout. The call also hands ownership of `content` to the scroll area.
    m_row->setWidget(content);
    // The scroll area fills its content by default; the row shows the strip behind it instead.
    content->setAutoFillBackground(false);
    // The row is the only part with a stretch factor, so it takes the width left between the two
    // labels.
    layout->addWidget(m_row, 1);

    layout->addWidget(makeLabel(ComicLocalization::text("Drag onto the page"), OVTypography::label(), OVColors::textSecondary(), this),
                      0, Qt::AlignVCenter);
}

void ElementShelfView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The strip paints its background itself: a plain child widget does not fill with its
    // palette's window colour unless told to.
    painter.fillRect(rect(), OVColors::surfaceBase());
}
