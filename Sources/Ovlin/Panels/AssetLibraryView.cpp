/*
 * Shows the asset catalog in a dialog with a category sidebar, a collection picker, a search field
 * and a grid of painted cards. Category id, collection name and search text are the dialog's
 * state: a setter stores a changed value and calls refresh, which updates the widgets, filters
 * again and hands the model a new list if it differs. The grid tells clicks from drags itself and
 * reports them by signals, while its delegate paints the cards. A click goes to the insert
 * callback; a drag hides the dialog until it ends.
 */
#include "Panels/AssetLibraryView.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Design/ContentUnavailableView.h"
#include "Design/ElidedPartLabel.h"
#include "Design/LabelFactory.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Panels/AssetLibraryFilter.h"
#include "Panels/AssetThumbnails.h"
#include "Panels/LibraryDrag.h"

namespace {

constexpr double assetCardCornerRadius = 21;
constexpr double thumbnailCornerRadius = 8;
constexpr int assetLibraryCardSpacing = 8;
const QSize minimumSheetSize(900, 640);

QString countText(qsizetype count)
{
    return QString::number(count);
}

// Sidebar rows carry their selection value and the count their badge shows.
enum SidebarRole { categoryIDRole = Qt::UserRole + 1, badgeRole };

// Draws a sidebar row with its count badge at the trailing edge.
class SidebarRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant badge = index.data(badgeRole);
        QStyleOptionViewItem row = option;
        // The title gives up the badge's width plus 8. With a badge 32 wide the row ends 40 before
        // the right edge and the pill starts 36 before it, so a long title is cut short before the
        // pill. A row without badge data, such as the "Categories" heading, keeps its full width.
        if (badge.isValid())
            row.rect.setRight(row.rect.right() - badgeWidth(option, badge.toString()) - 8);
        QStyledItemDelegate::paint(painter, row, index);
        if (!badge.isValid())
            return;
        const QString count = badge.toString();
        const int width = badgeWidth(option, count);
        const QRect pill(option.rect.right() - width - 4, option.rect.center().y() - 8, width, 16);
        // The painter goes on to the next rows, so the pen, brush, font and render hint set here
        // are undone at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(OVColors::surfaceSubtle());
        painter->drawRoundedRect(pill, 8, 8);
        painter->setPen(OVColors::textSecondary());
        painter->setFont(OVTypography::caption());
        painter->drawText(pill, Qt::AlignCenter, count);
        painter->restore();
    }

private:
    static int badgeWidth(const QStyleOptionViewItem&, const QString& count)
    {
        // Measured in the same caption font that paint draws with; the 12 leaves 6 on either side
        // of the number.
        return QFontMetrics(OVTypography::caption()).horizontalAdvance(count) + 12;
    }
};

}

// --- AssetLibraryModel ---

AssetLibraryModel::AssetLibraryModel(QObject* parent) : QAbstractListModel(parent) { }

void AssetLibraryModel::setAssets(QList<ComicAsset> assets)
{
    // The reset makes the view drop what it knew of the old rows, and a persistent index held
    // across it becomes invalid. A card pressed before the list changed therefore cannot be taken
    // for a card of the new list.
    beginResetModel();
    m_assets = std::move(assets);
    endResetModel();
}

int AssetLibraryModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : int(m_assets.size());
}

QVariant AssetLibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_assets.size())
        return {};
    const ComicAsset& asset = m_assets.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return asset.displayName;
    case Qt::ToolTipRole:
        return ComicAssetCard::toolTip(asset);
    case Qt::AccessibleTextRole:
        return ComicAssetCard::accessibleLabel(asset);
    case assetIDRole:
        return asset.id;
    default:
        return {};
    }
}

Qt::ItemFlags AssetLibraryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList AssetLibraryModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* AssetLibraryModel::mimeData(const QModelIndexList& indexes) const
{
    // One drag carries one card, the first valid index in the list. Without one the result is
    // null, which dragCard takes as nothing to drag.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < m_assets.size())
            return LibraryDrag::textMimeData(LibraryDrag::assetText(m_assets.at(index.row())));
    }
    return nullptr;
}

