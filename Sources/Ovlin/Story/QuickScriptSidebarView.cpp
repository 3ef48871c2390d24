/*
 * Builds the script side panel: a header, a row of style tiles, and a splitter with the text
 * editor above the list of recognised lines. The widgets hold no script of their own; edits,
 * inserts and style choices go to `m_controller`, and its signals bring back text, lines and
 * styles to show. Typed text goes out through editorText() and assigned text comes in through
 * adoptText(), which leaves an equal text alone so that the two do not chase each other. The make
 * functions fill the member pointers, so they have to run before the signals are connected and the
 * first contents are shown.
 */
#include "QuickScriptSidebarView.h"

#include "Design/LabelFactory.h"

#include <QAction>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Design/ContentUnavailableView.h"
#include "Design/IconOnlyControl.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolBadge.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicLocalization.h"
#include "Story/QuickScriptElementRow.h"
#include "Story/QuickScriptRowList.h"

namespace {

constexpr int scriptSectionPadding = 16;
constexpr int quickScriptSidebarHeaderSpacing = 12;
constexpr int scriptStackSpacing = 8;
constexpr int quickScriptSidebarTitleSpacing = 4;
constexpr int headerBadgeSide = 32;
constexpr int headerBadgeSymbolSide = 18;
constexpr int closeButtonSide = 28;
constexpr int minimumCloseGap = 8;
constexpr int subtitleLineLimit = 2;
constexpr QSize tileSize(92, 62);
constexpr double quickScriptSidebarTileCornerRadius = 8;
constexpr int tileSymbolSide = 15;
constexpr int quickScriptSidebarTileSpacing = 4;
constexpr int tileStyleNamePixelSize = 10;
constexpr int shortcutHintPixelSize = 11;
constexpr int editorPixelSize = 12;
constexpr int editorPadding = 8;
constexpr double editorCornerRadius = 12;
constexpr int editorMinimumHeight = 180;
constexpr int editorIdealHeight = 240;
// Serves twice: as the least height of the list region and as its starting share in the splitter.
constexpr int listMinimumHeight = 220;
constexpr int titleSymbolSide = 14;


// A section title: its symbol and its words in the heading font, then a flexible space and
// `trailing` when given.
QHBoxLayout* makeTitleRow(const QString& symbol, const QString& title, QWidget* trailing, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    const QColor primary = OVColors::textPrimary(parent->palette());
    row->addWidget(makeSymbolLabel(symbol, titleSymbolSide, primary, parent), 0, Qt::AlignVCenter);
    row->addWidget(makeLabel(title, OVTypography::heading(), primary, parent), 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

// A plain line frame is drawn in the WindowText colour, so the border colour is put there, on a
// copy of the palette that applies to this divider alone.
QFrame* makeDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::WindowText, OVColors::border(parent->palette()));
    divider->setPalette(palette);
    return divider;
}

// The system's fixed-width font with its size set in pixels, like the other sizes of the panel, in
// place of the system's point size.
QFont monospaced(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    return ComicShapeGeometry::roundedRectangle(rect, radius, ComicShapeGeometry::CornerStyle::continuous);
}

// A tile that opens the insertion-style menu of one kind: the kind's symbol and name and the
// name of the style inserted lines of that kind get.
class StyleTile final : public QToolButton {
public:
    // The menu is created empty and owned by the tile; showInsertionStyles() fills it and refills
    // it on later changes. InstantPopup opens it on a press, so the tile needs no click handler.
    // The object name ends in the kind's raw value, which tells the tiles apart.
    StyleTile(ComicScriptElementKind kind, QWidget* parent) : QToolButton(parent), m_kind(kind)
    {
        setObjectName(QStringLiteral("quick-script-style-") + rawValue(kind));
        setFixedSize(tileSize);
        setPopupMode(QToolButton::InstantPopup);
        setMenu(new QMenu(this));
        m_icon = SymbolIcon::icon(symbolName(kind), OVColors::accent());
    }

