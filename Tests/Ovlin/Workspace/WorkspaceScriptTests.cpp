/*
 * These tests drive a workspace's script commands and check what they leave in the project, the
 * selection and the undo stack. They insert script lines as page elements, store the script and
 * its insertion styles, build drafts from photos and lay a page out again. Each test opens a
 * project built in memory, calls the command and reads the result back through the fixture. Where
 * a test names its own starting value project, that local hides the fixture's accessor, so the
 * current state is read as this->project().
 */
#include <algorithm>

#include "Catalogs/ComicScriptDragPayload.h"
#include "Catalogs/ComicScriptParser.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

namespace {

// Adds short builders for script lines and scripts to the shared workspace fixture. The tests rely
// on an inserted line being appended to the first page, which is why lastElement() finds it.
class WorkspaceScriptTest : public WorkspaceTest {
protected:
    // Every call makes a new id, so two lines with the same text are still different script
    // elements. A test that needs the id later has to keep the returned value.
    static ComicScriptElement line(ComicScriptElementKind kind, const QString& text,
                                   std::optional<QString> speaker = std::nullopt)
    {
        return {QUuid::createUuid(), kind, std::move(speaker), text};
    }

    // The project's script holding `lines` as the parser would give them back.
    static ComicScript scriptOf(const QList<ComicScriptElement>& lines)
    {
        // The raw text is derived from the elements, so both halves of the script agree from the
        // start. A test can then put a change in either half down to the command it ran.
        ComicScript script;
        script.elements = lines;
        script.rawText = script.formattedText();
        return script;
    }

    // This is a reference into the current page. Take a copy, as some tests do, when the element
    // is still needed after another insertion.
    const ComicElement& lastElement() const { return page(0).elements.last(); }

    static CanvasPoint centre(const ComicElement& element) { return element.frame.center(); }
};

// A panel holding real picture bytes, at the given frame.
ComicElement photoPanel(const CanvasRect& frame, const QColor& colour)
{
    // QImage leaves its pixels uninitialised, so the fill has to come before the encoding or the
    // bytes would be unpredictable.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, frame.center());
    // make() is given only a centre, so the whole frame is replaced here to get the exact
    // rectangle the caller asked for.
    panel.frame = frame;
    panel.replaceImageData(ImportPictures::encoded(image, "png"), ComicImageContentMode::fill);
    return panel;
}

// A photo as the draft command takes it. Different colours give different encoded bytes, which
// lets a test tell the photos apart and check their order.
ComicVozadovadPhoto photo(const QColor& colour, int width = 60, int height = 40)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The cast keeps the division from being done in integers: 60 by 40 gives 1.5, not 1.
    return ComicVozadovadPhoto(QUuid::createUuid(), ImportPictures::encoded(image, "png"), double(width) / height);
}

// Collects the picture bytes in element order. Panels without a picture and pictures in other
// kinds of element are left out, so equal lists mean the same photos in the same order, however
// many empty panels lie between them.
QList<QByteArray> photosInPanels(const ComicPage& page)
{
    QList<QByteArray> photos;
    for (const ComicElement& element : page.elements) {
        if (element.kind == ComicElementKind::panel && element.imageData)
            photos.append(*element.imageData);
    }
    return photos;
}

}

