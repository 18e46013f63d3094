// What a screen reader gets for the board and the gallows: the words written out by hand.
#include "BoardReading.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

std::array<bool, 31> Tried(const std::vector<std::string>& captions) {
    std::array<bool, 31> tried{};
    for (const std::string& caption : captions) {
        tried[LetterOfCaption(caption)] = true;
    }
    return tried;
}

const std::vector<std::string> StariGrad = {"S", "T", "A", "R", "I", "|", "G", "R", "A", "D"};

// What a lost game's board says of the letters drawn in the second colour: each never-found letter
// once, in alphabet order (so DŽ after D, NJ after N), whatever the misses were.
TEST(MissedLettersText, EachLetterNeverFoundOnceInAlphabetOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> title;
        std::vector<std::string> tried;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"some found", StariGrad, {"S", "A", "B", "Ž"}, "Nepronađena slova: D, G, I, R, T"},
        {"none found", {"A", "|", "B"}, {"C"}, "Nepronađena slova: A, B"},
        {"all found", StariGrad, {"S", "T", "A", "R", "I", "G", "D"}, ""},
        {"two-character letters in their places",
         {"NJ", "E", "G", "A", "|", "N", "O", "DŽ", "D"},
         {"E"},
         "Nepronađena slova: A, D, DŽ, G, N, NJ, O"},
        {"no title", {}, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissedLettersText(TitleOfCaptions(c.title), Tried(c.tried)), c.expected)
            << c.name;
    }
}

TEST(BoardText, PlaceholdersFoundLettersAndWordGaps) {
    struct Case {
        const char* name;
        std::vector<std::string> title;
        std::vector<std::string> tried;
        bool wholeTitle;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"nothing tried", StariGrad, {}, false, "_ _ _ _ _  _ _ _ _"},
        {"a hit in both words", StariGrad, {"A"}, false, "_ _ A _ _  _ _ A _"},
        {"misses change nothing", StariGrad, {"A", "B", "Ž"}, false, "_ _ A _ _  _ _ A _"},
        {"solved", StariGrad, {"S", "T", "A", "R", "I", "G", "D"}, false, "S T A R I  G R A D"},
        {"a lost game shows the whole title", StariGrad, {"A"}, true, "S T A R I  G R A D"},
        // NJ, LJ and DŽ are one letter each: one placeholder, two characters once found; N is
        // not NJ.
        {"two-character letters",
         {"NJ", "E", "G", "A", "|", "N", "O", "Ž"},
         {"NJ", "Ž"},
         false,
         "NJ _ _ _  _ _ Ž"},
        {"letters with marks",
         {"Đ", "A", "Č", "K", "I", "|", "D", "Ž", "E", "P"},
         {"Č", "DŽ"},
         false,
         "_ _ Č _ _  _ _ _ _"},
        {"one-letter words", {"A", "|", "B", "|", "C"}, {"B"}, false, "_  B  _"},
        {"gaps at the ends and doubled", {"|", "A", "|", "|", "B", "|"}, {}, true, "A  B"},
        {"no title", {}, {}, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardText(TitleOfCaptions(c.title), Tried(c.tried), c.wholeTitle), c.expected)
            << c.name;
    }
}

TEST(MissesText, CountsOutOfTen) {
    EXPECT_EQ(MissesText(0), "Promašaji: 0 od 10");
    EXPECT_EQ(MissesText(3), "Promašaji: 3 od 10");
    EXPECT_EQ(MissesText(10), "Promašaji: 10 od 10");
}

TEST(TriedLetterText, HitWhenTheTitleHoldsTheLetter) {
    const TCellString title = TitleOfCaptions({"NJ", "E", "G", "A"});
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("NJ")), "pogodak");
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("A")), "pogodak");
    // N is a letter of its own, not half of NJ.
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("N")), "promašaj");
}

} // namespace
