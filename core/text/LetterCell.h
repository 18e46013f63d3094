// Letter cells: the three-byte letters of a title, the gap and end cells and the 30-letter
// alphabet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trivel {

// A letter as stored in titles and on disk: a length byte (always 2 in practice) and two
// characters of code page 1250. A one-character letter is followed by a space.
struct TLetterCell {
    std::uint8_t Length = 0;
    std::array<std::uint8_t, 2> Chars{};
};
static_assert(sizeof(TLetterCell) == 3, "a letter cell is exactly three bytes on disk");

// Cells are equal when their lengths match and the characters within that length match.
// A length byte above 2 (a damaged record) is compared as the byte it is, and only the two
// characters that exist are looked at.
bool operator==(const TLetterCell& a, const TLetterCell& b);

// The letter argument of SPos, Dodaj and SOrd is a value of at most two characters.
TLetterCell CutToTwo(TLetterCell cell);

inline constexpr TLetterCell GapCell{2, {0x20, 0x20}};
inline constexpr TLetterCell EndCell{2, {0x00, 0x00}};

// Letter index: 1..30, the letter's place in the alphabet; 0 means "no letter".
using LetterIndex = std::uint8_t;
inline constexpr int LetterCount = 30;

// The 30 letters in alphabet order (A B C Č Ć D DŽ Đ E ... Z Ž), 90 bytes with nothing between
// the cells. Element 0 is letter index 1.
extern const std::array<TLetterCell, LetterCount> Alphabet;

// The cell of letter index 1..30.
const TLetterCell& AlphabetLetter(LetterIndex index);

// The letter index of a cell (1..30), or 0 for a cell that is none of the 30 letters.
LetterIndex SOrd(TLetterCell letter);

// True for the 30 letter cells, the gap cell and the end cell: the only cells a title may hold.
bool IsTitleCell(const TLetterCell& cell);

// The letter's text as the letter bar shows it, in UTF-8: one character, or two for DŽ, LJ, NJ.
std::string LetterCaption(LetterIndex index);

} // namespace trivel