// --- ComicAssetCard ---

ComicAssetCard::ComicAssetCard(QObject* parent) : QStyledItemDelegate(parent) { }

int ComicAssetCard::cardHeight()
{
    return inset + thumbnailHeight + assetLibraryCardSpacing + QFontMetrics(OVTypography::label()).height() + 2
        + QFontMetrics(OVTypography::caption()).height() + inset;
}

QString ComicAssetCard::toolTip(const ComicAsset& asset)
{
    // A scene fills a panel and other assets are added to the page, so the wording splits on the
    // category, here and in accessibleLabel. The spaces at the ends of the pieces belong to the
    // texts, since the name is joined on without one.
    if (asset.category == ComicAssetCategory::originalScene)
        return ComicLocalization::text("Fill a panel with ") + asset.displayName;
    return ComicLocalization::text("Add ") + asset.displayName + ComicLocalization::text(" to the current page");
}

QString ComicAssetCard::accessibleLabel(const ComicAsset& asset)
{
    const QString opening = asset.category == ComicAssetCategory::originalScene ? ComicLocalization::text("Fill a panel with ") : ComicLocalization::text("Add ");
    return opening + asset.displayName + QStringLiteral(", ") + displayName(asset.category);
}

QRect ComicAssetCard::thumbnailRect(const QRect& cardRect)
{
    return QRect(cardRect.left() + inset, cardRect.top() + inset, cardRect.width() - 2 * inset, thumbnailHeight);
}

QSize ComicAssetCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The size does not depend on the item: updateGrid sets one cell size for the whole grid, as
    // the view's uniform item sizes require.
    return m_cellSize;
}

void ComicAssetCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs the view to show an AssetLibraryModel directly; behind a proxy model it would
    // be null and the cells would stay blank.
    const auto* model = qobject_cast<const AssetLibraryModel*>(index.model());
    if (!model)
        return;
    const ComicAsset& asset = model->asset(index);
    // The card in the middle of its grid cell; the rest of the cell is the gap to its neighbours.
    const QRect card(option.rect.left() + (option.rect.width() - m_cardSize.width()) / 2,
                     option.rect.top() + (option.rect.height() - m_cardSize.height()) / 2, m_cardSize.width(),
                     m_cardSize.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    // The border is 1 wide and centred on its path, so half a pixel inward puts it on whole pixels
    // inside the card. For a card 148 wide the path runs from 0.5 to 147.5 and the stroke covers 0
    // to 1 and 147 to 148.
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), assetCardCornerRadius, assetCardCornerRadius);
    painter->fillPath(outline, OVColors::surfaceBase());
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->setPen(QPen(hovered ? OVColors::accent() : OVColors::border(), 1));
    painter->drawPath(outline);

    const QRect thumbnailArea = thumbnailRect(card);
    QPainterPath thumbnailShape;
    thumbnailShape.addRoundedRect(QRectF(thumbnailArea), thumbnailCornerRadius, thumbnailCornerRadius);
    painter->fillPath(thumbnailShape, OVColors::surfaceSubtle());

    const bool scene = asset.category == ComicAssetCategory::originalScene;
    // A scene fills the thumbnail area to its edges, while another asset is fitted whole inside a
    // margin.
    const QRect pictureBox = scene ? thumbnailArea : thumbnailArea.adjusted(inset, inset, -inset, -inset);
    // The thumbnail is requested with the device's pixel ratio, so that it can be sharp on a
    // high-density screen.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const AssetThumbnails::Thumbnail thumbnail = AssetThumbnails::shared().thumbnail(
        asset, pictureBox.size(), scene ? AssetThumbnails::Placement::fill : AssetThumbnails::Placement::fit, ratio);
    // There are three cases: a ready picture is drawn, a ready but null one gives the warning
    // symbol, and one not ready yet leaves the plain backing until thumbnailReady repaints the
    // grid.
    if (thumbnail.isReady && !thumbnail.image.isNull()) {
        painter->save();
        // The clip rounds the corners of a picture that fills the area. The inner save and restore
        // end it before the text is drawn, which lies outside the shape.
        painter->setClipPath(thumbnailShape);
        painter->drawImage(pictureBox.topLeft(), thumbnail.image);
        painter->restore();
    } else if (thumbnail.isReady) {
        const QSize symbolSize(28, 28);
        const QPixmap symbol = SymbolIcon::icon(QStringLiteral("photo.badge.exclamationmark"), OVColors::textSecondary())
                                   .pixmap(symbolSize, ratio);
        painter->drawPixmap(QRect(thumbnailArea.center() - QPoint(symbolSize.width() / 2, symbolSize.height() / 2),
                                  symbolSize),
                            symbol);
    }

    const int textLeft = card.left() + inset;
    const int textWidth = card.width() - 2 * inset;
    const QFontMetrics nameMetrics(OVTypography::label());
    const QFontMetrics categoryMetrics(OVTypography::caption());
    // QRect::bottom() is the last row inside the rectangle, hence the 1. An area with top 10 and
    // height 100 has its bottom at 109, so the name starts at 118.
    const int nameTop = thumbnailArea.bottom() + 1 + assetLibraryCardSpacing;
    painter->setFont(OVTypography::label());
    painter->setPen(OVColors::textPrimary());
    painter->drawText(QRect(textLeft, nameTop, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(asset.displayName, Qt::ElideRight, textWidth));
    painter->setFont(OVTypography::caption());
    painter->setPen(OVColors::textSecondary());
    painter->drawText(QRect(textLeft, nameTop + nameMetrics.height() + 2, textWidth, categoryMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      categoryMetrics.elidedText(displayName(asset.category), Qt::ElideRight, textWidth));
    painter->restore();
}

// --- AssetGridView ---

AssetGridView::AssetGridView(QWidget* parent) : QListView(parent), m_card(new ComicAssetCard(this))
{
    setObjectName(QStringLiteral("asset-library-grid"));
    setViewMode(QListView::IconMode);
    // Static movement switches item dragging off in QListView, so the drag mode and the drag flag
    // have to be set after it.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, moves arrive only while a button is held, and the hover border would not
    // follow the mouse.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(m_card);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, OVColors::canvas());
    palette.setColor(QPalette::Window, OVColors::canvas());
    setPalette(palette);
    setAutoFillBackground(true);
    // The grid is inset 16 points; half of each gap is already part of the cells at the edge.
    const int margin = inset - gap / 2;
    setViewportMargins(margin, margin, margin, margin);
    // Gives the delegate its sizes before the first resize event arrives.
    updateGrid();
}

AssetGridView::Columns AssetGridView::columnsFor(int width)
{
    // Each card with half a gap on either side is one cell; the cells share the width.
    const int count = std::max(1, width / (minimumColumnWidth + gap));
    // The count is rounded down, so a cell is not narrower than the minimum plus the gap unless
    // even one such cell does not fit. If that sum were 140, a width of 600 would give 4 columns
    // with cells of 150, and the card would take 150 less the gap, up to the maximum. A width of 0
    // still yields one column with a card 1 wide.
    const int cell = width / count;
    return {count, std::clamp(cell - gap, 1, maximumColumnWidth)};
}

void AssetGridView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; updateGrid then reads the viewport's width after the resize.
    QListView::resizeEvent(event);
    updateGrid();
}

void AssetGridView::updateGrid()
{
    const int width = viewport()->width();
    const Columns columns = columnsFor(width);
    // Kept for dragCard, which has to find the card's rectangle within its cell again.
    m_columns = columns;
    m_card->setCardSize(QSize(columns.width, ComicAssetCard::cardHeight()));
    // A card narrower than its cell (at most 148 wide) sits in the middle of it.
    const QSize cell(width / columns.count, ComicAssetCard::cardHeight() + gap);
    m_card->setCellSize(cell);
    // Setting the grid size makes the view lay out its items again, so a resize that changes just
    // the height skips it.
    if (gridSize() != cell)
        setGridSize(cell);
}