TEST_F(WorkspaceScriptTest, LinesWithoutASelectedPanelFollowTheStaggeredPattern)
{
    // The expected positions below are fractions of the page size, so the size is asserted first;
    // with another size every row of the table would be off.
    WorkspaceController& workspace = open(makeProject(1));
    ASSERT_EQ(page(0).width, 612);
    ASSERT_EQ(page(0).height, 792);

    struct Expected {
        int number; // 1-based position of the inserted line
        double x;
        double y;
    };
    const QList<Expected> expected = {
        {1, 214.2, 190.08}, {2, 397.8, 190.08}, {3, 214.2, 324.72}, {4, 397.8, 324.72},
        {7, 214.2, 792 * 0.75}, {8, 397.8, 792 * 0.75}, {9, 214.2, 190.08},
    };
    QList<CanvasPoint> centres;
    for (int n = 1; n <= 9; ++n) {
        workspace.script().insertScriptElement(line(ComicScriptElementKind::dialogue, QStringLiteral("Line %1").arg(n)));
        centres.append(centre(lastElement()));
    }
    // The positions are products of fractions that binary floating point can't hold exactly, hence
    // the small tolerance instead of equality.
    for (const Expected& row : expected) {
        SCOPED_TRACE(row.number);
        EXPECT_NEAR(centres[row.number - 1].x, row.x, 1e-9);
        EXPECT_NEAR(centres[row.number - 1].y, row.y, 1e-9);
    }
    // Nine insertions give nine undo steps: consecutive insertions are not merged. Each one also
    // moves the selection to the element it made.
    EXPECT_EQ(stack->count(), 9);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Page"));
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{lastElement().id});
    EXPECT_EQ(workspace.state().selectedElementID(), lastElement().id);
}

TEST_F(WorkspaceScriptTest, ALineLandsOnTheSelectedPanelAndABalloonIsAttachedToIt)
{
    ComicProject project = makeProject(1);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {0, 0});
    // The centre of this frame is (100 + 300 / 2, 120 + 200 / 2) = (250, 220), where the balloon
    // is expected.
    panel.frame = CanvasRect(100, 120, 300, 200);
    project.pages[0].elements.append(panel);
    WorkspaceController& workspace = open(project);
    workspace.state().setSelectedElementIDs({panel.id});

    workspace.script().insertScriptElement(line(ComicScriptElementKind::dialogue, QStringLiteral("Hi"), QStringLiteral("Alex")));
    const ComicElement balloon = lastElement();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    EXPECT_EQ(centre(balloon), (CanvasPoint{250, 220}));
    EXPECT_EQ(balloon.attachedPanelID, panel.id);
    EXPECT_EQ(balloon.text, QStringLiteral("Hi"));

    // The balloon is now the selection: the next line falls back on the pattern, unattached.
    workspace.script().insertScriptElement(line(ComicScriptElementKind::caption, QStringLiteral("Later")));
    // This is the second place of the pattern, not the first: the balloon counts as the first line
    // although the panel decided where it went.
    EXPECT_NEAR(centre(lastElement()).x, 397.8, 1e-9);
    EXPECT_NEAR(centre(lastElement()).y, 190.08, 1e-9);
    EXPECT_EQ(lastElement().attachedPanelID, std::nullopt);
}

TEST_F(WorkspaceScriptTest, AnInsertedElementIsHeldInsideThePage)
{
    ComicProject project = makeProject(1);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {0, 0});
    // The panel's centre is (595, 775), 17 units from both the right and the bottom edge of a 612
    // by 792 page. Lettering centred there has to be pushed back until its far edges meet the
    // page's edges.
    panel.frame = CanvasRect(580, 760, 30, 30);
    project.pages[0].elements.append(panel);
    WorkspaceController& workspace = open(project);
    workspace.state().setSelectedElementIDs({panel.id});

    workspace.script().insertScriptElement(line(ComicScriptElementKind::lettering, QStringLiteral("KRAK!")));
    const ComicElement lettering = lastElement();
    EXPECT_EQ(lettering.kind, ComicElementKind::lettering);
    EXPECT_GT(lettering.frame.size.width, 612 - 595.0); // its default frame would stick out
    EXPECT_DOUBLE_EQ(lettering.frame.origin.x + lettering.frame.size.width, 612);
    EXPECT_DOUBLE_EQ(lettering.frame.origin.y + lettering.frame.size.height, 792);
}

