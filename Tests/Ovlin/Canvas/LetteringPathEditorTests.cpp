/*
 * Exercises the handles for the points of a lettering path, which are stored as fractions of the
 * element's frame. A drag reaches the view as pathPointChanged calls carrying the whole movement
 * since the drag began, and pathPointEnded closes it; the view hands its changes to an element
 * writer and wraps them in one begin and one end of editing. EditedView records these calls. Other
 * tests ask for handle positions directly or through the accessible interface of a page canvas.
 */
#include <QAccessible>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

#include "Canvas/CanvasElementView.h"
#include "Canvas/LetteringPathEditor.h"
#include "Canvas/PageCanvasView.h"

using namespace Qt::StringLiterals;

namespace {

// Leaves the path unset, so a test starts from the default points unless it stores its own.
ComicElement pathLettering(CanvasRect frame)
{
    ComicElement made = ComicElement::make(ComicElementKind::lettering, frame.center());
    made.frame = frame;
    made.letteringMode = ComicLetteringMode::path;
    made.letteringPath.reset();
    return made;
}

// A primary selected view whose writes and editing calls are recorded.
struct EditedView {
    // The writer puts each written element back into the view, as the owner of the element would,
    // so the next step of a drag sees the stored path. The callbacks hold this, so the object must
    // stay where it was made.
    explicit EditedView(const ComicElement& element) : view(element)
    {
        view.setSelected(true);
        view.setPrimarySelection(true);
        view.setElementWriter([this](const ComicElement& written) {
            writes.append(written);
            view.setElement(written);
        });
        CanvasElementView::Callbacks callbacks;
        callbacks.onBeginEditing = [this](const QString& label) { begun.append(label); };
        callbacks.onEndEditing = [this] { ++ended; };
        view.setCallbacks(callbacks);
    }

    // An unset path reads as an empty list, so tests check the size before they index.
    QList<CanvasPoint> storedPath() const { return view.element().letteringPath.value_or(QList<CanvasPoint>()); }

    CanvasElementView view;
    ComicElementList writes;
    QStringList begun;
    int ended = 0;
};

void expectPoint(CanvasPoint actual, CanvasPoint expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

}

TEST(LetteringPathEditor, WithoutAStoredPathTheDefaultHandlesShow)
{
    ComicElement element = pathLettering({100, 100, 200, 100});
    // No path and a path of a single point are treated alike: one point makes no line, so the
    // default four show.
    for (const std::optional<QList<CanvasPoint>>& stored :
         {std::optional<QList<CanvasPoint>>(), std::optional<QList<CanvasPoint>>(QList<CanvasPoint>{{0.5, 0.5}})}) {
        element.letteringPath = stored;
        const QList<QPointF> centres = LetteringPathEditor::handleCentres(element);
        ASSERT_EQ(centres.size(), 4);
        // Worked from the frame at (100, 100): 100 + 0.08 x 200 = 116 across, and 100 + 0.68 x 100
        // = 168 down.
        const double xs[] = {116, 168, 232, 284}; // 8, 34, 66 and 92 % of the width
        const double ys[] = {168, 134, 134, 168};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(centres[i].x(), xs[i], 1e-9);
            EXPECT_NEAR(centres[i].y(), ys[i], 1e-9);
        }
    }
    // The first point is 2 off in both directions from the handle at (168, 134) and hits it. The
    // second is 32 from both middle handles and hits neither.
    EXPECT_EQ(LetteringPathEditor::handleAt(element, {170, 136}), std::optional<int>(1));
    EXPECT_EQ(LetteringPathEditor::handleAt(element, {200, 134}), std::nullopt);
}