void AssetGridView::startDrag(Qt::DropActions)
{
    // The view's own drag start passes no press position, so the cursor's present place is used;
    // the offered actions are ignored.
    const QModelIndex index = currentIndex();
    if (index.isValid())
        dragCard(index, viewport()->mapFromGlobal(QCursor::pos()));
}

void AssetGridView::dragCard(const QModelIndex& index, QPoint pressPosition)
{
    if (!model())
        return;
    QMimeData* data = model()->mimeData({index});
    if (!data)
        return;
    const QRect cell = visualRect(index);
    // Repeats the placing done in paint: centred across the cell and half a gap from its top, as
    // the cell is one gap taller than the card. In a cell 170 wide, a card 148 wide starts 11 from
    // the left.
    const QRect card(cell.left() + (cell.width() - m_columns.width) / 2, cell.top() + gap / 2, m_columns.width,
                     ComicAssetCard::cardHeight());
    // The picture is taken before cardDragStarting, because the dialog hides itself on that
    // signal.
    const QPixmap image = viewport()->grab(card);
    // The view may be destroyed while the drag is under way, so after the drag this guard is
    // checked before the end signal is sent.
    const QPointer<AssetGridView> alive(this);
    emit cardDragStarting();
    // The press position relative to the card keeps the picture under the pointer where it was
    // gripped: a press at (60, 40) on a card starting at (11, 4) gives (49, 36).
    LibraryDrag::start(viewport(), data, pressPosition - card.topLeft(), image);
    if (alive)
        emit cardDragEnded();
}

void AssetGridView::mousePressEvent(QMouseEvent* event)
{
    // Left presses are kept from QListView, so its own press handling does not compete with the
    // click and drag logic here; other buttons keep the standard behaviour.
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    m_pressPosition = event->position().toPoint();
    // A press beside the cards gives an invalid index, and neither a click nor a drag follows from
    // it.
    m_pressedCard = indexAt(m_pressPosition);
    if (m_pressedCard.isValid())
        setCurrentIndex(m_pressedCard);
    event->accept();
}

// Qt sends a double-click event for the second press. Without this forwarding the second release
// would find no pressed card, and two quick clicks would insert the asset once.
void AssetGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click is one more press on a card.
    mousePressEvent(event);
}

void AssetGridView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 4 down
    // starts the drag, while a smaller one can still end as a click.
    if (m_pressedCard.isValid() && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // Copied first, because the member is cleared before the drag starts.
        const QModelIndex card = m_pressedCard;
        // The release that ends the drag is no click.
        m_pressedCard = QPersistentModelIndex();
        // The view may no longer exist when this returns, so nothing after it touches a member.
        dragCard(card, m_pressPosition);
        return;
    }
    // Hover feedback only: the grid has no selection to extend.
    if (!(event->buttons() & Qt::LeftButton))
        QListView::mouseMoveEvent(event);
}

void AssetGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // The pressed card is taken and cleared before the signal goes out, so a handler of
    // cardClicked finds no press pending. Releasing over another card or beside the cards counts
    // as no click.
    const QModelIndex pressed = m_pressedCard;
    m_pressedCard = QPersistentModelIndex();
    if (pressed.isValid() && indexAt(event->position().toPoint()) == pressed)
        emit cardClicked(pressed);
    event->accept();
}

// --- AssetLibraryView ---