TEST_F(WorkspaceScriptTest, AKindsInsertionStyleIsAppliedOnlyWhenOfferedAndSetsTheFontOnlyWhenItHasOne)
{
    ComicElementStyle withFont{QUuid::createUuid(), QStringLiteral("Loud"), QStringLiteral("#FF0000"),
                               QStringLiteral("#00FF00"), 5, 9, QStringLiteral("Bangers-Regular"), 30,
                               std::nullopt, ComicStrokeStyle::clean};
    // Same colours and measures as the first style but with no font and no font size, so any
    // difference between the two insertions comes from the missing font alone.
    ComicElementStyle withoutFont = withFont;
    withoutFont.id = QUuid::createUuid();
    withoutFont.name = QStringLiteral("Quiet");
    withoutFont.fontName.reset();
    withoutFont.fontSize.reset();

    ComicProject project = makeProject(1);
    project.styles = QList<ComicElementStyle>{withFont, withoutFont};
    ComicScript script;
    // The three kinds cover the three cases: a style with a font, a style without one, and an id
    // that matches no style in the project.
    script.setStyleID(withFont.id, ComicScriptElementKind::dialogue);
    script.setStyleID(withoutFont.id, ComicScriptElementKind::caption);
    script.setStyleID(QUuid::createUuid(), ComicScriptElementKind::lettering); // no such style
    project.script = script;
    WorkspaceController& workspace = open(project);

    // Elements made straight from the payload, without any insertion style, serve as the baseline
    // for the values a style must leave alone.
    const ComicElement plainCaption = ComicScriptDragPayload(line(ComicScriptElementKind::caption, {})).makeCanvasElement({});
    const ComicElement plainLettering =
        ComicScriptDragPayload(line(ComicScriptElementKind::lettering, {})).makeCanvasElement({});

    workspace.script().insertScriptElement(line(ComicScriptElementKind::dialogue, QStringLiteral("A")));
    EXPECT_EQ(lastElement().fillHex, withFont.fillHex);
    EXPECT_EQ(lastElement().strokeWidth, 5);
    EXPECT_EQ(lastElement().fontName, withFont.fontName);
    EXPECT_EQ(lastElement().fontSize, withFont.fontSize);

    workspace.script().insertScriptElement(line(ComicScriptElementKind::caption, QStringLiteral("B")));
    EXPECT_EQ(lastElement().fillHex, withoutFont.fillHex);
    EXPECT_EQ(lastElement().cornerRadius, 9);
    EXPECT_EQ(lastElement().fontName, plainCaption.fontName);
    EXPECT_EQ(lastElement().fontSize, plainCaption.fontSize);

    workspace.script().insertScriptElement(line(ComicScriptElementKind::lettering, QStringLiteral("C")));
    // An id that can't be found is treated like no style: the element keeps its default fill and
    // carries no style id.
    EXPECT_EQ(lastElement().fillHex, plainLettering.fillHex);
    EXPECT_EQ(lastElement().styleID, std::nullopt);
}

TEST_F(WorkspaceScriptTest, LinkedTextsFlowBackIntoTheScriptButAPanelLineKeepsItsOwn)
{
    const ComicScriptElement panelLine = line(ComicScriptElementKind::panel, QStringLiteral("A quiet street"));
    const ComicScriptElement dialogueLine =
        line(ComicScriptElementKind::dialogue, QStringLiteral("Did you hear that?"), QStringLiteral("Alex"));
    ComicProject project = makeProject(1);
    project.script = scriptOf({panelLine, dialogueLine});
    WorkspaceController& workspace = open(project);

    // The panel line goes in first so that the dialogue balloon ends up as the last element, which
    // is the one edited below.
    workspace.script().insertScriptElement(panelLine);
    workspace.script().insertScriptElement(dialogueLine);
    EXPECT_EQ(this->project().script->elements[0].text, QStringLiteral("A quiet street"));
    EXPECT_EQ(lastElement().scriptElementID, dialogueLine.id);

    ComicPage edited = page(0);
    // The page is edited as a copy and set back whole. The balloon's scriptElementID is what leads
    // its new text to the second script line.
    edited.elements.writable(edited.elements.size() - 1).text = QStringLiteral("What was that?");
    workspace.editPath().currentPage().set(edited);
    EXPECT_EQ(this->project().script->elements[1].text, QStringLiteral("What was that?"));
    // The raw text is rebuilt along with the element, and the speaker stays in front of the
    // changed words.
    EXPECT_EQ(this->project().script->rawText, QStringLiteral("Panel: A quiet street\nAlex: What was that?"));
    EXPECT_EQ(this->project().script->elements[0].text, QStringLiteral("A quiet street"));
}

