/*
 * Pins down the JSON text form of comic projects: what is written, what is read back, what is
 * refused, and how older documents are brought up to version 2. Fixtures build a project with its
 * optional parts filled in, and the path editor changes one member of its encoded text, so a
 * refusal can be traced to a single cause. Decoding a document runs in a fixed order that the
 * tests rely on: limits and syntax first, then the fields, then the version check or the
 * migration. Failures of syntax or fields are expected as ComicJSONError, which carries a path and
 * a direction, while a version that is too new raises a package error. The last tests go below the
 * project level, to single value forms and the syntax pass.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "Model/ComicEnvironment.h"
#include "Model/ComicProjectJSON.h"

namespace {

// Milliseconds default to 0 because the text form holds whole seconds. An expected date built here
// therefore equals one that was read, and a test that needs a fraction has to ask for it.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// The number is written in decimal and padded to twelve digits, so uuid(40) ends in 000000000040.
// The strictness cases spell such ids out as text and depend on this form.
QUuid uuid(int n)
{
    return QUuid(QStringLiteral("A1B2C3D4-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// An element with all 62 fields present and none at its default, so that a field the coder
// forgets cannot survive a round trip.
ComicElement everyFieldElement()
{
    ComicElement e;
    e.id = uuid(1);
    e.kind = ComicElementKind::balloon;
    // One third has no exact binary form, so this height comes back equal only if enough digits
    // are written.
    e.frame = CanvasRect(-10.25, 20.5, 180.125, 1.0 / 3.0);
    // Mixes characters that must be escaped (quote, backslash, newline, tab, \x01) with ones that
    // need no escape (slash, \x7F, the accented letter) and one beyond 16 bits, which takes a
    // surrogate pair in a QString.
    e.text = QStringLiteral("Hi / there \"quoted\" \\ \u00E9\U0001F600\n\t\x01\x7F");
    e.fillHex = QStringLiteral("#FFFFFF80");
    e.strokeHex = QStringLiteral("#1F2328");
    e.strokeWidth = 2.5;
    e.cornerRadius = 12;
    e.rotationDegrees = -33.3;
    e.opacity = 0.1;
    e.isLocked = true;
    // The length is given because the data holds a zero byte, at which a plain C string would end
    // and lose the last two bytes.
    e.imageData = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    e.assetIdentifier = QStringLiteral("Balloons/Modern/round.svg");
    e.imageContentMode = ComicImageContentMode::fit;
    e.imageScale = 1.5;
    e.imageOffsetX = -0.25;
    e.imageOffsetY = 0.75;
    e.imageFilter = ComicImageFilter::lineArt;
    e.imageFilterIntensity = 0.6;
    e.instantAlphaEnabled = true;
    e.instantAlphaTolerance = 0.18;
    e.imageExposure = -1;
    e.imageContrast = 1.2;
    e.imageSaturation = 0;
    e.imageWarmth = 0.3;
    e.imageRotationQuarterTurns = -3;
    e.imageFlipHorizontal = true;
    // This field is optional, so a stored false is not the same as no value. A coder that drops
    // false as if it were absent would fail the round trip.
    e.imageFlipVertical = false;
    e.fontName = QStringLiteral("Bangers-Regular");
    e.fontSize = 48;
    e.balloonTailAnchor = 0.5;
    e.balloonTailLength = 0.3;
    e.balloonTailWidth = 0.2;
    e.balloonTailReversed = true;
    e.decorativeCapEnabled = false;
    e.letteringLineSpacing = 1.1;
    e.letteringShear = -0.2;
    e.letteringDepth = 4;
    e.fillPattern = ComicFillPattern::speedlines;
    e.imageStoragePath = QStringLiteral("Assets/a1b2.image");
    e.groupID = uuid(2);
    e.isPinned = true;
    e.styleID = uuid(3);
    e.blendMode = ComicBlendMode::multiply;
    e.balloonTails = QList<ComicBalloonTail>{{uuid(4), 0.1, 0.2, 0.3, true, -0.5},
                                             {uuid(5), 0.9, 0.25, 0.28, false, 0}};
    e.balloonBubbleCount = 3;
    e.clipsToPanel = true;
    e.attachedPanelID = uuid(6);
    e.captionThreadID = uuid(7);
    e.captionThreadOrder = 2;
    e.captionHasOverflow = true;
    // The two runs complement each other: one has a colour and no font, the other a font and no
    // colour. Both optionals are thus tested present and absent, and each of the three flags is
    // seen true and false.
    ComicTextRun run{uuid(8), 0, 5, true, false, true, QStringLiteral("#FF0000"), std::nullopt};
    ComicTextRun run2{uuid(9), 5, 4, false, true, false, std::nullopt, QStringLiteral("Oi-Regular")};
    e.textRuns = QList<ComicTextRun>{run, run2};
    e.letteringMode = ComicLetteringMode::path;
    e.letteringPath = QList<CanvasPoint>{{0, 0.5}, {0.5, 0.25}, {1, 0.5}};
    e.letteringWarp = 0.4;
    e.glyphTiltDegrees = 7;
    e.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 0}, {0.5, 1}};
    // The second path is empty on purpose: an empty list inside a list has to survive and must not
    // be skipped. The first has three points, and the test for non-finite numbers reaches into the
    // last of them.
    e.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 0}, {1, 1}}, {}};
    e.shapeOperation = ComicShapeOperation::union_;
    e.fillPresetID = QStringLiteral("fill-007");
    e.strokeStyle = ComicStrokeStyle::dryBrush;
    e.scriptElementID = uuid(10);
    return e;
}

// A project with every optional record and field present.
ComicProject fullProject()
{
    ComicPage page = ComicPage::blank(1);
    page.id = uuid(20);
    page.width = 595.28;
    page.elements = {everyFieldElement(), ComicElement::make(ComicElementKind::caption, {100, 100})};
    // The same id is given to the master page added to the project further down, so the reference
    // resolves inside this fixture.
    page.masterPageID = uuid(21);
    page.spreadIdentifier = uuid(22);
    page.bleed = 9;
    page.safeAreaInset = 12.5;
    page.texture = ComicPageTexture::mangaTone;
    page.guides = QList<ComicGuide>{{uuid(23), ComicGuideAxis::horizontal, 100.5}};

    ComicScript script;
    script.rawText = QStringLiteral("Page 1\nBOB: Hello");
    // The first script element has a string where the second has nothing, which covers both states
    // of that optional.
    script.elements = {{uuid(30), ComicScriptElementKind::dialogue, QStringLiteral("BOB"), QStringLiteral("Hello")},
                       {uuid(31), ComicScriptElementKind::scene, std::nullopt, QStringLiteral("Page 1")}};
    // A key that names no kind is kept as read, and written back escaped.
    script.styleIDsByKind = QMap<QString, QUuid>{{QStringLiteral("dialogue"), uuid(32)},
                                                 {QStringLiteral("odd \"key\" / \u00E9"), uuid(33)}};

    ComicDocumentSettings settings;
    settings.displayMode = ComicPageDisplayMode::facing;
    settings.languageCode = QStringLiteral("de");
    settings.author = QStringLiteral("A. Author");
    // An empty string is a value here. It must come back as a present, empty publisher and not as
    // a missing one.
    settings.publisher = QStringLiteral("");
    settings.readingDirection = ComicReadingDirection::rightToLeft;
    settings.defaultBleed = 8.5;
    settings.snapToGuides = false;
    settings.showRulers = false;

    ComicElementStyle style = ComicElementStyle::builtInStyles().at(3);
    style.fontName = QStringLiteral("Oi-Regular");
    style.fontSize = 22;
    style.fillPresetID = QStringLiteral("fill-010");

    ComicProject project;
    project.formatVersion = 2;
    project.id = uuid(40);
    project.title = QStringLiteral("Round/Trip");
    // The 999 milliseconds tell cutting from rounding: cut, the time stays 23:59:58; rounded, it
    // would move to 23:59:59. The 29th of February also exercises a leap day.
    project.createdAt = utc(2024, 2, 29, 23, 59, 58, 999);
    project.modifiedAt = utc(2025, 1, 1, 0, 0, 1, 1);
    project.pages = {page, ComicPage::blank(2)};
    project.script = script;
    project.documentSettings = settings;
    // The master page holds the same element as the first page, so the coder has to handle a full
    // element in both places.
    project.masterPages = QList<ComicMasterPage>{{uuid(21), QStringLiteral("Header"), {everyFieldElement()}}};
    project.styles = QList<ComicElementStyle>{style};
    return project;
}

// Replaces (or, without a value, removes) the member at a dotted path such as
// "pages.0.elements.1.frame"; numeric steps index arrays. A path through something the document
// does not hold throws, so a fixture that no longer matches its cases fails plainly.
QJsonValue edited(const QJsonValue& node, QStringList path, const std::optional<QJsonValue>& value)
{
    // Reached only with a value to store: a removal is carried out one level higher, by the
    // container that holds the member, and never recurses with an empty path.
    if (path.isEmpty())
        return *value;
    const QString step = path.takeFirst();
    bool isIndex = false;
    // A step that reads as a number is taken as an index even if the node is an object, and then
    // the check for an array throws. Object members with purely numeric names cannot be addressed.
    const int index = step.toInt(&isIndex);
    if (isIndex) {
        QJsonArray array = node.toArray();
        if (!node.isArray() || index < 0 || index >= array.size())
            throw std::out_of_range("no item " + step.toStdString());
        if (path.isEmpty() && !value)
            array.removeAt(index);
        else
            array[index] = edited(array.at(index), path, value);
        return array;
    }
    // Every step before the last must exist, but the last may name a new member. That is how a
    // case adds something the format does not know, such as futureMember.
    if (!node.isObject() || (!path.isEmpty() && !node.toObject().contains(step)))
        throw std::out_of_range("no member " + step.toStdString());
    QJsonObject object = node.toObject();
    if (path.isEmpty() && !value)
        object.remove(step);
    else
        object[step] = edited(object.value(step), path, value);
    return object;
}

// Starts from what the real encoder writes, so everything but the edited member is valid. Qt then
// writes the text again, which means the edits can produce wrong values and shapes but not broken
// syntax; syntax has tests of its own.
QByteArray documentWith(const ComicProject& project, const QString& path, const std::optional<QJsonValue>& value)
{
    const QJsonValue root = ComicJSON::parse(ComicProjectJSON::encodeDocument(project));
    return QJsonDocument(edited(root, path.split(QLatin1Char('.')), value).toObject()).toJson();
}

// A project whose first page holds a balloon with one tail (element 0) and a photo panel
// (element 1).
ComicProject strictnessFixture()
{
    ComicProject project = fullProject();
    // Keeps the first page alone; script, settings, styles and master pages stay from the full
    // project, since several strictness cases edit them.
    project.pages.resize(1);
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {100, 100});
    balloon.balloonTails = QList<ComicBalloonTail>{{uuid(60), 0.38, 0.22, 0.28, false, 0}};
    ComicElement photo = ComicElement::make(ComicElementKind::panel, {200, 200});
    // These four bytes are YWJjZA== in Base64. The case without padding uses the same text minus
    // its two equals signs, so the missing padding is the one thing wrong with it.
    photo.imageData = QByteArray("abcd");
    project.pages[0].elements = {balloon, photo};
    return project;
}

TEST(ComicProjectJSON, StrictReadingRefusesWhatQtWouldAccept)
{
    const auto str = [](const char* s) { return QJsonValue(QString::fromUtf8(s)); };
    // An empty optional means that the member is taken out. A JSON null is a different edit, which
    // leaves the member in place with the value null, and both are tested.
    const std::optional<QJsonValue> removed;
    struct Case {
        const char* what;
        const char* path;
        std::optional<QJsonValue> value;
        const char* errorPath;
    };
    // The edit path uses dots throughout, while the error path puts indexes in brackets, as the
    // reader reports them. A missing member is reported under its own path, not under its
    // parent's: removing frame.size yields a path ending in frame.size. 1e19 is a whole number,
    // but it lies above the 64-bit limit of about 9.22e18. The leap second did occur, yet it is
    // refused.
    const Case cases[] = {
        {"number as text", "pages.0.width", str("612"), "pages[0].width"},
        {"null in a required member", "pages.0.elements.0.text", QJsonValue(QJsonValue::Null), "pages[0].elements[0].text"},
        {"missing required member", "pages.0.elements.1.isLocked", removed, "pages[0].elements[1].isLocked"},
        {"bool as number", "pages.0.elements.0.isLocked", QJsonValue(0), "pages[0].elements[0].isLocked"},
        {"braced UUID", "id", str("{A1B2C3D4-0000-4000-8000-000000000040}"), "id"},
        {"UUID without hyphens", "pages.0.id", str("A1B2C3D4000040008000000000000020"), "pages[0].id"},
        {"UUID with a non-hex digit", "pages.0.elements.0.id", str("G1B2C3D4-0000-4000-8000-000000000040"), "pages[0].elements[0].id"},
        {"fractional seconds", "createdAt", str("2024-02-29T23:59:58.999Z"), "createdAt"},
        {"date as number", "modifiedAt", QJsonValue(1700000000), "modifiedAt"},
        {"date without zone", "createdAt", str("2024-02-29T23:59:58"), "createdAt"},
        {"date with lower-case z", "createdAt", str("2024-02-29T23:59:58z"), "createdAt"},
        {"impossible day", "createdAt", str("2023-02-29T00:00:00Z"), "createdAt"},
        {"leap second", "createdAt", str("2016-12-31T23:59:60Z"), "createdAt"},
        {"Base64 without padding", "pages.0.elements.1.imageData", str("YWJjZA"), "pages[0].elements[1].imageData"},
        {"Base64 with a line break", "pages.0.elements.1.imageData", str("YWJj\nZA=="), "pages[0].elements[1].imageData"},
        {"Base64 URL alphabet", "pages.0.elements.1.imageData", str("_-__"), "pages[0].elements[1].imageData"},
        {"enum in the wrong case", "pages.0.elements.0.kind", str("Balloon"), "pages[0].elements[0].kind"},
        {"unknown enum in an optional", "pages.0.elements.0.blendMode", str("dodge"), "pages[0].elements[0].blendMode"},
        {"integer with a fraction", "formatVersion", QJsonValue(2.5), "formatVersion"},
        {"integer beyond 64 bits", "pages.0.elements.0.balloonBubbleCount", QJsonValue(1e19), "pages[0].elements[0].balloonBubbleCount"},
        {"object where a list belongs", "pages.0.elements", QJsonValue(QJsonObject()), "pages[0].elements"},
        {"list item of the wrong type", "pages.0.elements.0.balloonTails.0", str("tail"), "pages[0].elements[0].balloonTails[0]"},
        {"rect without size", "pages.0.elements.0.frame.size", removed, "pages[0].elements[0].frame.size"},
        {"point coordinate as null", "pages.0.elements.0.frame.origin.x", QJsonValue(QJsonValue::Null), "pages[0].elements[0].frame.origin.x"},
        {"settings without displayMode", "documentSettings.displayMode", removed, "documentSettings.displayMode"},
        {"script map value not a UUID", "script.styleIDsByKind.dialogue", str("x"), "script.styleIDsByKind.dialogue"},
        {"master element broken", "masterPages.0.elements.0.opacity", str("1"), "masterPages[0].elements[0].opacity"},
    };
    const ComicProject project = strictnessFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = documentWith(project, QString::fromLatin1(c.path), c.value);
        try {
            ComicProjectJSON::decodeDocument(text);
            // Runs if decoding returned normally. An exception of another type is not caught below
            // and fails the test too, so a case passes only with the expected error.
            ADD_FAILURE() << "accepted";
        } catch (const ComicJSONError& error) {
            EXPECT_EQ(error.direction(), ComicJSONError::Direction::reading);
            EXPECT_EQ(error.path(), QString::fromLatin1(c.errorPath));
            // The path must also appear in the message, since that is the part a person gets to
            // read.
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.errorPath))) << error.what();
        }
    }
}

TEST(ComicProjectJSON, LenientWhereTheFormatAllows)
{
    // The same fixture as in the strict test, edited the same way, so the two tests together mark
    // where the line between refused and accepted runs.
    const ComicProject project = strictnessFixture();
    const auto decodeWith = [&](const char* path, const std::optional<QJsonValue>& value) {
        return ComicProjectJSON::decodeDocument(documentWith(project, QString::fromLatin1(path), value));
    };
    // Lower-case UUIDs, null optionals, unknown members, integral floats and offsets are read.
    EXPECT_EQ(decodeWith("id", QJsonValue(QStringLiteral("a1b2c3d4-0000-4000-8000-000000000040"))).id, uuid(40));
    // For an optional member null counts as absent. The strict cases show that the same null is
    // refused in a required one.
    EXPECT_FALSE(decodeWith("pages.0.bleed", QJsonValue(QJsonValue::Null)).pages[0].bleed.has_value());
    // The extra member is ignored, and the pages still equal the fixture's, so it neither fails
    // the read nor disturbs its neighbours.
    EXPECT_EQ(decodeWith("pages.0.futureMember", QJsonValue(QJsonObject{{"x", 1}})).pages, project.pages);
    EXPECT_EQ(decodeWith("formatVersion", QJsonValue(2.0)).formatVersion, 2);
    // The offset is subtracted to get UTC, and the date may move with it: 01:30 on 1 March at
    // +02:00 is 23:30 on 29 February. In the next check 22:30 at -01:30 becomes midnight on 1
    // March.
    EXPECT_EQ(decodeWith("createdAt", QJsonValue(QStringLiteral("2024-03-01T01:30:00+02:00"))).createdAt,
              utc(2024, 2, 29, 23, 30, 0));
    EXPECT_EQ(decodeWith("createdAt", QJsonValue(QStringLiteral("2024-02-29T22:30:00-01:30"))).createdAt,
              utc(2024, 3, 1, 0, 0, 0));
    // Empty text is valid Base64 for zero bytes. The result has to be present and empty, not
    // missing.
    EXPECT_EQ(decodeWith("pages.0.elements.1.imageData", QJsonValue(QString())).pages[0].elements[1].imageData,
              std::optional<QByteArray>(QByteArray()));
}

TEST(ComicProjectJSON, TextThatIsNotAProjectFails)
{
    // Three kinds of failure share one error type: broken syntax (nothing at all, an open brace,
    // trailing text), a valid value that is not an object, and an object that lacks required
    // members.
    for (const char* text : {"", "{", "[]", "\"project\"", "{\"formatVersion\": 2}", "{} trailing"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ComicProjectJSON::decodeDocument(QByteArray(text)), ComicJSONError);
    }
}

// JSON has no notation for NaN or infinity, so the encoder must throw instead of writing a
// substitute. Dates that cannot be written fall under the same rule.
TEST(ComicProjectJSON, NonFiniteNumbersFailTheEncode)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void(ComicProject&)> poison;
        const char* errorPath;
    };
    // The cases reach the pages, a nested point list, the styles and the master pages, to show
    // that the path is built correctly at every depth. The last adds a day to 31 December 9999 and
    // lands in the year 10000, which does not fit the four digits of the date form.
    const Case cases[] = {
        {[&](ComicProject& p) { p.pages[0].elements.writable(0).frame.origin.x = nan; }, "pages[0].elements[0].frame.origin.x"},
        {[&](ComicProject& p) { p.pages[1].bleed = -inf; }, "pages[1].bleed"},
        {[&](ComicProject& p) { (*p.pages[0].elements.writable(0).compoundPaths)[0][2].y = inf; },
         "pages[0].elements[0].compoundPaths[0][2].y"},
        {[&](ComicProject& p) { (*p.styles)[0].fontSize = nan; }, "styles[0].fontSize"},
        {[&](ComicProject& p) { (*p.masterPages)[0].elements.writable(0).opacity = nan; }, "masterPages[0].elements[0].opacity"},
        {[&](ComicProject& p) { p.createdAt = QDateTime(); }, "createdAt"},
        {[&](ComicProject& p) { p.modifiedAt = utc(9999, 12, 31, 23, 0, 0).addDays(1); }, "modifiedAt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorPath);
        // Built anew for each case, because the poison changes the project and would otherwise
        // spoil the cases after it.
        ComicProject project = fullProject();
        c.poison(project);
        // Both encoders have to refuse with the same path. The list holds function pointers, so
        // the two must keep the same signature for this loop to compile.
        for (auto encode : {&ComicProjectJSON::encodeDocument, &ComicProjectJSON::encodeCompact}) {
            try {
                encode(project);
                ADD_FAILURE() << "encoded";
            } catch (const ComicJSONError& error) {
                EXPECT_EQ(error.direction(), ComicJSONError::Direction::writing);
                EXPECT_EQ(error.path(), QString::fromLatin1(c.errorPath));
            }
        }
    }
    // The list encoder used for copied elements is a separate entry point and has to refuse such
    // numbers as well.
    ComicElement element = ComicElement::make(ComicElementKind::panel, {0, 0});
    element.imageScale = nan;
    EXPECT_THROW(ComicProjectJSON::encodeElements({element}), ComicJSONError);
}

TEST(ComicProjectJSON, RoundTripKeepsEverythingButSubSeconds)
{
    const ComicProject project = fullProject();
    ComicProject expected = project;
    // The fixture's dates carry 999 and 1 milliseconds, and both are expected to be cut to the
    // whole second. Nothing else may differ between the project and its copy.
    expected.createdAt = utc(2024, 2, 29, 23, 59, 58);
    expected.modifiedAt = utc(2025, 1, 1, 0, 0, 1);
    EXPECT_EQ(ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeDocument(project)), expected);
    EXPECT_EQ(ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeCompact(project)), expected);

    // Dates in another zone are written as the same instant in UTC.
    ComicProject zoned = project;
    // The offset is five and a half hours, 19800 seconds, so noon there is 06:30 in UTC.
    zoned.createdAt = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0), QTimeZone(3600 * 5 + 1800));
    EXPECT_EQ(ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeDocument(zoned)).createdAt,
              utc(2024, 6, 1, 6, 30, 0));

    // Floats are written with every digit they need to read back as the same double.
    const ComicFillPreset preset = ComicFillPreset::catalog().at(6);
    const QByteArray presetText = ComicJSON::encode(preset);
    EXPECT_TRUE(presetText.contains("\"scale\":1.5499999999999998")) << presetText.constData();
    EXPECT_EQ(ComicJSON::decode<ComicFillPreset>(presetText), preset);
}

TEST(ComicProjectJSON, EveryElementFieldIsItsOwnMember)
{
    const QJsonObject object = ComicProjectJSON::toJson(everyFieldElement());
    // The count catches two fields written under one name, since the second would overwrite the
    // first. It has to be raised when an element gains a field, along with the fixture above.
    EXPECT_EQ(object.size(), 62);
    EXPECT_EQ(object.value(QLatin1String("id")).toString(), QStringLiteral("A1B2C3D4-0000-4000-8000-000000000001"));
    // The C++ name ends in an underscore because union is a keyword; the written name must not
    // carry it.
    EXPECT_EQ(object.value(QLatin1String("shapeOperation")).toString(), QStringLiteral("union"));
    EXPECT_EQ(object.value(QLatin1String("imageData")).toString(), QStringLiteral("iVBORw0KGgoA/w=="));
    // The extra parentheses keep the macro from splitting the braced object at its commas.
    EXPECT_EQ(object.value(QLatin1String("frame")).toObject().value(QLatin1String("origin")).toObject(),
              (QJsonObject{{"x", -10.25}, {"y", 20.5}}));

    // An element with nothing optional writes only its eleven required members.
    ComicElement bare = everyFieldElement();
    // Copies the required fields one by one into a new element and leaves every optional unset, so
    // whatever else turns up in the output was added by the encoder.
    const ComicElement required = [&] {
        ComicElement e;
        e.id = bare.id;
        e.kind = bare.kind;
        e.frame = bare.frame;
        e.text = bare.text;
        e.fillHex = bare.fillHex;
        e.strokeHex = bare.strokeHex;
        e.strokeWidth = bare.strokeWidth;
        e.cornerRadius = bare.cornerRadius;
        e.rotationDegrees = bare.rotationDegrees;
        e.opacity = bare.opacity;
        e.isLocked = bare.isLocked;
        return e;
    }();
    const QJsonObject minimal = ComicProjectJSON::toJson(required);
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order whatever
    // order the encoder used.
    EXPECT_EQ(minimal.keys(), (QStringList{"cornerRadius", "fillHex", "frame", "id", "isLocked", "kind",
                                           "opacity", "rotationDegrees", "strokeHex", "strokeWidth", "text"}));
    EXPECT_EQ(ComicProjectJSON::elementFromJson(minimal), required);
}

TEST(ComicProjectJSON, DocumentLayout)
{
    ComicProject project = fullProject();
    // With the script removed, the test can show that an absent optional gets no member at all,
    // not even a null.
    project.script.reset();
    const QByteArray text = ComicProjectJSON::encodeDocument(project);

    // Root members in sorted order, each optional one only when present.
    const QList<QByteArray> rootOrder = {"createdAt", "documentSettings", "formatVersion", "id",
                                         "masterPages", "modifiedAt", "pages", "styles", "title"};
    // Starts at -1 so that the first match, right after the opening brace, counts as later. A
    // missing key makes indexOf return -1 as well, which fails the comparison.
    qsizetype last = -1;
    for (const QByteArray& key : rootOrder) {
        // The newline and exactly four spaces tie the match to the root level. Members such as id
        // also occur inside pages and elements, but with deeper indentation.
        const qsizetype at = text.indexOf("\n    \"" + key + "\": ");
        EXPECT_GT(at, last) << key.constData();
        last = at;
    }
    EXPECT_FALSE(text.contains("\"script\""));
    EXPECT_TRUE(text.startsWith("{\n    \"createdAt\": \"2024-02-29T23:59:58Z\",\n"));
    EXPECT_TRUE(text.contains("\"imageStoragePath\": \"Assets/a1b2.image\""));
    EXPECT_TRUE(text.contains("\"title\": \"Round/Trip\""));
    EXPECT_FALSE(text.contains("\\/"));
    // Names are ordered by character code, in which capital W comes before small s. An order that
    // ignores case would put balloonTails first.
    EXPECT_LT(text.indexOf("\"balloonTailWidth\""), text.indexOf("\"balloonTails\""));
    // A whole number is written without a decimal point. Two endings are allowed because the
    // member may or may not be the last in its object.
    EXPECT_TRUE(text.contains("\"width\": 612\n") || text.contains("\"width\": 612,"));

    const QByteArray compact = ComicProjectJSON::encodeCompact(project);
    // The project has texts with line breaks, so this also shows that they are escaped inside
    // strings and not written raw.
    EXPECT_FALSE(compact.contains('\n'));
    EXPECT_TRUE(compact.startsWith("{\"createdAt\":\"2024-02-29T23:59:58Z\","));
}

// A version-1 document as an older program wrote it: no settings, styles or master pages,
// pages without bleed or inset, elements without any of the later fields.
QByteArray versionOneDocument(qint64 version)
{
    // The content suits several tests at once. Page 1 has an inset but no bleed, and page 2 the
    // reverse. The four elements are a balloon with only a tail anchor, a balloon with an empty
    // tail list and an ink stroke, a bare caption, and a balloon with all four older tail fields.
    // The tests refer to them by index, so their order matters. The version is a parameter because
    // the same content is also read as version 2 and 3.
    return QStringLiteral(R"({
  "formatVersion": %1,
  "id": "5a0e5c1e-0000-4000-8000-000000000001",
  "title": "Old",
  "createdAt": "2020-05-01T10:00:00Z",
  "modifiedAt": "2020-05-02T10:00:00Z",
  "pages": [
    {"id": "5A0E5C1E-0000-4000-8000-000000000002", "name": "Page 1", "width": 612, "height": 792,
     "backgroundHex": "#FFFFFF", "safeAreaInset": 24,
     "elements": [
       {"id": "5A0E5C1E-0000-4000-8000-000000000003", "kind": "balloon",
        "frame": {"origin": {"x": 10, "y": 10}, "size": {"width": 180, "height": 100}},
        "text": "Hi", "fillHex": "#FFFFFF", "strokeHex": "#000000", "strokeWidth": 2,
        "cornerRadius": 12, "rotationDegrees": 0, "opacity": 1, "isLocked": false,
        "balloonTailAnchor": 0.5},
       {"id": "5A0E5C1E-0000-4000-8000-000000000004", "kind": "balloon",
        "frame": {"origin": {"x": 10, "y": 10}, "size": {"width": 180, "height": 100}},
        "text": "", "fillHex": "#FFFFFF", "strokeHex": "#000000", "strokeWidth": 2,
        "cornerRadius": 12, "rotationDegrees": 0, "opacity": 1, "isLocked": false,
        "balloonTails": [], "strokeStyle": "ink"},
       {"id": "5A0E5C1E-0000-4000-8000-000000000005", "kind": "caption",
        "frame": {"origin": {"x": 10, "y": 10}, "size": {"width": 180, "height": 100}},
        "text": "Later", "fillHex": "#FFFFFF", "strokeHex": "#000000", "strokeWidth": 2,
        "cornerRadius": 12, "rotationDegrees": 0, "opacity": 1, "isLocked": false},
       {"id": "5A0E5C1E-0000-4000-8000-000000000006", "kind": "balloon",
        "frame": {"origin": {"x": 10, "y": 10}, "size": {"width": 180, "height": 100}},
        "text": "", "fillHex": "#FFFFFF", "strokeHex": "#000000", "strokeWidth": 2,
        "cornerRadius": 12, "rotationDegrees": 0, "opacity": 1, "isLocked": false,
        "balloonTailAnchor": 0.1, "balloonTailLength": 0.4, "balloonTailWidth": 0.5,
        "balloonTailReversed": true}
     ]},
    {"id": "5A0E5C1E-0000-4000-8000-000000000007", "name": "Page 2", "width": 612, "height": 792,
     "backgroundHex": "#FFFFFF", "bleed": 9, "elements": []}
  ]
})")
        .arg(version)
        .toUtf8();
}

// Places a copy of the first page's first balloon on a master page, so a test can compare what
// migration does to the same element in the two places.
QByteArray versionOneWithMaster()
{
    QJsonObject root = ComicJSON::parse(versionOneDocument(1)).toObject();
    const QJsonValue balloon = root.value(QLatin1String("pages")).toArray().at(0).toObject()
                                   .value(QLatin1String("elements")).toArray().at(0);
    root.insert(QLatin1String("masterPages"),
                QJsonArray{QJsonObject{{"id", "5A0E5C1E-0000-4000-8000-000000000008"},
                                       {"name", "M"},
                                       {"elements", QJsonArray{balloon}}}});
    return QJsonDocument(root).toJson();
}

TEST(ComicProjectMigration, VersionOneReadsAsVersionTwo)
{
    // Zero and a negative number are treated like 1: the tests expect the migration for them too,
    // and not an error.
    for (qint64 version : {1, 0, -7}) {
        SCOPED_TRACE(version);
        const ComicProject project = ComicProjectJSON::decodeDocument(versionOneDocument(version));
        EXPECT_EQ(project.formatVersion, 2);
        EXPECT_EQ(project.documentSettings, ComicDocumentSettings());
        EXPECT_EQ(project.styles, ComicElementStyle::builtInStyles());
        EXPECT_EQ(project.styles->size(), 12);
        // The list is expected to be present and empty, not absent; in the same way the settings
        // and styles are filled with their defaults.
        EXPECT_EQ(project.masterPages, QList<ComicMasterPage>());
        // Migration fills only the gap on each page. Page 1 keeps its inset of 24 and gains a
        // bleed of 0; page 2 keeps its bleed of 9 and gains an inset of 18.
        EXPECT_EQ(project.pages[0].bleed, 0.0);
        EXPECT_EQ(project.pages[0].safeAreaInset, 24.0);
        EXPECT_EQ(project.pages[1].bleed, 9.0);
        EXPECT_EQ(project.pages[1].safeAreaInset, 18.0);
        EXPECT_FALSE(project.pages[0].guides.has_value());

        // The caption has none of the later fields, so whatever is found on it came from the
        // migration.
        const ComicElement& caption = project.pages[0].elements[2];
        EXPECT_EQ(caption.isPinned, false);
        EXPECT_EQ(caption.blendMode, ComicBlendMode::normal);
        EXPECT_EQ(caption.balloonBubbleCount, 1);
        EXPECT_EQ(caption.clipsToPanel, false);
        EXPECT_EQ(caption.letteringMode, ComicLetteringMode::block);
        EXPECT_EQ(caption.letteringWarp, 0.0);
        EXPECT_EQ(caption.glyphTiltDegrees, 0.0);
        EXPECT_EQ(caption.shapeOperation, ComicShapeOperation::none);
        EXPECT_EQ(caption.strokeStyle, ComicStrokeStyle::clean);
        // Only those nine: nothing else is filled in.
        EXPECT_FALSE(caption.captionHasOverflow.has_value());
        EXPECT_FALSE(caption.imageScale.has_value());
        EXPECT_FALSE(caption.balloonTails.has_value());
        // A value that was already in the document wins over the default, which would have been
        // clean.
        EXPECT_EQ(project.pages[0].elements[1].strokeStyle, ComicStrokeStyle::ink);

        // Written back, the document holds what the migration supplied.
        const QJsonObject root = ComicJSON::parse(ComicProjectJSON::encodeDocument(project)).toObject();
        EXPECT_EQ(root.value(QLatin1String("formatVersion")).toInteger(), 2);
        for (const char* key : {"documentSettings", "styles", "masterPages"})
            EXPECT_TRUE(root.contains(QLatin1String(key))) << key;
        // The stored text now says version 2. Equality here covers the tail ids as well, which the
        // old document did not have: they are kept once written and not made again at the next
        // read.
        EXPECT_EQ(ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeDocument(project)), project);
    }
}

TEST(ComicProjectMigration, BalloonTails)
{
    const ComicProject project = ComicProjectJSON::decodeDocument(versionOneDocument(1));
    const ComicElementList& elements = project.pages[0].elements;
    struct Case {
        int index;
        std::optional<ComicBalloonTail> tail; // nothing: no tail list is expected
        bool emptyList;
    };
    // The three numbers of a tail are anchor, length and width. Element 0 gives only the anchor
    // 0.5, so 0.22 and 0.28 are the defaults for the other two; element 3 gives 0.1, 0.4, 0.5 and
    // reversed, and all are taken over.
    const Case cases[] = {
        {0, ComicBalloonTail{{}, 0.5, 0.22, 0.28, false, 0}, false}, // anchor only
        {1, std::nullopt, true},                                    // an empty list is kept
        {2, std::nullopt, false},                                   // captions get none
        {3, ComicBalloonTail{{}, 0.1, 0.4, 0.5, true, 0}, false},   // all four older fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ComicElement& element = elements[c.index];
        if (c.tail) {
            // These two stop the test at once if they fail, because the lines below dereference
            // the optional and take its first item.
            ASSERT_TRUE(element.balloonTails.has_value());
            ASSERT_EQ(element.balloonTails->size(), 1);
            ComicBalloonTail tail = element.balloonTails->first();
            // The new tail's id cannot be listed in the table. It is checked to be set, then
            // cleared so that the remaining fields can be compared in one step.
            EXPECT_FALSE(tail.id.isNull());
            tail.id = QUuid();
            EXPECT_EQ(tail, *c.tail);
        } else if (c.emptyList) {
            EXPECT_EQ(element.balloonTails, QList<ComicBalloonTail>());
        } else {
            EXPECT_FALSE(element.balloonTails.has_value());
        }
    }
    // The older single-tail fields stay.
    EXPECT_EQ(elements[0].balloonTailAnchor, 0.5);
    // The default length went into the new tail only and was not written back to the older field.
    EXPECT_FALSE(elements[0].balloonTailLength.has_value());
}

TEST(ComicProjectMigration, TwiceChangesNothingAndMastersAreUntouched)
{
    const ComicProject migrated = ComicProjectJSON::decodeDocument(versionOneWithMaster());
    ComicProject again = migrated;
    again.formatVersion = 1; // even forced to run again, it only fills absent fields
    again.migrateToCurrentFormat();
    EXPECT_EQ(again, migrated);

    // This is the same balloon as the first one on page 1. There it gained its defaults, here it
    // must stay as it was read.
    const ComicElement& master = (*migrated.masterPages)[0].elements[0];
    EXPECT_FALSE(master.isPinned.has_value());
    EXPECT_FALSE(master.balloonTails.has_value());
    EXPECT_FALSE(master.strokeStyle.has_value());
    EXPECT_TRUE(migrated.pages[0].elements[0].isPinned.has_value());

    // A project at version 2 is never touched, whatever it lacks.
    ComicProject current = ComicProjectJSON::projectFromJson(ComicJSON::parse(versionOneDocument(2)));
    const ComicProject before = current;
    current.migrateToCurrentFormat();
    EXPECT_EQ(current, before);
}

TEST(ComicProjectJSON, VersionTwoWithoutOptionalsGainsNothing)
{
    const QByteArray text = versionOneDocument(2);
    const ComicProject project = ComicProjectJSON::decodeDocument(text);
    EXPECT_FALSE(project.documentSettings || project.styles || project.masterPages || project.script);
    EXPECT_EQ(project.pages[0].elements[2].isPinned, std::nullopt);

    // Written back, every object has exactly the members it was read with; only the project id,
    // read in lower case, comes back in upper case.
    QJsonObject expected = ComicJSON::parse(text).toObject();
    expected[QLatin1String("id")] = expected.value(QLatin1String("id")).toString().toUpper();
    // Objects compare by members and not by their order in the text, so the sorted output can
    // equal the unsorted input. A member added or lost at any level would show.
    EXPECT_EQ(ComicJSON::parse(ComicProjectJSON::encodeDocument(project)).toObject(), expected);
}

TEST(ComicProjectJSON, NewerVersionsAreRefusedAfterDecoding)
{
    try {
        ComicProjectJSON::decodeDocument(versionOneDocument(3));
        ADD_FAILURE() << "accepted";
    } catch (const ComicProjectPackage::PackageError& error) {
        // The version error has its own type and carries the number found, which the message
        // repeats for the user.
        EXPECT_EQ(error.errorCase(), ComicProjectPackage::PackageError::Case::unsupportedVersion);
        EXPECT_EQ(error.version(), 3);
        EXPECT_EQ(error.message(), QStringLiteral("This project was created by a newer version of Ovlin (format 3)."));
    }
    // A value this version does not know is a decoding error, reported before the version.
    const QJsonValue newer = edited(ComicJSON::parse(versionOneDocument(3)),
                                    QString("pages.0.elements.2.kind").split('.'), QJsonValue("speechCloud"));
    EXPECT_THROW(ComicProjectJSON::decodeDocument(QJsonDocument(newer.toObject()).toJson()), ComicJSONError);

    // A project above the current version is written with its version unchanged.
    ComicProject future = fullProject();
    future.formatVersion = 7;
    // The same text gives two results: reading a document refuses format 7, while the plain field
    // reader returns it with its version as written.
    EXPECT_THROW(ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeDocument(future)),
                 ComicProjectPackage::PackageError);
    EXPECT_EQ(ComicProjectJSON::projectFromJson(ComicJSON::parse(ComicProjectJSON::encodeDocument(future))).formatVersion, 7);
}

// New settings carry a reading direction, but a record read without one must stay without it:
// the reader may not let the record's own defaults through.
TEST(ComicProjectJSON, SettingsReadAsWrittenNotAsDefaults)
{
    const QJsonObject defaults = ComicProjectJSON::toJson(ComicDocumentSettings());
    EXPECT_EQ(defaults.value(QLatin1String("readingDirection")).toString(), QStringLiteral("leftToRight"));
    EXPECT_FALSE(defaults.contains(QLatin1String("author")) || defaults.contains(QLatin1String("publisher")));

    // Holds the five required members and none of the optional ones, so writing the record back
    // must give exactly this object again.
    const QJsonObject bare{{"displayMode", "twoUp"}, {"languageCode", "fr"}, {"defaultBleed", 3},
                           {"snapToGuides", false}, {"showRulers", true}};
    const ComicDocumentSettings read = ComicProjectJSON::documentSettingsFromJson(bare);
    EXPECT_FALSE(read.readingDirection || read.author || read.publisher);
    EXPECT_EQ(ComicProjectJSON::toJson(read), bare);

    for (const char* required : {"displayMode", "languageCode", "defaultBleed", "snapToGuides", "showRulers"}) {
        QJsonObject lacking = bare;
        lacking.remove(QLatin1String(required));
        EXPECT_THROW(ComicProjectJSON::documentSettingsFromJson(lacking), ComicJSONError) << required;
    }
    // An optional member may be missing, but if it is there its value must be known. It is not
    // quietly dropped.
    QJsonObject unknownDirection = bare;
    unknownDirection.insert(QLatin1String("readingDirection"), QStringLiteral("topToBottom"));
    EXPECT_THROW(ComicProjectJSON::documentSettingsFromJson(unknownDirection), ComicJSONError);
}

TEST(ComicProjectJSON, EmptyPageListStaysEmpty)
{
    // A project without pages is accepted as it is, and no blank page is put in to fill the gap.
    const QByteArray text = documentWith(fullProject(), QStringLiteral("pages"), QJsonValue(QJsonArray()));
    EXPECT_TRUE(ComicProjectJSON::decodeDocument(text).pages.isEmpty());
}

TEST(ComicProjectJSON, PasteboardAndTemplateForms)
{
    const ComicElementList elements = {everyFieldElement(), ComicElement::make(ComicElementKind::sticker, {1, 2})};
    const QByteArray copied = ComicProjectJSON::encodeElements(elements);
    // The list is the root itself, without an object around it and on one line.
    EXPECT_TRUE(copied.startsWith('[') && !copied.contains('\n'));
    EXPECT_EQ(ComicProjectJSON::decodeElements(copied), elements);
    EXPECT_THROW(ComicProjectJSON::decodeElements("{}"), ComicJSONError);
    try {
        ComicProjectJSON::decodeElements("[{}]");
        ADD_FAILURE() << "accepted";
    } catch (const ComicJSONError& error) {
        // An empty element lacks all eleven required members, and the one reported is the
        // alphabetically first. Because the list is the root, the path starts with the index.
        EXPECT_EQ(error.path(), QStringLiteral("[0].cornerRadius"));
    }

    ComicCustomPageTemplate saved{uuid(50), QStringLiteral("Splash"), fullProject().pages[0]};
    // The same template twice, with the same id: storing must neither merge nor reject duplicates.
    const QList<ComicCustomPageTemplate> templates = {saved, saved};
    const QByteArray stored = ComicProjectJSON::encodeCustomPageTemplates(templates);
    EXPECT_EQ(ComicProjectJSON::decodeCustomPageTemplates(stored), templates);
    EXPECT_EQ(ComicJSON::parse(stored).toArray().at(0).toObject().keys(), (QStringList{"id", "name", "page"}));
}

TEST(ComicJSON, ValueForms)
{
    const QUuid id = ComicIdentifiers::make();
    EXPECT_EQ(ComicJSON::formatUuid(id), id.toString(QUuid::WithoutBraces).toUpper());
    // Qt gives the text in lower case, so this also shows that reading accepts it, although
    // writing uses upper case. The next check adds the braces, which are refused.
    EXPECT_EQ(ComicJSON::parseUuid(id.toString(QUuid::WithoutBraces)), id);
    EXPECT_EQ(ComicJSON::parseUuid(id.toString()), std::nullopt);

    struct DateCase {
        const char* text;
        std::optional<QDateTime> date;
    };
    // The upper limit applies to the instant in UTC: 23:59:59 on the last day of 9999 at -01:00 is
    // already 00:59:59 in the year 10000. An offset of -00:00 is read as UTC, but one without a
    // colon, or of 24 hours, is refused.
    const DateCase dates[] = {
        {"0001-01-01T00:00:00Z", utc(1, 1, 1, 0, 0, 0)},
        {"9999-12-31T23:59:59Z", utc(9999, 12, 31, 23, 59, 59)},
        {"2024-01-01T00:30:00+01:00", utc(2023, 12, 31, 23, 30, 0)},
        {"2024-01-01T00:00:00-00:00", utc(2024, 1, 1, 0, 0, 0)},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"9999-12-31T23:59:59-01:00", std::nullopt}, // past the last year that can be written back
        {"2024-01-01T24:00:00Z", std::nullopt},
        {"2024-01-01t00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00+0100", std::nullopt},
        {"2024-01-01T00:00:00+24:00", std::nullopt},
        {"2024-1-01T00:00:00Z", std::nullopt},
        {" 2024-01-01T00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00.000Z", std::nullopt},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ComicJSON::parseDate(QString::fromLatin1(c.text)), c.date);
        // Only texts in UTC are compared with their written form. One with an offset comes back as
        // the same instant in different words.
        if (c.date && QByteArray(c.text).endsWith('Z')) {
            EXPECT_EQ(ComicJSON::formatDate(*c.date), QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(ComicJSON::formatDate(utc(2024, 1, 1, 0, 0, 0, 999)), QStringLiteral("2024-01-01T00:00:00Z"));

    // The accepted texts cover zero, two, one and no padding characters, and the plus and slash of
    // the standard alphabet.
    for (const char* text : {"", "QQ==", "QUI=", "QUJD", "+/+/"})
        EXPECT_TRUE(ComicJSON::parseBase64(QString::fromLatin1(text)).has_value()) << text;
    // The length must be a multiple of four, with at most two equals signs and only at the end.
    // Spaces, line breaks and characters outside ASCII are refused, not skipped.
    for (const char* text : {"Q", "QQ=", "QQ===", "Q===", "QQ=A", "====", "QU I=", "QUJD\n", "QUJ\u00C9"})
        EXPECT_FALSE(ComicJSON::parseBase64(QString::fromUtf8(text)).has_value()) << text;

    // Integers: whole numbers in the 64-bit range only.
    EXPECT_EQ(ComicJSON::toInteger(QJsonValue(qint64(-9007199254740993))), -9007199254740993);
    EXPECT_EQ(ComicJSON::toInteger(QJsonValue(0)), 0);
    EXPECT_EQ(ComicJSON::toInteger(QJsonValue(-3.0)), -3);
    EXPECT_THROW(ComicJSON::toInteger(QJsonValue(0.5)), ComicJSONError);
    EXPECT_THROW(ComicJSON::toInteger(QJsonValue(QStringLiteral("1"))), ComicJSONError);
}

}

namespace {

// Returns the error message, or an empty string if the text was accepted, so one helper serves
// both the invalid and the valid table.
QString syntaxFailure(const QByteArray& text)
{
    try {
        ComicJSON::parse(text);
    } catch (const ComicJSONError& error) {
        return error.message();
    }
    return {};
}

}

// Every text RFC 8259 refuses is refused with the offset where it goes wrong; Qt's own parser
// takes several of them.
TEST(ComicJSON, SyntaxIsExactlyJSON)
{
    // 512 nested lists are the deepest accepted form. It appears among the valid texts, and with
    // one more list around it among the invalid ones, where the 513th bracket, at offset 512, is
    // reported.
    const QByteArray deepest = QByteArray(512, '[') + QByteArray(512, ']');
    const struct {
        QByteArray text;
        int offset;
    } invalid[] = {
        {"[1.]", 3},
        {"[.5]", 1},
        {"[01]", 2},
        {"[+1]", 1},
        {"[1e]", 3},
        {"[-]", 2},
        {"[NaN]", 1},
        {"[tru]", 1},
        {"[1,]", 3},
        {"{\"a\":1,}", 7},
        {"{'a':1}", 1},
        {"[1] [2]", 4},
        {QByteArray("[1]\0", 4), 3},
        {"[\"abc", 5},
        {"[\"\\x\"]", 3},
        {"[\"\\U0041\"]", 3},
        {"[\"a\tb\"]", 3},
        {"[\"a\nb\"]", 3},
        {"[\"\\uD800\"]", 8},
        {"[\"\\uDC00\\uD800\"]", 8},
        {"[\"\\uD800\\u0041\"]", 14},
        {"[\"\\uD80\"]", 4},
        {"\xEF\xBB\xBF[]", 0},
        {"[\"\xC0\xAF\"]", 2},
        {"[\"\xED\xA0\x80\"]", 2},
        {"[\"\xF4\x90\x80\x80\"]", 2},
        {"[\"\xE2\x82\"]", 2},
        {"[\"\xFF\"]", 2},
        {"{\"a\\uD800\":1}", 9},
        {"[" + deepest + "]", 512},
    };
    for (const auto& row : invalid) {
        SCOPED_TRACE(row.text.left(40).toStdString());
        const QString failure = syntaxFailure(row.text);
        // The closing parenthesis is part of the search, so that an expected offset of 3 does not
        // match a reported 31.
        EXPECT_TRUE(failure.contains(QStringLiteral("at offset %1)").arg(row.offset))) << failure.toStdString();
    }

    // These are easily refused by mistake: a negative zero, a number too long for 64 bits, an
    // empty member name, whitespace around the root, and the code point U+FFFF.
    const QByteArray valid[] = {
        "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\"]",
        "[0, -0, 1.5e10, 1E-5, -0.0e+0, 2e+3, 123456789012345678901234]",
        "{\"a\":[true,false,null,{},[]],\"b\":\"\",\"\":{}}",
        " \t\r\n[ ] \n",
        "[\"\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBF\"]",
        deepest,
    };
    for (const QByteArray& text : valid) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(syntaxFailure(text), QString());
    }
    EXPECT_EQ(ComicJSON::parse(valid[0]).toArray().at(0).toString(),
              QString::fromUtf8("\"\\/\b\f\n\r\t\u00E9\U0001F600"));
}

// A document that would hold more values than any project, or whose tree would take many times
// its size, is refused by the syntax pass, before Qt builds its tree.
TEST(ComicJSON, DocumentsOfTooManyValuesAreRefusedBeforeParsing)
{
    ComicJSON::ParseLimits limits;
    // With a limit of 5, a list of four items just fits, as the list itself counts. The object
    // below has three members, which makes 1 + 3 names + 3 values = 7; without the names it would
    // be 4 and pass.
    limits.maximumValues = 5;
    EXPECT_NO_THROW(ComicJSON::checkSyntax("[0,0,0,0]", limits)); // the list and its four items
    EXPECT_THROW(ComicJSON::checkSyntax("[0,0,0,0,0]", limits), ComicJSONError);
    EXPECT_THROW(ComicJSON::checkSyntax("{\"a\":0,\"b\":0,\"c\":0}", limits), ComicJSONError); // names count

    // A project whose unknown member holds two million small objects: 16 MB of text that Qt
    // would turn into half a gigabyte of tree.
    QByteArray text = ComicProjectJSON::encodeCompact(strictnessFixture());
    // Takes off the closing brace, so that another member can be added to the finished text. The
    // brace is put back after the loop.
    text.chop(1);
    text += ",\"extra\":[";
    for (int i = 0; i < 2'000'000; ++i)
        text += i == 0 ? "{\"a\":0}" : ",{\"a\":0}";
    text += "]}";
    // Refused by the size check that runs before any tree is built, as its sentence shows.
    try {
        // An unknown member is otherwise ignored, so this text would be read without complaint if
        // the count of values were not limited.
        ComicProjectJSON::decodeDocument(text);
        ADD_FAILURE() << "accepted";
    } catch (const ComicJSONError& error) {
        EXPECT_TRUE(error.message().contains("more values than its size allows")) << error.what();
    }
}

TEST(ComicJSON, MinusZeroIsWrittenAsZero)
{
    ComicProject project = strictnessFixture();
    // Minus zero compares equal to zero, so a comparison of projects could not tell them apart.
    // The written text has to be checked instead.
    project.pages[0].elements.writable(0).rotationDegrees = -0.0;
    const QByteArray first = ComicProjectJSON::encodeDocument(project);
    EXPECT_TRUE(first.contains("\"rotationDegrees\": 0,")) << first.toStdString();
    // Reading and writing again must give the same bytes, so a project that has not changed also
    // looks unchanged when its text is compared.
    EXPECT_EQ(ComicProjectJSON::encodeDocument(ComicProjectJSON::decodeDocument(first)), first);
}
