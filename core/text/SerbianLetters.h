// Serbian Cyrillic and the single-character digraphs: the letter of the alphabet each one is, and
// its Latin spelling.
#pragma once

#include "LetterCell.h"

#include <string>

namespace trivel {

// The letter a Serbian Cyrillic letter (either case) or a single-character digraph (Ǆ ǅ ǆ, Ǉ ǈ ǉ,
// Ǌ ǋ ǌ) is: А → A ... Љ → LJ, Њ → NJ, Џ → DŽ, ǉ → LJ. 0 for every other character, the
// Cyrillic letters of other languages (ы, ё, ѓ ...) included.
LetterIndex SerbianLetterIndex(char32_t ch);

// The Latin spelling of the same characters as a Serbian writes a name, in code page 1250: a
// capital starts its spelling and the rest is small ("Љ" → "Lj", "Џ" → "Dž"), a small letter is
// small ("љ" → "lj"); the all-capital digraphs Ǆ Ǉ Ǌ stay all capitals. Empty for every other
// character.
std::string SerbianLatinCp1250(char32_t ch);

// The Serbian Cyrillic capital at place 1..30 of the azbuka (А Б В Г Д Ђ Е ... Ч Џ Ш); 0 for any
// other place.
char32_t AzbukaCapital(int position);

} // namespace trivel
