// Otkrij slovo: which hidden letter of the running title is shown for the price of one miss, and
// when the price may be paid at all.
#pragma once

#include "GameRules.h"

#include <optional>

namespace trivel {

// Whether a letter may be revealed now: a title is being guessed, a letter of it is still hidden,
// and the miss it costs would not be the game's last (the tenth miss loses the game, which a
// hint must never do).
bool HintAllowed(const GameState& state);

// The letter a hint reveals: of the letters still hidden (never one tried already), the one
// filling the most cells of the title, ties going to the letter first in the alphabet. Nothing
// when HintAllowed is false.
std::optional<LetterIndex> HintLetter(const GameState& state);

} // namespace trivel