    // The tile paints its text itself, so a new name needs an explicit update(). The accessible
    // name is set as well, because the painted words are not a button text that assistive tools
    // could read.
    void showStyle(const QString& styleName)
    {
        m_styleName = styleName;
        setAccessibleName(ComicLocalization::text("%1 insertion style, %2").arg(displayName(m_kind), styleName));
        update();
    }

protected:
    // Paints the whole tile without the base class, so the style's button frame and menu arrow do
    // not appear. Keyboard focus therefore has to be shown here, by the accent colour of the
    // outline.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen of width 1 is centred on its path. Moving the path in by half a pixel puts the
        // line on whole pixels and keeps it inside the widget: a tile of 92 by 62 gets a shape of
        // 91 by 61 at (0.5, 0.5).
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), quickScriptSidebarTileCornerRadius);
        painter.fillPath(shape, OVColors::surfaceSubtle(palette()));
        QPen outline(hasFocus() ? OVColors::accent() : OVColors::border(palette()), 1);
        outline.setJoinStyle(Qt::MiterJoin);
        outline.setCapStyle(Qt::FlatCap);
        painter.strokePath(shape, outline);

        QFont nameFont = OVTypography::label();
        nameFont.setWeight(QFont::DemiBold);
        QFont styleFont = QGuiApplication::font();
        styleFont.setPixelSize(tileStyleNamePixelSize);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics styleMetrics(styleFont);
        // Symbol, name and style name are centred as one column. With text heights of 16 and 13
        // the column is 15 + 4 + 16 + 4 + 13 = 52, so in a tile of 62 it starts at 5; the name
        // follows at 24, the style name at 44, and the column ends at 57.
        const int stackHeight = tileSymbolSide + quickScriptSidebarTileSpacing + nameMetrics.height() + quickScriptSidebarTileSpacing + styleMetrics.height();
        int y = (height() - stackHeight) / 2;

        m_icon.paint(&painter, QRect((width() - tileSymbolSide) / 2, y, tileSymbolSide, tileSymbolSide));
        y += tileSymbolSide + quickScriptSidebarTileSpacing;
        // Leaves 4 pixels free on either side, 84 of 92 for text; a longer name is cut with an
        // ellipsis.
        const int textWidth = width() - 8;
        painter.setFont(nameFont);
        painter.setPen(OVColors::textPrimary(palette()));
        painter.drawText(QRect(4, y, textWidth, nameMetrics.height()), Qt::AlignCenter,
                         nameMetrics.elidedText(displayName(m_kind), Qt::ElideRight, textWidth));
        y += nameMetrics.height() + quickScriptSidebarTileSpacing;
        painter.setFont(styleFont);
        painter.setPen(OVColors::textSecondary(palette()));
        painter.drawText(QRect(4, y, textWidth, styleMetrics.height()), Qt::AlignCenter,
                         styleMetrics.elidedText(m_styleName, Qt::ElideRight, textWidth));
    }

private:
    ComicScriptElementKind m_kind;
    QIcon m_icon;
    QString m_styleName;
};

// The row of style tiles scrolls sideways: by its scroll bar, by the wheel, and a tile that takes
// the keyboard focus is scrolled into view, so that every tile stays reachable in a narrow panel.
class TileScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // Focus events go to the tile and not to the scroll area, so the area has to filter them. Call
    // it for each tile that should scroll into view when focused.
    void watch(QWidget* tile) { tile->installEventFilter(this); }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint delta = event->angleDelta();
        // The larger of the two directions counts, so an ordinary up and down wheel moves the
        // tiles sideways while a slanted touchpad swipe does not add both up.
        const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        // With nothing to scroll the event is passed on, so that a surrounding widget can use it.
        if (bar->maximum() == 0 || steps == 0) {
            event->ignore();
            return;
        }
        // A common wheel notch is 120, which makes three single steps: with a step of 20, 120 * 20
        // / 40 = 60 pixels. Multiplying before dividing keeps the small deltas of a touchpad,
        // where 8 still moves 4 pixels. Turning the wheel down gives a negative delta and so moves
        // to the right.
        bar->setValue(bar->value() - steps * bar->singleStep() / 40);
        event->accept();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            ensureWidgetVisible(static_cast<QWidget*>(watched), 0, 0);
        // The event goes on to the base class in any case: QScrollArea uses the same filter to
        // follow size changes of its content widget.
        return QScrollArea::eventFilter(watched, event);
    }
};

