/*
 * Builds the art font sheet: a strip of painted cards, a search field and a scrolling list of
 * rows, all fed by one FontLibraryModel. A click on a card or a row goes to choose, which writes
 * the bound name and lets refreshMarks compare every card and row with it. The cards are made
 * once, while each change of the search text throws the rows away and builds new ones from the
 * model's sections. The search field, the scroll area and the cards must exist before the first
 * rebuildList, which uses them all.
 */
#include "Panels/FontLibraryView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "Catalogs/FontRegistry.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"

namespace {

const QString checkSymbol = QStringLiteral("checkmark.circle.fill");
const QString cardSample = QStringLiteral("VROSK!");
// Latin letters, Chinese characters and digits together show how each script comes out in the
// face, or in the font Qt falls back to for glyphs the face lacks.
const QString rowSample = QStringLiteral("VROSK! 你好 123");
constexpr int cardWidth = 156;
constexpr int cardHeight = 82;
constexpr int cardPadding = 12;
constexpr double cardSampleSize = 27;
constexpr double cardMinimumScale = 0.55;
constexpr int markSize = 16;

// The face at a pixel size, drawn through the font registry; the system font for no name, and
// whatever Qt substitutes for a face that is not available.
QFont faceFont(const ComicFontFace& face, double pixelSize)
{
    QFont font = QApplication::font();
    if (face.postScriptName) {
        if (const std::optional<QFont> registered = FontRegistry::shared().font(*face.postScriptName))
            font = *registered;
        else
            font.setFamily(face.familyName);
    }
    // Qt accepts only pixel sizes above zero, hence the lower bound. Fractions are rounded: a card
    // sample of 14.85 is drawn at 15.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain frame line is drawn in the WindowText colour, so the border colour goes into that
    // role.
    palette.setColor(QPalette::WindowText, OVColors::border());
    line->setPalette(palette);
    return line;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary());
    label->setPalette(palette);
    return label;
}

}

FontLibraryCard::FontLibraryCard(const ComicFontFace& face, QWidget* parent)
    : QAbstractButton(parent), m_face(face)
{
    setFixedSize(cardWidth, cardHeight);
    setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, because the card paints everything itself; assistive
    // tools get this name instead.
    setAccessibleName(tr("Use %1 art font").arg(face.displayName));
    setToolTip(face.displayName);
}

