// The board's word wrap, consuming a working copy of the title word by word as the game does.
#include "BoardLayout.h"

#include <cstdio>

namespace trivel {

namespace {

// The longest run of cells between gap cells; the wrap would try such a word forever.
int LongestWord(const TCellString& title, int* wordNumber) {
    const int length = SLength(title);
    int longest = 0;
    int current = 0;
    int word = 0;
    // Cells are numbered from 1; a gap cell ends the current run, and the first letter after it
    // starts the next word number.
    for (int n = 1; n <= length; ++n) {
        if (title.Cell(n) == GapCell) {
            current = 0;
            continue;
        }
        if (current == 0) {
            ++word;
        }
        ++current;
        // The comparison is strict, so of two equally long longest words the first one's number is
        // kept.
        if (current > longest) {
            longest = current;
            *wordNumber = word;
        }
    }
    return longest;
}

} // namespace

BoardLayout WrapTitle(const TCellString& title) {
    BoardLayout layout;
    int unusedWord = 0;
    // This is checked first because such a word would otherwise only surface later as TooManyRows,
    // after failing to fit on every row.
    if (LongestWord(title, &unusedWord) > BoardColumns) {
        layout.Problem = LayoutProblem::WordTooLong;
        return layout;
    }

    TCellString work = title;
    int column = 0;
    int row = 0;
    int n = 0;
    // Letters are numbered from 1, and gaps get no number. Letter n gets slot BoardColumns * row +
    // column, with column counted from 1. For example, the first letter on row 1 gets slot
    // BoardColumns + 1.
    auto place = [&](int wordLength) {
        for (int k = 0; k < wordLength; ++k) {
            ++column;
            ++n;
            layout.CellSlot[static_cast<std::size_t>(n)] =
                static_cast<std::uint8_t>(BoardColumns * row + column);
        }
    };

    while (!(work.Cell(1) == EndCell)) {
        const int gap = SPos(GapCell, work);
        const int wordLength = gap != 0 ? gap - 1 : SLength(work);
        // The word's last letter must fit within column BoardColumns. Otherwise column resets to 0
        // on the next row, and the same word is tried again there.
        if (column + wordLength < BoardColumns + 1) {
            place(wordLength);
            if (gap != 0) {
                // The word and the gap after it are removed together, but the gap still uses up
                // one column.
                SDelete(work, 1, static_cast<std::uint8_t>(gap));
                ++column;
            } else {
                work = TCellString::Empty();
            }
        } else {
            column = 0;
            ++row;
            if (row >= BoardRows) {
                layout.Problem = LayoutProblem::TooManyRows;
                return layout;
            }
        }
    }
    // Only letters were counted into n, so gaps are not part of the total.
    layout.LetterTotal = n;
    return layout;
}

std::optional<std::string> FindTitleProblem(const TCellString& title) {
    char text[96];
    // Every cell up to the end cell must pass IsTitleCell before word lengths and wrapping are
    // judged.
    for (int n = 1; n <= CellStringCapacity; ++n) {
        const TLetterCell& cell = title.Cell(n);
        if (!IsTitleCell(cell)) {
            std::snprintf(text, sizeof text, "cell %d is not a letter (bytes %02X %02X %02X)", n,
                          cell.Length, cell.Chars[0], cell.Chars[1]);
            return std::string(text);
        }
        if (cell == EndCell) {
            break;
        }
        // An end cell in the last place is accepted, because the end check comes before this one.
        if (n == CellStringCapacity) {
            return std::string("no end cell within the 40 cells");
        }
    }
    int word = 0;
    const int longest = LongestWord(title, &word);
    if (longest > BoardColumns) {
        std::snprintf(text, sizeof text, "word %d has %d letters (a row holds %d)", word, longest,
                      BoardColumns);
        return std::string(text);
    }
    if (WrapTitle(title).Problem == LayoutProblem::TooManyRows) {
        return std::string("needs more than 4 rows on the board");
    }
    return std::nullopt;
}

} // namespace trivel
