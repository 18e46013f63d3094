// Tests of the cell-string operations, on good titles and on records with no end cell.
#include "CellString.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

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

const TLetterCell End = MakeCell(2, 0x00, 0x00);
const TLetterCell Gap = MakeCell(2, 0x20, 0x20);

// The bytes of `count` cells c1 c2 each, then the end cell.
Bytes CellsThenEnd(int count, std::uint8_t c1, std::uint8_t c2) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), {0x02, c1, c2});
    }
    out.insert(out.end(), {0x02, 0x00, 0x00});
    return out;
}

TEST(CellString, EmptyStringHasNoLettersAndTakesOneAppendedLetter) {
    TCellString s = Title("");
    EXPECT_EQ(Prefix(s, 3), (Bytes{0x02, 0x00, 0x00}));
    EXPECT_EQ(SLength(s), 0);
    EXPECT_EQ(SPos(CellOf("A"), s), 0);
    EXPECT_EQ(SPos(CellOf("Ž"), s), 0);
    EXPECT_EQ(SPos(Gap, s), 0);
    EXPECT_EQ(SPos(End, s), 1) << "the end cell is found at length plus one";
    EXPECT_EQ(KolikoSlova(s), 0);
    Dodaj(CellOf("A"), s);
    EXPECT_EQ(Prefix(s, 6), (Bytes{0x02, 0x41, 0x20, 0x02, 0x00, 0x00}));
    EXPECT_EQ(SLength(s), 1);
}

TEST(CellString, ThirtyNineCellsPutTheEndCellInCellFortyAndRefuseAFortiethLetter) {
    TCellString s = Repeat("A", 38);
    Dodaj(CellOf("B"), s);
    EXPECT_EQ(SLength(s), 39);
    const Bytes bytes = RawBytes(s);
    EXPECT_EQ(Bytes(bytes.begin() + 111, bytes.end()),
              (Bytes{0x02, 0x41, 0x20, 0x02, 0x42, 0x20, 0x02, 0x00, 0x00}));

    // A fortieth letter would leave no room for the end cell: the string stays as it was.
    Guarded g(s);
    Dodaj(CellOf("C"), g.S);
    EXPECT_EQ(RawBytes(g.S), bytes);
    EXPECT_TRUE(g.GuardsIntact());
}

TEST(CellString, DobroJutroCountsCellsFindsLettersCopiesAndDeletes) {
    const TCellString s = Title("D O B R O _ J U T R O");
    EXPECT_EQ(SLength(s), 11);
    EXPECT_EQ(SPos(Gap, s), 6);
    EXPECT_EQ(SPos(CellOf("R"), s), 4) << "the first R, not the one in JUTRO";
    EXPECT_EQ(SPos(CellOf("O"), s), 2);
    EXPECT_EQ(SPos(CellOf("T"), s), 9);
    EXPECT_EQ(SPos(CellOf("Z"), s), 0);
    EXPECT_EQ(SPos(End, s), 12);
    EXPECT_EQ(KolikoSlova(s), 7) << "D, O, B, R, J, U, T";

    const TCellString dobro = SCopy(s, 1, 5);
    EXPECT_EQ(Prefix(dobro, 18), (Bytes{0x02, 0x44, 0x20, 0x02, 0x4F, 0x20, 0x02, 0x42, 0x20, 0x02,
                                        0x52, 0x20, 0x02, 0x4F, 0x20, 0x02, 0x00, 0x00}));

    TCellString jutro = s;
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
    EXPECT_EQ(SPos(MakeCell(3, 0x41, 0x20), Title("B A")), 2);
    EXPECT_EQ(SPos(MakeCell(1, 0x41, 0x20), Title("B A")), 0) << "one-character A is not 'A '";

    // A B end-cell C: the C after the end cell is not part of the string.
    TCellString s = Title("A B");
    s.Cells[3] = CellOf("C");
    EXPECT_EQ(SPos(CellOf("C"), s), 0);
    EXPECT_EQ(SLength(s), 2);
    EXPECT_EQ(KolikoSlova(s), 2);
}

