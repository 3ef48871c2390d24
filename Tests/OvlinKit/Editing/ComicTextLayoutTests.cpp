#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <thread>

#include "Catalogs/ComicFontResources.h"
#include "Editing/ComicTextLayout.h"
#include "Model/ComicElementList.h"
#include "OvlinKit/Support/BundledFonts.h"

namespace {

using namespace Qt::StringLiterals;

// Every measurement is pinned to one bundled file, so that no installed font changes it. Its
// design metrics: 1000 units per em, ascent 900, descent 250, no line gap, so a line at s points
// is 1.15 s points high.
const QString pinnedFont = u"ComicNeue-Regular"_s;
constexpr double lineHeightPerPoint = 1.15;

ComicElement element(ComicElementKind kind, double width, double height,
                     std::optional<double> fontSize = std::nullopt,
                     std::optional<QString> fontName = pinnedFont)
{
    ComicElement e = ComicElement::make(kind, {300, 300});
    e.frame = CanvasRect(0, 0, width, height);
    e.fontName = std::move(fontName);
    e.fontSize = fontSize;
    e.letteringLineSpacing.reset();
    return e;
}

qsizetype measure(const QString& text, const ComicElement& e)
{
    return ComicTextLayout::visibleUTF16Length(text, e, BundledFonts::registry());
}

// How many lines of a text made of one-letter lines fit: each line is "x" and a line break.
qsizetype linesFitting(const ComicElement& e)
{
    const QString text = u"x\n"_s.repeated(400);
    return measure(text, e) / 2;
}

// A paragraph long enough that its wrapping shows small changes of font, size or width.
const QString paragraph = [] {
    QString text;
    for (int i = 0; i < 60; ++i)
        text += u"Meanwhile the heroes hurried across the rooftops of the sleeping city. "_s;
    return text.trimmed();
}();

class ComicTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_BUNDLED_FONTS(); }
};

TEST_F(ComicTextLayoutTest, EmptyTextFitsAnyBox)
{
    const ComicElement tiny = element(ComicElementKind::caption, 20, 10);
    EXPECT_EQ(measure(QString(), tiny), 0);
    EXPECT_FALSE(ComicTextLayout::textOverflows(QString(), tiny, BundledFonts::registry()));
}

// Captions give up 32 x 16 points of their frame, other kinds 40 x 28; a box never shrinks
// below 1 x 1, which no line fits.
TEST_F(ComicTextLayoutTest, KindInsetsDecideTheBox)
{
    // With their default sizes (17 and 16 points), a one-word text fits a 100 x 40 caption
    // (68 x 24 box) but not a 100 x 40 balloon (60 x 12 box).
    EXPECT_EQ(measure(u"Hi"_s, element(ComicElementKind::caption, 100, 40)), 2);
    EXPECT_EQ(measure(u"Hi"_s, element(ComicElementKind::balloon, 100, 40)), 0);

    struct Case {
        ComicElementKind kind;
        double width, height;
        qsizetype lines; // of 10-point lines, 11.5 points high
    } cases[] = {
        {ComicElementKind::caption, 100, 40, 2},   // 24 points high
        {ComicElementKind::balloon, 100, 40, 1},   // 12
        {ComicElementKind::lettering, 100, 40, 1}, // 12
        {ComicElementKind::panel, 100, 63, 3},     // 35
        {ComicElementKind::caption, 20, 10, 0},    // 1 x 1
        {ComicElementKind::sticker, 30, 100, 6},   // 1 x 72: a line holds one letter at least
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linesFitting(element(c.kind, c.width, c.height, 10)), c.lines)
            << int(c.kind) << " " << c.width << "x" << c.height;
    }
    EXPECT_TRUE(ComicTextLayout::textOverflows(u"a"_s, element(ComicElementKind::caption, 20, 10, 4),
                                               BundledFonts::registry()));
    // Frames of any size measure sanely, also beyond what a saved project may hold.
    EXPECT_EQ(measure(paragraph, element(ComicElementKind::caption, 1e12, 1e12)), paragraph.size());
    EXPECT_EQ(measure(u"Hi"_s, element(ComicElementKind::caption, 100, qQNaN())), 0);

    // The width inset: a caption wraps like a balloon 8 points wider.
    const ComicElement caption = element(ComicElementKind::caption, 152, 86, 12);
    const ComicElement balloon = element(ComicElementKind::balloon, 160, 98, 12);
    EXPECT_EQ(measure(paragraph, caption), measure(paragraph, balloon));
    EXPECT_NE(measure(paragraph, caption), measure(paragraph, element(ComicElementKind::caption, 160, 86, 12)));
}

