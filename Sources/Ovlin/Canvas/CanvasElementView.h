#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "Canvas/CanvasContentPicture.h"
#include "Canvas/CanvasElementGestureState.h"
#include "Canvas/CanvasElementLook.h"
#include "Canvas/CanvasTransformHandles.h"
#include "Catalogs/FontRegistry.h"
#include "Export/ComicTextDrawing.h"
#include "Model/ComicElement.h"

class ProcessedComicImageView;

// One element as the page canvas shows it, painted with QPainter in page space (points, origin at
// the page's top-left, y down; the canvas scales the painter by its zoom). The canvas keeps one
// per element, hands it the element and its selection state whenever they change, and repaints
// on `changed`. It draws by the canvas's own rules, which differ from the export's in places.
//
// Painting composes, innermost first: the content of the element's kind in its frame
// (CanvasElementContent); the element's opacity and blend mode acting on the finished content as
// one layer; the rotation about the frame's centre; then, for a balloon clipped to its panel, a
// mask in page axes: the panel clip frame. Nothing else is cut: a rotated element, an outline on the frame's edge and
// lettering that reaches past its frame show whole, as the page prints them. Over that, unturned
// and unmasked: the selection outline and the slots for the lettering path editor and the
// transform handles. The text of captions, balloons and lettering comes from the framework's one
// text layout (ComicTextDrawing::elementText), which every export draws too.
//
// Processed panel and image pictures come from a ProcessedComicImageView of the view's own;
// decoded balloon and sticker pictures and laid-out text are kept until the element's look
// changes (anything but where it stands; CanvasElementLook). On a raster painter the turned,
// masked content is kept as a bitmap at the painter's scale and pixel density and drawn as it is
// until the look, the mask or the scale changes (CanvasContentPicture), and so is the selection
// outline: a repaint or a move draws one bitmap instead of paths and text. After a move by a
// fraction of a pixel the bitmap is drawn at the nearest whole pixel, and made afresh at its exact
// place once the element has stood still for a moment (`changed` asks for that repaint).
// GUI thread only.
class CanvasElementView : public QObject {
    Q_OBJECT

public:
    // Draws one overlay in page space over the masked element.
    using OverlayPainter = std::function<void(QPainter& painter, const CanvasElementView& view)>;

    // What the view reports to the canvas.
    struct Callbacks {
        std::function<void()> onSelect;
        std::function<void(QSizeF translation, bool ended)> onDrag;
        std::function<void(const QString& label)> onBeginEditing;
        std::function<void()> onEndEditing;
    };

    explicit CanvasElementView(const ComicElement& element, QObject* parent = nullptr);
    ~CanvasElementView() override;

