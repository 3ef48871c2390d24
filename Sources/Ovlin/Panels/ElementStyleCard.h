#pragma once

#include <QAbstractButton>
#include <QFont>
#include <functional>

#include "Model/ComicEnums.h"
#include "Model/ComicRecords.h"

// One card of the element style palette: a preview of the style drawn the way it would look on
// the selected element's kind, over the style's name, on a rounded card that is outlined in the
// accent colour when the selected element carries the style. A click calls `onApply`; the card
// itself changes nothing, and it is marked again only when its owner says so.
class ElementStyleCard : public QAbstractButton {
    Q_OBJECT

public:
    enum class PreviewShape { capsule, lettering, roundedRectangle };

    static constexpr double previewHeight = 38;
    static constexpr double previewShapeWidth = 68;
    static constexpr double previewShapeHeight = 34;
    static constexpr double cornerRadius = 21;

    ElementStyleCard(const ComicElementStyle& style, ComicElementKind elementKind, bool isSelected,
                     std::function<void()> onApply, QWidget* parent = nullptr);

    const ComicElementStyle& style() const { return m_style; }
    ComicElementKind elementKind() const { return m_elementKind; }
    bool isSelected() const { return isChecked(); }

    void setStyle(const ComicElementStyle& style);
    void setElementKind(ComicElementKind kind);
    void setSelected(bool selected);

    // The preview: a capsule with "ABC" for balloons, "Aa" in the style's font for lettering,
    // a rounded rectangle for every other kind.
    static PreviewShape previewShape(ComicElementKind kind);
    // "Bangers-Regular" for a style without a font.
    static QString letteringFontName(const ComicElementStyle& style);
    // 24 without a size, otherwise the size but never above 28 (no lower limit).
    static double letteringFontSize(const ComicElementStyle& style);
    static QFont letteringFont(const ComicElementStyle& style);
    // The style's corner radius held to 0 … 10; not a number gives 0.
    static double previewCornerRadius(const ComicElementStyle& style);
    // Draws the preview centred in `box`.
    static void stylePreview(QPainter& painter, const QRectF& box, const ComicElementStyle& style,
                             ComicElementKind kind, const QPalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The rounded card, not its corners outside the rounding, takes the click.
    bool hitButton(const QPoint& position) const override;
    // Clicking never toggles the mark: the owner sets it from the element's style.
    void nextCheckState() override { }

private:
    void updateTexts();

    ComicElementStyle m_style;
    ComicElementKind m_elementKind;
    std::function<void()> m_onApply;
};
