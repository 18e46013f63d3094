// The window-free rules of a game.
#include "GameRules.h"

namespace trivel {

LetterOutcome TryLetter(GameState& state, LetterIndex letter) {
    // A letter tried before changes nothing here, so a repeated key counts neither as a hit nor as
    // a miss; .at() throws for an index past 30.
    if (state.UsedLetters.at(letter)) {
        return LetterOutcome::AlreadyTried;
    }
    state.UsedLetters[letter] = true;
    // The letter is marked used before the check, so a hit and a miss both return AlreadyTried
    // when repeated.
    if (SPos(AlphabetLetter(letter), state.CurrentTitle) != 0) {
        --state.LettersLeft;
        return LetterOutcome::Hit;
    }
    ++state.Misses;
    return LetterOutcome::Miss;
}

void StartTitle(GameState& state, const TCellString& title) {
    state.CurrentTitle = title;
    state.LettersLeft = KolikoSlova(title);
    state.Layout = WrapTitle(title);
}

void AddPoint(GameState& state) {
    // At 65535 the score stays put instead of wrapping round to 0.
    if (state.Score < MaxScore) {
        ++state.Score;
    }
}

std::string ScoreText(std::uint16_t score) {
    // Only 1 takes the singular; 0 and every other count read "poena".
    if (score == 1) {
        return "Trenutni skor: 1 poen";
    }
    return "Trenutni skor: " + std::to_string(score) + " poena";
}

} // namespace trivel
