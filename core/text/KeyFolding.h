// Typed keys to letters and to the characters of a name: the folding of a code page 1250
// character, the key table, and typed Unicode text through them and the Serbian letters.
#pragma once

#include "LetterCell.h"

#include <cstdint>
#include <string>

namespace trivel {

// Folds a typed character to the capital that selects a letter: lower case to upper case
// (including š ž ć č đ), and the substitute punctuation keys to Č, Ć, Š, Ž and Đ. No leading
// underscore in its name: in C++ a name of an underscore and a capital letter is reserved for the
// compiler and its standard library.
std::uint8_t UpCase(std::uint8_t ch);

// The letter index that a folded character selects (W = LJ, X = DŽ, Y = NJ), or 0 for none.
LetterIndex KeyLetterIndex(std::uint8_t folded);

// Folding and lookup in one step: the letter a typed character selects, or 0.
inline LetterIndex LetterOfKey(std::uint8_t typed) {
    return KeyLetterIndex(UpCase(typed));
}

// The letter a typed Unicode character selects, whatever the keyboard's layout: a character of
// code page 1250 through the folding and the key table above (so W, X, Y and the substitute
// punctuation keys too), a Serbian Cyrillic letter in either case, or a single-character digraph.
// 0 for anything else.
LetterIndex LetterOfTypedChar(char32_t typed);

// What a typed Unicode character adds to a name, in code page 1250: itself when the code page has
// it, the Latin spelling of a Serbian Cyrillic letter or digraph ("Љ" → "Lj"), else nothing.
// Control characters add nothing either.
std::string NameCharsCp1250(char32_t typed);

} // namespace trivel