AssetLibraryView::AssetLibraryView(InsertAction onInsert, QWidget* parent)
    : QDialog(parent),
      m_onInsert(std::move(onInsert)),
      m_categoryID(AssetLibraryFilter::allValue),
      m_collectionName(AssetLibraryFilter::allValue)
{
    setObjectName(QStringLiteral("asset-library"));
    setWindowTitle(ComicLocalization::text("Comic Assets"));
    setMinimumSize(minimumSheetSize);
    resize(minimumSheetSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toolbar: the search field and "Done".
    auto* toolbar = new QWidget(this);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(12, 8, 12, 8);
    toolbarLayout->addStretch(1);
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(QStringLiteral("asset-library-search"));
    // The number is that of the whole catalog when the dialog is built; the count of the shown
    // assets is a separate label.
    m_search->setPlaceholderText(ComicLocalization::text("Search ") + countText(ComicAssetCatalog::all().size()) + ComicLocalization::text(" assets"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(260);
    toolbarLayout->addWidget(m_search);
    m_done = new QPushButton(ComicLocalization::text("Done"), toolbar);
    m_done->setObjectName(QStringLiteral("asset-library-done"));
    // As the default button, "Done" also answers the Return key pressed in the search field.
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    toolbarLayout->addWidget(m_done);
    layout->addWidget(toolbar);
    auto* toolbarLine = new QFrame(this);
    toolbarLine->setFrameShape(QFrame::HLine);
    layout->addWidget(toolbarLine);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    buildSidebar();
    auto* sidebarColumn = new QWidget(this);
    sidebarColumn->setMinimumWidth(190);
    sidebarColumn->setMaximumWidth(260);
    sidebarColumn->setFixedWidth(220);
    auto* sidebarLayout = new QVBoxLayout(sidebarColumn);
    sidebarLayout->setContentsMargins(8, 12, 8, 8);
    sidebarLayout->setSpacing(8);
    sidebarLayout->addWidget(makeLabel(ComicLocalization::text("Comic Assets"), OVTypography::heading(), OVColors::textPrimary(), sidebarColumn));
    m_sidebar->setParent(sidebarColumn);
    sidebarLayout->addWidget(m_sidebar, 1);
    body->addWidget(sidebarColumn);
    auto* columnLine = new QFrame(this);
    columnLine->setFrameShape(QFrame::VLine);
    body->addWidget(columnLine);
    // Creates the grid, the model and the collection picker, so it must run before the connections
    // and the refresh below.
    body->addWidget(buildDetail(), 1);
    layout->addLayout(body, 1);

    connect(m_search, &QLineEdit::textChanged, this, &AssetLibraryView::setSearchText);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &AssetGridView::cardClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_onInsert)
            m_onInsert(m_model->asset(index));
    });
    // A window-modal sheet blocks every drop on its window and covers most of the page that a
    // card is dragged to: the sheet steps aside for the drag and comes back when it ends, just as
    // it stays open after a click.
    connect(m_grid, &AssetGridView::cardDragStarting, this, [this] {
        if (!isVisible())
            return;
        // The place is noted before hiding and doubles as the sign that this drag hid the dialog.
        m_steppedAsideAt = pos();
        hide();
    });
    connect(m_grid, &AssetGridView::cardDragEnded, this, [this] {
        // Taking the place also clears it, so it serves for one return. Without it the dialog was
        // not hidden by the drag and stays as it is.
        const std::optional<QPoint> place = std::exchange(m_steppedAsideAt, std::nullopt);
        if (!place)
            return;
        show();
        // A window manager places a window that shows again as if it were new.
        move(*place);
        raise();
        activateWindow();
    });
    // The cards are painted on the viewport, so the viewport is what has to be updated. The
    // overload without arguments repaints it whole, whichever thumbnail has arrived.
    connect(&AssetThumbnails::shared(), &AssetThumbnails::thumbnailReady, m_grid->viewport(),
            qOverload<>(&QWidget::update));
    // Fills the title, the count, the collections and the grid, which are still empty up to here.
    refresh();
}