void FontLibraryCard::setMarked(bool marked)
{
    // refreshMarks calls this for all cards after each choice, and the early return limits
    // repainting to the cards whose mark changes.
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

QSize FontLibraryCard::sizeHint() const
{
    return {cardWidth, cardHeight};
}

// Measures the sample at 27 pixels and scales it down in proportion to the 132 pixels between the
// paddings (156 - 2 * 12). A sample 176 wide gives 132 / 176 = 0.75 and a size of 20.25. One 264
// wide would need 0.5 but is held at 0.55, so a very wide face can still exceed the space. A width
// of zero returns early, which also avoids the division.
double FontLibraryCard::samplePixelSize() const
{
    const double available = cardWidth - 2 * cardPadding;
    const double natural = QFontMetricsF(faceFont(m_face, cardSampleSize)).horizontalAdvance(cardSample);
    if (natural <= available || natural <= 0)
        return cardSampleSize;
    return cardSampleSize * std::max(cardMinimumScale, available / natural);
}

void FontLibraryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so a marked card's 2 pixel border reaches 1 pixel outside
    // it. The inset of 1 keeps that part within the widget.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(frame, 12, 12);
    painter.fillPath(outline, m_marked ? OVColors::accentSoft() : OVColors::surfaceSubtle());
    painter.setPen(m_marked ? QPen(OVColors::accent(), 2) : QPen(OVColors::border(), 1));
    painter.drawPath(outline);

    const QRectF content = QRectF(rect()).adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    painter.setPen(OVColors::textPrimary());
    painter.setFont(faceFont(m_face, samplePixelSize()));
    const QFontMetricsF sampleMetrics(painter.font());
    painter.drawText(QRectF(content.left(), content.top(), content.width(), sampleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cardSample);

    painter.setFont(OVTypography::label());
    const QFontMetricsF labelMetrics(painter.font());
    // The caption sits on the bottom padding and is at least as high as the mark. With a label
    // height of 14 it is 16 high and runs from y = 54 to y = 70 in the 82 pixel card.
    const QRectF caption(content.left(), content.bottom() - std::max<double>(labelMetrics.height(), markSize),
                         content.width(), std::max<double>(labelMetrics.height(), markSize));
    // A marked card gives up 20 pixels for the mark and its gap, leaving 112 of 132, and the name
    // is elided to that width so that it does not run beneath the mark.
    const double nameWidth = caption.width() - (m_marked ? markSize + 4 : 0);
    painter.drawText(QRectF(caption.left(), caption.top(), nameWidth, caption.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     labelMetrics.elidedText(m_face.familyName, Qt::ElideRight, nameWidth));
    if (m_marked) {
        const QRectF mark(caption.right() - markSize, caption.center().y() - markSize / 2.0, markSize, markSize);
        SymbolIcon::icon(checkSymbol, OVColors::accent()).paint(&painter, mark.toRect());
    }
}

// The row is a button filled with labels. Plain labels leave mouse presses unhandled, so a click
// anywhere on them reaches the button, and the layout supplies the size hint that the card has to
// give by hand.
FontLibraryRow::FontLibraryRow(const ComicFontFace& face, QWidget* parent)
    : QAbstractButton(parent), m_face(face), m_mark(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(face.displayName + QStringLiteral(", ") + face.styleName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(16);

    auto* glyph = new QLabel(QStringLiteral("Aa"), this);
    glyph->setFont(faceFont(face, 25));
    // A fixed width lines the names up in one column, however wide "Aa" is in the face.
    glyph->setFixedWidth(58);
    row->addWidget(glyph, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(face.displayName, this);
    name->setFont(faceFont(face, 17));
    auto* detail = secondaryLabel(details(face), this);
    detail->setFont(OVTypography::label());
    names->addWidget(name);
    names->addWidget(detail);
    row->addLayout(names);

    auto* sample = secondaryLabel(rowSample, this);
    sample->setFont(faceFont(face, 19));
    sample->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sample gives way first in a narrow sheet, so the names and the mark stay in view.
    sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sample->setMinimumWidth(0);
    row->addWidget(sample, 1, Qt::AlignVCenter);

    m_mark->setPixmap(SymbolIcon::icon(checkSymbol, OVColors::accent()).pixmap(markSize, markSize));
    m_mark->setAccessibleName(tr("Selected"));
    m_mark->setFixedSize(markSize, markSize);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    // The mark keeps its place while hidden, so the samples stay in one column.
    QSizePolicy keep = m_mark->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_mark->setSizePolicy(keep);
    // Hidden to agree with m_marked, which starts false; refreshMarks shows it where needed.
    m_mark->hide();
}

QString FontLibraryRow::details(const ComicFontFace& face)
{
    if (face.isBundled)
        return tr("Included · %1 · %2").arg(face.category, face.styleName);
    return face.styleName;
}

void FontLibraryRow::setMarked(bool marked)
{
    m_marked = marked;
    m_mark->setVisible(marked);
    // Read as the row's accessible value.
    setAccessibleDescription(marked ? tr("Selected") : QString());
}

// Paints only the highlight behind a hovered or pressed row. The texts and the mark are child
// widgets, drawn on top of it.
void FontLibraryRow::paintEvent(QPaintEvent*)
{
    if (!underMouse() && !isDown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath highlight;
    highlight.addRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 6, 6);
    painter.fillPath(highlight, OVColors::surfaceSubtle());
}

FontLibraryView::FontLibraryView(Binding<std::optional<QString>> selection, const FontLibrarySources& sources,
                                 QWidget* parent)
    : QDialog(parent), m_selection(std::move(selection)), m_model(sources)
{
    setWindowTitle(tr("Art Fonts"));
    setMinimumSize(720, 660);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(divider(this));
    m_featured = makeFeaturedBlock();
    column->addWidget(m_featured);

    auto* listHolder = new QWidget(this);
    auto* listColumn = new QVBoxLayout(listHolder);
    listColumn->setContentsMargins(24, 12, 24, 0);
    listColumn->setSpacing(8);
    m_search = new QLineEdit(listHolder);
    m_search->setPlaceholderText(tr("Search fonts"));
    m_search->setAccessibleName(tr("Search fonts"));
    m_search->setClearButtonEnabled(true);
    listColumn->addWidget(m_search);
    m_list = new QScrollArea(listHolder);
    // The content is resized with the viewport. As there is no horizontal bar to reach what lies
    // beyond it, rows should fit the width, which the shrinking sample makes possible.
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listColumn->addWidget(m_list, 1);
    // The stretch gives the list all spare height, including what the featured block frees when it
    // hides.
    column->addWidget(listHolder, 1);

    // The cards show only while the field is empty. A lone space already hides them, in keeping
    // with the model, which treats it as a query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_featured->setVisible(text.isEmpty());
        rebuildList();
    });
    // No text change has fired yet, so the first list is filled here.
    rebuildList();
}

QWidget* FontLibraryView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 24, 24, 24);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new QLabel(tr("Art Fonts"), header);
    title->setFont(OVTypography::title());
    titles->addWidget(title);
    titles->addWidget(
        secondaryLabel(tr("76 included comic and creative fonts, plus every font installed on this computer."), header));
    row->addLayout(titles);
    row->addStretch(1);
    m_done = new QPushButton(tr("Done"), header);
    // Enter presses Done, also while the search field has the focus.
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_done, 0, Qt::AlignVCenter);
    return header;
}

