/*
 * Asks for one line of text and passes it to a callback. The constructor creates the widgets
 * first, because colouring them and setting the state of the save button both dereference them.
 * After that the dialog only reacts: an edit enables or disables the button, a palette change
 * recolours, and a click on the default button checks the name again, reports it and closes.
 */
#include "SavePageTemplateView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr int savePageTemplateSheetMargin = 24;
constexpr int savePageTemplatePartSpacing = 24;
constexpr int savePageTemplateHeaderSpacing = 4;

} // namespace

SavePageTemplateView::SavePageTemplateView(const QString& suggestedName,
                                           std::function<void(const QString&)> onSave, QWidget* parent)
    : QDialog(parent), m_onSave(std::move(onSave))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ComicLocalization::text(QStringLiteral("Save Page as Template")));
    buildLayout(suggestedName);
    applyColors();
    // The suggested name is set in the field's constructor, before its signal is connected, so the
    // first state must be set here: a suggestion of only spaces opens with the button disabled.
    updateSaveButton();
}

QString SavePageTemplateView::name() const
{
    return m_nameField->text();
}

void SavePageTemplateView::buildLayout(const QString& suggestedName)
{
    auto* title = new QLabel(ComicLocalization::text(QStringLiteral("Save Page as Template")), this);
    title->setFont(OVTypography::title());
    m_sentence = new QLabel(ComicLocalization::text(QStringLiteral(
                                "The layout, text, colors, and styles are saved. Imported photos are removed for privacy.")),
                            this);
    m_sentence->setWordWrap(true);
    auto* header = new QVBoxLayout;
    header->setSpacing(savePageTemplateHeaderSpacing);
    header->addWidget(title);
    header->addWidget(m_sentence);

    m_nameField = new QLineEdit(suggestedName, this);
    m_nameField->setPlaceholderText(ComicLocalization::text(QStringLiteral("Template name")));
    m_nameField->setAccessibleName(ComicLocalization::text(QStringLiteral("Template name")));
    // The slot uses m_save, which is still null here, so the field's text must not change until
    // that button exists.
    connect(m_nameField, &QLineEdit::textChanged, this, &SavePageTemplateView::updateSaveButton);

    m_cancel = new QPushButton(ComicLocalization::text(QStringLiteral("Cancel")), this);
    m_save = new QPushButton(ComicLocalization::text(QStringLiteral("Save Template")), this);
    // Return belongs to "Save Template" alone (a focused Cancel must not take it); Escape rejects.
    m_cancel->setAutoDefault(false);
    m_save->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SavePageTemplateView::saveAndClose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_save);

    auto* sheet = new QVBoxLayout(this);
    // The fixed width less both margins leaves the parts 440 - 2 * 24 = 392 wide.
    sheet->setContentsMargins(savePageTemplateSheetMargin, savePageTemplateSheetMargin, savePageTemplateSheetMargin, savePageTemplateSheetMargin);
    sheet->setSpacing(savePageTemplatePartSpacing);
    sheet->addLayout(header);
    sheet->addWidget(m_nameField);
    sheet->addLayout(buttons);
    // A fixed width; the height follows the wrapped sentence, which is never cut.
    setFixedWidth(sheetWidth);
}

// The secondary text and the accent button take their colours from the palette, so they are set
// again whenever the palette changes.
void SavePageTemplateView::applyColors()
{
    // Only one role of the label's palette is replaced, with a colour worked out from the dialog's
    // palette. Setting a child's palette sends the change event to that child, so this does not
    // come back here through changeEvent.
    QPalette sentencePalette = m_sentence->palette();
    sentencePalette.setColor(QPalette::WindowText, OVColors::textSecondary(palette()));
    m_sentence->setPalette(sentencePalette);

    QPalette savePalette = m_save->palette();
    savePalette.setColor(QPalette::Button, OVColors::accent());
    savePalette.setColor(QPalette::ButtonText, Qt::white);
    m_save->setPalette(savePalette);
}

void SavePageTemplateView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void SavePageTemplateView::updateSaveButton()
{
    m_save->setEnabled(canSave(m_nameField->text()));
}

void SavePageTemplateView::saveAndClose()
{
    // Return reaches the default button even when it is disabled in some styles: check again.
    if (!canSave(m_nameField->text()))
        return;
    // The callback runs before accept, while the sheet still holds the text. Without a callback
    // the sheet just closes, since calling an empty std::function throws.
    if (m_onSave)
        m_onSave(m_nameField->text());
    accept();
}
