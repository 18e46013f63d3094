// Tests of the letter cells: the alphabet bytes, captions, cell equality and SOrd.
#include "LetterCell.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace trivel {
namespace {

using test::MakeCell;

// The alphabet as it must lie in memory: 90 bytes, three per letter, nothing between them.
constexpr std::uint8_t ExpectedAlphabetBytes[90] = {
    0x02, 0x41, 0x20, 0x02, 0x42, 0x20, 0x02, 0x43, 0x20, // A B C
    0x02, 0xC8, 0x20, 0x02, 0xC6, 0x20, 0x02, 0x44, 0x20, // Č Ć D
    0x02, 0x44, 0x8E, 0x02, 0xD0, 0x20, 0x02, 0x45, 0x20, // DŽ Đ E
    0x02, 0x46, 0x20, 0x02, 0x47, 0x20, 0x02, 0x48, 0x20, // F G H
    0x02, 0x49, 0x20, 0x02, 0x4A, 0x20, 0x02, 0x4B, 0x20, // I J K
    0x02, 0x4C, 0x20, 0x02, 0x4C, 0x4A, 0x02, 0x4D, 0x20, // L LJ M
    0x02, 0x4E, 0x20, 0x02, 0x4E, 0x4A, 0x02, 0x4F, 0x20, // N NJ O
    0x02, 0x50, 0x20, 0x02, 0x52, 0x20, 0x02, 0x53, 0x20, // P R S
    0x02, 0x8A, 0x20, 0x02, 0x54, 0x20, 0x02, 0x55, 0x20, // Š T U
    0x02, 0x56, 0x20, 0x02, 0x5A, 0x20, 0x02, 0x8E, 0x20, // V Z Ž
};

// Checks the alphabet two ways: memcmp gives one verdict on the whole block, and the byte loop
// then names each byte that differs.
TEST(Alphabet, HoldsTheThirtyLettersAsNinetyContiguousBytesInAlphabetOrder) {
    // Fails the build if the alphabet holds any padding or extra bytes: thirty letters times three
    // bytes gives 90.
    static_assert(sizeof(Alphabet) == 90);
    EXPECT_EQ(0, std::memcmp(Alphabet.data(), ExpectedAlphabetBytes, 90));
    for (int i = 0; i < 90; ++i) {
        // Reading through a uint8_t pointer compares raw bytes, whatever the element type of
        // Alphabet is.
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(Alphabet.data())[i],
                  ExpectedAlphabetBytes[i])
            << "byte " << i;
    }
}

// One row per letter: its 1-based index, the two characters of its cell, and the expected button
// caption.
struct LetterRow {
    int index;
    std::uint8_t c1, c2;
    const char* caption; // UTF-8
};

// Letter index, cell characters and the caption of its button, from the alphabet table.
constexpr LetterRow Letters[] = {
    {1, 0x41, 0x20, "A"},       {2, 0x42, 0x20, "B"},      {3, 0x43, 0x20, "C"},
    {4, 0xC8, 0x20, "\u010C"},  {5, 0xC6, 0x20, "\u0106"}, {6, 0x44, 0x20, "D"},
    {7, 0x44, 0x8E, "D\u017D"}, {8, 0xD0, 0x20, "\u0110"}, {9, 0x45, 0x20, "E"},
    {10, 0x46, 0x20, "F"},      {11, 0x47, 0x20, "G"},     {12, 0x48, 0x20, "H"},
    {13, 0x49, 0x20, "I"},      {14, 0x4A, 0x20, "J"},     {15, 0x4B, 0x20, "K"},
    {16, 0x4C, 0x20, "L"},      {17, 0x4C, 0x4A, "LJ"},    {18, 0x4D, 0x20, "M"},
    {19, 0x4E, 0x20, "N"},      {20, 0x4E, 0x4A, "NJ"},    {21, 0x4F, 0x20, "O"},
    {22, 0x50, 0x20, "P"},      {23, 0x52, 0x20, "R"},     {24, 0x53, 0x20, "S"},
    {25, 0x8A, 0x20, "\u0160"}, {26, 0x54, 0x20, "T"},     {27, 0x55, 0x20, "U"},
    {28, 0x56, 0x20, "V"},      {29, 0x5A, 0x20, "Z"},     {30, 0x8E, 0x20, "\u017D"},
};

TEST(Alphabet, EveryLetterMapsToItsIndexAndCaptionWithoutTrailingSpace) {
    for (const LetterRow& row : Letters) {
        SCOPED_TRACE("letter index " + std::to_string(row.index));
        // Every letter cell has length 2, and a one-character letter is padded with a space in c2,
        // e.g. D is 02 44 20.
        const TLetterCell cell = MakeCell(2, row.c1, row.c2);
        // SOrd must return the index the table lists for the row, so the cell 02 44 8E gives 7.
        EXPECT_EQ(SOrd(cell), row.index);
        // Compared with ==, which the equality test below shows looks only at the length byte and
        // the characters within it.
        EXPECT_TRUE(AlphabetLetter(static_cast<LetterIndex>(row.index)) == cell);
        EXPECT_EQ(LetterCaption(static_cast<LetterIndex>(row.index)), row.caption);
        // Every one of the thirty alphabet cells must also be accepted in a title.
        EXPECT_TRUE(IsTitleCell(cell));
    }
}

TEST(Alphabet, ButtonSevenShowsDZhAndButtonSixShowsDAlone) {
    // The caption for 7 is two UTF-8 characters, D then Ž as C5 BD, while its cell holds 44 8E.
    EXPECT_EQ(LetterCaption(7), "D\xC5\xBD"); // D, Ž in UTF-8
    EXPECT_EQ(LetterCaption(6), "D");         // no space after a one-character letter
}

