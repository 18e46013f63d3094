// Letter cells, the alphabet table and the mapping of a cell to its letter index.
#include "LetterCell.h"

#include "CodePage1250.h"

#include <algorithm>

namespace trivel {

namespace {
constexpr TLetterCell Single(std::uint8_t c) {
    return {2, {c, 0x20}};
}
constexpr TLetterCell Double(std::uint8_t c1, std::uint8_t c2) {
    return {2, {c1, c2}};
}
} // namespace

const std::array<TLetterCell, LetterCount> Alphabet = {
    Single(0x41),       // A
    Single(0x42),       // B
    Single(0x43),       // C
    Single(0xC8),       // Č
    Single(0xC6),       // Ć
    Single(0x44),       // D
    Double(0x44, 0x8E), // DŽ
    Single(0xD0),       // Đ
    Single(0x45),       // E
    Single(0x46),       // F
    Single(0x47),       // G
    Single(0x48),       // H
    Single(0x49),       // I
    Single(0x4A),       // J
    Single(0x4B),       // K
    Single(0x4C),       // L
    Double(0x4C, 0x4A), // LJ
    Single(0x4D),       // M
    Single(0x4E),       // N
    Double(0x4E, 0x4A), // NJ
    Single(0x4F),       // O
    Single(0x50),       // P
    Single(0x52),       // R
    Single(0x53),       // S
    Single(0x8A),       // Š
    Single(0x54),       // T
    Single(0x55),       // U
    Single(0x56),       // V
    Single(0x5A),       // Z
    Single(0x8E),       // Ž
};

bool operator==(const TLetterCell& a, const TLetterCell& b) {
    if (a.Length != b.Length) {
        return false;
    }
    const int used = std::min<int>(a.Length, 2);
    for (int i = 0; i < used; ++i) {
        if (a.Chars[i] != b.Chars[i]) {
            return false;
        }
    }
    return true;
}

TLetterCell CutToTwo(TLetterCell cell) {
    cell.Length = std::min<std::uint8_t>(cell.Length, 2);
    return cell;
}

const TLetterCell& AlphabetLetter(LetterIndex index) {
    return Alphabet.at(static_cast<std::size_t>(index) - 1);
}

LetterIndex SOrd(TLetterCell letter) {
    letter = CutToTwo(letter);
    for (int i = 0; i < LetterCount; ++i) {
        if (Alphabet[static_cast<std::size_t>(i)] == letter) {
            return static_cast<LetterIndex>(i + 1);
        }
    }
    return 0;
}

bool IsTitleCell(const TLetterCell& cell) {
    // Exact cells only: a damaged length byte must not pass for a letter.
    return cell.Length == 2 && (cell == GapCell || cell == EndCell || SOrd(cell) != 0);
}

std::string LetterCaption(LetterIndex index) {
    const TLetterCell& cell = AlphabetLetter(index);
    std::string caption = Cp1250ToUtf8(cell.Chars[0]);
    if (cell.Chars[1] != 0x20) {
        caption += Cp1250ToUtf8(cell.Chars[1]);
    }
    return caption;
}

} // namespace trivel