// The script editor. Undo and Redo belong to the window, whose steps are the panel's editing
// groups: the editor keeps no undo history of its own and lets those keys through.
class ScriptTextEdit final : public QPlainTextEdit {
public:
    // With the document's undo off, edits leave no steps here that could compete with the
    // window's. Tab types a tab character and does not leave the editor.
    explicit ScriptTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        setUndoRedoEnabled(false);
        setFrameShape(QFrame::NoFrame);
        setTabChangesFocus(false);
    }

protected:
    bool event(QEvent* event) override
    {
        // A refused override lets the window's Undo and Redo shortcuts fire while the editor has
        // the focus; the text control would otherwise claim them.
        if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return false;
        }
        return QPlainTextEdit::event(event);
    }

    // The second half of letting the keys through: when no shortcut takes the key after the
    // refused override, it arrives here as a plain press and is ignored, so it moves on to the
    // parent widget.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (isUndoOrRedo(event)) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    // The window's redo keys include Ctrl+Shift+Z also where the platform's do not.
    static bool isUndoOrRedo(QKeyEvent* event)
    {
        return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
            || event->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    }
};

// The rounded, outlined field the editor sits in, 8 points inside its edges.
class EditorField final : public QWidget {
public:
    // Adding the editor to the layout makes it a child of the field, whatever parent it was
    // created with.
    EditorField(QPlainTextEdit* editor, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(editorPadding, editorPadding, editorPadding, editorPadding);
        layout->addWidget(editor);
        // The field draws the background; the editor's own stays transparent.
        editor->viewport()->setAutoFillBackground(false);
        editor->setAutoFillBackground(false);
        editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the outline of width 1 falls on whole pixels, as in the
        // style tiles.
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), editorCornerRadius);
        painter.fillPath(shape, OVColors::surfaceSubtle(palette()));
        QPen outline(OVColors::border(palette()), 1);
        outline.setJoinStyle(Qt::MiterJoin);
        outline.setCapStyle(Qt::FlatCap);
        painter.strokePath(shape, outline);
    }
};

}

