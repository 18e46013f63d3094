// Cell strings: a title as 40 letter cells (120 bytes), and the string operations that count in
// cells.
#pragma once

#include "LetterCell.h"

#include <array>
#include <cstdint>

namespace trivel {

inline constexpr int CellStringCapacity = 40;

// 40 cells, 120 bytes, laid out exactly as a record of the film list. The content is the cells
// before the first end cell. A value type: copying copies all 120 bytes.
struct TCellString {
    std::array<TLetterCell, CellStringCapacity> Cells{};

    // Cell n, 1-based (1..40).
    TLetterCell& Cell(int n) { return Cells.at(static_cast<std::size_t>(n) - 1); }
    const TLetterCell& Cell(int n) const { return Cells.at(static_cast<std::size_t>(n) - 1); }

    // The empty string: the end cell in cell 1 (the rest zero).
    static TCellString Empty();
};
static_assert(sizeof(TCellString) == 120, "a cell string is exactly one 120-byte record");

// Every operation stops at cell 40 at the latest, whatever the bytes: a string with no end cell
// in its 40 cells (a damaged record) is read as if an end cell followed cell 40, so its length is
// 40. Nothing here ever reads or writes outside the 40 cells, and every string an operation
// builds is ended by an end cell.

// Number of cells before the end cell (gap cells count).
std::uint8_t SLength(const TCellString& s);

// Position (1-based) of the first cell equal to the letter, or 0 when the end cell comes first.
// Asked for the end cell itself, the length plus 1 (0 when the string has no end cell).
std::uint8_t SPos(TLetterCell letter, const TCellString& s);

// Removes cells start..start+count-1 in place; the cells after them move up. A run that reaches
// past the content removes only the content cells in it; start 0 removes nothing.
void SDelete(TCellString& s, std::uint8_t start, std::uint8_t count);

// Appends one cell in place of the end cell. A string of 39 or more cells has no room for the
// cell and its end cell, so it is left unchanged.
void Dodaj(TLetterCell letter, TCellString& s);

// Number of distinct cells other than the gap cell (D, DŽ, L, LJ, N, NJ are six letters).
std::uint8_t KolikoSlova(const TCellString& s);

} // namespace trivel