// One drag of the second default point: the four default points are stored with that one moved,
// always from where it started, in one edit.
TEST(LetteringPathEditor, ADragStoresTheDefaultPathWithThePointMoved)
{
    EditedView edited(pathLettering({100, 100, 200, 100}));
    edited.view.pathPointChanged(1, {20, 0});
    // The translation counts from the start of the drag: 50 / 200 = 0.25 moves the point from 0.34
    // to 0.59. Added to the earlier 20 it would end at 0.69.
    edited.view.pathPointChanged(1, {50, 0});
    const QList<CanvasPoint> expected{{0.08, 0.68}, {0.59, 0.34}, {0.66, 0.34}, {0.92, 0.68}};
    ASSERT_EQ(edited.storedPath().size(), 4);
    for (int i = 0; i < 4; ++i)
        expectPoint(edited.storedPath()[i], expected[i]);
    // Two moves open a single edit, so the drag has one label.
    EXPECT_EQ(edited.begun, QStringList{u"Edit Lettering Path"_s});
    ASSERT_TRUE(edited.view.gestures().pathPoint);
    EXPECT_EQ(edited.view.gestures().pathPoint->index(), 1);
    // The origin stays at the starting point while the stored path moves on, which is what keeps
    // the steps from adding up.
    expectPoint(edited.view.gestures().pathPoint->origin(), {0.34, 0.34});
    edited.view.pathPointEnded();
    EXPECT_EQ(edited.ended, 1);
    EXPECT_FALSE(edited.view.hasActiveGesture());
    EXPECT_FALSE(edited.view.gestures().pathPoint.has_value());
}

// Each coordinate is held to 0 to 1 by itself, so a drag far out on one axis still moves the
// other: 20 down on a height of 100 takes y from 0.34 to 0.54 while x stops at 0.
TEST(LetteringPathEditor, PointsStopAtTheFrameEdges)
{
    const struct {
        QSizeF translation;
        CanvasPoint expected;
    } rows[] = {
        {{-1000, -1000}, {0, 0}},
        {{1000, 1000}, {1, 1}},
        {{-1000, 20}, {0, 0.54}},
        {{100, -500}, {0.84, 0}},
    };
    for (const auto& row : rows) {
        ComicElement element = pathLettering({100, 100, 200, 100});
        element.letteringPath = QList<CanvasPoint>{{0.34, 0.34}, {0.5, 0.5}};
        EditedView edited(element);
        edited.view.pathPointChanged(0, row.translation);
        ASSERT_EQ(edited.storedPath().size(), 2);
        expectPoint(edited.storedPath()[0], row.expected);
        expectPoint(edited.storedPath()[1], {0.5, 0.5});
    }
}

// A movement can't be turned into a fraction of a zero width, so nothing is written. The edit is
// still opened once and closed once, so the calls stay paired.
TEST(LetteringPathEditor, AFrameWithoutWidthOrHeightChangesNothing)
{
    EditedView edited(pathLettering({100, 100, 0, 100}));
    edited.view.pathPointChanged(2, {30, 30});
    EXPECT_TRUE(edited.writes.isEmpty());
    edited.view.pathPointEnded();
    EXPECT_EQ(edited.begun.size(), 1);
    EXPECT_EQ(edited.ended, 1);
}

// On turned lettering the editor turns with it: the handles sit on the turned points, and a
// pointer move along the turned frame's x axis moves the point along x.
TEST(LetteringPathEditor, TheEditorTurnsWithTheElement)
{
    ComicElement element = pathLettering({100, 100, 200, 100});
    element.rotationDegrees = 90;
    const QList<QPointF> centres = LetteringPathEditor::handleCentres(element);
    // (0.08, 0.68) is (-84, 18) from the centre (200, 150); a quarter turn clockwise: (-18, -84).
    EXPECT_NEAR(centres[0].x(), 182, 1e-9);
    EXPECT_NEAR(centres[0].y(), 66, 1e-9);

    EditedView edited(element);
    // The 50 is divided by the unturned width of 200, so x goes from 0.08 to 0.33 and y keeps its
    // value.
    edited.view.pathPointChanged(0, {0, 50}); // down the page is along the turned x axis
    expectPoint(edited.storedPath()[0], {0.33, 0.68});
}

