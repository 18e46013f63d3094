// What the board and the gallows say as text, for screen readers: the title with its found letters,
// the wrong letters out of ten, and whether a tried letter hit.
#pragma once

#include "CellString.h"
#include "LetterCell.h"

#include <array>
#include <string>

namespace trivel {

// The title as the board shows it, in UTF-8: each letter as its caption once tried (or every letter
// when `wholeTitle`, as at the end of a lost game), else "_"; letters one space apart, words two.
// "S T A R I  G R A D" solved; "_ _ A _ _  _ _ A _" after A. An empty title gives "".
std::string BoardText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                      bool wholeTitle);

// The letters of the title that were never tried, once each in alphabet order, after the words
// "Nepronađena slova: " ("Nepronađena slova: D, G, R"); "" when every letter was found. A lost
// game's board draws these in a second colour, and this is how a screen reader tells them apart.
std::string MissedLettersText(const TCellString& title, const std::array<bool, 31>& triedLetters);

// "Promašaji: 3 od 10": the wrong letters of the game out of the ten that lose it.
std::string MissesText(int misses);

// "pogodak" for a tried letter the title holds, "promašaj" for one it does not.
std::string TriedLetterText(const TCellString& title, LetterIndex letter);

} // namespace trivel
