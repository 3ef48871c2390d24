#pragma once

#include <QWidget>

#include "Document/Binding.h"
#include "Model/ComicPage.h"

class InspectorTextField;
class LocaleNumberField;
class QComboBox;
class QGroupBox;
class QLabel;

// The inspector's form while no element is selected: the project's title ("Document") and the
// current page's name, size, element count, bleed, safe area and paper texture ("Page"). It keeps
// no state: a refresh shows the bindings' values, and each control writes through its binding
// only when the user changes it.
class DocumentPageInspectorView : public QWidget {
    Q_OBJECT

public:
    // `page` is read only while a page exists; without one the page fields are disabled.
    DocumentPageInspectorView(Binding<QString> projectTitle, Binding<ComicPage> page,
                              std::function<bool()> hasPage = {}, QWidget* parent = nullptr);

    void refresh();

    InspectorTextField* titleField() const { return m_title; }
    InspectorTextField* nameField() const { return m_name; }
    LocaleNumberField* widthField() const { return m_width; }
    LocaleNumberField* heightField() const { return m_height; }
    QLabel* elementCount() const { return m_elementCount; }
    LocaleNumberField* bleedField() const { return m_bleed; }
    LocaleNumberField* safeAreaField() const { return m_safeArea; }
    QComboBox* texturePicker() const { return m_texture; }

private:
    Binding<ComicPage> m_page;
    std::function<bool()> m_hasPage;
    InspectorTextField* m_title;
    QGroupBox* m_pageBox;
    InspectorTextField* m_name;
    LocaleNumberField* m_width;
    LocaleNumberField* m_height;
    QLabel* m_elementCount;
    LocaleNumberField* m_bleed;
    LocaleNumberField* m_safeArea;
    QComboBox* m_texture;
};