TEST(LetteringPathEditor, OnlyTheUnlockedPrimaryPathLetteringShowsTheEditor)
{
    // This element shows the editor as it stands; each row then changes one condition, so a hidden
    // editor can be put down to that condition alone.
    const ComicElement shown = pathLettering({100, 100, 200, 100});
    const struct {
        const char* what;
        std::function<void(ComicElement&, bool& primary)> change;
    } rows[] = {
        {"locked", [](ComicElement& e, bool&) { e.isLocked = true; }},
        {"not primary", [](ComicElement&, bool& primary) { primary = false; }},
        {"caption", [](ComicElement& e, bool&) { e.kind = ComicElementKind::caption; }},
        {"block", [](ComicElement& e, bool&) { e.letteringMode = ComicLetteringMode::block; }},
        {"no mode", [](ComicElement& e, bool&) { e.letteringMode.reset(); }},
    };
    CanvasElementView reference(shown);
    reference.setPrimarySelection(true);
    EXPECT_TRUE(reference.showsLetteringPathEditor());
    // (116, 168) is the centre of the first default handle. The reference finds it there, so
    // finding none at the same place below means the editor is off.
    EXPECT_EQ(reference.pathPointAt({116, 168}), std::optional<int>(0));
    for (const auto& row : rows) {
        ComicElement element = shown;
        bool primary = true;
        row.change(element, primary);
        CanvasElementView view(element);
        view.setSelected(true);
        view.setPrimarySelection(primary);
        EXPECT_FALSE(view.showsLetteringPathEditor()) << row.what;
        EXPECT_EQ(view.pathPointAt({116, 168}), std::nullopt) << row.what;
    }
}

// Ten stored points give ten handles after the nine transform controls, named by number.
TEST(LetteringPathEditor, EachPointIsAnAccessibleHandle)
{
    ComicElement element = pathLettering({100, 100, 300, 100});
    QList<CanvasPoint> points;
    for (int i = 0; i < 10; ++i)
        points.append({0.05 + 0.1 * i, 0.5});
    element.letteringPath = points;
    ComicPage page = ComicPage::blank(1);
    page.elements = {element};
    std::optional<QUuid> primary = element.id;
    QSet<QUuid> selected{element.id};
    PageCanvasInputs inputs;
    // The bindings read and write the local variables by reference, so these are declared before
    // the canvas and outlive it.
    inputs.page = Binding<ComicPage>([&page] { return page; }, [&page](const ComicPage& p) { page = p; });
    inputs.selectedElementID = Binding<std::optional<QUuid>>([&primary] { return primary; },
                                                              [&primary](const std::optional<QUuid>& id) { primary = id; });
    inputs.selectedElementIDs =
        Binding<QSet<QUuid>>([&selected] { return selected; }, [&selected](const QSet<QUuid>& ids) { selected = ids; });
    PageCanvasView canvas(inputs);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(canvas.elementView(element.id));
    ASSERT_NE(accessible, nullptr);
    // Nine transform controls and ten points. The points come last, so point i is child 9 + i.
    ASSERT_EQ(accessible->childCount(), 19);
    for (int i = 0; i < 10; ++i) {
        QAccessibleInterface* handle = accessible->child(9 + i);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->text(QAccessible::Name), u"Path point "_s + QString::number(i + 1));
        EXPECT_EQ(accessible->indexOfChild(handle), 9 + i);
    }
    // The first point lies at 100 + 0.05 x 300 = 115 across and halfway down the frame, at 150.
    EXPECT_EQ(canvas.cursorAt({115, 150}).shape(), Qt::SizeAllCursor);

    primary.reset();
    selected.clear();
    // The variables were changed behind the canvas's back, so it is told to read them again. Once
    // the element is no longer selected, both the points and the transform controls are gone from
    // the same accessible object.
    canvas.reload();
    EXPECT_EQ(accessible->childCount(), 0);
}
