// The rules of a game that need no window: the state, one letter's effect, the score text.
#pragma once

#include "BoardLayout.h"
#include "CellString.h"
#include "LetterCell.h"

#include <array>
#include <cstdint>
#include <string>

namespace trivel {

inline constexpr int MaxMisses = 10;
inline constexpr std::uint16_t MaxScore = 65535;

struct GameState {
    TCellString CurrentTitle = TCellString::Empty();
    std::uint8_t Misses = 0; // wrong letters in this game, over all its titles
    // Titles solved in this game. Held in 16 bits like the score table's points, and stopped at
    // the top so that a long game never wraps round to a low score.
    std::uint16_t Score = 0;
    std::uint8_t LettersLeft = 0;       // distinct letters of the title still hidden
    std::array<bool, 31> UsedLetters{}; // by letter index 1..30, for the current title
    bool GameActive = false;            // a title is being guessed
    std::uint8_t NewRank = 0;           // the score table row waiting for a name, 0 for none
    BoardLayout Layout;                 // CellSlot of the current title
};

enum class LetterOutcome {
    AlreadyTried, // neither a hit nor a miss
    Hit,
    Miss,
};

// Marks the letter as tried and counts it as a hit (one letter fewer to find) or a miss.
LetterOutcome TryLetter(GameState& state, LetterIndex letter);

// Takes a freshly drawn title: its letters to find and its layout on the board.
void StartTitle(GameState& state, const TCellString& title);

// One more solved title, stopping at the top of the 16-bit range.
void AddPoint(GameState& state);

// "Trenutni skor: 1 poen" for 1, else "Trenutni skor: N poena".
std::string ScoreText(std::uint16_t score);

} // namespace trivel
