// The word wrap of a title onto the 12 x 4 board, and the test that a title can be played.
#pragma once

#include "CellString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace trivel {

inline constexpr int BoardColumns = 12;
inline constexpr int BoardRows = 4;
inline constexpr int BoardSlots = BoardColumns * BoardRows;

enum class LayoutProblem {
    None,
    WordTooLong, // a word of more than 12 cells fits no row
    TooManyRows, // the wrap needs a fifth row
};

struct BoardLayout {
    // CellSlot[n], n = 1..LetterTotal: the board slot (1..48) of the n-th letter of the title,
    // gap cells not counted. Element 0 is unused.
    std::array<std::uint8_t, CellStringCapacity + 1> CellSlot{};
    int LetterTotal = 0;
    LayoutProblem Problem = LayoutProblem::None;

    bool Fits() const { return Problem == LayoutProblem::None; }
};

// Wraps the title word by word: a word goes on the current row when it fits before column 13,
// else it starts the next row; each gap cell takes one column. Words are never split. A title
// that does not fit stops the wrap and reports why; CellSlot is then incomplete.
BoardLayout WrapTitle(const TCellString& title);

// Why a title record cannot be played (a cell that is no letter, gap or end cell; no end cell;
// a word over 12 letters; a fifth row), or nothing when it can.
std::optional<std::string> FindTitleProblem(const TCellString& title);

} // namespace trivel
