// What the board and the gallows say as text, for screen readers: the title with its found letters,
// the wrong letters out of ten, whether a tried letter hit, and the phrases a reader speaks on its
// own as the game goes (a letter played, a new title, the end).
#pragma once

#include "CellString.h"
#include "GameRules.h"
#include "LetterCell.h"
#include "Script.h"

#include <array>
#include <string>

namespace trivel {

// The title as the board shows it, in UTF-8: each letter as its caption once tried (or every letter
// when `wholeTitle`, as at the end of a lost game), else "_"; letters one space apart, words two.
// "S T A R I  G R A D" solved; "_ _ A _ _  _ _ A _" after A. An empty title gives "".
std::string BoardText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                      bool wholeTitle);

// The letters of the title that were never tried, once each in the order of `script` (the
// alphabet's in Latin, the azbuka's in Cyrillic: LetterAtBarPlace), after the words
// "Nepronađena slova: " ("Nepronađena slova: D, G, R"); "" when every letter was found. A lost
// game's board draws these in a second colour, and this is how a screen reader tells them apart.
std::string MissedLettersText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                              Script script = Script::Latin);

// "Promašaji: 3 od 10": the wrong letters of the game out of the ten that lose it.
std::string MissesText(int misses);

// "pogodak" for a tried letter the title holds, "promašaj" for one it does not.
std::string TriedLetterText(const TCellString& title, LetterIndex letter);

// What a played letter did, as spoken the moment it is played: "A: pogodak. _ _ A _ _  _ _ A _"
// (the board after it), "B: promašaj. Promašaji: 3 od 10", "B: već birano". `misses` counts the
// letter itself.
enum class PlayedLetter { Hit, Miss, AlreadyTried };
std::string PlayedLetterText(LetterIndex letter, PlayedLetter played, const std::string& board,
                             int misses);

// What is said the moment `letter` is played, from the game as it stands after it: the letter's
// phrase above with the board after a hit or a solved title; after the tenth miss, the game's end
// too ("L: promašaj. Promašaji: 10 od 10. Kraj igre. Naslov je bio: STARI GRAD"); between games,
// NoGameText.
std::string LetterPlayedSpeech(const GameState& state, LetterIndex letter, GuessOutcome outcome);

// "Nema igre u toku": a letter typed between games.
std::string NoGameText();

// "Novi naslov: _ _ _  _ _ _ _", from the board of a title just laid out.
std::string NewTitleText(const std::string& board);

// The title written as words, letters together, one space between words: "STARI GRAD".
std::string TitleWords(const TCellString& title);

// "Kraj igre. Naslov je bio: STARI GRAD".
std::string GameEndText(const TCellString& title);

} // namespace trivel
