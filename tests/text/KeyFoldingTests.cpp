// Tests of the letter keys: the folding of typed characters, the whole key table, typed Unicode
// text of every layout, and the characters a typed name keeps.
#include "KeyFolding.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace trivel {
namespace {

// Every typed byte that selects a letter, before folding, and its letter index.
const std::map<std::uint8_t, int> KeyTable = {
    {0x41, 1},  {0x61, 1},                          // A a
    {0x42, 2},  {0x62, 2},                          // B b
    {0x43, 3},  {0x63, 3},                          // C c
    {0xC8, 4},  {0xE8, 4},  {0x3A, 4},  {0x3B, 4},  // Č č : ;
    {0xC6, 5},  {0xE6, 5},  {0x22, 5},  {0x27, 5},  // Ć ć " '
    {0x44, 6},  {0x64, 6},                          // D d
    {0x58, 7},  {0x78, 7},                          // X x for DŽ
    {0xD0, 8},  {0xF0, 8},  {0x5D, 8},  {0x7D, 8},  // Đ đ ] }
    {0x45, 9},  {0x65, 9},                          // E e
    {0x46, 10}, {0x66, 10},                         // F f
    {0x47, 11}, {0x67, 11},                         // G g
    {0x48, 12}, {0x68, 12},                         // H h
    {0x49, 13}, {0x69, 13},                         // I i
    {0x4A, 14}, {0x6A, 14},                         // J j
    {0x4B, 15}, {0x6B, 15},                         // K k
    {0x4C, 16}, {0x6C, 16},                         // L l
    {0x57, 17}, {0x77, 17},                         // W w for LJ
    {0x4D, 18}, {0x6D, 18},                         // M m
    {0x4E, 19}, {0x6E, 19},                         // N n
    {0x59, 20}, {0x79, 20},                         // Y y for NJ
    {0x4F, 21}, {0x6F, 21},                         // O o
    {0x50, 22}, {0x70, 22},                         // P p
    {0x52, 23}, {0x72, 23},                         // R r
    {0x53, 24}, {0x73, 24},                         // S s
    {0x8A, 25}, {0x9A, 25}, {0x5B, 25}, {0x7B, 25}, // Š š [ {
    {0x54, 26}, {0x74, 26},                         // T t
    {0x55, 27}, {0x75, 27},                         // U u
    {0x56, 28}, {0x76, 28},                         // V v
    {0x5A, 29}, {0x7A, 29},                         // Z z
    {0x8E, 30}, {0x9E, 30}, {0x2F, 30}, {0x3F, 30}, // Ž ž / ?
};

TEST(KeyFolding, EveryKeyOfTheTableSelectsItsLetter) {
    ASSERT_EQ(KeyTable.size(), 70u);
    for (const auto& [key, index] : KeyTable) {
        EXPECT_EQ(LetterOfKey(key), index) << "key " << std::hex << int(key);
    }
}

TEST(KeyFolding, EveryOtherByteSelectsNothing) {
    // Named first because a plausible table would wrongly give them a letter.
    for (std::uint8_t key : {0x51, 0x71, 0x5C, 0x7C, 0x20, 0x30, 0x39, 0x00, 0x0D, 0x2C, 0x2E,
                             0x2D, 0x3D, 0x60, 0x7E, 0x8C, 0x9C, 0x8F, 0x9F, 0xC1, 0xE1, 0xD2}) {
        EXPECT_EQ(LetterOfKey(key), 0) << "key " << std::hex << int(key);
    }
    for (int key = 0; key < 256; ++key) {
        if (KeyTable.count(static_cast<std::uint8_t>(key)) == 0) {
            EXPECT_EQ(LetterOfKey(static_cast<std::uint8_t>(key)), 0) << "key " << std::hex << key;
        }
    }
}

TEST(KeyFolding, UpCaseFoldsOnlyTheNamedCharacters) {
    std::map<std::uint8_t, std::uint8_t> folds = {
        {0x9A, 0x8A}, {0x9E, 0x8E},               // š ž
        {0xE6, 0xC6}, {0xE8, 0xC8}, {0xF0, 0xD0}, // ć č đ
        {0x22, 0xC6}, {0x27, 0xC6},               // " '
        {0x2F, 0x8E}, {0x3F, 0x8E},               // / ?
        {0x3A, 0xC8}, {0x3B, 0xC8},               // : ;
        {0x5B, 0x8A}, {0x7B, 0x8A},               // [ {
        {0x5D, 0xD0}, {0x7D, 0xD0},               // ] }
    };
    for (int c = 0x61; c <= 0x7A; ++c) {
        folds[static_cast<std::uint8_t>(c)] = static_cast<std::uint8_t>(c - 0x20); // a..z
    }
    // Every other byte stays as typed, the page's lower-case letters that are not Serbian (á E1,
    // ś 9C, ź 9F, ł B3, ő F5) included.
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<std::uint8_t>(c);
        const auto it = folds.find(ch);
        const std::uint8_t want = it == folds.end() ? ch : it->second;
        EXPECT_EQ(UpCase(ch), want) << "character " << std::hex << c;
    }
}

