/*
 * Builds the photo-story sheet and keeps its widgets in step with a VozadovadModel. Clicks and
 * drops go to the model; its change signals call showKind, showPhotos, showMessage and
 * showLoading, which read the model afresh and repaint their part. The make methods must run
 * before the first show call, because the show methods use the widget members without a null
 * check. Photo ids tie rows, drags and model entries together, since positions change with every
 * move. createDraft tests the collection against the page generator and then passes kind and
 * photos to the caller's callback.
 */
#include "VozadovadView.h"

#include "Design/LabelFactory.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "Design/FileDialogs.h"
#include "Design/ContentUnavailableView.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolBadge.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicJSON.h"
#include "Model/ComicLocalization.h"
#include "Story/VozadovadPhotoRow.h"

namespace {

// The sheet cannot be resized. With the chooser taking 260 of the 860 pixels, the storyboard gets
// just under 600, and just under 552 inside its 24 pixel padding on either side.
constexpr QSize vozadovadSheetSize(860, 660);
constexpr int headerPadding = 24;
constexpr int vozadovadHeaderSpacing = 16;
constexpr int vozadovadHeaderBadgeSide = 44;
constexpr int vozadovadHeaderBadgeSymbolSide = 22;
constexpr double headerBadgeRadius = 12;
constexpr int smallSpacing = 4;
constexpr int chooserWidth = 260;
constexpr int chooserPadding = 16;
constexpr int vozadovadCardSpacing = 8;
constexpr int vozadovadCardPadding = 12;
constexpr double storyCardCornerRadius = 12;
constexpr int cardSymbolSide = 24;
constexpr int storyboardPadding = 24;
constexpr int storyboardSpacing = 12;
constexpr int vozadovadFooterPadding = 16;
constexpr int labelSymbolSide = 14;


// A plain QFrame line is drawn in the palette's WindowText colour, so the border colour is applied
// through the text roles.
QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    setTextColor(divider, OVColors::border(parent->palette()), {QPalette::WindowText, QPalette::ButtonText});
    return divider;
}

