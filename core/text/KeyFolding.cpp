// The folding rules and the key table of the letter keys.
#include "KeyFolding.h"

#include "CodePage1250.h"
#include "SerbianLetters.h"

namespace trivel {

std::uint8_t UpCase(std::uint8_t ch) {
    if (ch >= 0x61 && ch <= 0x7A) {
        return static_cast<std::uint8_t>(ch - 0x20);
    }
    switch (ch) {
    case 0x9A: // š
    case 0x9E: // ž
        return static_cast<std::uint8_t>(ch - 0x10);
    case 0xE6: // ć
    case 0xE8: // č
    case 0xF0: // đ
        return static_cast<std::uint8_t>(ch - 0x20);
    case 0x22:       // "
    case 0x27:       // '
        return 0xC6; // Ć
    case 0x2F:       // /
    case 0x3F:       // ?
        return 0x8E; // Ž
    case 0x3A:       // :
    case 0x3B:       // ;
        return 0xC8; // Č
    case 0x5B:       // [
    case 0x7B:       // {
        return 0x8A; // Š
    case 0x5D:       // ]
    case 0x7D:       // }
        return 0xD0; // Đ
    default:
        return ch;
    }
}

LetterIndex KeyLetterIndex(std::uint8_t folded) {
    // The three Latin letters the alphabet lacks stand for its two-character letters.
    switch (folded) {
    case 0x58:     // X
        return 7;  // DŽ
    case 0x57:     // W
        return 17; // LJ
    case 0x59:     // Y
        return 20; // NJ
    case 0x51:     // Q selects nothing
        return 0;
    default:
        break;
    }
    // Every other letter key is the first character of its single-character letter.
    for (int i = 0; i < LetterCount; ++i) {
        const TLetterCell& cell = Alphabet[static_cast<std::size_t>(i)];
        if (cell.Chars[1] == 0x20 && cell.Chars[0] == folded) {
            return static_cast<LetterIndex>(i + 1);
        }
    }
    return 0;
}

LetterIndex LetterOfTypedChar(char32_t typed) {
    if (const std::optional<std::uint8_t> byte = UnicodeToCp1250(typed)) {
        return LetterOfKey(*byte);
    }
    return SerbianLetterIndex(typed);
}

std::string NameCharsCp1250(char32_t typed) {
    if (typed < 0x20 || typed == 0x7F) {
        return {};
    }
    if (const std::optional<std::uint8_t> byte = UnicodeToCp1250(typed)) {
        return std::string(1, static_cast<char>(*byte));
    }
    return SerbianLatinCp1250(typed);
}

} // namespace trivel
