// Every phrase the main window says to a screen reader beyond the board's own words, in one place:
// written in Latin, returned in the script of display.
#pragma once

#include "GameRules.h"
#include "Script.h"

#include <QString>
#include <Qt>
#include <array>

namespace trivel {

// The key that speaks the score at any moment, and its name as the rules and hints write it.
inline constexpr Qt::Key ScoreKey = Qt::Key_F2;
inline constexpr const char* ScoreKeyName = "F2";

// "Poeni: 3, promašaji: 4 od 10": the score corner read as words, not as a fraction.
QString ScorePhrase(int points, int misses);

// "Nepronađena slova: Д, Г, Р" with the letters of `title` never tried, in the order of the script
// of display (the azbuka's in Cyrillic), as its letter bar shows them; "" when none were missed.
QString MissedLettersPhrase(const TCellString& title, const std::array<bool, 31>& triedLetters);

// What is said when no game runs and the board is empty: how to begin, with the menu's own keys
// (`menuKey` and `itemKey`, "I" and "N" or their Cyrillic letters), and the key of the score.
QString NoGamePhrase(const QString& menuKey, const QString& itemKey);

// The settings' confirmations, said the moment they change.
QString MusicPhrase(bool on);
QString WindowShapePhrase(bool fullScreen);
QString ScriptPhrase(Script script);

} // namespace trivel
