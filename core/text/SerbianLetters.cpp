// The one table of Serbian Cyrillic letters, and the nine single-character digraphs.
#include "SerbianLetters.h"

#include "CodePage1250.h"

#include <array>
#include <optional>

namespace trivel {

namespace {

struct CyrillicCapital {
    char32_t Capital;
    // The Latin letter in capitals, one character or two (0 for one).
    char32_t Latin[2];
};

// The Serbian Cyrillic alphabet in the azbuka's order; it matches the game's Latin alphabet letter
// for letter.
constexpr std::array<CyrillicCapital, LetterCount> CyrillicAlphabet = {{
    {U'А', {U'A', 0}},    {U'Б', {U'B', 0}},    {U'В', {U'V', 0}}, {U'Г', {U'G', 0}},
    {U'Д', {U'D', 0}},    {U'Ђ', {U'Đ', 0}},    {U'Е', {U'E', 0}}, {U'Ж', {U'Ž', 0}},
    {U'З', {U'Z', 0}},    {U'И', {U'I', 0}},    {U'Ј', {U'J', 0}}, {U'К', {U'K', 0}},
    {U'Л', {U'L', 0}},    {U'Љ', {U'L', U'J'}}, {U'М', {U'M', 0}}, {U'Н', {U'N', 0}},
    {U'Њ', {U'N', U'J'}}, {U'О', {U'O', 0}},    {U'П', {U'P', 0}}, {U'Р', {U'R', 0}},
    {U'С', {U'S', 0}},    {U'Т', {U'T', 0}},    {U'Ћ', {U'Ć', 0}}, {U'У', {U'U', 0}},
    {U'Ф', {U'F', 0}},    {U'Х', {U'H', 0}},    {U'Ц', {U'C', 0}}, {U'Ч', {U'Č', 0}},
    {U'Џ', {U'D', U'Ž'}}, {U'Ш', {U'Š', 0}},
}};

// What one character stands for: its Latin letter in capitals and how it is written in case.
struct Reading {
    const char32_t* Latin = nullptr; // two characters, the second 0 for a one-character letter
    bool Small = false;              // a small letter: every character small
    bool AllCapitals = false;        // Ǆ Ǉ Ǌ: every character a capital
};

std::optional<Reading> Read(char32_t ch) {
    static constexpr char32_t Dzh[2] = {U'D', U'Ž'};
    static constexpr char32_t Lj[2] = {U'L', U'J'};
    static constexpr char32_t Nj[2] = {U'N', U'J'};
    // Each digraph comes in three forms: all capitals, capital first, small.
    if (ch >= 0x1C4 && ch <= 0x1CC) {
        const unsigned form = (ch - 0x1C4) % 3;
        const char32_t* latin = ch <= 0x1C6 ? Dzh : ch <= 0x1C9 ? Lj : Nj;
        return Reading{latin, form == 2, form == 0};
    }
    bool small = false;
    if (ch >= 0x430 && ch <= 0x44F) { // а .. я
        ch -= 0x20;
        small = true;
    } else if (ch >= 0x450 && ch <= 0x45F) { // ѐ .. џ
        ch -= 0x50;
        small = true;
    }
    for (const CyrillicCapital& letter : CyrillicAlphabet) {
        if (letter.Capital == ch) {
            return Reading{letter.Latin, small, false};
        }
    }
    return std::nullopt;
}

// The small form of a Latin capital of the alphabet: ASCII and Latin Extended-A pairs.
char32_t SmallLatin(char32_t capital) {
    return capital < 0x80 ? capital + 0x20 : capital + 1;
}

std::uint8_t Cp1250Byte(char32_t latin) {
    // Every letter of the Latin alphabet is in code page 1250.
    return UnicodeToCp1250(latin).value_or(0);
}

} // namespace

char32_t AzbukaCapital(int position) {
    if (position < 1 || position > LetterCount) {
        return 0;
    }
    return CyrillicAlphabet[static_cast<std::size_t>(position) - 1].Capital;
}

LetterIndex SerbianLetterIndex(char32_t ch) {
    const std::optional<Reading> reading = Read(ch);
    if (!reading) {
        return 0;
    }
    const std::uint8_t second = reading->Latin[1] != 0 ? Cp1250Byte(reading->Latin[1]) : 0x20;
    return SOrd(TLetterCell{2, {Cp1250Byte(reading->Latin[0]), second}});
}

std::string SerbianLatinCp1250(char32_t ch) {
    const std::optional<Reading> reading = Read(ch);
    if (!reading) {
        return {};
    }
    std::string spelling;
    for (int i = 0; i < 2 && reading->Latin[i] != 0; ++i) {
        const bool capital = !reading->Small && (i == 0 || reading->AllCapitals);
        const char32_t latin = capital ? reading->Latin[i] : SmallLatin(reading->Latin[i]);
        spelling += static_cast<char>(Cp1250Byte(latin));
    }
    return spelling;
}

} // namespace trivel
