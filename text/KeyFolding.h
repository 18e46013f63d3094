// Typed keys to letters: the folding of a code page 1250 character and the key table.
#pragma once

#include "LetterCell.h"

#include <cstdint>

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

} // namespace trivel
