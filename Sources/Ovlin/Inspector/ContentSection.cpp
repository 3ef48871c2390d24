/*
 * Builds the controls for an element's text, font, font size and whole-text styles. Text, size and
 * styles are edited through bindings on the selected element, while the art font row only asks the
 * inspector to present the font library. The constructor calls the two row builders, which fill in
 * the button and label members and the list of style buttons with their bindings. refresh()
 * depends on those members and walks that list to bring the buttons' checked state up to date.
 */
#include "Inspector/ContentSection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Document/ComicFontCatalog.h"
#include "Design/IconOnlyControl.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorTextEditor.h"
#include "Inspector/InspectorView.h"
#include "Inspector/LocaleNumberField.h"

namespace {

constexpr int fontSizeFieldWidth = 90;

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary());
    label->setPalette(palette);
    return label;
}

// The font size, or the kind's default while it is absent; every write stores a present size.
Binding<double> fontSizeBinding(const Binding<ComicElement>& element)
{
    // The whole element is read, not just its size, because the default depends on the kind.
    // Reading never stores that default: a caption without a size shows 17 and its size stays
    // absent until something is written.
    return Binding<double>(
        [element] {
            const ComicElement value = element.get();
            return value.fontSize.value_or(ContentSection::defaultFontSize(value.kind));
        },
        [element](const double& size) {
            ComicElement changed = element.get();
            changed.fontSize = size;
            element.set(changed);
        });
}

}

ContentSection::ContentSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Content"));
    QFormLayout* form = formOf(box);
    const Binding<ComicElement> element = inspector.selectedElementBinding();

    m_text = new InspectorTextEditor(memberBinding(element, &ComicElement::text), box);
    m_text->setAccessibleName(tr("Text"));
    form->addRow(tr("Text"), m_text);
    // A row added without a label spans both columns of the form, so the button can draw its own
    // label.
    form->addRow(makeArtFontRow(box));

    // Kept within the sizes a project may hold, so that no typed size makes it unreadable.
    m_fontSize = new LocaleNumberField(fontSizeBinding(element), NumberFieldLimitsFor::fontSize, tr("Font size"), box);
    m_fontSize->setFractionDigits(1);
    m_fontSize->setFieldWidth(fontSizeFieldWidth);
    form->addRow(tr("Font Size"), m_fontSize);
    form->addRow(tr("Text Style"), makeTextStyleRow(element, box));
}

QPushButton* ContentSection::makeArtFontRow(QWidget* parent)
{
    // The whole row is one button: its label on the left, the font's name and the count of the
    // shipped fonts on the right, then a chevron.
    m_artFont = new QPushButton(parent);
    m_artFont->setFlat(true);
    m_artFont->setToolTip(tr("Browse included and installed fonts"));
    m_artFont->setAccessibleName(tr("Art Font"));
    auto* row = new QHBoxLayout(m_artFont);
    row->setContentsMargins(0, 2, 4, 2);
    row->setSpacing(4);
    // Labels without text interaction leave mouse presses unhandled, so a click on them still
    // reaches the button underneath.
    row->addWidget(new QLabel(tr("Art Font"), m_artFont), 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_fontName = new QLabel(m_artFont);
    m_fontName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    names->addWidget(m_fontName);
    // The count is fixed text, not a number read from ComicFontCatalog, so it has to be kept in
    // step with the shipped fonts by hand.
    QLabel* count = secondaryLabel(tr("76 included"), OVTypography::caption(), m_artFont);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    names->addWidget(count);
    row->addLayout(names);
    auto* chevron = new QLabel(m_artFont);
    const int size = QFontMetrics(OVTypography::label()).height();
    chevron->setPixmap(SymbolIcon::icon(QStringLiteral("chevron.right"), OVColors::textSecondary()).pixmap(size, size));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    // A push button works out its size from its own text and icon and ignores a layout placed
    // inside it. Without this minimum the two lines of names would be squeezed.
    m_artFont->setMinimumHeight(row->sizeHint().height());
    connect(m_artFont, &QPushButton::clicked, this, [this] { this->inspector().setFontLibraryPresented(true); });
    return m_artFont;
}

QWidget* ContentSection::makeTextStyleRow(const Binding<ComicElement>& element, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // `button` points at the member to fill, so one loop can create the three buttons and still
    // store each under its own name.
    struct Style {
        QToolButton** button;
        const char* symbol;
        QString label;
        ComicTextTrait trait;
    };
    for (const Style& style : {Style{&m_bold, "bold", tr("Bold"), ComicTextTrait::bold},
                               Style{&m_italic, "italic", tr("Italic"), ComicTextTrait::italic},
                               Style{&m_strikethrough, "strikethrough", tr("Strikethrough"),
                                     ComicTextTrait::strikethrough}}) {
        auto* button = new QToolButton(holder);
        IconOnlyControl::configure(button, QString::fromLatin1(style.symbol), style.label);
        button->setCheckable(true);
        const Binding<bool> trait = textTraitBinding(element, style.trait);
        // A checkable button flips before `clicked` is emitted, so `on` is already the state the
        // user wants.
        connect(button, &QToolButton::clicked, this, [trait](bool on) { trait.set(on); });
        // The same binding is kept for refresh(), so a button shows exactly the trait that it
        // writes.
        m_traits.append({button, trait});
        *style.button = button;
        row->addWidget(button);
    }
    row->addStretch(1);
    return holder;
}

double ContentSection::defaultFontSize(ComicElementKind kind)
{
    switch (kind) {
    case ComicElementKind::lettering: return 48;
    case ComicElementKind::caption: return 17;
    // Any other kind, including one added later, gets 16 without further notice.
    default: return 16;
    }
}

Binding<bool> ContentSection::textTraitBinding(const Binding<ComicElement>& element, ComicTextTrait trait)
{
    return Binding<bool>(
        [element, trait] {
            const ComicElement value = element.get();
            // There is no default case, so a compiler that checks enum switches can point out a
            // trait added later. The return after the switch covers values outside the enum.
            switch (trait) {
            case ComicTextTrait::bold: return value.isTextBold();
            case ComicTextTrait::italic: return value.isTextItalic();
            case ComicTextTrait::strikethrough: return value.isTextStrikethrough();
            }
            return false;
        },
        [element, trait](const bool& enabled) {
            // The trait is set on a copy taken at the time of writing, so changes made to the
            // element since the last refresh are kept.
            ComicElement changed = element.get();
            changed.setTextTrait(trait, enabled);
            element.set(changed);
        });
}

void ContentSection::refresh(const ComicElement& element)
{
    m_text->refresh();
    // The name is only displayed here; the label has no binding of its own.
    m_fontName->setText(ComicFontCatalog::displayName(element.fontName));
    m_fontSize->refresh();
    for (const auto& [button, trait] : m_traits) {
        // setChecked() does not emit `clicked`, so it cannot write the trait back. The blocker
        // also keeps `toggled` quiet while the state is being loaded.
        const QSignalBlocker blocker(button);
        button->setChecked(trait.get());
    }
}
