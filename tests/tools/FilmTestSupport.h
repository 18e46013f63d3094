// Helpers for the film-list tool tests: records written out as hex by hand, and a temporary folder.
#pragma once

#include "CellString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A fresh folder for each test, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trivel-films-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream file(path, std::ios::binary);
        file << bytes;
        EXPECT_TRUE(file.good()) << path;
        return path;
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Names in the folder, so a test can see that nothing was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

} // namespace trivel::films::testing
