/*
 * Shows one script line as a rounded card with a badge, its kind, an optional speaker, the text
 * and an insert button, and lets the user click to insert it or drag it away as text. The child
 * widgets are built once, and a changed element only refills them, so a row can be reused for
 * another line. Insert button, labels and drag data read the same stored element. A click hands
 * that element to the callback, while a drag encodes it at the moment the drag starts.
 */
#include "QuickScriptElementRow.h"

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

#include "Catalogs/ComicScriptDragPayload.h"
#include "Design/LineLimitedLabel.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolBadge.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicJSON.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr int rowPadding = 12;
constexpr int scriptRowSpacing = 12;
constexpr int scriptRowTextSpacing = 4;
constexpr double rowCornerRadius = 21;
constexpr int badgeSide = 28;
constexpr int badgeSymbolSide = 13;
constexpr int textLineLimit = 3;

// What the insert button says and does, by whether the line becomes a balloon.
struct InsertButtonLook {
    const char* title;
    const char* symbol;
    const char* tooltip;
    const char* identifierWord;
};

// Both looks are function statics, so the returned reference stays valid for callers that keep it.
// Title, icon, tooltip and the word in the object name come from one choice and cannot disagree
// about whether the kind makes a balloon.
const InsertButtonLook& insertButtonLook(ComicScriptElementKind kind)
{
    static const InsertButtonLook balloon{"Insert Balloon", "bubble.left.fill",
                                          "Insert this line as a balloon on the current page", "balloon"};
    static const InsertButtonLook other{"Insert", "plus", "Insert on the current page", "element"};
    return createsBalloon(kind) ? balloon : other;
}

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

}

// The order matters: showElement() writes through the widget pointers that buildLayout() sets.
QuickScriptElementRow::QuickScriptElementRow(const ComicScriptElement& element, std::function<void(const ComicScriptElement&)> onInsert,
                                             QWidget* parent)
    : QWidget(parent), m_element(element), m_onInsert(std::move(onInsert))
{
    buildLayout();
    showElement();
}