// The letter index of a letter by its name, from the hand-written list of the test support.
int IndexOfName(std::string_view name) {
    for (std::size_t i = 0; i < test::LetterNames.size(); ++i) {
        if (test::LetterNames[i] == name) {
            return static_cast<int>(i) + 1;
        }
    }
    ADD_FAILURE() << "no letter " << name;
    return 0;
}

// A Cyrillic or Latin layout plays the same letters: each character typed, as Unicode, and the
// letter it selects; "" for a character that selects nothing.
TEST(TypedText, EveryLayoutsLettersSelectTheirLetterAndOthersNothing) {
    const std::vector<std::pair<std::u32string_view, std::string_view>> cases = {
        // The 30 Serbian Cyrillic letters, capital and small.
        {U"Аа", "A"},
        {U"Бб", "B"},
        {U"Вв", "V"},
        {U"Гг", "G"},
        {U"Дд", "D"},
        {U"Ђђ", "Đ"},
        {U"Ее", "E"},
        {U"Жж", "Ž"},
        {U"Зз", "Z"},
        {U"Ии", "I"},
        {U"Јј", "J"},
        {U"Кк", "K"},
        {U"Лл", "L"},
        {U"Љљ", "LJ"},
        {U"Мм", "M"},
        {U"Нн", "N"},
        {U"Њњ", "NJ"},
        {U"Оо", "O"},
        {U"Пп", "P"},
        {U"Рр", "R"},
        {U"Сс", "S"},
        {U"Тт", "T"},
        {U"Ћћ", "Ć"},
        {U"Уу", "U"},
        {U"Фф", "F"},
        {U"Хх", "H"},
        {U"Цц", "C"},
        {U"Чч", "Č"},
        {U"Џџ", "DŽ"},
        {U"Шш", "Š"},
        // The nine single-character digraphs.
        {U"Ǆǅǆ", "DŽ"},
        {U"Ǉǈǉ", "LJ"},
        {U"Ǌǋǌ", "NJ"},
        // Latin keys as the key table has them, through code page 1250.
        {U"aA", "A"},
        {U"čČ;:", "Č"},
        {U"đĐ]}", "Đ"},
        {U"wW", "LJ"},
        {U"xX", "DŽ"},
        {U"ž/?", "Ž"},
        // Cyrillic letters of other languages, Latin letters with a mark the alphabet lacks, a
        // digit, Q, and characters of no code page: nothing.
        {U"ыЫёЁѓЃїЇєґщъьэюя", ""},
        {U"éÉáśłő", ""},
        {U"5qQ \\", ""},
        {U"\u20AC\u00DF\u4E2D", ""},
    };
    for (const auto& [typed, name] : cases) {
        const int want = name.empty() ? 0 : IndexOfName(name);
        for (const char32_t ch : typed) {
            EXPECT_EQ(LetterOfTypedChar(ch), want) << "U+" << std::hex << unsigned(ch);
        }
    }
}

std::string NameOf(std::u32string_view typed) {
    std::string name;
    for (const char32_t ch : typed) {
        name += NameCharsCp1250(ch);
    }
    return name;
}

// A name typed in Cyrillic is kept in Latin, written as a Serbian writes it; code page 1250 bytes.
TEST(TypedText, NameKeepsCodePageCharactersAndSpellsSerbianInLatin) {
    const std::vector<std::pair<std::u32string_view, std::string>> cases = {
        {U"Петар", "Petar"},
        {U"Љиља", "Ljilja"},
        {U"ЊЕГОШ", "NjEGO\x8A"}, // a capital's second character is small
        {U"Џеџа", "D\x9E"
                  "ed\x9E"
                  "a"}, // Džedža
        {U"Ђорђе Ћопић", "\xD0or\xF0"
                         "e \xC6opi\xE6"},
        {U"Ǆǅǆ", "D\x8E"
                 "D\x9E"
                 "d\x9E"}, // DŽ Dž dž: the digraph's own case
        {U"Ǉǈǉ Ǌǋǌ", "LJLjlj NJNjnj"},
        {U"Šćé!9", "\x8A\xE6\xE9!9"},        // code page characters as typed
        {U"Ана\u0001\u007Fы€中", "Ana\x80"}, // controls, ы and what the page lacks are dropped
    };
    for (const auto& [typed, want] : cases) {
        EXPECT_EQ(NameOf(typed), want) << "case " << want;
    }
}

} // namespace
} // namespace trivel
