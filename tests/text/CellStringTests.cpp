// Tests of the cell-string operations, on good titles and on records with no end cell.
#include "CellString.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace trivel {
namespace {

using test::Bytes;
using test::CellOf;
using test::FromBytes;
using test::Guarded;
using test::MakeCell;
using test::Prefix;
using test::RawBytes;
using test::Repeat;
using test::Title;

// Each cell is three bytes, a length and two characters, as the prefixes below show. The end cell
// holds two zero characters and the gap two spaces.
const TLetterCell End = MakeCell(2, 0x00, 0x00);
const TLetterCell Gap = MakeCell(2, 0x20, 0x20);

TEST(CellString, EmptyStringHasNoLettersAndTakesOneAppendedLetter) {
    TCellString s = Title("");
    // The empty title is only its end cell.
    EXPECT_EQ(Prefix(s, 3), (Bytes{0x02, 0x00, 0x00}));
    EXPECT_EQ(SLength(s), 0);
    EXPECT_EQ(SPos(CellOf("A"), s), 0);
    EXPECT_EQ(SPos(CellOf("Ž"), s), 0);
    EXPECT_EQ(SPos(Gap, s), 0);
    EXPECT_EQ(SPos(End, s), 1) << "the end cell is found at length plus one";
    EXPECT_EQ(KolikoSlova(s), 0);
    Dodaj(CellOf("A"), s);
    // The letter takes the place of the old end cell, and a new end cell follows it.
    EXPECT_EQ(Prefix(s, 6), (Bytes{0x02, 0x41, 0x20, 0x02, 0x00, 0x00}));
    EXPECT_EQ(SLength(s), 1);
}

TEST(CellString, ThirtyNineCellsPutTheEndCellInCellFortyAndRefuseAFortiethLetter) {
    TCellString s = Repeat("A", 38);
    Dodaj(CellOf("B"), s);
    EXPECT_EQ(SLength(s), 39);
    const Bytes bytes = RawBytes(s);
    // Offset 111 is 3 × 37, the start of cell 38. The remaining nine bytes are cells 38 and 39 and
    // the end cell in cell 40.
    EXPECT_EQ(Bytes(bytes.begin() + 111, bytes.end()),
              (Bytes{0x02, 0x41, 0x20, 0x02, 0x42, 0x20, 0x02, 0x00, 0x00}));

    // A fortieth letter would leave no room for the end cell: the string stays as it was.
    Guarded g(s);
    // Only the copy in g.S is changed; GuardsIntact is checked right after.
    Dodaj(CellOf("C"), g.S);
    EXPECT_EQ(RawBytes(g.S), bytes);
    EXPECT_TRUE(g.GuardsIntact());
}

TEST(CellString, DobroJutroCountsCellsFindsLettersAndDeletesTheFirstWord) {
    const TCellString s = Title("D O B R O _ J U T R O");
    EXPECT_EQ(SLength(s), 11);
    EXPECT_EQ(SPos(Gap, s), 6);
    // SPos gives the 1-based position of the first matching cell, or 0 when there is none.
    EXPECT_EQ(SPos(CellOf("R"), s), 4) << "the first R, not the one in JUTRO";
    EXPECT_EQ(SPos(CellOf("O"), s), 2);
    EXPECT_EQ(SPos(CellOf("T"), s), 9);
    EXPECT_EQ(SPos(CellOf("Z"), s), 0);
    EXPECT_EQ(SPos(End, s), 12);
    // Repeated letters (O, R) and the gap are not counted again, giving 7 for 11 cells.
    EXPECT_EQ(KolikoSlova(s), 7) << "D, O, B, R, J, U, T";

    TCellString jutro = s;
    // Start 1 with count 6 removes DOBRO and its gap; JUTRO moves up to cell 1, followed by the
    // end cell.
    SDelete(jutro, 1, 6);
    EXPECT_EQ(Prefix(jutro, 18), (Bytes{0x02, 0x4A, 0x20, 0x02, 0x55, 0x20, 0x02, 0x54, 0x20, 0x02,
                                        0x52, 0x20, 0x02, 0x4F, 0x20, 0x02, 0x00, 0x00}));
    EXPECT_EQ(SLength(jutro), 5);
}

TEST(CellString, SPosFindsTwoCharacterLettersOnlyAsWholeCells) {
    struct Case {
        const char* title;
        const char* letter;
        int position;
    };
    // Matching is by whole cell. "K O NJ _ N" finds N at 5, not in the NJ cell at 3, and "L" finds
    // nothing in "LJ".
    const Case cases[] = {
        {"LJ", "L", 0},      {"LJ", "LJ", 1},        {"NJ", "N", 0},       {"NJ", "NJ", 1},
        {"DŽ", "D", 0},      {"DŽ", "DŽ", 1},        {"L", "LJ", 0},       {"N", "NJ", 0},
        {"D", "DŽ", 0},      {"LJ U LJ A", "LJ", 1}, {"A N NJ N", "N", 2}, {"K O NJ _ N", "N", 5},
        {"B A B A", "A", 2}, {"Ž", "Ž", 1},          {"Z", "Ž", 0},        {"A _ B _ C", "_", 2},
        {"_ A", "_", 1},     {"A B", "_", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SPos(CellOf(c.letter), Title(c.title)), c.position)
            << c.letter << " in " << c.title;
    }
}

TEST(CellString, SPosCutsALongerLetterToTwoCharactersAndStopsAtTheEndCell) {
    // A length of 3 is cut to two characters, so the cell still matches "A " in cell 2.
    EXPECT_EQ(SPos(MakeCell(3, 0x41, 0x20), Title("B A")), 2);
    EXPECT_EQ(SPos(MakeCell(1, 0x41, 0x20), Title("B A")), 0) << "one-character A is not 'A '";

    // A B end-cell C: the C after the end cell is not part of the string.
    TCellString s = Title("A B");
    // Index 3 is cell 4, just past the end cell that "A B" puts in cell 3.
    s.Cells[3] = CellOf("C");
    EXPECT_EQ(SPos(CellOf("C"), s), 0);
    EXPECT_EQ(SLength(s), 2);
    EXPECT_EQ(KolikoSlova(s), 2);
}

TEST(CellString, CountZeroDeletesNothing) {
    const TCellString s = Title("D O B R O _ J U T R O");
    TCellString t = s;
    SDelete(t, 3, 0);
    // 36 bytes are the 11 content cells and the end cell.
    EXPECT_EQ(Prefix(t, 36), Prefix(s, 36));
}

TEST(CellString, KolikoSlovaCountsDistinctLettersSkippingGaps) {
    struct Case {
        const char* title;
        int letters;
    };
    const Case cases[] = {
        {"A N A _ M A R I J A", 6}, // A N M R I J
        {"LJ U LJ A", 3},
        {"D DŽ L LJ N NJ", 6},
        {"_ _ _", 0},
        {"NJ E G O V A _ D O M O V I N A", 10},
        {"A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž", 30},
        {"A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H", 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KolikoSlova(Title(c.title)), c.letters) << c.title;
    }
}

TEST(CellString, DeletedRunsOutsideTheContentRemoveOnlyContentCellsAndKeepTheEndCell) {
    const TCellString s = Title("D O B R O _ J U T R O");
    struct DeleteCase {
        std::uint8_t start, count;
        const char* left;
    };
    // start counts cells from 1, and runs stop at the end cell. For example, {10, 255} removes
    // cells 10 and 11 (R O) and keeps the first nine.
    const DeleteCase deletes[] = {
        {0, 3, "D O B R O _ J U T R O"}, // start 0 removes nothing
        {0, 255, "D O B R O _ J U T R O"},
        {10, 255, "D O B R O _ J U T"},
        {11, 1, "D O B R O _ J U T R"},
        {12, 1, "D O B R O _ J U T R O"}, // the end cell itself is never removed
        {40, 5, "D O B R O _ J U T R O"},
        {255, 255, "D O B R O _ J U T R O"},
        {1, 255, ""},
        {6, 1, "D O B R O J U T R O"},
    };
    for (const DeleteCase& c : deletes) {
        Guarded g(s);
        SDelete(g.S, c.start, c.count);
        const TCellString want = Title(c.left);
        // The comparison covers the content plus the end cell, at 3 bytes per cell.
        const std::size_t n = 3 * (SLength(want) + 1u);
        EXPECT_EQ(Prefix(g.S, n), Prefix(want, n))
            << "SDelete start " << int(c.start) << " count " << int(c.count);
        EXPECT_TRUE(g.GuardsIntact());
    }
}

// SDelete at the edges of a full string, where a run may reach cell 40 or past it. The cells
// are all different, so each expectation shows which cells went, and each is written out.
TEST(CellString, DeletingFromAFullStringRemovesExactlyTheNamedCells) {
    // 39 content cells, the end cell in cell 40.
    const TCellString full =
        Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H I");
    // The same 39 cells and a 40th letter, J, in place of the end cell: a damaged record.
    TCellString noEnd = full;
    // Index 39 is cell 40, the place of the end cell.
    noEnd.Cells[39] = CellOf("J");

    struct Case {
        const char* name;
        const TCellString& before;
        std::uint8_t start, count;
        TCellString after;
    };
    const Case cases[] = {
        {"the first cell", full, 1, 1,
         Title("B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H I")},
        {"the last content cell", full, 39, 1,
         Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H")},
        {"a run past the end cell", full, 38, 255,
         Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G")},
        {"all but the first cell", full, 2, 38, Title("A")},
        {"every cell", full, 1, 39, Title("")},
        {"the end cell itself", full, 40, 1, full},
        {"start 0", full, 0, 255, full},
        {"start past the string", full, 41, 1, full},
        {"the first cell of a record with no end cell", noEnd, 1, 1,
         Title("B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H I J")},
        {"its 40th cell", noEnd, 40, 1,
         Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H I")},
        {"a run from its 40th cell on", noEnd, 40, 255,
         Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H I")},
        {"its cells 39 and 40", noEnd, 39, 2,
         Title("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž A B C D E F G H")},
        {"all but its first and last cells", noEnd, 2, 38, Title("A J")},
        {"all its cells", noEnd, 1, 255, Title("")},
        {"start 0 in it", noEnd, 0, 5, noEnd},
        {"count 0 in it", noEnd, 1, 0, noEnd},
        {"start past it", noEnd, 41, 3, noEnd},
        {"start 255 in it", noEnd, 255, 255, noEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": start " + std::to_string(c.start) + " count " +
                     std::to_string(c.count));
        Guarded g(c.before);
        SDelete(g.S, c.start, c.count);
        EXPECT_TRUE(g.GuardsIntact());
        // The content and its end cell; all 120 bytes when the expected string has no end cell.
        const std::size_t n = std::min<std::size_t>(3 * (SLength(c.after) + 1u), 120);
        EXPECT_EQ(Prefix(g.S, n), Prefix(c.after, n));
    }
}

// A record whose 40 cells are all letters: the operations must treat cell 40 as the last.
TEST(CellString, RecordWithoutEndCellIsNeverReadOrWrittenPastItsFortyCells) {
    // The immediately called lambda builds 120 bytes: 40 "A" cells and no end cell.
    const TCellString forty = FromBytes([] {
        Bytes b;
        for (int i = 0; i < 40; ++i) {
            b.insert(b.end(), {0x02, 0x41, 0x20});
        }
        return b;
    }());
    const Bytes fortyBytes = RawBytes(forty);

    Guarded g(forty);
    EXPECT_EQ(SLength(g.S), 40);
    EXPECT_EQ(SPos(CellOf("A"), g.S), 1);
    EXPECT_EQ(SPos(CellOf("B"), g.S), 0) << "the A cells beyond the string must not be read";
    // With no end cell, searching for it gives 0 rather than 41.
    EXPECT_EQ(SPos(End, g.S), 0);
    // All 40 cells are the same letter, so one distinct cell is counted.
    EXPECT_EQ(KolikoSlova(g.S), 1);
    EXPECT_TRUE(g.GuardsIntact());

    Guarded full(forty);
    Dodaj(CellOf("B"), full.S);
    EXPECT_EQ(RawBytes(full.S), fortyBytes) << "no room to append: left as it was";
    EXPECT_TRUE(full.GuardsIntact());
}

TEST(CellString, FortyDistinctDamagedCellsAreAllCountedWithoutOverflowingTheWorkingString) {
    Bytes b;
    for (std::uint8_t k = 1; k <= 40; ++k) {
        // The cells differ only in their third byte, so all 40 are distinct.
        b.insert(b.end(), {0x02, 0x01, k});
    }
    Guarded g(FromBytes(b));
    EXPECT_EQ(SLength(g.S), 40);
    EXPECT_EQ(KolikoSlova(g.S), 40);
    // The last of the 40 cells is still found, at position 40.
    EXPECT_EQ(SPos(MakeCell(2, 0x01, 40), g.S), 40);
    EXPECT_TRUE(g.GuardsIntact());
}

} // namespace
} // namespace trivel