QuickScriptSidebarView::QuickScriptSidebarView(std::optional<ComicScript> script, QList<ComicElementStyle> styles,
                                               QuickScriptCallbacks callbacks, QWidget* parent,
                                               std::chrono::milliseconds commitInterval)
    : WorkspaceScriptPanel(parent),
      m_controller(std::move(script), std::move(styles), std::move(callbacks), commitInterval)
{
    setObjectName(QStringLiteral("quick-script-sidebar"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, OVColors::surfaceBase(background));
    setPalette(background);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Neither half can be dragged shut; both stop at the minimum height of their region.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(makeEditor());
    splitter->addWidget(makeRecognizedElements());
    // Extra height goes to the list, while the editor keeps the height it was given until the
    // splitter is moved.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Starting heights of 240 and 220. The splitter shares out its real height from these, so they
    // act as proportions when the sum does not match.
    splitter->setSizes({editorIdealHeight, listMinimumHeight});

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    stack->addWidget(makeDivider(this));
    stack->addWidget(makeInsertionStyles());
    stack->addWidget(makeDivider(this));
    stack->addWidget(splitter, 1);

    connect(&m_controller, &QuickScriptController::rawTextAssigned, this, &QuickScriptSidebarView::adoptText);
    connect(&m_controller, &QuickScriptController::elementsChanged, this, &QuickScriptSidebarView::showElements);
    connect(&m_controller, &QuickScriptController::insertionStylesChanged, this,
            &QuickScriptSidebarView::showInsertionStyles);
    // This also fires when adoptText() replaces the text, so the controller gets back the text it
    // has just assigned. The connection is not blocked for that case.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_controller.setRawText(editorText()); });
    // The controller was given its script and styles before anything was connected, so the first
    // tiles and rows are filled by hand. The editor is not: its text comes by rawTextAssigned.
    showInsertionStyles();
    showElements();
}

QWidget* QuickScriptSidebarView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* badge = new SymbolBadge(headerBadgeSide, headerBadgeSymbolSide, 8, header);
    badge->setSymbol(QStringLiteral("text.document"));

    auto* titles = new QVBoxLayout;
    titles->setSpacing(quickScriptSidebarTitleSpacing);
    titles->addWidget(makeLabel(ComicLocalization::text("Quick Script"), OVTypography::heading(), OVColors::textPrimary(palette()), header));
    auto* subtitle = makeLabel(ComicLocalization::text("Edit the story and insert recognized lines without leaving the canvas."),
                               OVTypography::label(), OVColors::textSecondary(palette()), header);
    subtitle->setWordWrap(true);
    // Two lines at most: with a line spacing of 15 the label stops at 30 pixels, and a longer
    // translation in a narrow panel is cut instead of pushing the sections below down.
    subtitle->setMaximumHeight(subtitleLineLimit * subtitle->fontMetrics().lineSpacing());
    titles->addWidget(subtitle);

    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("quick-script-close"));
    IconOnlyControl::configure(close, QStringLiteral("xmark"), ComicLocalization::text("Close Script"));
    close->setAutoRaise(true);
    close->setFixedSize(closeButtonSide, closeButtonSide);
    // The panel does not hide itself; the request goes to the controller.
    connect(close, &QToolButton::clicked, this, [this] { m_controller.close(); });

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(scriptSectionPadding, scriptSectionPadding, scriptSectionPadding, scriptSectionPadding);
    row->setSpacing(quickScriptSidebarHeaderSpacing);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // The titles take all spare width, which keeps the close button at the right edge.
    row->addLayout(titles, 1);
    row->addSpacing(minimumCloseGap);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* QuickScriptSidebarView::makeInsertionStyles()
{
    auto* section = new QWidget(this);
    auto* hint = makeLabel(ComicLocalization::text("Applied on insert"), OVTypography::label(), OVColors::textSecondary(palette()), section);

    auto* tiles = new QWidget(section);
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(scriptStackSpacing);
    // The tiles are appended in the order of insertionStyleKinds(). styleTile() and
    // showInsertionStyles() use a position in that list as an index into `m_styleTiles`, so
    // nothing may be skipped, reordered or added twice here.
    for (ComicScriptElementKind kind : QuickScriptController::insertionStyleKinds()) {
        auto* tile = new StyleTile(kind, tiles);
        m_styleTiles.append(tile);
        tileRow->addWidget(tile);
    }
    // Takes the width left over in a wide panel, so that the tiles stay together on the left.
    tileRow->addStretch(1);

    auto* scroller = new TileScrollArea(section);
    for (QToolButton* tile : std::as_const(m_styleTiles))
        scroller->watch(tile);
    scroller->setWidget(tiles);
    // The tile row widens with the panel but does not shrink below its tiles. Four tiles, for
    // instance, need 4 * 92 + 3 * 8 = 392 pixels, and a narrower view starts to scroll.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // A panel too narrow for every tile shows a scroll bar under them: the wheel alone is no way
    // to reach the last tiles with a mouse or a touchpad that scrolls only up and down.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the scroll bar is reserved even while it is hidden. With a bar of 16 the area is 78
    // high, so the bar does not cover the tiles and the sections below do not jump when it
    // appears.
    scroller->setFixedHeight(tileSize.height() + scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    scroller->viewport()->setAutoFillBackground(false);
    tiles->setAutoFillBackground(false);

    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(scriptSectionPadding, scriptSectionPadding, scriptSectionPadding, scriptSectionPadding);
    stack->setSpacing(scriptStackSpacing);
    stack->addLayout(makeTitleRow(QStringLiteral("paintbrush"), ComicLocalization::text("Insertion Styles"), hint, section));
    stack->addWidget(scroller);
    return section;
}

QWidget* QuickScriptSidebarView::makeEditor()
{
    // The minimum height sits on the region, not on the editor, so it includes the title, the
    // instruction and the margins.
    auto* region = new QWidget(this);
    region->setMinimumHeight(editorMinimumHeight);

    // The window's command that shows and hides the panel.
    auto* shortcut = makeLabel(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S).toString(QKeySequence::NativeText),
                               monospaced(shortcutHintPixelSize), OVColors::textSecondary(palette()), region);
    // The visible hint uses the platform's own notation, which may be symbols; the accessible name
    // spells the keys out as words.
    shortcut->setAccessibleName(ComicLocalization::text("Control Alt S"));

    auto* instruction = makeLabel(ComicLocalization::text("Use Panel:, Caption:, SFX:, or Character: at the start of a line."),
                                  OVTypography::label(), OVColors::textSecondary(palette()), region);
    instruction->setWordWrap(true);

    m_editor = new ScriptTextEdit(region);
    m_editor->setObjectName(QStringLiteral("quick-script-editor"));
    m_editor->setFont(monospaced(editorPixelSize));
    m_editor->setAccessibleName(ComicLocalization::text("Story script"));
    m_editor->setAccessibleDescription(ComicLocalization::text("Write one script element per line."));

    auto* stack = new QVBoxLayout(region);
    stack->setContentsMargins(scriptSectionPadding, scriptSectionPadding, scriptSectionPadding, scriptSectionPadding);
    stack->setSpacing(scriptStackSpacing);
    stack->addLayout(makeTitleRow(QStringLiteral("text.alignleft"), ComicLocalization::text("Story"), shortcut, region));
    stack->addWidget(instruction);
    // The field takes the stretch, so added height goes to the text and not to the title or the
    // instruction.
    stack->addWidget(new EditorField(m_editor, region), 1);
    return region;
}

