/*
 * Copies and pastes elements and pictures through the system clipboard, then compares the project,
 * selection, undo stack and error message with what is expected. Elements travel as JSON under
 * their own MIME type, and a single copied image is offered as a picture as well. Pasting elements
 * takes effect before the call returns, whereas a foreign picture arrives later through the event
 * loop, so those tests wait on the returned future. The clipboard is shared by the whole process,
 * which is why the fixture clears it before each test.
 */
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <limits>

#include "Model/ComicProjectJSON.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "OvlinKit/TestSupport.h"

namespace {

// The wording is spelled out here, so a changed message fails the tests. This one is expected for
// data that cannot be read or holds unusable values, the next for data that is too big.
const QString cannotPaste = QStringLiteral("The clipboard holds comic elements that Ovlin cannot paste.");
const QString tooLarge = QStringLiteral("Pasting these elements would make the comic larger than Ovlin can open.");

QByteArray pngOf(int width, int height, QColor color = QColor(30, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The name is stored as the element's text, which a paste keeps while it replaces the id. That
// lets find look elements up by name.
ComicElement named(ComicElementKind kind, const QString& name, CanvasRect frame = {100, 100, 120, 80})
{
    ComicElement element = OvlinTest::elementAt(kind, frame);
    element.text = name;
    return element;
}

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

// Puts the bytes on the clipboard unchecked, so tests can offer data that a copy would not
// produce.
void putOnClipboard(const QByteArray& elementsData)
{
    // Not deleted here: setMimeData hands the object over to the clipboard.
    auto* data = new QMimeData;
    data->setData(WorkspaceClipboard::elementsMimeType, elementsData);
    clipboard().setMimeData(data);
}

class WorkspaceClipboardTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // Clipboard contents outlive a test, and leftovers could otherwise be pasted by the next
        // one.
        clipboard().clear();
    }

    // Puts the elements on the first page and keeps the second as a target for pasting across
    // pages. Ids are kept, so tests can go on using those of their local elements.
    WorkspaceController& openWith(const ComicElementList& elements)
    {
        ComicProject project = makeProject(2);
        project.pages[0].elements = elements;
        return open(project);
    }

    // Returns the first match in page order, which is the original rather than a pasted copy of
    // the same name, or null if there is none. The pointer leads into the page's list, so look the
    // element up again after an edit.
    const ComicElement* find(const QString& name, int pageIndex = 0) const
    {
        for (const ComicElement& element : page(pageIndex).elements) {
            if (element.text == name)
                return &element;
        }
        return nullptr;
    }

    void selectAll()
    {
        QSet<QUuid> ids;
        for (const ComicElement& element : page(0).elements)
            ids.insert(element.id);
        controller->state().setSelectedElementIDs(ids);
    }
};

}

TEST_F(WorkspaceClipboardTest, OneImageElementRoundTripsWithEveryFieldAndOffersItsPicture)
{
    // Many fields are given values so that one lost on the way through JSON shows up in the
    // comparison of whole elements below.
    ComicElement image = named(ComicElementKind::image, "Photo", {40, 50, 160, 90});
    image.imageData = pngOf(16, 9);
    image.imageContentMode = ComicImageContentMode::fit;
    image.imageFilter = ComicImageFilter::noir;
    image.imageExposure = 0.25;
    image.rotationDegrees = 12;
    image.opacity = 0.5;
    image.isLocked = true;
    image.isPinned = true;
    image.fontName = QStringLiteral("Bangers-Regular");
    image.strokeStyle = ComicStrokeStyle::rough;
    WorkspaceController& workspace = openWith({image});
    const ComicElement original = page(0).elements.first();
    selectAll();

    workspace.clipboard().copySelectedElements();

    const QMimeData* data = clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(16, 9));
    const QByteArray json = data->data(WorkspaceClipboard::elementsMimeType);
    // The elements form a JSON array written on a single line, even for one element.
    EXPECT_TRUE(json.startsWith("[{"));
    EXPECT_FALSE(json.contains('\n'));
    // Copying is not an edit and leaves nothing to undo.
    EXPECT_EQ(stack->count(), 0);

    workspace.clipboard().pasteFromClipboard(false);

    ASSERT_EQ(page(0).elements.size(), 2);
    // A local copy, whose id and frame are set back to the original's once they have been checked.
    // The equality then covers the remaining fields. The origin moves by 12 each way, from (40,
    // 50) to (52, 62).
    ComicElement pasted = page(0).elements.last();
    EXPECT_NE(pasted.id, original.id);
    EXPECT_EQ(pasted.frame.origin, CanvasPoint(52, 62));
    pasted.id = original.id;
    pasted.frame = original.frame;
    EXPECT_EQ(pasted, original);
    EXPECT_EQ(pasted.imageData, original.imageData);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{page(0).elements.last().id});
    EXPECT_EQ(stack->undoText(), "Paste");
}