// A missing size takes the kind's default; a size outside 4...512 and a negative line spacing
// measure as the nearest allowed value.
TEST_F(ComicTextLayoutTest, DefaultAndClampedSizesAndSpacing)
{
    const auto withSpacing = [](ComicElement e, double spacing) {
        e.letteringLineSpacing = spacing;
        return e;
    };
    struct Case {
        const char* what;
        ComicElement measured;
        ComicElement sameAs;
        ComicElement differentFrom;
    } cases[] = {
        {"caption default", element(ComicElementKind::caption, 300, 400),
         element(ComicElementKind::caption, 300, 400, 17), element(ComicElementKind::caption, 300, 400, 16)},
        {"lettering default", element(ComicElementKind::lettering, 900, 600),
         element(ComicElementKind::lettering, 900, 600, 48), element(ComicElementKind::lettering, 900, 600, 44)},
        {"balloon default", element(ComicElementKind::balloon, 300, 400),
         element(ComicElementKind::balloon, 300, 400, 16), element(ComicElementKind::balloon, 300, 400, 17)},
        {"image default", element(ComicElementKind::image, 300, 400),
         element(ComicElementKind::image, 300, 400, 16), element(ComicElementKind::image, 300, 400, 17)},
        {"below 4", element(ComicElementKind::caption, 100, 60, 2),
         element(ComicElementKind::caption, 100, 60, 4), element(ComicElementKind::caption, 100, 60, 5)},
        {"above 512", element(ComicElementKind::caption, 2000, 1400, 900),
         element(ComicElementKind::caption, 2000, 1400, 512), element(ComicElementKind::caption, 2000, 1400, 300)},
        {"negative spacing", withSpacing(element(ComicElementKind::caption, 300, 400), -5),
         element(ComicElementKind::caption, 300, 400), withSpacing(element(ComicElementKind::caption, 300, 400), 1)},
    };
    for (const Case& c : cases) {
        const qsizetype measured = measure(paragraph, c.measured);
        EXPECT_EQ(measured, measure(paragraph, c.sameAs)) << c.what;
        EXPECT_NE(measured, measure(paragraph, c.differentFrom)) << c.what;
    }
}

// Page points, not screen pixels, and line heights that are not rounded up: three 17-point
// lines are 3 x 19.55 points high (at 96 dpi a line would be a third taller, and rounded
// heights give 20 each), and a box of exactly that height holds all three.
TEST_F(ComicTextLayoutTest, AnExactFitHoldsAndOneMoreLineOverflows)
{
    const double line = 17 * lineHeightPerPoint;
    const ComicElement caption = element(ComicElementKind::caption, 200, 16 + 3 * line);
    const QString threeLines = u"one\ntwo\nthree"_s;
    EXPECT_EQ(measure(threeLines, caption), threeLines.size());
    EXPECT_FALSE(ComicTextLayout::textOverflows(threeLines, caption, BundledFonts::registry()));

    const QString fourLines = threeLines + u"\nfour"_s;
    EXPECT_EQ(measure(fourLines, caption), threeLines.size() + 1); // up to the third line's break
    EXPECT_TRUE(ComicTextLayout::textOverflows(fourLines, caption, BundledFonts::registry()));

    // Extra spacing stands between lines, not after the last one.
    ComicElement spaced = element(ComicElementKind::caption, 200, 16 + 3 * line + 2 * 5);
    spaced.letteringLineSpacing = 5;
    EXPECT_EQ(measure(threeLines, spaced), threeLines.size());
    spaced.frame.size.height -= 0.5;
    EXPECT_EQ(measure(threeLines, spaced), u"one\ntwo\n"_s.size());
}