QWidget* QuickScriptSidebarView::makeRecognizedElements()
{
    auto* region = new QWidget(this);
    region->setMinimumHeight(listMinimumHeight);

    m_countLabel = makeLabel(QString(), OVTypography::label(), OVColors::textSecondary(palette()), region);
    m_countLabel->setObjectName(QStringLiteral("quick-script-count"));

    // The list passes this callback on to its rows, and a row calls it with the line it shows at
    // that moment. The line goes straight to the controller.
    m_rowList = new QuickScriptRowList([this](const ComicScriptElement& element) { m_controller.insert(element); },
                                       region);

    // The order of the pages matters: showElements() and showsPlaceholder() take page 0 for the
    // placeholder and page 1 for the list.
    m_elementsStack = new QStackedWidget(region);
    m_elementsStack->addWidget(makeContentUnavailableView(QStringLiteral("text.badge.plus"), ComicLocalization::text("No Script Elements Yet"),
                                                          ComicLocalization::text("Start typing above to build your story."),
                                                          QStringLiteral("quick-script-no-elements"), region));
    m_elementsStack->addWidget(m_rowList);

    auto* title = makeTitleRow(QStringLiteral("wand.and.stars"), ComicLocalization::text("Recognized Elements"), m_countLabel, region);
    // Only the title gets the section padding. The list reaches the edges of the panel, so its
    // scroll bar sits at the border, and the rows keep their own distance of 16 at the sides.
    title->setContentsMargins(scriptSectionPadding, scriptSectionPadding, scriptSectionPadding, 0);
    auto* stack = new QVBoxLayout(region);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(scriptStackSpacing);
    stack->addLayout(title);
    stack->addWidget(m_elementsStack, 1);
    return region;
}

// Touches no widget: what the new script changes on screen arrives through the controller's
// signals. The same holds for setStyles().
void QuickScriptSidebarView::setScript(const std::optional<ComicScript>& script)
{
    m_controller.setScript(script);
}

void QuickScriptSidebarView::setStyles(const QList<ComicElementStyle>& styles)
{
    m_controller.setStyles(styles);
}

void QuickScriptSidebarView::finishPendingEdit()
{
    m_controller.finishPendingEdit();
}

// Gives nothing for a kind without a tile. The index is valid because the tiles were made from the
// same list of kinds.
QToolButton* QuickScriptSidebarView::styleTile(ComicScriptElementKind kind) const
{
    const qsizetype index = QuickScriptController::insertionStyleKinds().indexOf(kind);
    return index < 0 ? nullptr : m_styleTiles[index];
}

// A reference to the list's own record of shown rows, which is replaced whenever the rows are
// placed again, for instance on scrolling or typing. Rows are reused too, so a pointer kept from
// here may later show another line.
const QList<QuickScriptElementRow*>& QuickScriptSidebarView::rows() const
{
    return m_rowList->rows();
}

bool QuickScriptSidebarView::showsPlaceholder() const
{
    return m_elementsStack->currentIndex() == 0;
}

void QuickScriptSidebarView::showEvent(QShowEvent* event)
{
    // A window restored from the task bar shows its widgets again spontaneously; only the panel
    // itself appearing loads the script.
    if (!event->spontaneous())
        m_controller.loadScript();
    WorkspaceScriptPanel::showEvent(event);
}