    // ---- Inputs ----
    const ComicElement& element() const { return m_element; }
    void setElement(const ComicElement& element);
    const CanvasSize& canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const CanvasSize& size) { m_canvasSize = size; }
    const std::optional<CanvasRect>& panelClipFrame() const { return m_panelClipFrame; }
    void setPanelClipFrame(const std::optional<CanvasRect>& frame) { m_panelClipFrame = frame; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected) { m_isSelected = selected; }
    bool isPrimarySelection() const { return m_isPrimarySelection; }
    void setPrimarySelection(bool primary) { m_isPrimarySelection = primary; }
    const Callbacks& callbacks() const { return m_callbacks; }
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Drops what was drawn from the theme's colours (placeholders, the progress indicator).
    void invalidateContent() { ++m_contentGeneration; }
    // Equal elements; image bytes still shared with each other are taken as equal unread.
    static bool sameElement(const ComicElement& a, const ComicElement& b);
    // Whether two elements look the same wherever they stand: equal but for the frame's origin.
    static bool sameLookApartFromPlace(const ComicElement& a, const ComicElement& b);

    void setLetteringPathEditorPainter(OverlayPainter painter) { m_pathEditorPainter = std::move(painter); }
    void setTransformHandlesPainter(OverlayPainter painter) { m_handlesPainter = std::move(painter); }

    // ---- Painting ----
    void paint(QPainter& painter);

    // The page rectangle outside which nothing of the element shows: the panel clip frame when
    // there is one; nothing otherwise.
    std::optional<QRectF> maskRect() const;
    // A page rectangle holding everything the element paints (before the selection overlays):
    // its turned frame with its outline, text that stands out of it and lettering's copies.
    QRectF paintBounds();
    // What a balloon's text sits in: its library picture when that decodes, else its outline.
    ComicTextDrawing::BalloonBody balloonBody() const;
    // The page rectangle that painting the view can touch: what the element paints and, when
    // shown, the selection outline, the transform handles and the lettering path editor.
    QRectF paintedBounds();
    // How often the content bitmap was drawn afresh: it is kept while nothing it shows changes.
    int contentRenderCount() const { return m_contentPicture.renderCount(); }
    // On the GUI thread: whether the content bitmap is stale for `painter` and the content can be
    // drawn on another thread (text and drawn shapes, which need neither icons nor pictures still
    // being made). If so, the view keeps what renderPreparedContentPicture draws with.
    bool prepareContentPictureElsewhere(const QPainter& painter);
    // Draws the prepared bitmap, on any thread, while the GUI thread waits for it; the next paint
    // then finds it fresh.
    void renderPreparedContentPicture();
    // The pixels of the prepared bitmap: what drawing it costs, roughly.
    qint64 preparedPictureArea() const;
    // Whether opacity or blending makes the element draw through an offscreen layer.
    bool drawsThroughLayer() const;
    bool showsSelectionOutline() const { return m_isSelected; }
    // Path lettering of the primary selection that is not locked.
    bool showsLetteringPathEditor() const;
    // The primary selection when it is not locked.
    bool showsTransformHandles() const;
    // The frame grown by 4 points on every side: the selection outline's and the handles' box.
    QRectF selectionBox() const;
    // The selection outline's path: a rounded rectangle on selectionBox().
    QPainterPath selectionOutline() const;
    static QPen selectionOutlinePen();

    // The placeholder title a sticker without a picture shows ("Missing Asset"); nothing for
    // every other element.
    std::optional<QString> placeholderTitle() const;
    // The processed picture of a panel or image element with image data; null otherwise.
    ProcessedComicImageView* processedImageView() const { return m_processedImage.get(); }

    // ---- Gestures (CanvasElementGestures.cpp) ----
    // The canvas finds the view and the control under a press and hands it the translation since
    // the press, in page points, once the pointer has moved. The move only reports through
    // onDrag. Resize, rotation and path edits take their rules from their sessions
    // (CanvasElementGestureState), open one edit at their first change, write the element through
    // the writer (the page, through the canvas) and close the edit at their end. A locked element
    // ignores the move and the resize; their first change selects an unselected element.
    using ElementWriter = std::function<void(const ComicElement& element)>;
    void setElementWriter(ElementWriter writer) { m_writeElement = std::move(writer); }
    // The resize handle or the knob under a page point, when the handles are shown.
    std::optional<TransformControl> transformControlAt(CanvasPoint point) const;
    // The lettering path editor's handle under a page point, when the editor is shown.
    std::optional<int> pathPointAt(CanvasPoint point) const;
    // Whether a page point lies on the element's unrotated frame, where its move drag starts.
    bool bodyContains(CanvasPoint point) const;

    void moveDragChanged(QSizeF translation);
    void moveDragEnded(QSizeF translation);
    void resizeChanged(ResizeHandle handle, QSizeF translation);
    void resizeEnded();
    void rotationChanged(QSizeF translation);
    void rotationEnded();
    // A change of another point than the one dragged starts its session within the same edit.
    void pathPointChanged(int index, QSizeF translation);
    void pathPointEnded();

    const CanvasElementGestureState& gestures() const { return m_gesture; }
    bool hasActiveGesture() const { return m_gesture.isActive(); }
    // A gesture cut off before its release (the view or its page went away, the window hid,
    // the release was lost) ends as a release would, so that its edit is closed exactly once.
    void endGestures();
    // Forgets the gesture without reporting anything: its edit was already ended elsewhere.
    void abandonGestures();

    // ---- Accessibility ----
    // "<kind display name> element".
    QString accessibilityLabel() const;
    // "canvas-element-<kind raw value>-<upper-case UUID>".
    QString accessibilityIdentifier() const;
    static QString accessibilityLabel(const ComicElement& element);
    static QString accessibilityIdentifier(const ComicElement& element);

    // ---- The canvas's drawing rules ----
    // The outline pen of a panel or image after its stroke style: dashes in points (held by
    // the pen in widths), round joins, miter limit 10; nothing at a width of 0 or less.
    static std::optional<QPen> viewStrokeStyle(const ComicElement& element, const QColor& color);
    // fontSize, else `defaultSize`, held to 4...512; the named face, else the system font at
    // `weight`; a name this machine lacks shows as the system font (ComicTextDrawing::elementFont).
    static QFont elementFont(const ComicElement& element, double defaultSize, QFont::Weight weight,
                             const FontRegistry& registry = FontRegistry::shared());
    // The tail list when it is present (even empty), else one tail from the single-tail fields.
    static QList<ComicBalloonTail> resolvedBalloonTails(const ComicElement& element);
    // (imageOffsetX x width / 2, imageOffsetY x height / 2).
    static QSizeF imageOffset(const ComicElement& element);
    // Where a processed picture of `imageSize` pixels is drawn in the frame, in frame-local
    // coordinates ((0, 0) the frame's top-left): fitted inside an inset or filling the frame,
    // zoomed by imageScale (never below 1) about its centre, moved by imageOffset().
    static QRectF importedImageRect(const ComicElement& element, const QSizeF& imageSize);
    // Balloon text is dark whatever the theme: balloons are light.
    static QColor balloonTextColor();

