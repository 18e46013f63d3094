// What a screen reader is told about the main window: the letter bar, the board as one line of
// text, the hanged man as the count of wrong letters, and the key legend in words.
#pragma once

namespace trivel {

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

    TReadingText* Board() const { return board_; }

private:
    TForm1& form_;
    TReadingText* board_ = nullptr;
};

} // namespace trivel