TEST_F(WorkspaceClipboardTest, TwoImagesGiveNoPictureAndAnEmptySelectionCopiesAnEmptyList)
{
    ComicElement first = named(ComicElementKind::image, "One");
    first.imageData = pngOf(4, 4);
    ComicElement second = named(ComicElementKind::image, "Two");
    second.imageData = pngOf(5, 5);
    WorkspaceController& workspace = openWith({first, second});
    selectAll();

    workspace.clipboard().copySelectedElements();
    EXPECT_FALSE(clipboard().mimeData()->hasImage());
    EXPECT_FALSE(clipboard().mimeData()->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(ComicProjectJSON::decodeElements(clipboard().mimeData()->data(WorkspaceClipboard::elementsMimeType)).size(), 2);

    // This id belongs to no element, so there is a selection but nothing to copy. The copy still
    // replaces the two images on the clipboard, with an empty array.
    workspace.state().setSelectedElementIDs({QUuid::createUuid()});
    workspace.clipboard().copySelectedElements();
    EXPECT_EQ(clipboard().mimeData()->data(WorkspaceClipboard::elementsMimeType), QByteArray("[]"));
    const ComicProject before = project();
    // Pasting an empty list counts as success: no undo entry and no message, but the stray
    // selection is emptied.
    workspace.clipboard().pasteFromClipboard(false);
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().errorMessage());
}

TEST_F(WorkspaceClipboardTest, ACopyWithANumberThatCannotBeWrittenKeepsTheClipboard)
{
    ComicElement broken = named(ComicElementKind::panel, "Broken");
    // JSON has no way to write NaN, so encoding the element fails.
    broken.opacity = std::numeric_limits<double>::quiet_NaN();
    WorkspaceController& workspace = openWith({broken});
    // A marker that must survive: the failed copy may neither clear the clipboard nor leave a
    // partial result on it.
    clipboard().setText(QStringLiteral("kept"));
    selectAll();

    workspace.clipboard().copySelectedElements();

    EXPECT_EQ(clipboard().text(), "kept");
    EXPECT_FALSE(clipboard().mimeData()->hasFormat(WorkspaceClipboard::elementsMimeType));
}

