/*
 * Follows comic script text through its whole course: parsing typed lines, writing them back in
 * canonical form, carrying a line as drag text, making a canvas element from it, and rewriting the
 * script from the canvas. Ids join these stages: the parser issues one per line, a drag payload
 * carries it as its source, and a canvas element keeps it as scriptElementID, by which
 * synchronizeScriptLinks finds the line again. Each parse issues new ids, so text that is parsed a
 * second time is compared without them.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Catalogs/ComicScriptDragPayload.h"
#include "Catalogs/ComicScriptParser.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicProject.h"

namespace {

using Kind = ComicScriptElementKind;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- Parsing -------------------------------------------------------------------------------

struct LineCase {
    const char* line;
    Kind kind;
    std::optional<const char*> speaker;
    const char* text;
};

// A leading "#" outranks any label, so "## Act #2: the end" is a scene although it has a colon.
// Otherwise the first colon ends the label, and a line without a colon is a caption.
TEST(ComicScriptParser, ParsesEachLineByItsLabel)
{
    // Known labels match as a whole, ignoring case and the blanks around them: "SHOT" gives a
    // panel, but "Panel 2" and "Sound Effect" become speakers. Think markers in round or square
    // brackets are taken out of the label, however many there are, so "Ann [Think] (thought)"
    // leaves the speaker "Ann" and "(think)" alone leaves none. Brackets after the colon are plain
    // text, as in "I (think) so".
    const LineCase cases[] = {
        {"# # Title", Kind::scene, {}, "Title"},
        {"#", Kind::scene, {}, ""},
        {"## Act #2: the end", Kind::scene, {}, "Act #2: the end"},
        {"#\u00A0\u2003\tNight", Kind::scene, {}, "Night"},
        {"Setting: a roof", Kind::scene, {}, "a roof"},
        {"Panel: wide view", Kind::panel, {}, "wide view"},
        {" \t pAnEl \u3000:\u2002 close-up \t", Kind::panel, {}, "close-up"},
        {"SHOT: two", Kind::panel, {}, "two"},
        {"Panel 2: x", Kind::dialogue, "Panel 2", "x"},
        {"Narrator: Later", Kind::caption, {}, "Later"},
        {"Caption: Meanwhile", Kind::caption, {}, "Meanwhile"},
        {"SFX:", Kind::lettering, {}, ""},
        {"lettering: BOOM", Kind::lettering, {}, "BOOM"},
        {"Sound Effect: bang", Kind::dialogue, "Sound Effect", "bang"},
        {": hi", Kind::dialogue, {}, "hi"},
        {"Bob: a: b: c", Kind::dialogue, "Bob", "a: b: c"},
        {"Bob: I (think) so", Kind::dialogue, "Bob", "I (think) so"},
        {"Bob (THINK): hm", Kind::thought, "Bob", "hm"},
        {"Ann [Think] (thought) : hmm", Kind::thought, "Ann", "hmm"},
        {"(think):", Kind::thought, {}, ""},
        {"Just some words", Kind::caption, {}, "Just some words"},
        // Only whole characters count: a colon or "#" carrying a combining mark is text.
        {"Bob:\u0301 hi", Kind::caption, {}, "Bob:\u0301 hi"},
        {"#\u0301 x", Kind::caption, {}, "#\u0301 x"},
        // A zero-width space is not a blank: it stays in the speaker.
        {"\u200BBob: hi", Kind::dialogue, "\u200BBob", "hi"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto elements = ComicScriptParser::parse(u(c.line));
        ASSERT_EQ(elements.size(), 1);
        EXPECT_EQ(elements[0].kind, c.kind);
        EXPECT_EQ(elements[0].speaker, c.speaker ? std::optional<QString>(u(*c.speaker)) : std::nullopt);
        EXPECT_EQ(elements[0].text, u(c.text));
        EXPECT_FALSE(elements[0].id.isNull());
    }
}

TEST(ComicScriptParser, SplitsAtEveryLineBreakAndDropsEmptyLines)
{
    // Mixes CR LF, LF, vertical tab, form feed and a lone CR with the Unicode breaks U+0085,
    // U+2028 and U+2029. Lines that are empty or hold only blanks must give no element, so eight
    // remain.
    const QString text = u("\r\nPanel: one\r\nBob: hi\u0085# S\u2028SFX: pow\u2029\n\n \t\u3000\r\n"
                           "A\vB\fC\rlast\n");
    const auto elements = ComicScriptParser::parse(text);
    QStringList texts;
    QSet<QUuid> ids;
    for (const auto& element : elements) {
        texts.append(element.text);
        ids.insert(element.id);
    }
    EXPECT_EQ(texts, (QStringList{"one", "hi", "S", "pow", "A", "B", "C", "last"}));
    EXPECT_EQ(ids.size(), elements.size());

    for (const char* blank : {"", "\n\r\n", " \t\u00A0\u3000\u2028\u2029\u0085 "})
        EXPECT_TRUE(ComicScriptParser::parse(u(blank)).isEmpty()) << blank;
}

// The panel parses on every keystroke: a pasted label full of markers is one thought. Its time
// (once quadratic, minutes for this label) is measured by the script parser benchmark.
TEST(ComicScriptParser, LongPastedLabelParsesAsOneThought)
{
    // 200,000 markers of seven characters put 1.4 million characters before the name. All of them
    // must be removed from the label, so the speaker is just "Bob".
    const QString text = QStringLiteral("(think)").repeated(200'000) + QStringLiteral("Bob: x");
    const auto elements = ComicScriptParser::parse(text);
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0].kind, Kind::thought);
    EXPECT_EQ(elements[0].speaker, u("Bob"));
}

// Ids are not derived from the text: parsing the same text again gives other ids, so a canvas link
// made against one parse finds no line in the next.
TEST(ComicScriptParser, EveryParseIssuesFreshIds)
{
    const QString text = QStringLiteral("Bob: hi\nPanel: x");
    const auto first = ComicScriptParser::parse(text);
    const auto second = ComicScriptParser::parse(text);
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_NE(first[i].id, second[i].id);
        ComicScriptElement same = second[i];
        same.id = first[i].id;
        EXPECT_EQ(same, first[i]);
    }
}

TEST(ComicScriptElementKind, NamesSymbolsAndBalloons)
{
    // Rows stand in the order of allCases, because the loop below pairs them by index. A new or
    // moved kind needs its row changed here, and a new one also the count of 6.
    const struct {
        Kind kind;
        const char* name;
        const char* symbol;
        bool balloon;
    } rows[] = {
        {Kind::scene, "Scene", "film", false},
        {Kind::panel, "Panel", "rectangle.split.3x1", false},
        {Kind::dialogue, "Dialogue", "bubble.left", true},
        {Kind::thought, "Thought", "cloud", true},
        {Kind::caption, "Caption", "text.bubble", false},
        {Kind::lettering, "Lettering", "bolt.fill", false},
    };
    ASSERT_EQ(allCases<Kind>().size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(allCases<Kind>()[i], rows[i].kind);
        EXPECT_EQ(displayName(rows[i].kind), u(rows[i].name));
        EXPECT_EQ(symbolName(rows[i].kind), u(rows[i].symbol));
        EXPECT_EQ(createsBalloon(rows[i].kind), rows[i].balloon);
    }
    EXPECT_FALSE(enumFromRaw<Kind>(u"Dialogue").has_value());
}

// ---- Formatted text ------------------------------------------------------------------------

ComicScriptElement line(Kind kind, std::optional<QString> speaker, const char* text)
{
    // Takes a new random id, so two elements built here differ as a whole even with the same
    // content; compare them through shapes.
    return ComicScriptElement{QUuid::createUuid(), kind, std::move(speaker), u(text)};
}

ComicScript scriptOf(QList<ComicScriptElement> elements)
{
    return ComicScript{QString(), std::move(elements), std::nullopt};
}

// An element without its id, which changes from parse to parse and would make comparisons of
// reparsed text fail.
struct Shape {
    Kind kind;
    std::optional<QString> speaker;
    QString text;
    bool operator==(const Shape&) const = default;
};

QList<Shape> shapes(const QList<ComicScriptElement>& elements)
{
    QList<Shape> result;
    for (const auto& element : elements)
        result.append({element.kind, element.speaker, element.text});
    return result;
}

// Dialogue and thought lines are labelled with their speaker, or "Character" when there is none,
// and the other kinds with a fixed label. Lines are joined by single breaks with none at the end,
// and an empty text still leaves the space after the colon.
TEST(ComicScriptFormattedText, WritesCanonicalLines)
{
    const ComicScript script = scriptOf({
        line(Kind::scene, {}, "Rooftop"),
        line(Kind::panel, {}, "Wide"),
        line(Kind::dialogue, u("Bob"), "Hi"),
        line(Kind::thought, u("Ann"), "Hm"),
        line(Kind::caption, {}, "Later"),
        line(Kind::lettering, {}, "POW"),
        line(Kind::dialogue, {}, "Who?"),
        line(Kind::thought, {}, ""),
    });
    EXPECT_EQ(script.formattedText(), u("# Rooftop\nPanel: Wide\nBob: Hi\nAnn (think): Hm\nCaption: Later\n"
                                        "SFX: POW\nCharacter: Who?\nCharacter (think): "));
    EXPECT_EQ(scriptOf({}).formattedText(), QString());
}

TEST(ComicScriptFormattedText, ParsedScriptsRoundTrip)
{
    // Uses labels that differ from the canonical ones: "setting" comes back as "#", "SHOT" as
    // "Panel", "[think]" as "(think)", and the bare words gain a "Caption" label. Parsing the
    // rewritten text must still give the same kinds and texts.
    const QString typed = u("## Scene One\nsetting: dusk\n\nSHOT : tight\n  Bob :  Hi: there \n"
                            "Ann [think]: hm\nnarration: Later\nSound: ZAP\njust words\n: hey");
    const auto parsed = ComicScriptParser::parse(typed);
    const QString formatted = scriptOf(parsed).formattedText();
    EXPECT_EQ(formatted, u("# Scene One\n# dusk\nPanel: tight\nBob: Hi: there\nAnn (think): hm\n"
                           "Caption: Later\nSFX: ZAP\nCaption: just words\nCharacter: hey"));
    QList<Shape> expected = shapes(parsed);
    // The line ": hey" has no speaker, so it is written as "Character: hey" and read back with a
    // speaker of that name.
    expected.last().speaker = u("Character"); // the one lossy line of this script
    EXPECT_EQ(shapes(ComicScriptParser::parse(formatted)), expected);
}

TEST(ComicScriptFormattedText, LossyCases)
{
    // A speaker named "sfx" turns into the lettering label, a line break inside a caption starts a
    // second line that is a caption for lack of a label, and blanks at the ends are trimmed. A
    // scene text starting with "#5" is written as "# #5", whose leading hashes are all stripped,
    // leaving "5". The empty caption loses nothing: it still comes back as one line.
    const struct {
        ComicScriptElement element;
        QList<Shape> reparsed;
    } cases[] = {
        {line(Kind::thought, {}, "hm"), {{Kind::thought, u("Character"), u("hm")}}},
        {line(Kind::dialogue, u("sfx"), "boom"), {{Kind::lettering, {}, u("boom")}}},
        {line(Kind::dialogue, u("Panel"), "x"), {{Kind::panel, {}, u("x")}}},
        {line(Kind::caption, {}, "one\ntwo"), {{Kind::caption, {}, u("one")}, {Kind::caption, {}, u("two")}}},
        {line(Kind::scene, {}, "#5 \u00A0x"), {{Kind::scene, {}, u("5 \u00A0x")}}},
        {line(Kind::scene, {}, " #x"), {{Kind::scene, {}, u("x")}}},
        {line(Kind::lettering, {}, "  pow\t"), {{Kind::lettering, {}, u("pow")}}},
        {line(Kind::caption, {}, ""), {{Kind::caption, {}, u("")}}},
    };
    for (const auto& c : cases) {
        const QString formatted = scriptOf({c.element}).formattedText();
        SCOPED_TRACE(formatted.toStdString());
        EXPECT_EQ(shapes(ComicScriptParser::parse(formatted)), c.reparsed);
    }
}

// ---- Element styles per kind ---------------------------------------------------------------

TEST(ComicScriptStyles, SetAndClearNeverLeaveAnEmptyMap)
{
    const QUuid panelStyle = QUuid::createUuid(), captionStyle = QUuid::createUuid();
    ComicScript script = scriptOf({});
    script.setStyleID(std::nullopt, Kind::panel);
    EXPECT_FALSE(script.styleIDsByKind.has_value());

    script.setStyleID(captionStyle, Kind::caption);
    script.setStyleID(QUuid::createUuid(), Kind::panel);
    script.setStyleID(panelStyle, Kind::panel);
    EXPECT_EQ(script.styleID(Kind::panel), panelStyle);
    EXPECT_EQ(script.styleID(Kind::caption), captionStyle);
    EXPECT_EQ(script.styleID(Kind::dialogue), std::nullopt);
    // The map is keyed by the raw name of the kind, not by its enum value.
    EXPECT_EQ(script.styleIDsByKind->value(u("caption")), captionStyle);

    // Removing one of two entries keeps the other. Removing the last one resets the whole
    // optional, so the script looks the same as one that never had a style.
    script.setStyleID(std::nullopt, Kind::panel);
    EXPECT_EQ(script.styleID(Kind::caption), captionStyle);
    script.setStyleID(std::nullopt, Kind::caption);
    EXPECT_FALSE(script.styleIDsByKind.has_value());
    for (Kind kind : allCases<Kind>())
        EXPECT_EQ(script.styleID(kind), std::nullopt);

    // An empty map as read from a file stays until the next change, which drops it.
    script.styleIDsByKind = QMap<QString, QUuid>{{u("notAKind"), panelStyle}};
    EXPECT_EQ(script.styleID(Kind::panel), std::nullopt);
    script.styleIDsByKind = QMap<QString, QUuid>();
    // There is no scene entry to remove, yet the call still drops the empty map.
    script.setStyleID(std::nullopt, Kind::scene);
    EXPECT_FALSE(script.styleIDsByKind.has_value());
}

// ---- Drag payload --------------------------------------------------------------------------

QString dragText(const QByteArray& json)
{
    // Wraps the bytes as they are, without checking them, so tests can also build drag texts
    // around broken JSON. The Base64 uses the standard alphabet with padding, the form that decode
    // expects.
    return ComicScriptDragPayload::prefix + QString::fromLatin1(json.toBase64());
}

TEST(ComicScriptDragPayload, RoundTripsThroughItsDragText)
{
    const QUuid source = QUuid::createUuid();
    // Covers present and absent speakers and sources, an empty text, and characters that JSON must
    // escape. The NUL is appended as a QChar because u stops reading its C string at the first
    // zero byte.
    const ComicScriptDragPayload payloads[] = {
        {Kind::dialogue, u("Bob"), u("Hi there"), source},
        {Kind::thought, std::nullopt, u("hm"), source},
        {Kind::panel, u("Ann"), u("wide"), std::nullopt},
        {Kind::lettering, std::nullopt, u(""), std::nullopt},
        {Kind::caption, u("\"quoted\" \\ slash/"), u("line\nbreak \u00E9 \U0001F600") + QChar(0), source},
    };
    for (const auto& payload : payloads) {
        const auto encoded = payload.encodedString();
        ASSERT_TRUE(encoded.has_value());
        EXPECT_TRUE(encoded->startsWith(u("ovlin-script:")));
        EXPECT_FALSE(encoded->contains(QLatin1Char('\n')));
        EXPECT_EQ(ComicScriptDragPayload::decode(*encoded), payload) << encoded->toStdString();
    }

    const ComicScriptElement element = line(Kind::thought, u("Ann"), "hm");
    const ComicScriptDragPayload fromElement(element);
    EXPECT_EQ(fromElement, ComicScriptDragPayload(Kind::thought, u("Ann"), u("hm"), element.id));
}

TEST(ComicScriptDragPayload, WritesCompactJsonWithoutAbsentMembers)
{
    const QUuid source = QUuid::fromString(u("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
    const auto encoded = ComicScriptDragPayload(Kind::dialogue, std::nullopt, u("Hi"), source).encodedString();
    ASSERT_TRUE(encoded.has_value());
    // The prefix "ovlin-script:" is 13 characters long, so the Base64 body begins at index 13.
    const QByteArray json = QByteArray::fromBase64(encoded->mid(13).toLatin1());
    EXPECT_FALSE(json.contains(' '));
    EXPECT_FALSE(json.contains("speaker"));
    EXPECT_TRUE(json.contains("\"sourceElementID\":\"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\""));
    EXPECT_TRUE(json.contains("\"kind\":\"dialogue\""));

    // A text QString can hold but UTF-8 cannot carry gives no drag text.
    EXPECT_FALSE(ComicScriptDragPayload(Kind::caption, std::nullopt, QString(QChar(0xD800))).encodedString());
}

TEST(ComicScriptDragPayload, ReadsWhatOtherWritersMayOmitOrAdd)
{
    // A null speaker counts as absent, the unknown member "extra" is skipped, the order of the
    // members is free, and the id may be in lower case.
    const auto payload = ComicScriptDragPayload::decode(dragText(
        R"({"text":"hi","speaker":null,"extra":[1,{}],"kind":"thought",)"
        R"("sourceElementID":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"})"));
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(*payload, ComicScriptDragPayload(Kind::thought, std::nullopt, u("hi"),
                                               QUuid::fromString(u("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"))));
}

TEST(ComicScriptDragPayload, RefusesAnythingElse)
{
    const QString valid = *ComicScriptDragPayload(Kind::dialogue, u("Bob"), u("Hi"), QUuid::createUuid())
                               .encodedString();
    const QString body = valid.mid(13);
    QString brokenBody = valid;
    // Index 20 lies inside the body, which begins at 13, so the prefix stays intact and the break
    // alone must cause the refusal.
    brokenBody.insert(20, QLatin1Char('\n'));
    QString unpadded = dragText(R"({"kind":"panel","text":"ab"})");
    // The JSON has 28 bytes, one more than a multiple of three, so its Base64 ends in two padding
    // signs, which are cut off here.
    while (unpadded.endsWith(QLatin1Char('=')))
        unpadded.chop(1);
    ASSERT_NE(unpadded, dragText(R"({"kind":"panel","text":"ab"})"));

    // The prefix must match exactly and start the text, the body must be strict Base64, and the
    // JSON must be a single object with a known kind and a string text. Optional members of the
    // wrong type cause a refusal instead of being ignored. Ids need the dashed form without
    // braces, although QUuid::fromString would take the braced one. Unpaired surrogates and
    // invalid UTF-8 are refused too.
    const QString texts[] = {
        QString(),
        u("ovlin-script:"),
        u("OVLIN-SCRIPT:") + body,
        u("Ovlin-script:") + body,
        u(" ") + valid,
        valid + u(" "),
        valid + u("\r\n"),
        brokenBody,
        unpadded,
        u("ovlin-script:") + QString(body).replace(QLatin1Char('+'), QLatin1Char('-')) + u("-_"),
        u("ovlin-script:") + body + u("===="),
        u("ovlin-script:\u00E9\u00E9\u00E9\u00E9"),
        u("ovlin-asset:") + body,
        dragText("not json"),
        dragText(R"(["kind","text"])"),
        dragText(R"({"kind":"dialogue"})"),
        dragText(R"({"kind":"balloon","text":"x"})"),
        dragText(R"({"kind":"Dialogue","text":"x"})"),
        dragText(R"({"text":"x"})"),
        dragText(R"({"kind":3,"text":"x"})"),
        dragText(R"({"kind":"dialogue","text":null})"),
        dragText(R"({"kind":"dialogue","text":42})"),
        dragText(R"({"kind":"dialogue","text":"x","speaker":7})"),
        dragText(R"({"kind":"dialogue","text":"x","sourceElementID":"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"})"),
        dragText(R"({"kind":"dialogue","text":"x","sourceElementID":"0f1e2d3c4b5a69788796a5b4c3d2e1f0"})"),
        dragText(R"({"kind":"dialogue","text":"x","sourceElementID":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg"})"),
        dragText(R"({"kind":"dialogue","text":"x","sourceElementID":7})"),
        dragText(R"({"kind":"dialogue","text":"\ud800"})"),
        dragText("{\"kind\":\"dialogue\",\"text\":\"\xff\xfe\"}"),
        dragText(R"({"kind":"dialogue","text":"x"} trailing)"),
    };
    for (const QString& text : texts)
        EXPECT_FALSE(ComicScriptDragPayload::decode(text).has_value()) << text.left(120).toStdString();
}

TEST(ComicScriptDragPayload, SurvivesMegabytesOfJunk)
{
    QByteArray noise(3 << 20, '\0');
    // A fixed start value gives the same noise in each run, so a failure can be repeated.
    quint32 state = 12345;
    for (char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    // Aims at different stages of decode: valid Base64 of noise, brackets opened about two million
    // deep that must not exhaust the stack, a body whose length of 3,145,729 is not a multiple of
    // four, a line break far into valid Base64, and characters outside the Base64 alphabet.
    const QString junk[] = {
        dragText(noise),
        dragText(QByteArray(2 << 20, '[')),
        dragText(QByteArray(2 << 20, '{')),
        u("ovlin-script:") + QString(3 << 20, QLatin1Char('A')) + u("="),
        u("ovlin-script:") + QString::fromLatin1(noise.toBase64()).insert(1 << 20, QLatin1Char('\n')),
        u("ovlin-script:") + QString::fromUtf8(noise),
    };
    for (const QString& text : junk)
        EXPECT_FALSE(ComicScriptDragPayload::decode(text).has_value());
}

// ---- Canvas elements -----------------------------------------------------------------------

class FixedIdentifiers : public ::testing::Test {
protected:
    // Gives each id asked of ComicIdentifiers the same value, so two elements made separately can
    // be compared as a whole with ==.
    void SetUp() override
    {
        ComicIdentifiers::setSource([] { return QUuid::fromString(u("11111111-2222-3333-4444-555555555555")); });
    }
    // The source outlives the test, so it is reset here; otherwise later tests in the process
    // would keep getting the one fixed id.
    void TearDown() override { ComicIdentifiers::setSource({}); }
};

using ComicScriptCanvasElement = FixedIdentifiers;

TEST_F(ComicScriptCanvasElement, MakesTheKindsElementWithTheLinesTextAndLink)
{
    const QUuid source = QUuid::createUuid();
    const CanvasPoint point{300, 200};
    // Scene and caption lines share the caption element. Thought and panel lines are missing
    // because they follow rules of their own, checked separately.
    const struct {
        Kind kind;
        ComicElementKind elementKind;
    } rows[] = {
        {Kind::scene, ComicElementKind::caption},   {Kind::dialogue, ComicElementKind::balloon},
        {Kind::caption, ComicElementKind::caption}, {Kind::lettering, ComicElementKind::lettering},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(rawValue(row.kind).toStdString());
        // Apart from its text and link, the element is exactly a fresh one of its kind.
        ComicElement expected = ComicElement::make(row.elementKind, point);
        expected.text = u("Line text");
        expected.scriptElementID = source;
        // The expected element never receives "Bob", so equality also shows that the speaker is
        // not carried to the canvas.
        const ComicScriptDragPayload payload(row.kind, u("Bob"), u("Line text"), source);
        EXPECT_EQ(payload.makeCanvasElement(point), expected);
    }

    // The description "Wide view" is not put into the panel; only the link is set.
    ComicElement panel = ComicElement::make(ComicElementKind::panel, point);
    panel.scriptElementID = source;
    EXPECT_EQ(ComicScriptDragPayload(Kind::panel, std::nullopt, u("Wide view"), source).makeCanvasElement(point),
              panel);

    const ComicElement unlinked =
        ComicScriptDragPayload(Kind::dialogue, std::nullopt, u("x")).makeCanvasElement(point);
    EXPECT_FALSE(unlinked.scriptElementID.has_value());
}

TEST_F(ComicScriptCanvasElement, ThoughtIsACloudWithBubblesAndNoTail)
{
    const QUuid source = QUuid::createUuid();
    const ComicElement cloud =
        ComicScriptDragPayload(Kind::thought, u("Ann"), u("hm"), source).makeCanvasElement({100, 50});
    // The expected cloud is a fresh balloon with the fields below replaced, so everything else
    // must stay as a plain balloon has it.
    ComicElement expected = ComicElement::make(ComicElementKind::balloon, {100, 50});
    expected.text = u("hm");
    expected.fillHex = u("#F5F7FA");
    expected.strokeWidth = 3;
    expected.balloonTails = QList<ComicBalloonTail>();
    expected.balloonBubbleCount = 3;
    expected.scriptElementID = source;
    EXPECT_EQ(cloud, expected);
    ASSERT_TRUE(cloud.balloonTails.has_value());
    EXPECT_TRUE(cloud.balloonTails->isEmpty());
}

// ---- Script links --------------------------------------------------------------------------

struct LinkedProject {
    ComicProject project;
    QList<ComicScriptElement> lines; // as parsed from the typed text

    // lineIndex counts parsed lines and must be 0 to 3 with this fixture: 0 is the setting, 1 the
    // panel, 2 Bob and 3 Ann. The empty line in the typed text takes no index.
    ComicElement linked(ComicElementKind kind, qsizetype lineIndex, const char* text) const
    {
        ComicElement element = ComicElement::make(kind, {100, 100});
        element.text = u(text);
        element.scriptElementID = lines[lineIndex].id;
        return element;
    }
};

LinkedProject linkedProject()
{
    const QString typed = u("setting:  the roof\nPANEL: wide view of the city\n\nBob: Hi\nAnn [think]: Hm\n");
    LinkedProject fixture;
    fixture.lines = ComicScriptParser::parse(typed);
    // Shares the parsed lines with the fixture; parsing again would issue other ids and break the
    // links made by linked.
    ComicScript script{typed, fixture.lines, QMap<QString, QUuid>{{u("caption"), QUuid::createUuid()}}};
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    fixture.project = ComicProject(2, QUuid::createUuid(), u("T"), when, when,
                                   {ComicPage::blank(1), ComicPage::blank(2)}, script);
    return fixture;
}

TEST(ComicScriptLinks, WithoutScriptOrLinksNothingChanges)
{
    LinkedProject fixture = linkedProject();
    // An element without a link gives the synchronization nothing to do, so even the non-canonical
    // raw text stays as typed.
    fixture.project.pages[0].elements.append(ComicElement::make(ComicElementKind::balloon, {10, 10}));
    const ComicProject unlinked = fixture.project;
    fixture.project.synchronizeScriptLinks();
    EXPECT_EQ(fixture.project, unlinked);

    ComicProject noScript = unlinked;
    noScript.script.reset();
    noScript.pages[0].elements.append(fixture.linked(ComicElementKind::balloon, 2, "x"));
    const ComicProject before = noScript;
    noScript.synchronizeScriptLinks();
    EXPECT_EQ(noScript, before);
}

TEST(ComicScriptLinks, LaterLinkedElementWinsAndTextIsRewritten)
{
    LinkedProject fixture = linkedProject();
    ComicProject& project = fixture.project;
    project.pages[0].elements = {fixture.linked(ComicElementKind::balloon, 2, "first"),
                                 fixture.linked(ComicElementKind::balloon, 3, "early thought")};
    project.pages[1].elements = {fixture.linked(ComicElementKind::balloon, 3, "late thought"),
                                 fixture.linked(ComicElementKind::balloon, 2, "second"),
                                 fixture.linked(ComicElementKind::balloon, 2, "third")};
    // Master pages are not part of the story.
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), u("M"),
                                                  {fixture.linked(ComicElementKind::caption, 0, "master")}}};
    const ComicProject before = project;
    project.synchronizeScriptLinks();

    ASSERT_TRUE(project.script.has_value());
    EXPECT_EQ(project.script->rawText,
              u("# the roof\nPanel: wide view of the city\nBob: third\nAnn (think): late thought"));
    // Only the texts differ from the parsed lines: ids, kinds and speakers stay, so the links
    // still hold after a synchronization.
    QList<ComicScriptElement> expected = fixture.lines;
    expected[2].text = u("third");
    expected[3].text = u("late thought");
    EXPECT_EQ(project.script->elements, expected);
    EXPECT_EQ(project.script->styleIDsByKind, before.script->styleIDsByKind);
    EXPECT_EQ(project.modifiedAt, before.modifiedAt);
    EXPECT_EQ(project.pages, before.pages);

    // Once the linked elements are gone, the script keeps the texts they last gave it.
    const ComicScript synced = *project.script;
    project.pages[0].elements.clear();
    project.pages[1].elements.clear();
    project.synchronizeScriptLinks();
    EXPECT_EQ(project.script, synced);
}

TEST(ComicScriptLinks, LinkToAMissingLineStillRewritesTheText)
{
    LinkedProject fixture = linkedProject();
    ComicElement orphan = ComicElement::make(ComicElementKind::caption, {0, 0});
    orphan.scriptElementID = QUuid::createUuid();
    fixture.project.pages[1].elements.append(orphan);
    fixture.project.synchronizeScriptLinks();
    // The lines stay as parsed, but one linked element that is not a panel is enough to bring the
    // raw text into canonical form.
    EXPECT_EQ(fixture.project.script->elements, fixture.lines);
    EXPECT_EQ(fixture.project.script->rawText,
              u("# the roof\nPanel: wide view of the city\nBob: Hi\nAnn (think): Hm"));
}

TEST(ComicScriptLinks, PanelsNeverWriteTheirTextIntoTheScript)
{
    LinkedProject fixture = linkedProject();
    ComicProject& project = fixture.project;
    const ComicElement panel =
        ComicScriptDragPayload(fixture.lines[1]).makeCanvasElement({200, 200}); // empty text, linked
    // Both are preconditions: a linked panel with an empty text would wipe the description if
    // panels were copied like other elements.
    ASSERT_EQ(panel.scriptElementID, fixture.lines[1].id);
    ASSERT_TRUE(panel.text.isEmpty());

    // A panel alone records nothing: the typed text stays as it is.
    project.pages[0].elements = {panel};
    const ComicProject before = project;
    project.synchronizeScriptLinks();
    EXPECT_EQ(project, before);

    // With other links the script is rewritten, and the panel description survives; a panel
    // linked to a dialogue line does not override the balloon's text either.
    ComicElement panelOnDialogue = fixture.linked(ComicElementKind::panel, 2, "");
    project.pages[0].elements = {fixture.linked(ComicElementKind::balloon, 2, "Hello"), panel, panelOnDialogue};
    project.synchronizeScriptLinks();
    EXPECT_EQ(project.script->elements[1].text, u("wide view of the city"));
    EXPECT_EQ(project.script->elements[2].text, u("Hello"));
    EXPECT_EQ(project.script->rawText,
              u("# the roof\nPanel: wide view of the city\nBob: Hello\nAnn (think): Hm"));
}

}