// The font comes in by value, so the caller's font keeps its own weight.
QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// One story kind to choose: its symbol, name and summary on a rounded card, filled with the
// accent colour while it is the chosen kind. A checkable button, so that assistive technology
// reads the chosen card as selected.
class KindCard final : public QAbstractButton {
public:
    // The labels get an invalid colour here, because showSelection sets their real colours at the
    // end of the constructor and again at each change of choice.
    KindCard(ComicVozadovadKind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
    {
        setObjectName(QStringLiteral("vozadovad-kind-") + rawValue(kind));
        setCheckable(true);
        setText(displayName(kind));
        setAccessibleName(displayName(kind));
        setAccessibleDescription(summary(kind));
        // With a Minimum vertical policy the hinted height is a floor: when the cards do not all
        // fit, the chooser scrolls instead of squeezing them.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

        m_symbol = new QLabel(this);
        m_symbol->setFixedSize(cardSymbolSide, cardSymbolSide);
        m_symbol->setAlignment(Qt::AlignCenter);
        m_name = makeLabel(displayName(kind), weighted(OVTypography::body(), QFont::DemiBold), QColor(), this);
        m_summary = makeLabel(summary(kind), OVTypography::label(), QColor(), this);
        m_summary->setWordWrap(true);
        // The labels cover much of the card. Letting mouse events pass through them means that a
        // click on the name or summary reaches the button below.
        for (QWidget* child : {static_cast<QWidget*>(m_symbol), static_cast<QWidget*>(m_name),
                               static_cast<QWidget*>(m_summary)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(smallSpacing);
        texts->addWidget(m_name);
        texts->addWidget(m_summary);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(vozadovadCardPadding, vozadovadCardPadding, vozadovadCardPadding, vozadovadCardPadding);
        row->setSpacing(vozadovadCardPadding);
        row->addWidget(m_symbol, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        showSelection(false);
    }

    ComicVozadovadKind kind() const { return m_kind; }

    // Sets the checked state, which paintEvent reads for the fill, together with the symbol and
    // text colours that must contrast with it. setChecked does not emit clicked, so calling this
    // from the click handler cannot start the handler again.
    void showSelection(bool selected)
    {
        setChecked(selected);
        const QColor white(Qt::white);
        QColor faintWhite = white;
        faintWhite.setAlphaF(0.82f);
        // The symbol is coloured when its pixmap is made, so it has to be made anew for each
        // state. It is 16 pixels wide in the 24 pixel label, and the device pixel ratio keeps it
        // sharp on high-density screens.
        m_symbol->setPixmap(SymbolIcon::icon(symbolName(m_kind), selected ? white : OVColors::accent())
                                .pixmap(QSize(16, 16), devicePixelRatioF()));
        setTextColor(m_name, selected ? white : OVColors::textPrimary(palette()), {QPalette::WindowText, QPalette::ButtonText});
        setTextColor(m_summary, selected ? faintWhite : OVColors::textSecondary(palette()), {QPalette::WindowText, QPalette::ButtonText});
        update();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    // The summary wraps, so the height depends on the width. In the 260 pixel chooser a card is
    // 260 - 2 * 16 = 228 wide, which leaves 228 - 2 * 12 - 24 - 12 = 168 for the text as long as
    // no vertical scroll bar takes space.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the card and its focus ring are painted here; the child labels draw themselves on
        // top.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ComicShapeGeometry::roundedRectangle(QRectF(rect()), storyCardCornerRadius,
                                                              ComicShapeGeometry::CornerStyle::continuous),
                         isChecked() ? OVColors::accent() : OVColors::surfaceSubtle(palette()));
        if (hasFocus()) {
            QPen focus(OVColors::accent(), 2);
            focus.setJoinStyle(Qt::MiterJoin);
            // The 2 pixel pen is centred on its path, so an inset of 1 keeps the whole ring inside
            // the widget instead of clipping its outer half. The radius shrinks by the same 1, to
            // 11, so that the ring follows the card's corners.
            painter.strokePath(ComicShapeGeometry::roundedRectangle(QRectF(rect()).adjusted(1, 1, -1, -1),
                                                                    storyCardCornerRadius - 1,
                                                                    ComicShapeGeometry::CornerStyle::continuous),
                               focus);
        }
    }

private:
    ComicVozadovadKind m_kind;
    QLabel* m_symbol = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_summary = nullptr;
};

// The storyboard's rows; a photo's id dropped on it moves that photo to the drop position.
class StoryboardList final : public QWidget {
public:
    using Drop = std::function<bool(const QString& text, int y)>;

    StoryboardList(Drop drop, QWidget* parent) : QWidget(parent), m_drop(std::move(drop)) { setAcceptDrops(true); }

protected:
    // Entering and moving apply the same test on the text alone. Whether the id belongs to a photo
    // of this sheet is decided only at the drop.
    void dragEnterEvent(QDragEnterEvent* event) override { acceptPhotoDrag(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptPhotoDrag(event); }
    void dropEvent(QDropEvent* event) override
    {
        // The event's position is in this widget's coordinates, the same ones as the geometry of
        // the rows, which are its children; dropIndex relies on that. When the callback returns
        // false the drop is ignored.
        if (event->mimeData()->hasText() && m_drop(event->mimeData()->text(), int(event->position().y())))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    // Only the text of a photo row is taken: a plain UUID.
    void acceptPhotoDrag(QDropEvent* event)
    {
        if (event->mimeData()->hasText() && ComicJSON::parseUuid(event->mimeData()->text()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    // Called without a check, so it must hold a function. It returns true when the drop was taken.
    Drop m_drop;
};

}

// The loader is passed straight on to the model. The sheet keeps the callback and calls it in
// createDraft, where an empty one is allowed.
VozadovadView::VozadovadView(OnCreate onCreate, QWidget* parent, VozadovadPhotoLoader loader)
    : QDialog(parent), m_onCreate(std::move(onCreate)), m_model(std::move(loader))
{
    setObjectName(QStringLiteral("vozadovad-view"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ComicLocalization::text("Start a Story"));
    setFixedSize(vozadovadSheetSize);
    setAutoFillBackground(true);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(makeKindChooser());
    body->addWidget(makeDivider(Qt::Vertical, this));
    body->addWidget(makeStoryboard(), 1);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    stack->addWidget(makeDivider(Qt::Horizontal, this));
    stack->addLayout(body, 1);
    stack->addWidget(makeDivider(Qt::Horizontal, this));
    stack->addWidget(makeFooter());

    // Connected only after all parts are built, so a signal cannot reach a show method while its
    // widgets are still null. The calls below then fill in the texts and states that the make
    // methods left empty.
    connect(&m_model, &VozadovadModel::kindChanged, this, &VozadovadView::showKind);
    connect(&m_model, &VozadovadModel::photosChanged, this, &VozadovadView::showPhotos);
    connect(&m_model, &VozadovadModel::errorMessageChanged, this, &VozadovadView::showMessage);
    connect(&m_model, &VozadovadModel::loadingChanged, this, &VozadovadView::showLoading);
    connect(&m_model, &VozadovadModel::loadingProgressChanged, this, &VozadovadView::showLoading);
    showKind();
    showPhotos();
    showMessage();
    showLoading();
}

QWidget* VozadovadView::makeHeader()
{
    // No part of the header is kept in a member, as nothing in it changes after it is built.
    auto* header = new QWidget(this);
    auto* badge = new SymbolBadge(vozadovadHeaderBadgeSide, vozadovadHeaderBadgeSymbolSide, headerBadgeRadius, header);
    badge->setSymbol(QStringLiteral("rectangle.3.group"));

    auto* titles = new QVBoxLayout;
    titles->setSpacing(smallSpacing);
    titles->addWidget(makeLabel(ComicLocalization::text("Start a Story"), OVTypography::title(), OVColors::textPrimary(palette()), header));
    auto* subtitle = makeLabel(ComicLocalization::text("Choose a format, arrange your photos, and create an editable first draft."),
                               QGuiApplication::font(), OVColors::textSecondary(palette()), header);
    titles->addWidget(subtitle);

    // Everything happens on this machine: the photos are read here and go nowhere else.
    auto* local = new QWidget(header);
    local->setObjectName(QStringLiteral("vozadovad-local"));
    local->setToolTip(ComicLocalization::text("Vozadovad works locally and does not upload your photos."));
    auto* localRow = new QHBoxLayout(local);
    localRow->setContentsMargins(0, 0, 0, 0);
    localRow->setSpacing(smallSpacing);
    localRow->addWidget(makeSymbolLabel(QStringLiteral("lock.shield"), labelSymbolSide, OVColors::textSecondary(palette()), local));
    localRow->addWidget(makeLabel(ComicLocalization::text("On this computer"), OVTypography::label(), OVColors::textSecondary(palette()), local));

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(headerPadding, headerPadding, headerPadding, headerPadding);
    row->setSpacing(vozadovadHeaderSpacing);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addLayout(titles);
    row->addStretch(1);
    row->addWidget(local, 0, Qt::AlignVCenter);
    return header;
}

QWidget* VozadovadView::makeKindChooser()
{
    // Made without a parent, because QScrollArea::setWidget takes ownership of it below.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(chooserPadding, chooserPadding, chooserPadding, chooserPadding);
    layout->setSpacing(vozadovadCardSpacing);
    auto* format = makeLabel(ComicLocalization::text("FORMAT"), weighted(OVTypography::caption(), QFont::DemiBold),
                             OVColors::textSecondary(palette()), column);
    format->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(format);
    for (ComicVozadovadKind kind : allCases<ComicVozadovadKind>()) {
        auto* card = new KindCard(kind, column);
        // The kind is captured by value, since the loop variable is gone by the time of a click.
        connect(card, &QAbstractButton::clicked, this, [this, kind] {
            m_model.setKind(kind);
            showKind(); // a click on the chosen card unchecks it; show the choice again
        });
        m_kindCards.append(card);
        layout->addWidget(card);
    }
    layout->addStretch(1);

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("vozadovad-kinds"));
    scroller->setWidget(column);
    // The column follows the viewport's width, so the summaries wrap to it; with the horizontal
    // bar off there would be no way to reach anything wider.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFixedWidth(chooserWidth);
    return scroller;
}

QWidget* VozadovadView::makeStoryboard()
{
    auto* storyboard = new QWidget(this);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(smallSpacing);
    titles->addWidget(makeLabel(ComicLocalization::text("Photo Storyboard"), OVTypography::heading(), OVColors::textPrimary(palette()),
                                storyboard));
    m_countLabel = makeLabel(QString(), OVTypography::label(), OVColors::textSecondary(palette()), storyboard);
    m_countLabel->setObjectName(QStringLiteral("vozadovad-count"));
    titles->addWidget(m_countLabel);

    // The button has no text yet: showPhotos chooses it by whether the list is empty.
    m_addButton = new QPushButton(SymbolIcon::icon(QStringLiteral("photo.badge.plus")), QString(), storyboard);
    m_addButton->setObjectName(QStringLiteral("vozadovad-add"));
    m_addButton->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, this, &VozadovadView::choosePhotos);
    auto* headerRow = new QHBoxLayout;
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    headerRow->addWidget(m_addButton, 0, Qt::AlignTop);

    m_messageLabel = new QLabel(storyboard);
    m_messageLabel->setObjectName(QStringLiteral("vozadovad-message"));
    m_messageLabel->setFont(OVTypography::label());
    m_messageLabel->setWordWrap(true);
    // Plain text, so that characters such as < or & in a message appear as they are and are not
    // read as markup.
    m_messageLabel->setTextFormat(Qt::PlainText);
    setTextColor(m_messageLabel, QColor(QStringLiteral("#FF3B30")), {QPalette::WindowText, QPalette::ButtonText});
    m_messageSymbol = makeSymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), labelSymbolSide,
                                 QColor(QStringLiteral("#FF3B30")), storyboard);
    // Symbol and text share this one container, so showMessage hides both at once and the layout
    // gives their space back to the content.
    m_message = new QWidget(storyboard);
    auto* messageRow = new QHBoxLayout(m_message);
    messageRow->setContentsMargins(0, 0, 0, 0);
    messageRow->setSpacing(smallSpacing);
    m_messageSymbol->setParent(m_message);
    m_messageLabel->setParent(m_message);
    messageRow->addWidget(m_messageSymbol, 0, Qt::AlignTop);
    messageRow->addWidget(m_messageLabel, 1);

    m_content = new QStackedWidget(storyboard);
    // The order of the pages is fixed: 0 is the blank page, 1 the photo list, 2 the empty state.
    // showPhotos selects them by these numbers, so a page added or moved here needs a change
    // there.
    m_content->addWidget(makeContentUnavailableView(
        QStringLiteral("doc"), ComicLocalization::text("Blank Professional Page"),
        ComicLocalization::text("No photos are needed. You can add panels and artwork after creating the document."),
        QStringLiteral("vozadovad-blank"), m_content));
    // Needs m_content to exist already, because the list's scroll area is created as its child.
    m_content->addWidget(makeStoryboardList());
    m_content->addWidget(makeContentUnavailableView(
        QStringLiteral("photo.on.rectangle.angled"), ComicLocalization::text("No Photos Yet"),
        ComicLocalization::text("Choose photos now, or create an empty layout and add them later."), QStringLiteral("vozadovad-no-photos"),
        m_content));
    // The overlay lies over the content in the same cell of the grid.
    auto* contentArea = new QWidget(storyboard);
    auto* grid = new QGridLayout(contentArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_content, 0, 0);
    // The overlay is created after m_content has moved into contentArea. Later siblings are
    // stacked above earlier ones, so swapping these two lines would put the overlay beneath the
    // content.
    grid->addWidget(makeLoadingOverlay(contentArea), 0, 0);

    auto* layout = new QVBoxLayout(storyboard);
    layout->setContentsMargins(storyboardPadding, storyboardPadding, storyboardPadding, storyboardPadding);
    layout->setSpacing(storyboardSpacing);
    layout->addLayout(headerRow);
    layout->addWidget(m_message);
    layout->addWidget(contentArea, 1);
    return storyboard;
}

QWidget* VozadovadView::makeStoryboardList()
{
    // Starts without a parent; the scroll area takes ownership of it in setWidget.
    m_listWidget = new StoryboardList([this](const QString& text, int y) { return dropPhoto(text, y); }, nullptr);
    m_listLayout = new QVBoxLayout(m_listWidget);
    m_listLayout->setContentsMargins(8, 4, 8, 4);
    m_listLayout->setSpacing(0);
    // The stretch stays the last item, as showPhotos inserts rows in front of it. It takes up the
    // spare height, so a few rows sit at the top instead of spreading out.
    m_listLayout->addStretch(1);
    auto* scroller = new QScrollArea(m_content);
    scroller->setObjectName(QStringLiteral("vozadovad-photos"));
    scroller->setWidget(m_listWidget);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroller;
}

QWidget* VozadovadView::makeLoadingOverlay(QWidget* parent)
{
    m_loadingOverlay = new QWidget(parent);
    m_loadingOverlay->setObjectName(QStringLiteral("vozadovad-loading"));
    m_loadingOverlay->setAccessibleName(ComicLocalization::text("Preparing photos"));
    m_loadingOverlay->setAutoFillBackground(true);
    QPalette backdrop = m_loadingOverlay->palette();
    QColor translucent = OVColors::surfaceBase(backdrop);
    // Nearly opaque: 6 percent of the content still shows through.
    translucent.setAlphaF(0.94f);
    backdrop.setColor(QPalette::Window, translucent);
    m_loadingOverlay->setPalette(backdrop);

    auto* progress = new QProgressBar(m_loadingOverlay);
    // An empty range makes the bar a busy indicator without a percentage; the counts appear in the
    // label below it.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    m_loadingLabel = makeLabel(QString(), OVTypography::label(), OVColors::textPrimary(palette()), m_loadingOverlay);
    m_loadingLabel->setAlignment(Qt::AlignHCenter);
    auto* cancel = new QPushButton(ComicLocalization::text("Cancel"), m_loadingOverlay);
    cancel->setObjectName(QStringLiteral("vozadovad-cancel-loading"));
    cancel->setAutoDefault(false);
    // This goes to the model alone and leaves the sheet open, unlike the footer's Cancel, which
    // rejects the dialog.
    connect(cancel, &QPushButton::clicked, &m_model, &VozadovadModel::cancelLoading);

    auto* column = new QVBoxLayout(m_loadingOverlay);
    column->setSpacing(storyboardSpacing);
    column->addStretch(1);
    column->addWidget(progress, 0, Qt::AlignHCenter);
    column->addWidget(m_loadingLabel, 0, Qt::AlignHCenter);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_loadingOverlay;
}

QWidget* VozadovadView::makeFooter()
{
    auto* footer = new QWidget(this);
    m_footerLabel = makeLabel(QString(), OVTypography::label(), OVColors::textSecondary(palette()), footer);
    m_footerLabel->setObjectName(QStringLiteral("vozadovad-footer"));

    auto* cancel = new QPushButton(ComicLocalization::text("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("vozadovad-cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_createButton = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.right.circle.fill"), Qt::white),
                                     ComicLocalization::text("Create Editable Draft"), footer);
    m_createButton->setObjectName(QStringLiteral("vozadovad-create"));
    // Return triggers this button. Push buttons in a dialog are auto-default unless told otherwise
    // and would take over that role on getting the focus, which is why the sheet's other push
    // buttons turn it off.
    m_createButton->setDefault(true);
    QPalette prominent = m_createButton->palette();
    prominent.setColor(QPalette::Button, OVColors::accent());
    prominent.setColor(QPalette::ButtonText, Qt::white);
    m_createButton->setPalette(prominent);
    connect(m_createButton, &QPushButton::clicked, this, &VozadovadView::createDraft);

    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(vozadovadFooterPadding, vozadovadFooterPadding, vozadovadFooterPadding, vozadovadFooterPadding);
    row->addWidget(m_footerLabel);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(m_createButton);
    return footer;
}

QList<VozadovadPhotoRow*> VozadovadView::rows() const
{
    QList<VozadovadPhotoRow*> ordered;
    // The hash has no order of its own, so the order comes from the model's list. A photo that has
    // no row yet is left out, so the result can be shorter than that list but holds no null.
    for (const ComicVozadovadPhoto& photo : m_model.photos())
        if (VozadovadPhotoRow* row = m_rowsByID.value(photo.id()))
            ordered.append(row);
    return ordered;
}

void VozadovadView::choosePhotos()
{
    // The method is public and can be called without the button, so the button's disabled state is
    // not enough.
    if (!m_model.canAddPhotos())
        return;
    // Every chosen file is passed on: the model reads only those that fit and says so.
    // The answer is dropped when the sheet has closed meanwhile.
    FileDialogs::openImages(this, ImageDialogKind::photos, std::numeric_limits<int>::max(),
                            [this](const QStringList& paths) { m_model.receiveFiles(paths); });
}

void VozadovadView::createDraft()
{
    // The first test covers calls that do not come from the button, which is disabled while
    // loading. The second keeps the callback from running twice for one sheet.
    if (m_model.isLoading() || m_hasCreated)
        return;
    // Taken once, so the list that is tested is the very list handed over.
    const QList<ComicVozadovadPhoto> photos = m_model.photosForDraft();
    // The window makes the pages from the same kind and photos; a refusal shown here keeps the
    // collection instead of closing the sheet over it.
    try {
        // The pages are thrown away; the call is made for the error it may raise. Only ComicError
        // is handled here, and any other exception leaves the method.
        ComicVozadovadEngine::makePages(m_model.kind(), photos);
    } catch (const ComicError& error) {
        // Returns before m_hasCreated is set, so the user can change the collection and try again.
        m_model.receiveError(error.message());
        return;
    }
    // Set before the callback, so that a call of createDraft from within it returns at once.
    m_hasCreated = true;
    if (m_onCreate)
        m_onCreate(m_model.kind(), photos);
    accept();
}

void VozadovadView::done(int result)
{
    // accept() and reject() both end in done(), so this one place covers the draft, the Cancel
    // button and closing the window. It comes before QDialog::done, which hides the sheet and
    // emits finished.
    m_model.cancelLoading();
    QDialog::done(result);
}

void VozadovadView::showKind()
{
    for (QAbstractButton* card : m_kindCards) {
        // The cards are stored as QAbstractButton because KindCard is local to this source file
        // and unknown to the header. The cast holds as long as makeKindChooser, which adds only
        // KindCard objects, is the one place that fills the list.
        auto* kindCard = static_cast<KindCard*>(card);
        kindCard->showSelection(kindCard->kind() == m_model.kind());
    }
    // The kind also decides which content page is shown and is followed by a fresh footer text,
    // and showPhotos sets both.
    showPhotos();
}

void VozadovadView::showPhotos()
{
    const QList<ComicVozadovadPhoto>& photos = m_model.photos();
    m_countLabel->setText(photos.isEmpty() ? ComicLocalization::text("Add up to 50 photos in reading order.")
                                           : QString::number(photos.size()) + ComicLocalization::text(" of 50 photos"));
    m_addButton->setText(photos.isEmpty() ? ComicLocalization::text("Choose Photos…") : ComicLocalization::text("Add Photos…"));
    m_addButton->setEnabled(m_model.canAddPhotos());
    m_footerLabel->setText(ComicLocalization::text(m_model.footerMessage()));
    // The blank kind wins over the photos: with three photos and the blank kind page 0 shows. The
    // rows are still kept up to date below, so going back to another kind shows page 1 with the
    // same three rows.
    m_content->setCurrentIndex(m_model.kind() == ComicVozadovadKind::blank ? 0 : photos.isEmpty() ? 2 : 1);

    // Rows are kept by photo id, so that a move neither rebuilds a row nor decodes its
    // thumbnail again; they are put in the list's order.
    QHash<QUuid, VozadovadPhotoRow*> kept;
    for (qsizetype index = 0; index < photos.size(); ++index) {
        const ComicVozadovadPhoto& photo = photos[index];
        const int number = int(index) + 1;
        // Of three photos, the first (index 0) can only move down and the last (index 2, as 2 + 1
        // < 3 is false) only up. A single photo can do neither.
        const bool canMoveUp = index > 0;
        const bool canMoveDown = index + 1 < photos.size();
        // take() removes the entry, so what remains in m_rowsByID after the loop is exactly the
        // rows whose photos are gone. Rows are keyed by id alone, so the ids in the list must be
        // distinct.
        VozadovadPhotoRow* row = m_rowsByID.take(photo.id());
        if (row) {
            row->setPosition(number, canMoveUp, canMoveDown);
        } else {
            const QUuid id = photo.id();
            // A row outlives many moves, so its buttons look up the photo's index at each click
            // instead of remembering the one it had when built. If the photo has left the list the
            // lookup gives -1, and the model receives that.
            const auto indexOf = [this, id] {
                const QList<ComicVozadovadPhoto>& current = m_model.photos();
                for (qsizetype at = 0; at < current.size(); ++at)
                    if (current[at].id() == id)
                        return at;
                return qsizetype(-1);
            };
            row = new VozadovadPhotoRow(number, photo, canMoveUp, canMoveDown,
                                        {[this, indexOf] { m_model.moveUp(indexOf()); },
                                         [this, indexOf] { m_model.moveDown(indexOf()); },
                                         [this, indexOf] { m_model.remove(indexOf()); }},
                                        m_listWidget);
        }
        kept.insert(photo.id(), row);
        // Inserting a widget that is already in the layout moves it. Places 0 to index - 1 are
        // already right, so the row comes from this place or a later one and nothing before it
        // shifts. For A, B, C becoming C, A, B the first step moves C to the front, and the others
        // then stay where they are.
        m_listLayout->insertWidget(int(index), row);
    }
    // A removed photo's row may be the one whose button is being handled: it goes afterwards.
    for (VozadovadPhotoRow* gone : std::as_const(m_rowsByID)) {
        // deleteLater waits for the event loop, so until then the row is taken out of the layout
        // and hidden, or it would still be seen among the others.
        m_listLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    // From here on the hash holds one row for each current photo, which rows() and the next update
    // build on.
    m_rowsByID = kept;
}

void VozadovadView::showMessage()
{
    const std::optional<QString>& message = m_model.errorMessage();
    // No message means hidden, and the text and accessible name are cleared as well, so nothing of
    // an old error lingers.
    m_message->setVisible(message.has_value());
    m_messageLabel->setText(message.value_or(QString()));
    m_message->setAccessibleName(message ? ComicLocalization::text("Import error: ") + *message : QString());
}

void VozadovadView::showLoading()
{
    const bool loading = m_model.isLoading();
    m_loadingOverlay->setVisible(loading);
    // Both numbers are passed in one arg call, which fills the two places in a single pass: 3
    // loaded of 12 gives "3 of 12" in the English text. A translation may swap %1 and %2.
    m_loadingLabel->setText(ComicLocalization::text("Preparing photos… %1 of %2")
                                .arg(QString::number(m_model.loadedCount()), QString::number(m_model.loadingCount())));
    m_createButton->setEnabled(!loading);
    // showPhotos sets this state too. Both ask the model, so it does not matter which of the
    // signals arrives last.
    m_addButton->setEnabled(m_model.canAddPhotos());
}

qsizetype VozadovadView::dropIndex(int y) const
{
    const QList<VozadovadPhotoRow*> ordered = rows();
    // Finds the first row whose middle lies below y, and the photo goes in front of it. With three
    // rows 60 pixels high from y = 4 the middles are 33, 93 and 153, so y = 100 gives 2 and y =
    // 200 gives 3, the end. An empty list gives 0.
    for (qsizetype index = 0; index < ordered.size(); ++index)
        if (y < ordered[index]->geometry().center().y())
            return index;
    return ordered.size();
}

bool VozadovadView::dropPhoto(const QString& text, int y)
{
    // The drag check lets through any text that parses as a UUID, so an id from elsewhere can
    // arrive here. It matches no photo, and the result is false.
    const std::optional<QUuid> id = ComicJSON::parseUuid(text);
    if (!id)
        return false;
    const QList<ComicVozadovadPhoto>& photos = m_model.photos();
    for (qsizetype index = 0; index < photos.size(); ++index) {
        if (photos[index].id() == *id) {
            // dropIndex still counts the dragged row, which has not moved yet: the first of those
            // three rows dropped at y = 100 gives move({0}, 2), a target counted in the old order.
            // Returning at once also means that the loop does not go on over a list the move may
            // have changed.
            m_model.move({index}, dropIndex(y));
            return true;
        }
    }
    return false;
}
