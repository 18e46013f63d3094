// The choice of the letter Otkrij slovo reveals.
#include "LetterHint.h"

#include <array>

namespace trivel {

bool HintAllowed(const GameState& state) {
    return state.GameActive && state.LettersLeft > 0 && state.Misses + 1 < MaxMisses;
}

std::optional<LetterIndex> HintLetter(const GameState& state) {
    if (!HintAllowed(state)) {
        return std::nullopt;
    }
    std::array<int, LetterCount + 1> cells{};
    const int length = SLength(state.CurrentTitle);
    for (int c = 1; c <= length; ++c) {
        const TLetterCell& cell = state.CurrentTitle.Cell(c);
        if (cell == GapCell) {
            continue;
        }
        const LetterIndex letter = SOrd(cell);
        if (letter >= 1 && letter <= LetterCount && !state.UsedLetters.at(letter)) {
            ++cells.at(letter);
        }
    }
    std::optional<LetterIndex> best;
    // Strictly more cells: an equal count keeps the letter earlier in the alphabet.
    for (int letter = 1; letter <= LetterCount; ++letter) {
        if (cells.at(static_cast<std::size_t>(letter)) > 0 &&
            (!best || cells.at(static_cast<std::size_t>(letter)) > cells.at(*best))) {
            best = static_cast<LetterIndex>(letter);
        }
    }
    return best;
}

} // namespace trivel