TEST(LetterCell, EqualityCountsTheLengthByteAndOnlyTheCharactersWithinIt) {
    struct Case {
        TLetterCell a, b;
        bool equal;
        const char* why;
    };
    // Length 0 and 1 cases show that bytes beyond the length are ignored; the length 3 cases show
    // that both stored characters still count and that such a cell never equals a length 2 cell.
    const Case cases[] = {
        {MakeCell(2, 0x41, 0x20), MakeCell(2, 0x41, 0x20), true, "same letter"},
        {MakeCell(1, 0x41, 0x20), MakeCell(2, 0x41, 0x20), false, "one-character A is not 'A '"},
        {MakeCell(1, 0x41, 0x99), MakeCell(2, 0x41, 0x20), false, "length differs, any tail"},
        {MakeCell(1, 0x41, 0x20), MakeCell(1, 0x41, 0x58), true, "byte beyond length ignored"},
        {MakeCell(1, 0x41, 0x20), MakeCell(1, 0x42, 0x20), false, "first character differs"},
        {MakeCell(0, 0x11, 0x22), MakeCell(0, 0x33, 0x44), true, "empty cells are equal"},
        {MakeCell(2, 0x44, 0x8E), MakeCell(2, 0x44, 0x20), false, "DŽ is not D"},
        {MakeCell(2, 0x4C, 0x4A), MakeCell(2, 0x4C, 0x20), false, "LJ is not L"},
        {MakeCell(2, 0x00, 0x00), MakeCell(2, 0x00, 0x01), false, "not quite the end cell"},
        {MakeCell(2, 0x20, 0x20), MakeCell(2, 0x00, 0x00), false, "gap is not end"},
        {MakeCell(3, 0x41, 0x20), MakeCell(3, 0x41, 0x20), true, "damaged length, same bytes"},
        {MakeCell(3, 0x41, 0x20), MakeCell(3, 0x41, 0x21), false, "damaged length, both chars"},
        {MakeCell(3, 0x41, 0x20), MakeCell(2, 0x41, 0x20), false, "damaged length vs letter"},
    };
    for (const Case& c : cases) {
        // Each case is checked both ways round, so == must give the same answer in either order.
        EXPECT_EQ(c.a == c.b, c.equal) << c.why;
        EXPECT_EQ(c.b == c.a, c.equal) << c.why << " (reversed)";
    }
}

TEST(LetterCell, SOrdComparesTheWholeCellAndGivesZeroForNonLetters) {
    struct Case {
        TLetterCell cell;
        int index;
        const char* why;
    };
    // The index comes from the whole two-character cell, so D with a space gives 6 and D with 8E
    // gives 7. A length above 2 still matches on its two characters, and any cell matching no
    // letter, including the gap and end cells, gives 0.
    const Case cases[] = {
        {MakeCell(2, 0x8E, 0x20), 30, "Ž, the last letter"},
        {MakeCell(2, 0x44, 0x8E), 7, "DŽ, not D"},
        {MakeCell(2, 0x44, 0x20), 6, "D"},
        {MakeCell(2, 0x4C, 0x20), 16, "L"},
        {MakeCell(2, 0x4C, 0x4A), 17, "LJ, not L"},
        {MakeCell(2, 0x4E, 0x4A), 20, "NJ, not N"},
        {MakeCell(2, 0x41, 0x20), 1, "A, the first letter"},
        {MakeCell(3, 0x41, 0x20), 1, "a longer letter is cut to two characters"},
        {MakeCell(2, 0x20, 0x20), 0, "the gap cell"},
        {MakeCell(2, 0x00, 0x00), 0, "the end cell"},
        {MakeCell(1, 0x41, 0x20), 0, "one-character A"},
        {MakeCell(2, 0x41, 0x00), 0, "A followed by zero, not space"},
        {MakeCell(2, 0x61, 0x20), 0, "lower-case a is never a letter cell"},
        {MakeCell(2, 0x9E, 0x20), 0, "lower-case ž"},
        {MakeCell(2, 0x4A, 0x4C), 0, "JL, LJ reversed"},
        {MakeCell(2, 0x51, 0x20), 0, "Q is not in the alphabet"},
        {MakeCell(2, 0x44, 0x9E), 0, "D with lower-case ž"},
        {MakeCell(0, 0x41, 0x20), 0, "an empty cell"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SOrd(c.cell), c.index) << c.why;
    }
}

// Besides the thirty letters, only the gap cell 02 20 20 and the end cell 02 00 00 pass. Cells
// with another length, lower case, or a space paired with zero fail.
TEST(LetterCell, OnlyExactLetterGapAndEndCellsMayStandInATitle) {
    EXPECT_TRUE(IsTitleCell(MakeCell(2, 0x20, 0x20)));
    EXPECT_TRUE(IsTitleCell(MakeCell(2, 0x00, 0x00)));
    // SOrd maps this cell to A, yet a title still refuses it because its length byte is 3.
    EXPECT_FALSE(IsTitleCell(MakeCell(3, 0x41, 0x20))) << "a damaged length byte";
    EXPECT_FALSE(IsTitleCell(MakeCell(1, 0x41, 0x20)));
    EXPECT_FALSE(IsTitleCell(MakeCell(2, 0x61, 0x20)));
    EXPECT_FALSE(IsTitleCell(MakeCell(2, 0x20, 0x00)));
    EXPECT_FALSE(IsTitleCell(MakeCell(2, 0x1F, 0x20)));
}

} // namespace
} // namespace trivel
