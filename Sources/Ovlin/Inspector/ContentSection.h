#pragma once

#include "Document/Binding.h"
#include "Inspector/InspectorSection.h"

class InspectorTextEditor;
class LocaleNumberField;
class QLabel;
class QPushButton;
class QToolButton;

// "Content", for balloons, captions and lettering: the text, the art font (opening the font
// library), the font size and the whole-text styles bold, italic and strikethrough.
class ContentSection : public InspectorSection {
    Q_OBJECT

public:
    explicit ContentSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // The size shown while an element's font size is absent: 48 for lettering, 17 for a caption,
    // 16 otherwise.
    static double defaultFontSize(ComicElementKind kind);
    // A whole-text style of the element: reads its first run; writing sets the trait on one run
    // over the whole text and writes the element once.
    static Binding<bool> textTraitBinding(const Binding<ComicElement>& element, ComicTextTrait trait);

    InspectorTextEditor* textEditor() const { return m_text; }
    QPushButton* artFontButton() const { return m_artFont; }
    QLabel* artFontName() const { return m_fontName; }
    LocaleNumberField* fontSizeField() const { return m_fontSize; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* strikethroughButton() const { return m_strikethrough; }

private:
    QPushButton* makeArtFontRow(QWidget* parent);
    QWidget* makeTextStyleRow(const Binding<ComicElement>& element, QWidget* parent);

    InspectorTextEditor* m_text;
    QPushButton* m_artFont = nullptr;
    QLabel* m_fontName = nullptr;
    LocaleNumberField* m_fontSize;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_strikethrough = nullptr;
    QList<std::pair<QToolButton*, Binding<bool>>> m_traits;
};
