// The window-free rules of a game.
#include "GameRules.h"

#include <string>

namespace trivel {

GuessOutcome Guess(GameState& state, LetterIndex letter) {
    if (!state.GameActive || letter < 1 || letter > LetterCount) {
        return GuessOutcome::NoGame;
    }
    if (state.UsedLetters[letter]) {
        return GuessOutcome::AlreadyTried;
    }
    state.UsedLetters[letter] = true;

    bool hit = false;
    if (SPos(AlphabetLetter(letter), state.CurrentTitle) != 0) {
        // A letter of the title is always one still hidden: it has not been tried before.
        --state.LettersLeft;
        hit = true;
    } else {
        ++state.Misses;
    }

    if (state.Misses == MaxMisses) {
        state.GameActive = false;
        return GuessOutcome::Lost;
    }
    if (state.LettersLeft == 0) {
        if (state.Score < MaxScore) {
            ++state.Score;
        }
        return GuessOutcome::Solved;
    }
    return hit ? GuessOutcome::Hit : GuessOutcome::Miss;
}

void NewGame(GameState& state) {
    state.Misses = 0;
    state.Score = 0;
    state.CurrentTitle = TCellString::Empty();
}

void StartTitle(GameState& state, const TCellString& title) {
    state.UsedLetters.fill(false);
    state.GameActive = true;
    state.CurrentTitle = title;
    state.LettersLeft = KolikoSlova(title);
    state.Layout = WrapTitle(title);
}

void AbandonTitle(GameState& state) {
    state.GameActive = false;
    state.CurrentTitle = TCellString::Empty();
    state.LettersLeft = 0;
    state.Layout = BoardLayout{};
}

std::string ScoreText(std::uint16_t score) {
    // The game's own words, which other programs and players' habits know: "1 poen", and "poena"
    // after every other number ("21 poena"). The Cyrillic form counts as Serbian does (the
    // catalogue's entry for this text).
    return "Trenutni skor: " + std::to_string(score) + (score == 1 ? " poen" : " poena");
}

} // namespace trivel
