/*
 * Builds the form for the project title and the current page, and reloads it on request. The
 * fields write through bindings made from the page binding, so the view holds no copy of the page
 * between refreshes. refresh() updates the title first, then asks whether a page exists, and reads
 * the page binding only if one does. The texture picker relies on its entries having the same
 * order as allCases, both when writing and when showing a value.
 */
#include "Inspector/DocumentPageInspectorView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorSection.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/LocaleNumberField.h"

namespace {
constexpr double defaultBleed = 0;
constexpr double defaultSafeAreaInset = 18;
}

DocumentPageInspectorView::DocumentPageInspectorView(Binding<QString> projectTitle,
                                                     Binding<ComicPage> page,
                                                     std::function<bool()> hasPage, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_hasPage(std::move(hasPage))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    QGroupBox* documentBox = makeInspectorBox(tr("Document"), this);
    // The cast relies on makeInspectorBox giving the box a form layout; with another layout it
    // would yield null.
    auto* documentForm = qobject_cast<QFormLayout*>(documentBox->layout());
    m_title = new InspectorTextField(std::move(projectTitle), documentBox);
    m_title->setAccessibleName(tr("Title"));
    documentForm->addRow(tr("Title"), m_title);
    column->addWidget(documentBox);

    m_pageBox = makeInspectorBox(tr("Page"), this);
    auto* pageForm = qobject_cast<QFormLayout*>(m_pageBox->layout());
    m_name = new InspectorTextField(memberBinding(m_page, &ComicPage::name), m_pageBox);
    m_name->setAccessibleName(tr("Name"));
    pageForm->addRow(tr("Name"), m_name);
    m_width = new LocaleNumberField(memberBinding(m_page, &ComicPage::width),
                                    NumberFieldLimitsFor::pageSize, tr("Page width"), m_pageBox);
    pageForm->addRow(tr("Width"), m_width);
    m_height = new LocaleNumberField(memberBinding(m_page, &ComicPage::height),
                                     NumberFieldLimitsFor::pageSize, tr("Page height"), m_pageBox);
    pageForm->addRow(tr("Height"), m_height);
    // The count is derived from the page's element list, so it is a plain label with no binding,
    // and it stays empty until refresh() runs.
    m_elementCount = new QLabel(m_pageBox);
    m_elementCount->setAccessibleName(tr("Elements"));
    pageForm->addRow(tr("Elements"), m_elementCount);
    // The fallbacks handed to the bindings for absent values are 0 for the bleed and 18 for the
    // safe area.
    m_bleed = new LocaleNumberField(
        optionalDoubleBinding(memberBinding(m_page, &ComicPage::bleed), defaultBleed),
        NumberFieldLimitsFor::bleed, tr("Bleed"), m_pageBox);
    pageForm->addRow(tr("Bleed"), m_bleed);
    m_safeArea = new LocaleNumberField(
        optionalDoubleBinding(memberBinding(m_page, &ComicPage::safeAreaInset), defaultSafeAreaInset),
        NumberFieldLimitsFor::safeArea, tr("Safe area"), m_pageBox);
    pageForm->addRow(tr("Safe Area"), m_safeArea);

    m_texture = new QComboBox(m_pageBox);
    m_texture->setAccessibleName(tr("Page Texture"));
    for (ComicPageTexture texture : allCases<ComicPageTexture>())
        m_texture->addItem(pickerLabel(texture), rawValue(texture));
    // `activated` comes only from the user, also when the shown case is chosen again.
    const Binding<ComicPageTexture> texture =
        optionalTextureBinding(memberBinding(m_page, &ComicPage::texture));
    connect(m_texture, &QComboBox::activated, this, [texture](int index) {
        // The entry's index is used directly as an index into allCases, so the picker must not be
        // sorted or filtered on its own.
        texture.set(allCases<ComicPageTexture>().value(index));
    });
    pageForm->addRow(tr("Page Texture"), m_texture);
    column->addWidget(m_pageBox);
    column->addStretch(1);
}

void DocumentPageInspectorView::refresh()
{
    m_title->refresh();
    // An empty callback means that a page is taken to exist.
    const bool hasPage = !m_hasPage || m_hasPage();
    m_pageBox->setEnabled(hasPage);
    // Leaving here keeps m_page.get() from running without a page. The disabled fields go on
    // showing their last values.
    if (!hasPage)
        return;
    // One copy of the page serves both the element count and the texture.
    const ComicPage page = m_page.get();
    m_name->refresh();
    m_width->refresh();
    m_height->refresh();
    m_elementCount->setText(QString::number(page.elements.size()));
    m_bleed->refresh();
    m_safeArea->refresh();
    // Selecting the entry changes the current index, which listeners must not mistake for a change
    // by the user.
    const QSignalBlocker blocker(m_texture);
    m_texture->setCurrentIndex(
        int(allCases<ComicPageTexture>().indexOf(page.texture.value_or(ComicPageTexture::none))));
}
