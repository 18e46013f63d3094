// Tests of the board word wrap (slots of every letter) and of the test that a title can be played.
#include "BoardLayout.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trivel {
namespace {

using test::FromBytes;
using test::MakeCell;
using test::Repeat;
using test::Title;

// Words of the given lengths, one gap cell between each two: {5, 6} is "A A A A A _ B B B B B B".
TCellString Words(std::vector<int> lengths) {
    // Tokens cycle by word index, so neighbouring words use different letters and an eighth word
    // reuses "A".
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G"};
    std::string tokens;
    for (std::size_t w = 0; w < lengths.size(); ++w) {
        if (w > 0) {
            // A "_" goes before every word but the first, so the title has neither a leading nor a
            // trailing gap.
            tokens += "_ ";
        }
        for (int i = 0; i < lengths[w]; ++i) {
            tokens += std::string(letters[w % 7]) + " ";
        }
    }
    return Title(tokens);
}

// CellSlot is read from index 1 to LetterTotal, one slot per letter. Gaps get no entry, and an
// empty title yields an empty vector.
std::vector<int> SlotsOf(const BoardLayout& layout) {
    std::vector<int> slots;
    for (int n = 1; n <= layout.LetterTotal; ++n) {
        slots.push_back(layout.CellSlot[static_cast<std::size_t>(n)]);
    }
    return slots;
}

struct WrapCase {
    const char* name;
    TCellString title;
    std::vector<int> slots;
};

// The expectations fit rows of 12 columns, with slot = row × 12 + column. In Words({5, 7}) the
// second word would need 5 + 1 + 7 = 13 columns, so it starts row 1 at slot 13. In Words({5, 6}),
// 5 + 1 + 6 = 12 fits, so that word takes slots 7..12.
TEST(WordWrap, LettersLandInTheSlotsTheWrapRuleGives) {
    const WrapCase cases[] = {
        {"STARI GRAD on one row, the gap leaves slot 6 blank",
         Title("S T A R I _ G R A D"),
         {1, 2, 3, 4, 5, 7, 8, 9, 10}},
        {"NJEGOVA DOMOVINA wraps its second word to row 1",
         Title("NJ E G O V A _ D O M O V I N A"),
         {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"a 12-letter word fills row 0", Words({12}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"after a 12-letter word the gap pushes a 1-letter word to slot 13",
         Words({12, 1}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"5 + 6 letters share row 0", Words({5, 6}), {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}},
        {"5 + 7 letters need a new row",
         Words({5, 7}),
         {1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18, 19}},
        {"a one-letter title", Title("A"), {1}},
        {"a leading gap leaves column 1 blank", Title("_ A B"), {2, 3}},
        {"a leading gap pushes a 12-letter word to row 1",
         Title("_ A A A A A A A A A A A A"),
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"two gaps in a row leave one extra blank column", Title("A _ _ B"), {1, 4}},
        {"three gaps in a row", Title("A _ _ _ B"), {1, 5}},
        {"a trailing gap takes no row", Title("A B _"), {1, 2}},
        {"an extra gap after a full row takes column 1 of the next row",
         Title("A A A A A A A A A A A A _ _ B"),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}},
        {"three full rows", Words({12, 12, 12}), {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                  25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
        {"four rows, the last one filled to slot 48",
         Words({7, 7, 7, 5, 6}),
         {1,  2,  3,  4,  5,  6,  7,  13, 14, 15, 16, 17, 18, 19, 25, 26,
          27, 28, 29, 30, 31, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48}},
        {"twenty one-letter words take every other column of four rows",
         Words({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
         {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39}},
        {"the empty title places nothing", Title(""), {}},
    };
    for (const WrapCase& c : cases) {
        const BoardLayout layout = WrapTitle(c.title);
        // Fits is checked as well as the slots, so a layout that reports a problem while still
        // filling CellSlot fails.
        EXPECT_TRUE(layout.Fits()) << c.name;
        EXPECT_EQ(SlotsOf(layout), c.slots) << c.name;
    }
}

TEST(WordWrap, TitlesThatDoNotFitTheBoardAreReportedInsteadOfLaidOut) {
    struct Case {
        const char* name;
        TCellString title;
        LayoutProblem problem;
    };
    // In "five short rows", 6 + 1 + 7 = 14 and 7 + 1 + 6 = 14 both exceed 12, so each word takes
    // its own row, making five. "A fifth row" packs 7, 7, 7 and 7 + 1 + 5 = 13 onto separate rows.
    const Case cases[] = {
        {"a 13-cell word fits no row", Repeat("A", 13), LayoutProblem::WordTooLong},
        {"a 13-cell second word", Words({3, 13}), LayoutProblem::WordTooLong},
        {"a fifth row", Words({7, 7, 7, 7, 5}), LayoutProblem::TooManyRows},
        {"five short rows", Words({6, 7, 6, 7, 6}), LayoutProblem::TooManyRows},
    };
    for (const Case& c : cases) {
        const BoardLayout layout = WrapTitle(c.title);
        EXPECT_EQ(layout.Problem, c.problem) << c.name;
        EXPECT_FALSE(layout.Fits()) << c.name;
    }
}

TEST(TitleCheck, EachReasonATitleCannotBePlayedIsNamed) {
    // Each title is damaged in exactly one place. Cells holds cell 1 at index 0, so index 1 is
    // cell 2 and index 2 is cell 3.
    TCellString badCell = Title("A B C");
    badCell.Cells[1] = MakeCell(2, 0x61, 0x20); // lower-case a
    TCellString damagedLength = Title("A B C");
    damagedLength.Cells[2] = MakeCell(3, 0x43, 0x20);
    TCellString oneCharacter = Title("A B C");
    oneCharacter.Cells[0] = MakeCell(1, 0x41, 0x20);
    test::Bytes noEnd;
    // 20 repeats of two cells fill all 40 cells, leaving no cell for the end cell.
    for (int i = 0; i < 20; ++i) {
        noEnd.insert(noEnd.end(), {0x02, 0x41, 0x20, 0x02, 0x20, 0x20}); // A gap A gap ...
    }

    struct Case {
        const char* name;
        TCellString title;
        const char* mentions; // a word of the reason that the player or the tool will see
    };
    const Case cases[] = {
        {"a cell that is no letter", badCell, "cell 2"},
        {"a damaged length byte", damagedLength, "cell 3"},
        {"a one-character cell", oneCharacter, "cell 1"},
        {"no end cell in 40 cells", FromBytes(noEnd), "end cell"},
        {"a word of 13 letters", Words({2, 13}), "13 letters"},
        {"a fifth row", Words({7, 7, 7, 7, 5}), "4 rows"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = FindTitleProblem(c.title);
        ASSERT_TRUE(problem.has_value()) << c.name;
        // Only one substring of the message is required, so the wording around it may change
        // without breaking the test.
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << c.name << ": " << *problem;
    }
}

TEST(TitleCheck, PlayableTitlesPassAndBytesAfterTheEndCellAreNotExamined) {
    TCellString garbageAfterEnd = Title("S T A R I _ G R A D");
    // This 10-cell title keeps its end cell in cell 11. Filling cells 12..40 with odd bytes shows
    // that the check stops at the end cell.
    for (int n = 12; n <= 40; ++n) {
        garbageAfterEnd.Cell(n) = MakeCell(0x7F, 0xFF, 0x01);
    }
    const TCellString playable[] = {
        Title("S T A R I _ G R A D"),
        Title("NJ E G O V A _ D O M O V I N A"),
        garbageAfterEnd,
        Words({7, 7, 7, 5, 6}),
        Words({12}),
        Title("A"),
    };
    for (const TCellString& title : playable) {
        // nullopt means the title has no problem.
        EXPECT_EQ(FindTitleProblem(title), std::nullopt);
    }
}

} // namespace
} // namespace trivel