QWidget* FontLibraryView::makeFeaturedBlock()
{
    auto* block = new QWidget(this);
    auto* outer = new QVBoxLayout(block);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Only the inner layout has margins, so the divider below runs from edge to edge. As the
    // divider belongs to the block, it disappears with the cards during a search.
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(24, 16, 24, 16);
    inner->setSpacing(8);
    auto* heading = new QLabel(tr("Featured Styles"), block);
    heading->setFont(OVTypography::heading());
    inner->addWidget(heading);

    // Six cards and their gaps take 6 * 156 + 5 * 12 = 996 pixels, while a 720 pixel sheet leaves
    // 672 between the margins. The scroll area keeps the row from forcing the sheet wider.
    auto* strip = new QScrollArea(block);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(cardHeight + 4);
    auto* cards = new QWidget(strip);
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(12);
    for (const ComicFontFace& face : m_model.featuredFaces()) {
        auto* card = new FontLibraryCard(face, cards);
        // The face is captured by value, because the list it comes from is a temporary that is
        // gone after the loop.
        connect(card, &QAbstractButton::clicked, this, [this, face] { choose(face); });
        cardRow->addWidget(card);
        m_cards.append(card);
    }
    // Spare width collects at the end, which keeps the cards to the left when the sheet is wide.
    cardRow->addStretch(1);
    strip->setWidget(cards);
    strip->setWidgetResizable(true);
    inner->addWidget(strip);
    outer->addLayout(inner);
    outer->addWidget(divider(block));
    return block;
}

void FontLibraryView::rebuildList()
{
    // The stored row pointers are dropped first, because setWidget below deletes the old content
    // together with its rows. The cards stay in m_cards, since they live in the featured block and
    // outlast each rebuild.
    m_rows.clear();
    m_sectionTitles.clear();
    // Has no parent until the scroll area takes ownership in setWidget.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(2);
    for (const FontLibrarySection& section : m_model.sections(m_search->text())) {
        m_sectionTitles.append(section.title);
        auto* heading = secondaryLabel(section.title, content);
        heading->setFont(OVTypography::heading());
        heading->setContentsMargins(8, 12, 8, 4);
        column->addWidget(heading);
        for (const ComicFontFace& face : section.faces) {
            auto* row = new FontLibraryRow(face, content);
            connect(row, &QAbstractButton::clicked, this, [this, face] { choose(face); });
            column->addWidget(row);
            m_rows.append(row);
        }
    }
    // Keeps a short result at the top instead of spreading the rows over the full height.
    column->addStretch(1);
    // The old list goes with the widget it replaces.
    m_list->setWidget(content);
    // New rows start unmarked, so each rebuild has to set the marks again.
    refreshMarks();
}

void FontLibraryView::refreshMarks()
{
    // Read once, so that all cards and rows are compared with the same value. A featured face is
    // marked both on its card and in its row, and a name that no shown face carries leaves
    // everything unmarked.
    const std::optional<QString> selection = m_selection.get();
    for (FontLibraryCard* card : m_cards)
        card->setMarked(FontLibraryModel::isSelected(card->face(), selection));
    for (FontLibraryRow* row : m_rows)
        row->setMarked(FontLibraryModel::isSelected(row->face(), selection));
}

// The choice is written at once and the sheet stays open, so the marks move with it.
void FontLibraryView::choose(const ComicFontFace& face)
{
    // Written before the marks are refreshed, because refreshMarks reads the binding back and so
    // shows what it holds, not what was clicked. The default face has no PostScript name, so
    // choosing it clears the bound name.
    m_selection.set(face.postScriptName);
    refreshMarks();
}