// Every line-break character ends a line and counts with it; "\r\n" is one break of two units.
TEST_F(ComicTextLayoutTest, LineBreaksEndLines)
{
    const ComicElement oneLine = element(ComicElementKind::caption, 300, 16 + 20);
    struct Case {
        QString text;
        qsizetype visible;
    } cases[] = {
        {u"ab\ncd"_s, 3},  {u"ab\r\ncd"_s, 4}, {u"ab\rcd"_s, 3},  {u"ab\u2028cd"_s, 3},
        {u"ab\u2029cd"_s, 3}, {u"ab\u0085cd"_s, 3}, {u"ab\n"_s, 3}, {u"\n\nab"_s, 1},
        {u"ab cd"_s, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measure(c.text, oneLine), c.visible) << c.text.toStdString();
}

TEST_F(ComicTextLayoutTest, AFittingTextCountsEveryUTF16Unit)
{
    const QString text = u"Go \U0001D400 go! \U0001F600"_s; // two characters outside the BMP
    ASSERT_EQ(text.size(), 12);
    EXPECT_EQ(measure(text, element(ComicElementKind::caption, 300, 100)), 12);
    EXPECT_EQ(measure(text, element(ComicElementKind::balloon, 300, 100)), 12);
}

// The count ends where a line ends: after a word and the space that follows it, and what it
// covers fits again on its own.
TEST_F(ComicTextLayoutTest, CountsEndAtLineEnds)
{
    for (ComicElementKind kind : {ComicElementKind::caption, ComicElementKind::balloon}) {
        const ComicElement box = element(kind, 180, 100, 14);
        const qsizetype visible = measure(paragraph, box);
        ASSERT_GT(visible, 0);
        ASSERT_LT(visible, paragraph.size());
        EXPECT_EQ(paragraph.at(visible - 1), u' ');
        EXPECT_NE(paragraph.at(visible), u' ');
        EXPECT_EQ(measure(paragraph.left(visible), box), visible);
    }
}

// Widths come from the design metrics: a word wider than the box breaks after exactly as many
// letters as their unrounded advances allow.
TEST_F(ComicTextLayoutTest, LongWordsBreakByDesignAdvances)
{
    QFile file(BundledFonts::pathOf(u"ComicNeue-Regular.ttf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const double size = 13;
    const QRawFont raw(file.readAll(), size, QFont::PreferNoHinting);
    const QList<quint32> glyphs = raw.glyphIndexesForString(u"m"_s);
    const double advance =
        raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics).first().x();
    ASSERT_GT(advance, 5);

    const QString word = u"m"_s.repeated(100);
    for (int letters : {7, 12, 20}) {
        const ComicElement fits = element(ComicElementKind::caption, 32 + letters * advance + 0.01,
                                          16 + size * lineHeightPerPoint + 1, size);
        EXPECT_EQ(measure(word, fits), letters) << letters;
        const ComicElement narrower = element(ComicElementKind::caption, 32 + letters * advance - 0.05,
                                              16 + size * lineHeightPerPoint + 1, size);
        EXPECT_EQ(measure(word, narrower), letters - 1) << letters;
    }
}

// An installed name is used in any letter case; any other name measures like its fallback.
TEST_F(ComicTextLayoutTest, MissingFontsMeasureLikeTheirFallback)
{
    const auto withFont = [](std::optional<QString> name) {
        return element(ComicElementKind::caption, 220, 300, 15, std::move(name));
    };
    const qsizetype pinned = measure(paragraph, withFont(pinnedFont));
    struct Case {
        const char* name;
        const char* fallback;
    } cases[] = {
        {"comicneue-regular", "ComicNeue-Regular"},
        {"ComicNeue-Regulr", "RedHatText-Regular"},
        {"Mono-Misspelt", "RobotoMono-Regular"},
        {"Crimsn-Serif", "CrimsonText-Regular"},
        {"Bebas-Condensd", "Oswald-Regular"},
    };
    for (const Case& c : cases) {
        const qsizetype measured = measure(paragraph, withFont(QString::fromLatin1(c.name)));
        EXPECT_EQ(measured, measure(paragraph, withFont(QString::fromLatin1(c.fallback)))) << c.name;
        if (QLatin1String(c.fallback) != pinnedFont) {
            EXPECT_NE(measured, pinned) << c.name << " measured like the pinned font";
        }
    }
    // An empty name is no name: the system font.
    EXPECT_EQ(measure(paragraph, withFont(u""_s)), measure(paragraph, withFont(std::nullopt)));
}

// Without a font name, lettering is set in the bold system font and other kinds in the regular.
TEST_F(ComicTextLayoutTest, LetteringFallsBackToTheBoldSystemFont)
{
    const ComicElement lettering = element(ComicElementKind::lettering, 260, 400, 20, std::nullopt);
    const ComicElement balloon = element(ComicElementKind::balloon, 260, 400, 20, std::nullopt);
    EXPECT_LT(measure(paragraph, lettering), measure(paragraph, balloon));
}

// Export measures on worker threads: every thread must get the answer of the main thread.
TEST_F(ComicTextLayoutTest, MeasuresTheSameOffTheGuiThread)
{
    const ComicElementList elements = {
        element(ComicElementKind::caption, 220, 300, 15),
        element(ComicElementKind::balloon, 180, 140),
        element(ComicElementKind::lettering, 400, 200, std::nullopt, std::nullopt),
        element(ComicElementKind::caption, 240, 200, 12, u"Crimsn-Serif"_s),
    };
    QList<qsizetype> expected;
    for (const ComicElement& e : elements)
        expected.append(measure(paragraph, e));

    constexpr int threadCount = 4;
    QList<QList<qsizetype>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (const ComicElement& e : elements)
                    results[t].append(measure(paragraph, e));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(results[t], expected + expected + expected) << "thread " << t;
}

// Which face a family resolves to is remembered between calls; a font file registered later
// must still be found by the next call.
TEST(ComicTextLayoutFaces, ANearestMemberLearnsOfAFontRegisteredAfterItWasAsked)
{
    SKIP_WITHOUT_BUNDLED_FONTS();
    const QString family = u"Bangers"_s;
    if (QFontDatabase::families().contains(family))
        GTEST_SKIP() << "this process registered the family already";
    const QFont asked(family);
    EXPECT_NE(ComicTextLayout::nearestWeightMember(asked, QFont::Normal).family(), family);
    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    ASSERT_TRUE(registry.registerFontFile(BundledFonts::pathOf(u"Bangers-Regular.ttf"_s)).succeeded());
    EXPECT_EQ(ComicTextLayout::nearestWeightMember(asked, QFont::Normal).family(), family);
}

}
