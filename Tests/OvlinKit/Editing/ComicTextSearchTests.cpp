#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Editing/ComicTextSearch.h"

namespace {

struct SearchCase {
    const char* name;
    QString text;
    QString query;
    bool matchesCase;
    qsizetype count;
    QString replacedWithB;  // the text after replacing every match by "b"
};

const QString precomposedE = QStringLiteral("\u00E9");
const QString decomposedE = QStringLiteral("e\u0301");

class ComicTextSearchCases : public ::testing::TestWithParam<SearchCase> { };

TEST_P(ComicTextSearchCases, CountAndReplacementAgree)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(ComicTextSearch::occurrences(c.text, c.query, c.matchesCase).size(), c.count);
    EXPECT_EQ(ComicTextSearch::replacingOccurrences(c.text, c.query, QStringLiteral("b"), c.matchesCase),
              c.replacedWithB);
}

INSTANTIATE_TEST_SUITE_P(
    Matching, ComicTextSearchCases,
    ::testing::Values(
        SearchCase{"NonOverlapping", "aaaa", "aa", false, 2, "bb"},
        SearchCase{"OddRemainder", "aaa", "aa", false, 1, "ba"},
        SearchCase{"IgnoresCase", "BANG Bang bang", "bang", false, 3, "b b b"},
        SearchCase{"MatchesCase", "BANG Bang bang", "bang", true, 1, "BANG Bang b"},
        SearchCase{"EmptyQuery", "abc", "", false, 0, "abc"},
        SearchCase{"EmptyText", "", "a", false, 0, ""},
        SearchCase{"QueryIsNoPattern", "a.c abc", "a.c", false, 1, "b abc"},
        SearchCase{"NoDiacriticFolding", "caf" + precomposedE, "cafe", false, 0, "caf" + precomposedE},
        SearchCase{"PrecomposedFindsDecomposed", "caf" + decomposedE, precomposedE, false, 1, "cafb"},
        SearchCase{"DecomposedFindsPrecomposed", "caf" + precomposedE, decomposedE, false, 1, "cafb"},
        SearchCase{"LetterWithoutItsMark", QStringLiteral("e\u20DD e"), "e", false, 1, QStringLiteral("e\u20DD b")},
        SearchCase{"AccentedCapitalIgnoringCase", QStringLiteral("\u00C9T\u00C9"), precomposedE, false, 2, "bTb"}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(ComicTextSearch, RangesRunLeftToRight)
{
    const QList<ComicTextRange> ranges = ComicTextSearch::occurrences(QStringLiteral("xaaxaa"), QStringLiteral("AA"), false);
    EXPECT_EQ(ranges, (QList<ComicTextRange>{{1, 2}, {4, 2}}));
}

TEST(ComicTextSearch, ReplacementHoldingTheQueryIsInsertedOnce)
{
    EXPECT_EQ(ComicTextSearch::replacingOccurrences(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("aa"), false),
              QStringLiteral("aa"));
    EXPECT_EQ(ComicTextSearch::replacingOccurrences(QStringLiteral("a-a"), QStringLiteral("a"), QString(), false),
              QStringLiteral("-"));
}

TEST(ComicTextSearch, TextWithoutMatchKeepsItsOwnForm)
{
    const QString decomposed = QStringLiteral("caf") + decomposedE;
    EXPECT_EQ(ComicTextSearch::replacingOccurrences(decomposed, QStringLiteral("x"), QStringLiteral("y"), false), decomposed);
}

// Four megabytes of text with a match in every eleven characters and a combining mark in each
// stretch: every match is counted, once. How the counting time grows with the text (linearly; a
// count that looked at the whole text for each match would grow with the square) is measured by
// the text search benchmark.
TEST(ComicTextSearch, CountsEveryMatchInMegabytesOfText)
{
    const QString text = QStringLiteral("Bcdefa gh\u0301i").repeated(4'000'000 / 11 + 1);
    EXPECT_EQ(ComicTextSearch::occurrences(text, QStringLiteral("a"), false).size(), text.size() / 11);
}

}
