// Typed keys to letters: the folding of a code page 1250 character and the key table.
#pragma once

#include "LetterCell.h"

#include <cstdint>

namespace trivel {

// Folds a typed character to the capital that selects a letter: lower case to upper case
// (including š ž ć č đ), and the substitute punctuation keys to Č, Ć, Š, Ž and Đ.
std::uint8_t _UpCase(std::uint8_t ch);

// The letter index that a folded character selects (W = LJ, X = DŽ, Y = NJ), or 0 for none.
LetterIndex KeyLetterIndex(std::uint8_t folded);

// Folding and lookup in one step: the letter a typed character selects, or 0.
inline LetterIndex LetterOfKey(std::uint8_t typed) {
    return KeyLetterIndex(_UpCase(typed));
}

} // namespace trivel