void QuickScriptElementRow::buildLayout()
{
    m_badge = new SymbolBadge(badgeSide, badgeSymbolSide, 8, this);

    m_kindLabel = new QLabel(this);
    m_kindLabel->setFont(OVTypography::label());
    setTextColor(m_kindLabel, OVColors::textSecondary(palette()), {QPalette::WindowText, QPalette::ButtonText});
    m_speakerLabel = new QLabel(this);
    m_speakerLabel->setObjectName(QStringLiteral("script-row-speaker"));
    m_speakerLabel->setFont(semibold(OVTypography::label()));
    setTextColor(m_speakerLabel, OVColors::textPrimary(palette()), {QPalette::WindowText, QPalette::ButtonText});
    auto* kindLine = new QHBoxLayout;
    kindLine->setSpacing(scriptRowTextSpacing);
    kindLine->addWidget(m_kindLabel, 0, Qt::AlignVCenter);
    kindLine->addWidget(m_speakerLabel, 0, Qt::AlignVCenter);
    kindLine->addStretch(1);

    m_textLabel = new LineLimitedLabel(textLineLimit, this);
    m_textLabel->setFont(OVTypography::body());
    setTextColor(m_textLabel, OVColors::textPrimary(palette()), {QPalette::WindowText, QPalette::ButtonText});
    auto* texts = new QVBoxLayout;
    texts->setSpacing(scriptRowTextSpacing);
    texts->addLayout(kindLine);
    texts->addWidget(m_textLabel);

    m_insertButton = new QToolButton(this);
    m_insertButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_insertButton->setAutoRaise(true);
    m_insertButton->setFont(semibold(OVTypography::label()));
    m_insertButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTextColor(m_insertButton, OVColors::accent(), {QPalette::WindowText, QPalette::ButtonText});
    // The element is read at click time, so setElement() needs no reconnect. The callback gets a
    // reference to this row's own member; a receiver that may rebuild the rows has to take a copy
    // first.
    connect(m_insertButton, &QToolButton::clicked, this, [this] {
        if (m_onInsert)
            m_onInsert(m_element);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
    row->setSpacing(scriptRowSpacing);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(m_insertButton, 0, Qt::AlignTop);
}

void QuickScriptElementRow::setElement(const ComicScriptElement& element)
{
    // An equal element leaves the labels, icon and object name untouched, so passing the same line
    // again costs only the comparison.
    if (element == m_element)
        return;
    m_element = element;
    showElement();
}

void QuickScriptElementRow::showElement()
{
    m_badge->setSymbol(symbolName(m_element.kind));
    m_kindLabel->setText(displayName(m_element.kind));
    m_speakerLabel->setVisible(m_element.speaker.has_value());
    // A row reused for a line without a speaker also clears the old name, not just hides it.
    m_speakerLabel->setText(m_element.speaker.value_or(QString()));
    // The placeholder exists only in the label. The stored text stays empty, and that is what
    // insert and drag pass on.
    m_textLabel->setText(m_element.text.isEmpty() ? ComicLocalization::text(QStringLiteral("Untitled element"))
                                                   : m_element.text);

    const InsertButtonLook& look = insertButtonLook(m_element.kind);
    m_insertButton->setText(ComicLocalization::text(QString::fromLatin1(look.title)));
    m_insertButton->setIcon(SymbolIcon::icon(QString::fromLatin1(look.symbol), OVColors::accent()));
    m_insertButton->setToolTip(ComicLocalization::text(QString::fromLatin1(look.tooltip)));
    // The name holds both kind and id, so it has to be set again with each new element.
    m_insertButton->setObjectName(insertButtonName(m_element));
}

QString QuickScriptElementRow::insertButtonName(const ComicScriptElement& element)
{
    return QStringLiteral("script-insert-%1-%2")
        .arg(QString::fromLatin1(insertButtonLook(element.kind).identifierWord),
             ComicJSON::formatUuid(element.id));
}

// When the payload cannot be encoded the result is an empty string, and the drag still starts,
// carrying empty text.
QString QuickScriptElementRow::dragText(const ComicScriptElement& element)
{
    return ComicScriptDragPayload(element).encodedString().value_or(QString());
}

// The caller owns the returned object; startDrag() passes it on to the QDrag.
QMimeData* QuickScriptElementRow::makeMimeData() const
{
    auto* data = new QMimeData;
    data->setText(dragText(m_element));
    return data;
}

void QuickScriptElementRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point outline lies on the shape's edge, so the shape is inset by half a point to
    // keep the whole line inside the widget.
    const QPainterPath shape = ComicShapeGeometry::roundedRectangle(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rowCornerRadius, ComicShapeGeometry::CornerStyle::continuous);
    // The fill comes first because the outline is centred on the same path: painted later, the
    // fill would cover the line's inner half.
    painter.fillPath(shape, OVColors::surfaceSubtle(palette()));
    QPen outline(OVColors::border(palette()), 1);
    outline.setJoinStyle(Qt::MiterJoin);
    outline.setCapStyle(Qt::FlatCap);
    painter.strokePath(shape, outline);
}

void QuickScriptElementRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void QuickScriptElementRow::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of the horizontal and vertical moves. With a drag distance of 10, a
    // press at (40, 20) starts a drag at (46, 25), since 6 + 5 = 11, but not at (46, 23), where
    // the sum is 9.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - *m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const QPoint hotSpot = *m_pressPosition;
        // Cleared before the drag because exec() blocks and the release that ends the drag may
        // never reach this row. A position left behind could start a second drag on a later move.
        m_pressPosition.reset();
        startDrag(hotSpot);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void QuickScriptElementRow::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressPosition.reset();
    QWidget::mouseReleaseEvent(event);
}

void QuickScriptElementRow::startDrag(QPoint hotSpot)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(makeMimeData());
    // The row as drawn follows the pointer.
    const QPixmap preview = grab();
    drag->setPixmap(preview);
    // The press position is in row coordinates and the pixmap shows the whole row, so the picture
    // stays under the pointer at the point where it was gripped.
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
}