TEST(CellString, CountZeroCopiesNothingAndDeletesNothing) {
    const TCellString s = Title("D O B R O _ J U T R O");
    EXPECT_EQ(Prefix(SCopy(s, 3, 0), 3), (Bytes{0x02, 0x00, 0x00}));
    TCellString t = s;
    SDelete(t, 3, 0);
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

TEST(CellString, RunsOutsideTheContentStayWithinTheStringAndKeepItsEndCell) {
    const TCellString s = Title("D O B R O _ J U T R O");
    struct DeleteCase {
        std::uint8_t start, count;
        const char* left;
    };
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
        const std::size_t n = 3 * (SLength(want) + 1u);
        EXPECT_EQ(Prefix(g.S, n), Prefix(want, n))
            << "SDelete start " << int(c.start) << " count " << int(c.count);
        EXPECT_TRUE(g.GuardsIntact());
    }

    struct CopyCase {
        std::uint8_t start, count;
        const char* copied;
    };
    const CopyCase copies[] = {
        {0, 3, "D O"}, // there is no cell 0
        {1, 255, "D O B R O _ J U T R O"},
        {10, 5, "R O"}, // the source's end cell comes along and ends the copy
        {12, 1, ""},
        {255, 255, ""},
    };
    for (const CopyCase& c : copies) {
        const TCellString got = SCopy(s, c.start, c.count);
        const TCellString want = Title(c.copied);
        const std::size_t n = 3 * (SLength(want) + 1u);
        EXPECT_EQ(Prefix(got, n), Prefix(want, n))
            << "SCopy start " << int(c.start) << " count " << int(c.count);
    }
}

// A record whose 40 cells are all letters: the operations must treat cell 40 as the last.
TEST(CellString, RecordWithoutEndCellIsNeverReadOrWrittenPastItsFortyCells) {
    const TCellString forty = FromBytes([] {
        Bytes b;
        for (int i = 0; i < 40; ++i) {
            b.insert(b.end(), {0x02, 0x41, 0x20});
        }
        return b;
    }());
    const Bytes fortyBytes = RawBytes(forty);
    const Bytes thirtyNineThenEnd = CellsThenEnd(39, 0x41, 0x20);

    Guarded g(forty);
    EXPECT_EQ(SLength(g.S), 40);
    EXPECT_EQ(SPos(CellOf("A"), g.S), 1);
    EXPECT_EQ(SPos(CellOf("B"), g.S), 0) << "the A cells beyond the string must not be read";
    EXPECT_EQ(SPos(End, g.S), 0);
    EXPECT_EQ(KolikoSlova(g.S), 1);
    EXPECT_TRUE(g.GuardsIntact());

    struct CopyCase {
        std::uint8_t start, count;
        Bytes want; // the copy's content and end cell
    };
    const CopyCase copies[] = {
        {1, 255, thirtyNineThenEnd},    {0, 255, thirtyNineThenEnd},
        {1, 40, thirtyNineThenEnd},     {40, 255, CellsThenEnd(1, 0x41, 0x20)},
        {41, 1, CellsThenEnd(0, 0, 0)}, {255, 255, CellsThenEnd(0, 0, 0)},
    };
    for (const CopyCase& c : copies) {
        const TCellString got = SCopy(g.S, c.start, c.count);
        EXPECT_EQ(Prefix(got, c.want.size()), c.want)
            << "SCopy start " << int(c.start) << " count " << int(c.count);
        EXPECT_LT(SLength(got), 40);
    }

    struct DeleteCase {
        std::uint8_t start, count;
        Bytes want; // all 120 bytes when nothing is removed, else content and end cell
    };
    const DeleteCase deletes[] = {
        {1, 1, thirtyNineThenEnd},
        {40, 255, thirtyNineThenEnd},
        {40, 1, thirtyNineThenEnd},
        {1, 255, CellsThenEnd(0, 0, 0)},
        {2, 38, CellsThenEnd(2, 0x41, 0x20)},
        {0, 5, fortyBytes},
        {1, 0, fortyBytes},
        {41, 3, fortyBytes},
        {255, 255, fortyBytes},
    };
    for (const DeleteCase& c : deletes) {
        Guarded d(forty);
        SDelete(d.S, c.start, c.count);
        EXPECT_EQ(Prefix(d.S, c.want.size()), c.want)
            << "SDelete start " << int(c.start) << " count " << int(c.count);
        EXPECT_TRUE(d.GuardsIntact());
    }

    Guarded full(forty);
    Dodaj(CellOf("B"), full.S);
    EXPECT_EQ(RawBytes(full.S), fortyBytes) << "no room to append: left as it was";
    EXPECT_TRUE(full.GuardsIntact());
}

TEST(CellString, FortyDistinctDamagedCellsAreAllCountedWithoutOverflowingTheWorkingString) {
    Bytes b;
    for (std::uint8_t k = 1; k <= 40; ++k) {
        b.insert(b.end(), {0x02, 0x01, k});
    }
    Guarded g(FromBytes(b));
    EXPECT_EQ(SLength(g.S), 40);
    EXPECT_EQ(KolikoSlova(g.S), 40);
    EXPECT_EQ(SPos(MakeCell(2, 0x01, 40), g.S), 40);
    EXPECT_TRUE(g.GuardsIntact());
}

} // namespace
} // namespace trivel