void AssetLibraryView::buildSidebar()
{
    m_sidebar = new QListWidget(this);
    m_sidebar->setObjectName(QStringLiteral("asset-library-categories"));
    m_sidebar->setAccessibleName(ComicLocalization::text("Comic Assets"));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setItemDelegate(new SidebarRowDelegate(m_sidebar));
    m_sidebar->setIconSize(QSize(16, 16));
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);

    const auto addRow = [this](const QString& title, const QString& symbol, const QString& value, qsizetype count) {
        auto* item = new QListWidgetItem(SymbolIcon::icon(symbol, OVColors::accent()), title, m_sidebar);
        item->setData(categoryIDRole, value);
        item->setData(badgeRole, countText(count));
        // The row's height is what matters here; the width of 0 leaves the width to the list.
        item->setSizeHint(QSize(0, 28));
    };
    addRow(ComicLocalization::text("All Assets"), QStringLiteral("square.grid.3x3.fill"), AssetLibraryFilter::allValue,
           ComicAssetCatalog::all().size());
    auto* header = new QListWidgetItem(ComicLocalization::text("Categories"), m_sidebar);
    // Without flags the heading can be neither selected nor reached with the arrow keys.
    header->setFlags(Qt::NoItemFlags);
    QFont headerFont = OVTypography::caption();
    headerFont.setWeight(QFont::DemiBold);
    header->setFont(headerFont);
    header->setSizeHint(QSize(0, 26));
    for (const ComicAssetCategory category : allCases<ComicAssetCategory>())
        addRow(displayName(category), symbolName(category), rawValue(category),
               ComicAssetCatalog::assets(category).size());

    // The item is null when the list loses its current row. During refresh the flag keeps the row
    // that refresh marks itself from coming back as a user's choice.
    connect(m_sidebar, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && !m_refreshing)
            setCategoryID(item->data(categoryIDRole).toString());
    });
}

QWidget* AssetLibraryView::buildDetail()
{
    auto* detail = new QWidget(this);
    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(detail);
    header->setObjectName(QStringLiteral("asset-library-header"));
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, OVColors::surfaceBase());
    header->setPalette(headerPalette);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 16, 16, 16);
    headerLayout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = makeLabel(QString(), OVTypography::label(), OVColors::textSecondary(), header);
    m_title->setObjectName(QStringLiteral("asset-library-title"));
    texts->addWidget(m_title);
    m_count = makeLabel(QString(), OVTypography::heading(), OVColors::textPrimary(), header);
    m_count->setObjectName(QStringLiteral("asset-library-count"));
    texts->addWidget(m_count);
    QLabel* hint = makeLabel(
        ComicLocalization::text("Original scenes fill a selected or dropped-on panel. Other assets are added to the page."),
        OVTypography::label(), OVColors::textSecondary(), header);
    hint->setWordWrap(true);
    texts->addWidget(hint);
    headerLayout->addLayout(texts, 1);
    auto* pickerLabel = makeLabel(ComicLocalization::text("Collection"), OVTypography::label(), OVColors::textSecondary(), header);
    headerLayout->addWidget(pickerLabel);
    m_collections = new QComboBox(header);
    m_collections->setObjectName(QStringLiteral("asset-library-collection"));
    m_collections->setAccessibleName(ComicLocalization::text("Collection"));
    m_collections->setFixedWidth(210);
    pickerLabel->setBuddy(m_collections);
    headerLayout->addWidget(m_collections);
    layout->addWidget(header);

    auto* line = new QFrame(detail);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    m_content = new QStackedWidget(detail);
    m_grid = new AssetGridView(m_content);
    // The grid owns the model, so both go together.
    m_model = new AssetLibraryModel(m_grid);
    m_grid->setModel(m_model);
    m_content->addWidget(m_grid);
    layout->addWidget(m_content, 1);

    // Clearing the box reports index -1 and refilling it selects the first entry. Both happen
    // inside refresh, where the flag stops them from overwriting the chosen collection.
    connect(m_collections, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            setCollectionName(m_collections->itemData(index).toString());
    });
    return detail;
}

void AssetLibraryView::setCategoryID(const QString& categoryID)
{
    if (categoryID == m_categoryID)
        return;
    m_categoryID = categoryID;
    // The old collection may not exist in the new category, so the choice returns to all; the
    // search text stays.
    m_collectionName = AssetLibraryFilter::allValue;
    refresh();
}

void AssetLibraryView::setCollectionName(const QString& collectionName)
{
    if (collectionName == m_collectionName)
        return;
    m_collectionName = collectionName;
    refresh();
}

void AssetLibraryView::setSearchText(const QString& searchText)
{
    if (searchText == m_searchText)
        return;
    // The text is kept as typed, spaces included, and trimmed where it is used. Writing a trimmed
    // text back into the field would swallow a space typed between two words.
    m_searchText = searchText;
    refresh();
}

