#pragma once

#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class TemplateCardBase;
class TemplateThumbnailCache;

// The column geometry of the card grid: as many columns as fit, each track at least 184 wide,
// 16 apart, within a 16-point margin; a card is at most 220 wide and centred in its track.
namespace TemplateCardGridLayout {
inline constexpr int margin = 16;
inline constexpr int spacing = 16;
inline constexpr int minimumColumnWidth = 184;
inline constexpr int maximumColumnWidth = 220;

struct Columns {
    int count = 1;
    double trackWidth = 0;
    int cardWidth = 0;
};

Columns columns(int gridWidth);
}

// The grid of the template chooser: saved templates' cards first, then built-in ones, made only
// when their row comes within a screen of the visible area and kept while the entries stay.
// The grid takes the height its rows need; put it in a scroll area and tell it what shows.
class TemplateCardGrid : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(ComicPageTemplate)> choose;
        std::function<void(const ComicCustomPageTemplate&)> chooseCustom;
        std::function<void(const ComicCustomPageTemplate&)> deleteCustom;
    };

    explicit TemplateCardGrid(Actions actions, QWidget* parent = nullptr, TemplateThumbnailCache* thumbnails = nullptr);

    void setEntries(const QList<ComicCustomPageTemplate>& customTemplates, const QList<ComicPageTemplate>& templates);
    // The part of the grid that shows (grid coordinates); cards near it are made.
    void setVisibleArea(const QRect& area);

    qsizetype entryCount() const { return m_custom.size() + m_templates.size(); }
    // The cards made so far, in grid order (nullptr where a card is not made yet).
    QList<TemplateCardBase*> cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        int top = 0;
        int height = 0;
    };

    QList<int> cardHeights(int cardWidth) const;
    QList<Row> rows(const TemplateCardGridLayout::Columns& columns, const QList<int>& heights) const;
    void relayout();
    TemplateCardBase* makeCard(qsizetype index);

    Actions m_actions;
    TemplateThumbnailCache* m_thumbnails;
    QList<ComicCustomPageTemplate> m_custom;
    QList<ComicPageTemplate> m_templates;
    QList<TemplateCardBase*> m_cards;
    QRect m_visibleArea;
};
