#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <functional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class QMenu;
class TemplateThumbnail;
class TemplateThumbnailCache;

// The texts a card shows, and how its title is set.
struct TemplateCardTexts {
    QString title;
    QString subtitle;
    bool savedTemplate = false; // the "MY TEMPLATE" badge row, a one-line title, the accent outline
};

// A card of the template chooser: one flat button showing, inside 12 points of margin, the page
// thumbnail in a box 220 high, then the texts 12 below it, 4 apart: the badge row of saved
// templates, the title (wrapping, or one line cut with an ellipsis for saved templates) and the
// subtitle (cut after its second line), on a continuous rounded rectangle of radius 21 in the
// surface colour with a 1-point outline. Pressing it anywhere calls its action once.
class TemplateCardBase : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int thumbnailHeight = 220;

    // The card's height at a width, from its texts alone, so that a grid can place cards it has
    // not made yet.
    static int heightForWidth(const TemplateCardTexts& texts, int width);
    // The lines the title and subtitle take at a card width.
    static QStringList titleLines(const TemplateCardTexts& texts, int width);
    static QStringList subtitleLines(const TemplateCardTexts& texts, int width);

    const TemplateCardTexts& texts() const { return m_texts; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightForWidth(m_texts, width); }
    QSize sizeHint() const override;

protected:
    TemplateCardBase(TemplateCardTexts texts, std::function<void()> onChoose, QWidget* parent,
                     TemplateThumbnailCache* thumbnails);

    TemplateThumbnail* thumbnail() const { return m_thumbnail; }
    void paintEvent(QPaintEvent* event) override;

private:
    TemplateCardTexts m_texts;
    std::function<void()> m_onChoose;
    TemplateThumbnail* m_thumbnail;
};

// The card of a built-in template: its thumbnail (page 1 at 612 x 792), display name and summary.
// Object name "template-<raw value>"; no context menu.
class TemplateCard : public TemplateCardBase {
    Q_OBJECT
public:
    TemplateCard(ComicPageTemplate tmpl, std::function<void()> onChoose, QWidget* parent = nullptr,
                 TemplateThumbnailCache* thumbnails = nullptr);

    static TemplateCardTexts textsFor(ComicPageTemplate tmpl);
    ComicPageTemplate pageTemplate() const { return m_template; }

private:
    ComicPageTemplate m_template;
};

// The card of a saved template: its page's thumbnail, the "MY TEMPLATE" badge, its name and a
// fixed subtitle. Object name "custom-template-<id in upper case>". Its context menu holds one
// item, "Delete Template", which calls `onDelete` at once (the chooser asks for confirmation).
class CustomTemplateCard : public TemplateCardBase {
    Q_OBJECT
public:
    CustomTemplateCard(ComicCustomPageTemplate savedTemplate, std::function<void()> onChoose,
                       std::function<void()> onDelete, QWidget* parent = nullptr,
                       TemplateThumbnailCache* thumbnails = nullptr);

    static TemplateCardTexts textsFor(const ComicCustomPageTemplate& savedTemplate);
    const ComicCustomPageTemplate& savedTemplate() const { return m_savedTemplate; }

    // The context menu as the card shows it; the caller owns it.
    QMenu* makeContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ComicCustomPageTemplate m_savedTemplate;
    std::function<void()> m_onDelete;
};
