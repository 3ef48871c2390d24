/*
 * Sizes, paints and wires the cards of the template chooser. The height calculation and the
 * painting share the same line-breaking functions, so a height computed from texts before a card
 * exists matches what the card later draws. The base class does the sizing, painting and click
 * handling; the two derived cards supply the texts, the tooltip and accessible name, and the
 * source of the thumbnail. Cards of saved templates also offer a delete menu.
 */
#include "TemplateCard.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicLocalization.h"
#include "Story/TemplateThumbnailView.h"

namespace {

constexpr int templateCardPadding = 12;
constexpr int thumbnailSpacing = 12;
constexpr int templateCardTextSpacing = 4;
constexpr double templateCardCornerRadius = 21;
constexpr double cardOutlineWidth = 1;
constexpr int templateCardBadgeSymbolSide = 10;
constexpr int badgeSymbolSpacing = 4;
constexpr int templateCardSubtitleLineLimit = 2;
constexpr double pressedOpacity = 0.75;

QFont badgeFont()
{
    QFont font = OVTypography::caption();
    font.setWeight(QFont::DemiBold);
    return font;
}

// Rounded up to a whole number, so a spacing of 16.3 gives 17 and the lines stacked by the
// painting start at whole positions.
double lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).lineSpacing());
}

// `text` wrapped at words within `width`; with a limit, the last line kept takes the rest of
// the text and ends in an ellipsis when it does not fit.
QStringList wrappedLines(const QString& text, const QFont& font, double width, std::optional<int> limit)
{
    if (text.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it is set before the line's length is
        // read.
        line.setLineWidth(width);
        // With a limit of 2 this holds once one line is stored, so the second takes all the
        // remaining text. The limit must be at least 1.
        if (limit && lines.size() == *limit - 1) {
            // Inner line breaks and runs of white space become single spaces, so the rest can be
            // drawn as one line.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int contentWidth(int cardWidth)
{
    // A card of 200 leaves 176 for its content; one of 20 would give -4, so it is held at 0, for
    // which wrappedLines returns no lines.
    return std::max(0, cardWidth - 2 * templateCardPadding);
}

}

// ---- TemplateCardBase ----

TemplateCardBase::TemplateCardBase(TemplateCardTexts texts, std::function<void()> onChoose, QWidget* parent,
                                   TemplateThumbnailCache* thumbnails)
    : QAbstractButton(parent), m_texts(std::move(texts)), m_onChoose(std::move(onChoose)),
      m_thumbnail(new TemplateThumbnail(this, thumbnails))
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onChoose)
            m_onChoose();
    });
}

// A saved template gives exactly one line, even for an empty name, so the length of the name does
// not change the card's height. Other titles take as many lines as they need.
QStringList TemplateCardBase::titleLines(const TemplateCardTexts& texts, int width)
{
    const double available = contentWidth(width);
    if (texts.savedTemplate)
        return {QFontMetricsF(OVTypography::heading()).elidedText(texts.title, Qt::ElideRight, available)};
    return wrappedLines(texts.title, OVTypography::heading(), available, std::nullopt);
}

QStringList TemplateCardBase::subtitleLines(const TemplateCardTexts& texts, int width)
{
    return wrappedLines(texts.subtitle, OVTypography::label(), contentWidth(width), templateCardSubtitleLineLimit);
}

// Adds up the same steps by which paintEvent moves y; a change to one needs the same change in the
// other. With a one-line title 20 high and two subtitle lines of 16: 12 + 220 + 12 = 244, then 20
// + 4 and 32 make 300, and the bottom padding gives 312. A badge row 14 high adds 14 + 4, giving
// 330.
int TemplateCardBase::heightForWidth(const TemplateCardTexts& texts, int width)
{
    double height = templateCardPadding + thumbnailHeight + thumbnailSpacing;
    if (texts.savedTemplate)
        height += std::max<double>(templateCardBadgeSymbolSide, lineHeight(badgeFont())) + templateCardTextSpacing;
    height += titleLines(texts, width).size() * lineHeight(OVTypography::heading()) + templateCardTextSpacing;
    height += subtitleLines(texts, width).size() * lineHeight(OVTypography::label());
    return int(std::ceil(height)) + templateCardPadding;
}

QSize TemplateCardBase::sizeHint() const
{
    constexpr int preferredWidth = 200;
    return QSize(preferredWidth, heightForWidth(m_texts, preferredWidth));
}

void TemplateCardBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(pressedOpacity);
    // A stroke is centred on its path. Moved in by 0.5, the 1-wide outline covers 0 to 1 at the
    // left edge; on the edge itself, its outer half would be clipped.
    const double half = cardOutlineWidth / 2;
    const QPainterPath shape = ComicShapeGeometry::roundedRectangle(
        QRectF(rect()).adjusted(half, half, -half, -half), templateCardCornerRadius, ComicShapeGeometry::CornerStyle::continuous);
    painter.fillPath(shape, OVColors::surfaceBase(palette()));

    const int width = contentWidth(this->width());
    m_thumbnail->paint(painter, QRectF(templateCardPadding, templateCardPadding, width, thumbnailHeight));

    double y = templateCardPadding + thumbnailHeight + thumbnailSpacing;
    if (m_texts.savedTemplate) {
        const double rowHeight = std::max<double>(templateCardBadgeSymbolSide, lineHeight(badgeFont()));
        // Centres the symbol in the row, cut to whole pixels: with y at 244 and a row 15 high, 244
        // + 2.5 becomes 246.
        SymbolIcon::icon(QStringLiteral("person.fill"), OVColors::accent())
            .paint(&painter, QRect(templateCardPadding, int(y + (rowHeight - templateCardBadgeSymbolSide) / 2), templateCardBadgeSymbolSide, templateCardBadgeSymbolSide));
        painter.setFont(badgeFont());
        painter.setPen(OVColors::accent());
        painter.drawText(QRectF(templateCardPadding + templateCardBadgeSymbolSide + badgeSymbolSpacing, y, width, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, ComicLocalization::text(QStringLiteral("MY TEMPLATE")));
        y += rowHeight + templateCardTextSpacing;
    }
    // Captures y by reference and moves it past the lines drawn, so the title must be drawn before
    // the subtitle.
    const auto drawLines = [&](const QStringList& lines, const QFont& font, const QColor& color) {
        painter.setFont(font);
        painter.setPen(color);
        const double height = lineHeight(font);
        for (const QString& line : lines) {
            painter.drawText(QRectF(templateCardPadding, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += height;
        }
    };
    // Takes the full card width, because titleLines subtracts the padding itself. Passing the
    // local width would subtract it twice, wrapping at 152 instead of 176 on a card of 200.
    drawLines(titleLines(m_texts, this->width()), OVTypography::heading(), OVColors::textPrimary(palette()));
    y += templateCardTextSpacing;
    drawLines(subtitleLines(m_texts, this->width()), OVTypography::label(), OVColors::textSecondary(palette()));

    // Stroked last, so that the fill and the thumbnail cannot cover the outline.
    painter.strokePath(shape, QPen(m_texts.savedTemplate ? OVColors::accent() : OVColors::border(palette()), cardOutlineWidth));
}

// ---- TemplateCard ----

TemplateCard::TemplateCard(ComicPageTemplate tmpl, std::function<void()> onChoose, QWidget* parent,
                           TemplateThumbnailCache* thumbnails)
    : TemplateCardBase(textsFor(tmpl), std::move(onChoose), parent, thumbnails), m_template(tmpl)
{
    setObjectName(QStringLiteral("template-") + rawValue(tmpl));
    setToolTip(ComicLocalization::text(QStringLiteral("Create a page with the %1 template")).arg(displayName(tmpl)));
    // Both texts go into one arg call, which replaces the markers in a single pass, so a marker
    // inside the first text is left alone.
    setAccessibleName(ComicLocalization::text(QStringLiteral("Use %1, %2")).arg(displayName(tmpl), summary(tmpl)));
    // With this policy Qt leaves a context menu request to the parent widget.
    setContextMenuPolicy(Qt::NoContextMenu);
    thumbnail()->setTemplate(tmpl);
}

TemplateCardTexts TemplateCard::textsFor(ComicPageTemplate tmpl)
{
    return {displayName(tmpl), summary(tmpl), false};
}

// ---- CustomTemplateCard ----

CustomTemplateCard::CustomTemplateCard(ComicCustomPageTemplate savedTemplate, std::function<void()> onChoose,
                                       std::function<void()> onDelete, QWidget* parent,
                                       TemplateThumbnailCache* thumbnails)
    : TemplateCardBase(textsFor(savedTemplate), std::move(onChoose), parent, thumbnails),
      m_savedTemplate(std::move(savedTemplate)), m_onDelete(std::move(onDelete))
{
    // The parameter has been moved from by now, so the body reads the member. The base class took
    // its texts from the parameter earlier, since bases are initialised before members. Only the
    // id is put in upper case, not the prefix.
    setObjectName(QStringLiteral("custom-template-") + m_savedTemplate.id.toString(QUuid::WithoutBraces).toUpper());
    setToolTip(ComicLocalization::text(QStringLiteral("Create a page from %1")).arg(m_savedTemplate.name));
    setAccessibleName(ComicLocalization::text(QStringLiteral("Use saved template %1")).arg(m_savedTemplate.name));
    thumbnail()->setPage(m_savedTemplate.page);
}

TemplateCardTexts CustomTemplateCard::textsFor(const ComicCustomPageTemplate& savedTemplate)
{
    return {savedTemplate.name,
            ComicLocalization::text(QStringLiteral("Reusable layout and styles without imported photos.")), true};
}

QMenu* CustomTemplateCard::makeContextMenu()
{
    // As a child of the card, the menu is destroyed with it at the latest.
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash")),
                                      ComicLocalization::text(QStringLiteral("Delete Template")));
    connect(remove, &QAction::triggered, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });
    return menu;
}

void CustomTemplateCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    // The popup call returns at once, so the menu must delete itself on closing; otherwise each
    // request would leave another menu behind for as long as the card lives.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
