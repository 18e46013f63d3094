// Hand-written letter cells and titles, and guarded strings, shared by the text tests.
#pragma once

#include "CellString.h"
#include "LetterCell.h"
#include "TestSupport.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trivel::test {

// The 30 letters in alphabet order, by their names in UTF-8 as CellOf takes them.
inline constexpr std::array<std::string_view, 30> LetterNames = {
    "A", "B",  "C", "Č", "Ć",  "D", "DŽ", "Đ", "E", "F", "G", "H", "I", "J", "K",
    "L", "LJ", "M", "N", "NJ", "O", "P",  "R", "S", "Š", "T", "U", "V", "Z", "Ž"};

inline TLetterCell MakeCell(std::uint8_t length, std::uint8_t c1, std::uint8_t c2) {
    return TLetterCell{length, {c1, c2}};
}

// The letter cells by the letter's name in UTF-8, written out here rather than taken from the
// alphabet table, so that a wrong table entry cannot make its own tests pass.
inline TLetterCell CellOf(std::string_view token) {
    static const std::pair<std::string_view, std::array<std::uint8_t, 2>> known[] = {
        {"A", {0x41, 0x20}},  {"B", {0x42, 0x20}}, {"C", {0x43, 0x20}},  {"Č", {0xC8, 0x20}},
        {"Ć", {0xC6, 0x20}},  {"D", {0x44, 0x20}}, {"DŽ", {0x44, 0x8E}}, {"Đ", {0xD0, 0x20}},
        {"E", {0x45, 0x20}},  {"F", {0x46, 0x20}}, {"G", {0x47, 0x20}},  {"H", {0x48, 0x20}},
        {"I", {0x49, 0x20}},  {"J", {0x4A, 0x20}}, {"K", {0x4B, 0x20}},  {"L", {0x4C, 0x20}},
        {"LJ", {0x4C, 0x4A}}, {"M", {0x4D, 0x20}}, {"N", {0x4E, 0x20}},  {"NJ", {0x4E, 0x4A}},
        {"O", {0x4F, 0x20}},  {"P", {0x50, 0x20}}, {"R", {0x52, 0x20}},  {"S", {0x53, 0x20}},
        {"Š", {0x8A, 0x20}},  {"T", {0x54, 0x20}}, {"U", {0x55, 0x20}},  {"V", {0x56, 0x20}},
        {"Z", {0x5A, 0x20}},  {"Ž", {0x8E, 0x20}}, {"_", {0x20, 0x20}}, // the gap cell
    };
    for (const auto& [name, chars] : known) {
        if (name == token) {
            return MakeCell(2, chars[0], chars[1]);
        }
    }
    throw std::invalid_argument("no such letter in a test title: " + std::string(token));
}

// A title from space-separated letter names, "_" standing for the gap cell, e.g.
// "D O B R O _ J U T R O". The end cell follows the content; the cells after it are zero.
inline TCellString Title(std::string_view tokens) {
    TCellString s{};
    std::istringstream in{std::string(tokens)};
    std::string token;
    int n = 0;
    while (in >> token) {
        if (n == CellStringCapacity - 1) {
            throw std::invalid_argument("a test title holds at most 39 cells");
        }
        s.Cells[static_cast<std::size_t>(n++)] = CellOf(token);
    }
    s.Cells[static_cast<std::size_t>(n)] = MakeCell(2, 0x00, 0x00);
    return s;
}

// A title of `count` copies of one letter (at most 39), ended by the end cell.
inline TCellString Repeat(std::string_view token, int count) {
    std::string tokens;
    for (int i = 0; i < count; ++i) {
        tokens += std::string(token) + " ";
    }
    return Title(tokens);
}

inline Bytes RawBytes(const TCellString& s) {
    Bytes out(sizeof(TCellString));
    std::memcpy(out.data(), &s, sizeof(TCellString));
    return out;
}

inline TCellString FromBytes(const Bytes& bytes) {
    if (bytes.size() != sizeof(TCellString)) {
        throw std::invalid_argument("a cell string is 120 bytes");
    }
    TCellString s;
    std::memcpy(&s, bytes.data(), sizeof(TCellString));
    return s;
}

// The first `count` bytes of a string, for comparing a prefix written out by hand.
inline Bytes Prefix(const TCellString& s, std::size_t count) {
    Bytes all = RawBytes(s);
    all.resize(count);
    return all;
}

// A string with room on both sides, so a test can see whether an operation wrote past its 120
// bytes, and can fill that room with letter cells that would change a result read from it.
struct Guarded {
    std::array<std::uint8_t, 30> Before;
    TCellString S;
    std::array<std::uint8_t, 30> After;

    explicit Guarded(const TCellString& s) : S(s) {
        for (std::size_t i = 0; i < Before.size(); i += 3) {
            Before[i] = After[i] = 0x02; // letter cells A: 02 41 20
            Before[i + 1] = After[i + 1] = 0x41;
            Before[i + 2] = After[i + 2] = 0x20;
        }
    }
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < Before.size(); i += 3) {
            if (Before[i] != 0x02 || Before[i + 1] != 0x41 || Before[i + 2] != 0x20 ||
                After[i] != 0x02 || After[i + 1] != 0x41 || After[i + 2] != 0x20) {
                return false;
            }
        }
        return true;
    }
};
static_assert(sizeof(Guarded) == 180, "the guards lie right against the string");

} // namespace trivel::test