TEST_F(WorkspaceClipboardTest, PastesLandTwelvePointsOnAndStayInsideThePage)
{
    // Edge ends at 512 + 100 = 612 and 692 + 100 = 792, the right and bottom edges of the page. It
    // has no room for the 12-point shift and stays put, while Inside moves freely.
    WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "Inside", {100, 200, 100, 100}),
                                               named(ComicElementKind::panel, "Edge", {512, 692, 100, 100})});
    selectAll();
    workspace.clipboard().copySelectedElements();

    workspace.clipboard().pasteFromClipboard(false);
    // The second paste lands exactly on the first, because the shift is counted from the copied
    // frame and does not add up.
    workspace.clipboard().pasteFromClipboard(false);

    ASSERT_EQ(page(0).elements.size(), 6);
    // Two originals come first, so the pasted pairs start at indexes 2 and 4, with Edge right
    // behind Inside in both.
    for (int i : {2, 4}) {
        EXPECT_EQ(page(0).elements[i].frame.origin, CanvasPoint(112, 212));
        EXPECT_EQ(page(0).elements[i + 1].frame.origin, CanvasPoint(512, 692));
    }
    // Only the latest pair is selected, and each paste is a single undo step however many elements
    // it brings.
    EXPECT_EQ(workspace.state().selectedElementIDs(), (QSet<QUuid>{page(0).elements[4].id, page(0).elements[5].id}));
    EXPECT_EQ(stack->count(), 2);

    // Into another page of the project, at the copied place.
    workspace.state().setSelectedPage(page(1).id);
    workspace.clipboard().pasteFromClipboard(false);
    ASSERT_EQ(page(1).elements.size(), 2);
    // The shift applies on another page as well: x goes from 100 to 112 and y from 200 to 212.
    EXPECT_EQ(page(1).elements[0].frame.origin, CanvasPoint(112, 212));

    // Without a page nothing is inserted and the selection is emptied.
    workspace.state().setSelectedPageID(std::nullopt);
    // Set explicitly so that the paste has a selection to empty.
    workspace.state().setSelectedElementIDs({page(0).elements[0].id});
    const ComicProject before = project();
    workspace.clipboard().pasteFromClipboard(false);
    EXPECT_EQ(project(), before);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
}