bool AssetLibraryView::showsPlaceholder() const
{
    // The placeholder is null until a first empty result; until then the grid is the page shown.
    return m_placeholder && m_content->currentWidget() == m_placeholder;
}

void AssetLibraryView::refresh()
{
    // While set, the sidebar and collection handlers ignore changes made from here. There is no
    // early return below, so the flag is cleared at the end.
    m_refreshing = true;
    // Setting the text moves the cursor to the end, so a field that already holds it is left alone
    // while the user types. When the text is set, textChanged reaches setSearchText, which returns
    // because the value is equal.
    if (m_search->text() != m_searchText)
        m_search->setText(m_searchText);

    // The sidebar marks the category named, or "All Assets" for any other id.
    const std::optional<ComicAssetCategory> category = AssetLibraryFilter::category(m_categoryID);
    const QString rowValue = category ? rawValue(*category) : AssetLibraryFilter::allValue;
    for (int row = 0; row < m_sidebar->count(); ++row) {
        QListWidgetItem* item = m_sidebar->item(row);
        if (item->data(categoryIDRole).toString() == rowValue && m_sidebar->currentItem() != item)
            m_sidebar->setCurrentItem(item);
    }
    m_title->setText(category ? displayName(*category) : ComicLocalization::text("All Assets"));

    refreshCollections();
    const QList<ComicAsset> shown = AssetLibraryFilter::filteredAssets(m_categoryID, m_collectionName, m_searchText);
    m_count->setText(countText(shown.size()) + ComicLocalization::text(" assets"));
    // Replacing the list resets the view, so an unchanged result keeps the model and the scroll
    // position.
    if (shown != m_model->assets()) {
        m_model->setAssets(shown);
        m_grid->scrollToTop();
    }
    // Comes after the model has its new list, because it chooses the page by whether that list is
    // empty.
    refreshPlaceholder();
    m_refreshing = false;
}

void AssetLibraryView::refreshCollections()
{
    QStringList values{AssetLibraryFilter::allValue};
    values += AssetLibraryFilter::collections(m_categoryID);
    QStringList shown;
    // The entries are read back from their stored values, not their labels, since the first one
    // shows a translated text.
    for (int i = 0; i < m_collections->count(); ++i)
        shown.append(m_collections->itemData(i).toString());
    // Typing in the search field leaves the category's collections unchanged, so the picker is
    // then not rebuilt.
    if (shown != values) {
        m_collections->clear();
        m_collections->addItem(ComicLocalization::text("All Collections"), AssetLibraryFilter::allValue);
        for (qsizetype i = 1; i < values.size(); ++i)
            m_collections->addItem(values[i], values[i]);
    }
    // A name that is not in the list gives -1, which becomes 0, the "All Collections" entry. With
    // the values all, A and B, the name B selects entry 2.
    m_collections->setCurrentIndex(std::max(0, int(values.indexOf(m_collectionName))));
}

void AssetLibraryView::refreshPlaceholder()
{
    if (!m_model->assets().isEmpty()) {
        m_content->setCurrentWidget(m_grid);
        return;
    }
    // Built at the first empty result and reused later; just its title changes.
    if (!m_placeholder) {
        m_placeholderTitle = new ElidedPartLabel;
        m_placeholder = makeContentUnavailableView(QStringLiteral("magnifyingglass"), m_placeholderTitle,
                                                   ComicLocalization::text("Check the spelling or try a new search."),
                                                   QStringLiteral("asset-library-no-results"), m_content);
        m_content->addWidget(m_placeholder);
    }
    // The placeholder names the search it found nothing for, on one line however long it is.
    const QString search = m_searchText.trimmed();
    // A search of spaces alone, or an empty list without a search, gets the title without
    // quotation marks. Otherwise the text keeps its case but loses the outer spaces, so "  Cat "
    // is quoted as “Cat”.
    if (search.isEmpty())
        m_placeholderTitle->setParts(ComicLocalization::text("No Results"), {}, {});
    else
        m_placeholderTitle->setParts(ComicLocalization::text("No Results for \u201C"), search, QStringLiteral("\u201D"));
    m_content->setCurrentWidget(m_placeholder);
}
