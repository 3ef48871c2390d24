#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

class QColor;
class QPainter;

// A short text set into a box for the template thumbnails: it wraps at words within the box's
// width; when it does not fit (too high, more lines than allowed, or a word wider than the box)
// it shrinks, down to a given share of its size; what still does not fit is cut, the last line
// kept ending in an ellipsis. Sizes are thumbnail points: the text is laid out on a 72-dpi
// device and drawn as glyph runs, so it keeps its size on any painter. Any thread.
class TemplatePreviewText {
public:
    struct Settings {
        QFont font;                        // at the full size, in points
        double minimumScale = 1;
        std::optional<int> maximumLines;
        bool centredLines = false;         // else every line starts at the block's left edge
    };

    TemplatePreviewText(const QString& text, const QSizeF& box, const Settings& settings);

    // The block the lines take: the widest line by the lines' height.
    QSizeF size() const { return m_size; }
    // The size the text is set at after shrinking.
    double fontSize() const { return m_font.pointSizeF(); }
    QStringList lines() const;
    bool isCut() const { return m_cut; }

    // Draws the block with its top-left corner at `origin`.
    void draw(QPainter& painter, const QPointF& origin, const QColor& color) const;

private:
    struct Line {
        QString text;
        double width = 0;
        double top = 0;
    };

    QFont m_font;
    bool m_centredLines = false;
    QList<Line> m_lines;
    QSizeF m_size;
    bool m_cut = false;
};