TEST_F(WorkspaceClipboardTest, PasteAndMatchStyleTakesFillStrokeAndFontFromThePrimarySelection)
{
    ComicElement copied = named(ComicElementKind::caption, "Copied");
    copied.fillHex = QStringLiteral("#111111");
    copied.strokeHex = QStringLiteral("#222222");
    copied.strokeWidth = 3;
    copied.fontName = QStringLiteral("Bangers-Regular");
    copied.fontSize = 20;
    ComicElement source = named(ComicElementKind::panel, "Source", {300, 300, 100, 100});
    source.fillHex = QStringLiteral("#AABBCC");
    source.strokeHex = QStringLiteral("#DDEEFF");
    source.strokeWidth = 9;
    // The source has no font of its own, which checks that matching also carries over the absence
    // of a value instead of keeping the copied font.
    source.fontName.reset();
    source.fontSize.reset();
    WorkspaceController& workspace = openWith({copied, source});
    workspace.state().setSelectedElementIDs({find("Copied")->id});
    workspace.clipboard().copySelectedElements();

    // Without a source: pasted as copied, under the matching label.
    workspace.state().setSelectedElementIDs({});
    // An empty selection offers no style to match, but the command still pastes and keeps its own
    // undo label.
    workspace.clipboard().pasteFromClipboard(true);
    EXPECT_EQ(stack->undoText(), "Paste and Match Style");
    EXPECT_EQ(page(0).elements.last().fillHex, "#111111");
    EXPECT_EQ(page(0).elements.last().fontName, QStringLiteral("Bangers-Regular"));

    workspace.state().setSelectedElementIDs({find("Source")->id});
    workspace.clipboard().pasteFromClipboard(true);
    const ComicElement& matched = page(0).elements.last();
    EXPECT_EQ(matched.fillHex, "#AABBCC");
    EXPECT_EQ(matched.strokeHex, "#DDEEFF");
    EXPECT_FALSE(matched.fontName);
    EXPECT_FALSE(matched.fontSize);
    // The stroke width is not part of the matched style: it stays at the copied 3 and does not
    // become the source's 9.
    EXPECT_EQ(matched.strokeWidth, 3);
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(WorkspaceClipboardTest, GroupsLocksAndAttachmentsFollowWhatWasCopied)
{
    ComicElement a = named(ComicElementKind::panel, "A");
    ComicElement b = named(ComicElementKind::balloon, "B");
    ComicElement c = named(ComicElementKind::caption, "C");
    // One group of three, of which the first copy takes two and the second copy only one.
    a.groupID = b.groupID = c.groupID = QUuid::createUuid();
    a.isLocked = true;
    b.attachedPanelID = a.id;
    WorkspaceController& workspace = openWith({a, b, c});

    workspace.state().setSelectedElementIDs({a.id, b.id});
    workspace.clipboard().copySelectedElements();
    workspace.clipboard().pasteFromClipboard(false);
    // The three originals fill indexes 0 to 2. These references point into the page's list and are
    // used only before the next paste changes it.
    const ComicElement& pastedA = page(0).elements[3];
    const ComicElement& pastedB = page(0).elements[4];
    ASSERT_TRUE(pastedA.groupID);
    EXPECT_EQ(pastedA.groupID, pastedB.groupID);
    // The two copies share a new group rather than joining the original one.
    EXPECT_NE(pastedA.groupID, a.groupID);
    EXPECT_TRUE(pastedA.isLocked);
    // The attachment is redirected to the pasted panel, since that panel was copied along with the
    // balloon.
    EXPECT_EQ(pastedB.attachedPanelID, pastedA.id);

    workspace.state().setSelectedElementIDs({b.id});
    workspace.clipboard().copySelectedElements();
    workspace.clipboard().pasteFromClipboard(false);
    // A lone member of a group comes back ungrouped, and with its panel not copied the balloon is
    // attached to nothing, not to the original panel.
    EXPECT_FALSE(page(0).elements.last().groupID);
    EXPECT_FALSE(page(0).elements.last().attachedPanelID);
}

TEST_F(WorkspaceClipboardTest, HostileElementDataChangesNothingAndSaysWhy)
{
    ComicElement valid = named(ComicElementKind::panel, "Valid");
    const QByteArray validJson = ComicProjectJSON::encodeElements({valid});
    ComicElement pathOnly = named(ComicElementKind::image, "PathOnly");
    // A path with no image bytes beside it has to be refused, because the clipboard carries
    // nothing the path could refer to.
    pathOnly.imageStoragePath = QStringLiteral("Assets/elsewhere.image");
    ComicElement huge = named(ComicElementKind::image, "Huge");
    huge.imageData = QByteArray(70 * 1024 * 1024, 'x');
    // The copies all share one id, yet the expected message is the one about size.
    ComicElementList many(20001, valid);

    struct Case {
        const char* name;
        QByteArray data;
        QString message;
    };
    // The broken inputs are cut from valid JSON so that one thing is wrong in each. Taking off the
    // first and last character leaves a bare object without its array. The replacements turn
    // "x":100 into "x":NaN,"y0":100, which moves the old number to an extra key and keeps the text
    // balanced. 1e999 is well-formed JSON but too large for a double.
    const QList<Case> cases = {
        {"not JSON", "[{\"kind\":", cannotPaste},
        {"not an array", validJson.mid(1, validJson.size() - 2), cannotPaste},
        {"a NaN frame", QByteArray(validJson).replace("\"x\":", "\"x\":NaN,\"y0\":"), cannotPaste},
        {"a frame out of range", QByteArray(validJson).replace("\"x\":", "\"x\":1e999,\"y0\":"), cannotPaste},
        {"a storage path without bytes", ComicProjectJSON::encodeElements({pathOnly}), cannotPaste},
        {"a 70 MB image", ComicProjectJSON::encodeElements({huge}), tooLarge},
        {"20,001 elements", ComicProjectJSON::encodeElements(many), tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, so that the project, undo count and message checked below
        // belong to this paste alone.
        WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "Here")});
        const ComicProject before = project();
        putOnClipboard(c.data);
        workspace.clipboard().pasteFromClipboard(false);
        EXPECT_EQ(project(), before);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(workspace.state().errorMessage(), c.message);
    }
}

