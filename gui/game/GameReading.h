// What a screen reader is told about the main window: the letter bar, the board as one line of
// text, the hanged man as the count of wrong letters, the key legend in words, and what the game
// says on its own as it goes.
#pragma once

#include "GameRules.h"

#include <QString>
#include <array>

class QWidget;

namespace trivel {

class Announcer;
class TPictureControl;
class ReadingText;
class TSpeedButton;

// The main window's controls that are read, handed over once they are built, so that the reading
// needs nothing else of the window.
struct ReadControls {
    // The game's area, where the board's text and the announcer are laid, at its factor.
    QWidget* Client = nullptr;
    double Scale = 1;
    QWidget* LetterBar = nullptr;
    TPictureControl* Gallows = nullptr;
    TPictureControl* KeyLegend = nullptr;
    std::array<TPictureControl*, MaxMisses> GallowsStages{};
    // By board slot 1..48 (element 0 unused).
    std::array<TPictureControl*, 49> LetterPictures{};
    std::array<TPictureControl*, 49> UnderlineTiles{};
    // By letter index 1..30 (element 0 unused).
    std::array<TSpeedButton*, 31> LetterButtons{};
};

class GameReading {
public:
    // Names the window's controls and lays the board's text over it; `state` is the game the
    // window shows, read again at every update.
    GameReading(const ReadControls& controls, const GameState& state);

    // The names that do not change with the game, in the script of display, then Update.
    void SetTexts();

    // Brings what is read up to the game as the window shows it: the board's text, the misses and
    // each letter's hit or miss. Changes are announced.
    void Update();

    // Says what a letter just played did ("A: pogodak. …", "B: promašaj. …", the end of a game).
    void SayLetterPlayed(LetterIndex letter, GuessOutcome outcome);
    // Says that a title starts, with its board.
    void SayNewTitle();
    // Says the points and misses of the game, as the score corner reads.
    void SayScore();
    // Says a phrase already in the script of display (a setting's confirmation).
    void SayShown(const QString& shown);
    // What is said of the window while no game runs and the board is empty, already in the script
    // of display: how to begin (the window's description, and heard when the reader comes to the
    // window). Update shows it.
    void SetNoGameHint(const QString& hint) { noGameHint_ = hint; }

    ReadingText* Board() const { return board_; }
    Announcer* Voice() const { return announcer_; }

private:
    void Say(const std::string& text);

    ReadControls controls_;
    const GameState& state_;
    QString noGameHint_;
    ReadingText* board_ = nullptr;
    Announcer* announcer_ = nullptr;
};

} // namespace trivel
