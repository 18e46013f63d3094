// The rules of a game, free of any window: its state, one letter played, titles, the score text.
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

// What one letter did to the game.
enum class GuessOutcome {
    NoGame,       // no title is being guessed: nothing changes
    AlreadyTried, // tried before in this title: neither a hit nor a miss, nothing changes
    Hit,          // found in the title, letters are still hidden
    Miss,         // not in the title, the game goes on
    Solved,       // the title's last hidden letter (or any letter of a title without letters)
    Lost,         // the tenth miss of the game: the game is over
};

// Plays one letter (1..30): marks it tried, counts a hit (one letter fewer to find) or a miss (one
// more over the whole game), then decides. The tenth miss loses the game before a solved title is
// considered, so one letter never does both; a solved title adds a point, stopping at MaxScore.
// A title without letters is solved by the first letter, which is also counted as a miss.
GuessOutcome Guess(GameState& state, LetterIndex letter);

// A new game: no misses, no score, no title yet.
void NewGame(GameState& state);

// A freshly drawn title is being guessed: no letter tried, its distinct letters to find, its
// layout on the board.
void StartTitle(GameState& state, const TCellString& title);

// No title could be drawn: the game is over and the board holds nothing. Misses and Score stay,
// so the score can still enter the table.
void AbandonTitle(GameState& state);

// "Trenutni skor: 1 poen" for 1, else "Trenutni skor: N poena".
std::string ScoreText(std::uint16_t score);

} // namespace trivel