// The document's text with plain newlines, in the form that the controller gets and adoptText()
// compares with.
QString QuickScriptSidebarView::editorText() const
{
    // The raw text keeps non-breaking spaces, which toPlainText() turns into plain ones.
    QString text = m_editor->document()->toRawText();
    // The raw text ends a block with U+2029 and marks a break inside a block with U+2028. Both
    // become a newline, one character for one, so positions in the result match cursor positions
    // in the document.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void QuickScriptSidebarView::adoptText(const QString& text)
{
    // Text that came from typing is already in the editor. Setting it again would reset the cursor
    // and drop the selection in the middle of a word.
    if (editorText() == text)
        return;
    // setPlainText() puts the cursor at the start and the view at the top, so both places are
    // noted first. A selection is not kept.
    const int position = m_editor->textCursor().position();
    const int verticalScroll = m_editor->verticalScrollBar()->value();
    m_editor->setPlainText(text);
    QTextCursor cursor = m_editor->textCursor();
    // The count includes the closing block separator, so the last valid position is one less.
    // "Hello" counts 6: an old position of 9 becomes 5, the end of the text.
    cursor.setPosition(std::min(position, int(m_editor->document()->characterCount()) - 1));
    m_editor->setTextCursor(cursor);
    // Comes last because setting the cursor may scroll to make it visible. In a shorter text the
    // bar limits the value to its new range.
    m_editor->verticalScrollBar()->setValue(verticalScroll);
}

void QuickScriptSidebarView::showElements()
{
    const QList<ComicScriptElement>& elements = m_controller.elements();
    // Written with the user's digits and grouping: 20000 reads 20,000 in an English locale.
    m_countLabel->setText(QLocale().toString(elements.size()));
    m_elementsStack->setCurrentIndex(elements.isEmpty() ? 0 : 1);

    // Rows are reused, so a keystroke changes the rows of the lines it changed and does not
    // rebuild the list.
    m_rowList->setElements(elements);
}

// Rebuilds the menus of all tiles from the controller's current styles and choices. It runs once
// from the constructor and again on insertionStylesChanged, which may come while an entry of one
// of these menus is still being handled.
void QuickScriptSidebarView::showInsertionStyles()
{
    for (qsizetype index = 0; index < m_styleTiles.size(); ++index) {
        const ComicScriptElementKind kind = QuickScriptController::insertionStyleKinds()[index];
        // The cast holds because makeInsertionStyles() puts nothing but StyleTile objects in the
        // list.
        auto* tile = static_cast<StyleTile*>(m_styleTiles[index]);
        tile->showStyle(m_controller.styleName(kind));

        // The old entries may be the one being chosen right now: they go once that has finished.
        QMenu* menu = tile->menu();
        // actions() returns a copy, so entries can be removed while it is walked. The separator is
        // an action as well and goes with the rest.
        for (QAction* action : menu->actions()) {
            menu->removeAction(action);
            action->deleteLater();
        }
        QAction* automatic = menu->addAction(ComicLocalization::text("Automatic"));
        // An empty choice stands for Automatic, as opposed to the id of a style. `kind` is
        // captured by value, since it ends with this pass of the loop.
        connect(automatic, &QAction::triggered, this, [this, kind] { m_controller.chooseStyle(kind, std::nullopt); });
        menu->addSeparator();
        const std::optional<QUuid> chosen = m_controller.chosenStyleID(kind);
        for (const ComicElementStyle& style : m_controller.styles()) {
            // Qt reads an ampersand in menu text as the mark of a mnemonic, so the user's style
            // name is passed through mnemonicFree() first.
            QAction* entry = menu->addAction(mnemonicFree(style.name));
            // With nothing chosen the comparison is false for each style, and no style is ticked.
            if (chosen == style.id)
                entry->setIcon(SymbolIcon::icon(QStringLiteral("checkmark")));
            // The id is copied for the handler: `style` refers into the controller's list, which
            // may have changed by the time the entry is chosen.
            const QUuid id = style.id;
            connect(entry, &QAction::triggered, this, [this, kind, id] { m_controller.chooseStyle(kind, id); });
        }
    }
}