TEST_F(WorkspaceScriptTest, WithoutACurrentPageNothingIsInserted)
{
    WorkspaceController& workspace = open(makeProject(1));
    // Clearing the selected page leaves the project's page in place, so the insertion has a page
    // it could use but none that is current.
    workspace.state().setSelectedPage(std::nullopt);
    const ComicProject before = project();
    workspace.script().insertScriptElement(line(ComicScriptElementKind::dialogue, QStringLiteral("Hi")));
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(WorkspaceScriptTest, TheScriptIsWrittenAndStampedWithoutAnUndoStepOnlyWhenItDiffers)
{
    WorkspaceController& workspace = open(makeProject(1));
    const QDateTime before = project().modifiedAt;
    int changes = 0;
    // Counts the notifications, so that the second, identical update can be shown to announce
    // nothing.
    QObject::connect(&workspace, &WorkspaceController::projectChanged, [&] { ++changes; });

    const ComicScript script = scriptOf(ComicScriptParser::parse(QStringLiteral("Bob: hi")));
    workspace.script().updateScript(script);
    EXPECT_EQ(project().script, script);
    EXPECT_GT(project().modifiedAt, before);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(changes, 1);

    workspace.script().updateScript(script);
    EXPECT_EQ(changes, 1);
}

TEST_F(WorkspaceScriptTest, AutomaticOnAProjectWithoutAScriptMakesAnEmptyScriptInOneStep)
{
    WorkspaceController& workspace = open(makeProject(1));
    ASSERT_FALSE(project().script);

    // No style means automatic. The project gains a script equal to a default one, and that
    // creation is itself an undoable step.
    workspace.script().updateScriptStyle(ComicScriptElementKind::dialogue, std::nullopt);
    ASSERT_TRUE(project().script);
    EXPECT_EQ(*project().script, ComicScript());
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Change Script Insertion Style"));

    // Repeating the choice changes nothing, so no second step may appear on the stack.
    workspace.script().updateScriptStyle(ComicScriptElementKind::dialogue, std::nullopt);
    EXPECT_EQ(stack->count(), 1);

    const QUuid styleID = QUuid::createUuid();
    workspace.script().updateScriptStyle(ComicScriptElementKind::thought, styleID);
    EXPECT_EQ(project().script->styleID(ComicScriptElementKind::thought), styleID);
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(WorkspaceScriptTest, ADraftReplacesEveryPageInOneStepAndSwitchesToEditingTheFirst)
{
    ComicProject project = makeProject(5, 2);
    project.script = scriptOf(ComicScriptParser::parse(QStringLiteral("# Start")));
    WorkspaceController& workspace = open(project);
    // Start with a selection and in compose mode, so that the cleared selection and the switch to
    // editing below are real changes.
    workspace.state().setSelectedElementIDs({project.pages[0].elements[0].id});
    ASSERT_EQ(workspace.state().workspaceMode(), WorkspaceMode::compose);

    const QList<ComicVozadovadPhoto> photos = {photo(Qt::red), photo(Qt::green), photo(Qt::blue)};
    workspace.script().createVozadovadDraft(ComicVozadovadKind::photoStory, photos);

    ASSERT_FALSE(this->project().pages.isEmpty());
    // Compares every old id with every new one: the draft's pages are new pages, not old ones with
    // other content.
    for (const ComicPage& old : project.pages) {
        for (const ComicPage& made : this->project().pages)
            EXPECT_NE(made.id, old.id);
    }
    // Joining the photos page by page checks their order without fixing how many pages the draft
    // spreads them over.
    QList<QByteArray> placed;
    for (const ComicPage& made : this->project().pages)
        placed += photosInPanels(made);
    EXPECT_EQ(placed, (QList<QByteArray>{photos[0].data(), photos[1].data(), photos[2].data()}));
    EXPECT_EQ(this->project().script, project.script);
    EXPECT_EQ(workspace.state().selectedPageID(), this->project().pages.first().id);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_EQ(workspace.state().selectedElementID(), std::nullopt);
    EXPECT_EQ(workspace.state().workspaceMode(), WorkspaceMode::edit);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Create Vozadovad Draft"));

    stack->undo();
    EXPECT_EQ(this->project().pages, project.pages);
    // Undo brings back the pages but not the mode, which is not part of the undo step.
    EXPECT_EQ(workspace.state().workspaceMode(), WorkspaceMode::edit);
}

TEST_F(WorkspaceScriptTest, ABlankDraftIsOnePageAndARefusedDraftChangesNothing)
{
    WorkspaceController& workspace = open(makeProject(3));
    workspace.script().createVozadovadDraft(ComicVozadovadKind::blank, {photo(Qt::red), photo(Qt::blue)});
    ASSERT_EQ(project().pages.size(), 1);
    EXPECT_TRUE(photosInPanels(page(0)).isEmpty());

    // More photos than a project has pages for: the generator's sentence, and nothing else.
    const ComicProject before = project();
    // At six photos a page, 500 pages hold 3000 photos, so 3001 is the smallest number that needs
    // page 501.
    const QList<ComicVozadovadPhoto> tooMany(3001, photo(Qt::red));
    workspace.script().createVozadovadDraft(ComicVozadovadKind::photoStory, tooMany);
    EXPECT_EQ(project(), before);
    // The single step is the blank draft made above; the refused draft adds none.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(workspace.state().errorMessage(),
              QStringLiteral("These photos would make 501 pages, but a project can hold at most 500. "
                             "Choose fewer photos."));
}

TEST_F(WorkspaceScriptTest, ALayoutWithoutRoomForThePhotosSaysSoAndChangesNothing)
{
    ComicProject project = makeProject(1);
    project.pages[0].elements = {photoPanel(CanvasRect(20, 20, 280, 300), Qt::red),
                                 photoPanel(CanvasRect(310, 20, 280, 300), Qt::blue)};
    WorkspaceController& workspace = open(project);

    // The blank layout has no panel to hold a photo, so the two on the page would be lost. The
    // command refuses before it touches the page.
    workspace.script().reflowCurrentPage(ComicPageTemplate::blank);
    EXPECT_EQ(workspace.state().errorMessage(),
              QStringLiteral("This layout has room for 0 photos, but the page contains 2. Choose a larger layout first."));
    EXPECT_EQ(this->project(), project);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(WorkspaceScriptTest, AReflowKeepsThePageAndItsPhotosInOneUndoableStep)
{
    ComicProject project = makeProject(1);
    project.pages[0].elements = {photoPanel(CanvasRect(20, 20, 280, 300), Qt::red),
                                 photoPanel(CanvasRect(310, 20, 280, 300), Qt::blue)};
    WorkspaceController& workspace = open(project);
    workspace.state().setSelectedElementIDs({project.pages[0].elements[1].id});

    // Four panels have room for both photos. Two panels stay empty, and photosInPanels() skips
    // them in the comparison below.
    workspace.script().reflowCurrentPage(ComicPageTemplate::fourPanelGrid);
    EXPECT_EQ(workspace.state().errorMessage(), std::nullopt);
    // The page keeps its id and stays selected while its elements are laid out anew, so the
    // earlier element selection has to go.
    EXPECT_EQ(page(0).id, project.pages[0].id);
    EXPECT_EQ(std::count_if(page(0).elements.cbegin(), page(0).elements.cend(),
                            [](const ComicElement& e) { return e.kind == ComicElementKind::panel; }),
              4);
    EXPECT_EQ(photosInPanels(page(0)), photosInPanels(project.pages[0]));
    EXPECT_EQ(workspace.state().selectedPageID(), project.pages[0].id);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_EQ(workspace.state().selectedElementID(), std::nullopt);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Change Page Layout"));

    stack->undo();
    EXPECT_EQ(this->project().pages, project.pages);
}