// A picture from another application is prepared off the GUI thread through the picture import
// (fitted to 4096 pixels, into the empty panel): the paste returns with the panel still empty and
// the picture arrives through the event loop, whether the clipboard holds the encoded bytes or
// only an image, also beside elements data that fails.
TEST_F(WorkspaceClipboardTest, AForeignPictureGoesThroughTheImportIntoAnEmptyPanel)
{
    // Wider than the import limit: fitting 6000 by 3000 to 4096 keeps the 2:1 shape and gives 4096
    // by 2048.
    QImage picture(6000, 3000, QImage::Format_RGB32);
    picture.fill(QColor(20, 140, 60));
    const QByteArray png = pngOf(6000, 3000, QColor(20, 140, 60));
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
    };
    // In the last case the elements data cannot be parsed. The paste then has to fall back to the
    // picture and report no error.
    const QList<Case> cases = {
        {"an image", [&](QMimeData& data) { data.setImageData(picture); }},
        {"PNG bytes", [&](QMimeData& data) { data.setData(QStringLiteral("image/png"), png); }},
        {"PNG bytes beside broken elements data",
         [&](QMimeData& data) {
             data.setData(QStringLiteral("image/png"), png);
             data.setData(WorkspaceClipboard::elementsMimeType, "[{");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "Empty", {100, 100, 300, 150})});
        auto* data = new QMimeData;
        c.fill(*data);
        clipboard().setMimeData(data);

        QFuture<void> pasted = workspace.clipboard().pasteFromClipboard(true);
        // Checked before the event loop gets to run, which is the only moment that shows the
        // import has not blocked the caller.
        EXPECT_FALSE(pasted.isFinished());
        EXPECT_FALSE(find("Empty")->imageData);
        // qWaitFor keeps processing events while it waits. The picture is delivered through the
        // event loop, so a plain blocking wait would hold up the delivery.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.isFinished(); }, 20000));

        // Still one element: the picture fills the empty panel instead of adding an image element
        // next to it.
        ASSERT_EQ(page(0).elements.size(), 1);
        ASSERT_TRUE(find("Empty")->imageData);
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(*find("Empty")->imageData));
        EXPECT_EQ(stored.size(), QSize(4096, 2048));
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{find("Empty")->id});
        EXPECT_FALSE(workspace.state().errorMessage());
        EXPECT_EQ(stack->count(), 1);
    }
}

TEST_F(WorkspaceClipboardTest, AnUnreadablePictureChangesNothingAndSaysWhy)
{
    WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "Empty")});
    const ComicProject before = project();
    auto* data = new QMimeData;
    // Starts with the PNG signature, so it looks like a PNG, but what follows cannot be decoded.
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\nnot really"));
    clipboard().setMimeData(data);

    QFuture<void> pasted = workspace.clipboard().pasteFromClipboard(false);
    // The future finishes on failure too; the error is reported only through the workspace's
    // message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.isFinished(); }));
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(workspace.state().errorMessage(), QStringLiteral("The selected file is not a supported image."));
}

// The copied picture is offered in its stored encoding as it is; PNG and the decoded image are
// made when a receiver asks.
TEST_F(WorkspaceClipboardTest, ACopiedJpegIsOfferedAsStoredAndAsPngOnRequest)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(200, 90, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG", 90));
    ComicElement image = named(ComicElementKind::image, "Photo");
    image.imageData = jpeg;
    // The project must be open before page(0) is read. C++17 guarantees this by evaluating the
    // object a method is called on before the arguments.
    openWith({image}).state().setSelectedElementIDs({page(0).elements.first().id});

    controller->clipboard().copySelectedElements();

    const QMimeData* data = clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    // The last name is the format under which Qt offers a decoded image. All three are announced
    // at copy time, before any conversion is asked for.
    for (const char* type : {"image/jpeg", "image/png", "application/x-qt-image"})
        EXPECT_TRUE(data->hasFormat(QString::fromLatin1(type))) << type;
    // Equality byte for byte shows that the stored JPEG is handed on as it is and not encoded a
    // second time.
    EXPECT_EQ(data->data(QStringLiteral("image/jpeg")), jpeg);
    QImage offered;
    ASSERT_TRUE(offered.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(offered.size(), QSize(64, 48));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(64, 48));
}
