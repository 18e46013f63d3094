// Helpers for the film-list tool tests: records written out as hex by hand.
#pragma once

#include "CellString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace trivel::films::testing {

// Bytes from hex digits; spaces are only for the reader.
inline std::string Bytes(const std::string& hex) {
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits += c;
        }
    }
    EXPECT_EQ(digits.size() % 2, 0u) << "odd hex in test data: " << hex;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// A 120-byte record: the given cells, then zeros.
inline std::string Record(const std::string& hexCells) {
    std::string bytes = Bytes(hexCells);
    EXPECT_LE(bytes.size(), 120u) << "record longer than 120 bytes in test data";
    bytes.resize(120, '\0');
    return bytes;
}

inline TCellString RecordString(const std::string& hexCells) {
    const std::string bytes = Record(hexCells);
    TCellString s;
    std::memcpy(&s, bytes.data(), sizeof s);
    return s;
}

inline std::string BytesOf(const TCellString& s) {
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// Hex of bytes, three to a group, so a failing record reads cell by cell.
inline std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0 && i % 3 == 0) {
            out += ' ';
        }
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
        out += two;
    }
    return out;
}

} // namespace trivel::films::testing
