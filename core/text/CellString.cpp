// The cell-string operations; each is bounded by the 40 cells, end cell or not.
#include "CellString.h"

#include <algorithm>

namespace trivel {

TCellString TCellString::Empty() {
    TCellString s;
    s.Cells[0] = EndCell;
    return s;
}

std::uint8_t SLength(const TCellString& s) {
    std::uint8_t n = 0;
    while (n < CellStringCapacity && !(s.Cells[n] == EndCell)) {
        ++n;
    }
    return n;
}

std::uint8_t SPos(TLetterCell letter, const TCellString& s) {
    letter = CutToTwo(letter);
    for (int n = 1; n <= CellStringCapacity; ++n) {
        const TLetterCell& cell = s.Cell(n);
        if (cell == letter) {
            return static_cast<std::uint8_t>(n);
        }
        if (cell == EndCell) {
            return 0;
        }
    }
    return 0;
}

void SDelete(TCellString& s, std::uint8_t start, std::uint8_t count) {
    const int length = SLength(s);
    TCellString fresh;
    int placed = 0;
    // Content cells and the end cell (when there is one within the 40 cells).
    const int last = std::min(length + 1, CellStringCapacity);
    for (int i = 1; i <= last; ++i) {
        // There is no cell 0: a run that starts there removes nothing rather than cells 1 on.
        const bool removed = start >= 1 && i >= start && i <= start + count - 1 && i <= length;
        if (!removed) {
            fresh.Cells[static_cast<std::size_t>(placed++)] = s.Cell(i);
        }
    }
    // A string with no end cell that lost at least one cell now has room for one.
    if (placed < CellStringCapacity && length == CellStringCapacity) {
        fresh.Cells[static_cast<std::size_t>(placed)] = EndCell;
    }
    s = fresh;
}

void Dodaj(TLetterCell letter, TCellString& s) {
    const int length = SLength(s);
    if (length >= CellStringCapacity - 1) {
        return;
    }
    s.Cells[static_cast<std::size_t>(length)] = CutToTwo(letter);
    s.Cells[static_cast<std::size_t>(length) + 1] = EndCell;
}

std::uint8_t KolikoSlova(const TCellString& s) {
    TCellString seen = TCellString::Empty();
    std::uint8_t count = 0;
    const int length = SLength(s);
    for (int n = 1; n <= length; ++n) {
        const TLetterCell& cell = s.Cell(n);
        if (cell == GapCell) {
            continue;
        }
        if (SPos(cell, seen) == 0) {
            ++count;
            Dodaj(cell, seen);
        }
    }
    return count;
}

} // namespace trivel
