/*
 * Builds a card with a symbol and title above a framed box, whose inner layout is handed out for
 * callers to fill. The symbol is a pixmap drawn from a stored name, so it has to be redrawn
 * whenever the name or the palette changes; showSymbol does this for the constructor,
 * setSystemImage and changeEvent alike.
 */
#include "ExportCenter/ExportSection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"

namespace {

constexpr int exportSectionSymbolSide = 16;
constexpr int titleSpacing = 6;
constexpr int exportSectionContentSpacing = 12;
constexpr int boxMargin = 4;
// Room between the box's drawn frame and the content margin.
constexpr int framePadding = 8;

}

ExportSection::ExportSection(const QString& title, const QString& systemImage, QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage)
{
    m_symbol = new QLabel(this);
    m_symbol->setFixedSize(exportSectionSymbolSide, exportSectionSymbolSide);
    m_title = new QLabel(title, this);
    m_title->setFont(OVTypography::heading());
    auto* header = new QHBoxLayout;
    header->setSpacing(titleSpacing);
    header->addWidget(m_symbol);
    header->addWidget(m_title);
    // Takes up the spare width, which keeps symbol and title together at the leading edge.
    header->addStretch(1);

    m_box = new QFrame(this);
    m_box->setFrameShape(QFrame::StyledPanel);
    m_content = new QVBoxLayout(m_box);
    m_content->setSpacing(exportSectionContentSpacing);
    // When the box is taller than its controls they stay packed at the top instead of spreading
    // out.
    m_content->setAlignment(Qt::AlignTop);
    // 4 + 8 = 12 on each side.
    const int margin = boxMargin + framePadding;
    m_content->setContentsMargins(margin, margin, margin, margin);

    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(titleSpacing);
    card->addLayout(header);
    card->addWidget(m_box);
    // Called directly, because setSystemImage would return early: the name is already stored by
    // the initializer list.
    showSymbol();
}

QString ExportSection::title() const
{
    return m_title->text();
}

void ExportSection::setSystemImage(const QString& systemImage)
{
    if (systemImage == m_systemImage)
        return;
    m_systemImage = systemImage;
    showSymbol();
}

void ExportSection::showSymbol()
{
    // At a ratio of 1.5 the 16-pixel symbol is requested at 24 device pixels, so it stays sharp.
    const qreal ratio = devicePixelRatioF();
    m_symbol->setPixmap(SymbolIcon::icon(m_systemImage).pixmap(QSize(exportSectionSymbolSide, exportSectionSymbolSide), ratio));
}

// The untinted symbol takes the palette's text colour when drawn, so it is drawn again when the
// palette changes.
void ExportSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showSymbol();
}