signals:
    // Something the view shows changed on its own (a picture arrived, the indicator turned).
    void changed();

private:
    void updateProcessedImage();
    void updateIndicatorTimer();
    // Empties what was made from the element's look.
    void lookChanged();
    // Draws the content from its bitmap, made afresh when stale; false when the painter cannot
    // take a bitmap (not raster, turned or sheared, or too large) and the content is to be drawn.
    CanvasContentPicture::Drawn paintContentPicture(QPainter& painter);
    // Draws the selection outline, from its bitmap when the painter takes one; its stroke covers
    // overlayOutlineBounds() on the page.
    CanvasContentPicture::Drawn paintSelectionOutline(QPainter& painter);
    QRectF overlayOutlineBounds() const;
    // The unturned frame, the page rectangle shown and the opacity of the content bitmap; empty
    // when nothing of the element shows.
    struct ContentPictureArea {
        QRectF frame;
        QRectF visible;
        double opacity = 1;
    };
    std::optional<ContentPictureArea> contentPictureArea();
    QRectF overlayBounds() const;
    void paintMasked(QPainter& painter);
    void paintThroughLayer(QPainter& painter);
    void paintTurnedContent(QPainter& painter);
    void paintOverlays(QPainter& painter) const;
    // The library picture of a balloon or sticker with image data; empty when it does not decode.
    const ComicDecodedImage& decodedPicture() const;

    ComicElement m_element;
    CanvasSize m_canvasSize;
    std::optional<CanvasRect> m_panelClipFrame;
    bool m_isSelected = false;
    bool m_isPrimarySelection = false;
    Callbacks m_callbacks;
    const FontRegistry* m_registry = &FontRegistry::shared(); // the faces text is set in
    OverlayPainter m_pathEditorPainter;
    OverlayPainter m_handlesPainter;

    std::unique_ptr<ProcessedComicImageView> m_processedImage;
    QTimer m_indicatorTimer;
    int m_indicatorPhase = 0;

    CanvasElementLook m_look;
    // Counts changes of what the content looks like: of the element's look, the processed
    // picture, the indicator's turn, the faces or the theme.
    quint64 m_contentGeneration = 1;
    CanvasContentPicture m_contentPicture;
    // Whether the content and outline bitmaps may be drawn up to half a pixel off their place;
    // cleared by the timer, which the view starts whenever it draws one so, until both are exact.
    bool m_takesShiftedPicture = true;
    CanvasContentPicture m_outlinePicture;
    QTimer m_exactPictureTimer;
    std::optional<CanvasContentPicture::Placement> m_preparedPicture;

    ElementWriter m_writeElement;
    CanvasElementGestureState m_gesture;
};
