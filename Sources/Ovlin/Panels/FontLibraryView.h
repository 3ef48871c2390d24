#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <optional>

#include "Document/Binding.h"
#include "Panels/FontLibraryModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// A featured face as a card: "VROSK!" in the face above its family name, marked while chosen.
class FontLibraryCard : public QAbstractButton {
    Q_OBJECT

public:
    FontLibraryCard(const ComicFontFace& face, QWidget* parent = nullptr);

    const ComicFontFace& face() const { return m_face; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);
    // The sample's size after shrinking it to the card's width: 27, down to 0.55 of that.
    double samplePixelSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComicFontFace m_face;
    bool m_marked = false;
};

// A face of the list as one wide button: "Aa", the face's name in itself with its details
// below, a sample line and, while chosen, a check mark.
class FontLibraryRow : public QAbstractButton {
    Q_OBJECT

public:
    FontLibraryRow(const ComicFontFace& face, QWidget* parent = nullptr);

    const ComicFontFace& face() const { return m_face; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);
    QLabel* mark() const { return m_mark; }
    // "Included · <category> · <style>" for a shipped face, the style alone for any other.
    static QString details(const ComicFontFace& face);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComicFontFace m_face;
    bool m_marked = false;
    QLabel* m_mark;
};

// The sheet in which the user chooses the art font of one text element: the system font as
// "Default", the shipped fonts (six of them also as featured cards, all grouped by category) and
// one face of every other installed family, with a search over their names. It edits only the
// bound font name (a PostScript name; none for the system font): a choice writes it and leaves
// the sheet open; "Done" closes it. The installed faces are read once, when the sheet is made.
class FontLibraryView : public QDialog {
    Q_OBJECT

public:
    explicit FontLibraryView(Binding<std::optional<QString>> selection,
                             const FontLibrarySources& sources = FontLibrarySources::catalog(),
                             QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QPushButton* doneButton() const { return m_done; }
    QWidget* featuredBlock() const { return m_featured; }
    QList<FontLibraryCard*> cards() const { return m_cards; }
    QList<FontLibraryRow*> rows() const { return m_rows; }
    // The headings of the list's sections, in order.
    QStringList sectionTitles() const { return m_sectionTitles; }

    // Moves the marks to the face the binding names now.
    void refreshMarks();

private:
    QWidget* makeHeader();
    QWidget* makeFeaturedBlock();
    void rebuildList();
    void choose(const ComicFontFace& face);

    Binding<std::optional<QString>> m_selection;
    FontLibraryModel m_model;
    QLineEdit* m_search = nullptr;
    QPushButton* m_done = nullptr;
    QWidget* m_featured = nullptr;
    QScrollArea* m_list = nullptr;
    QList<FontLibraryCard*> m_cards;
    QList<FontLibraryRow*> m_rows;
    QStringList m_sectionTitles;
};
