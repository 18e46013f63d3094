// What a screen reader is told about the main window: the letter bar, the board as one line of
// text, the hanged man as the count of wrong letters, the key legend in words, and what the game
// says on its own as it goes.
#pragma once

#include "GameRules.h"

namespace trivel {

class TAnnouncer;
class TForm1;
class TReadingText;

class GameReading {
public:
    // Names the window's controls and lays the board's text over it; the letter bar and the board
    // must be built.
    explicit GameReading(TForm1& form);

    // The names that do not change with the game, in the script of display, then Update.
    void SetTexts();

    // Brings what is read up to the game as the window shows it: the board's text, the misses and
    // each letter's hit or miss. Changes are announced.
    void Update();

    // Says what a letter just played did ("A: pogodak. …", "B: promašaj. …", the end of a game).
    void SayLetterPlayed(LetterIndex letter, GuessOutcome outcome);
    // Says that a title starts, with its board.
    void SayNewTitle();

    TReadingText* Board() const { return board_; }
    TAnnouncer* Announcer() const { return announcer_; }

private:
    void Say(const std::string& text);

    TForm1& form_;
    TReadingText* board_ = nullptr;
    TAnnouncer* announcer_ = nullptr;
};

} // namespace trivel
