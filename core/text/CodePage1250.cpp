// The code page 1250 table: bytes 80..FF are the only ones that differ from Unicode.
#include "CodePage1250.h"

#include <array>

namespace trivel {

namespace {

constexpr char32_t Undefined = 0xFFFD;

// Unicode of bytes 80..FF.
constexpr std::array<char32_t, 128> UpperHalf = {
    0x20AC,    Undefined, 0x201A, Undefined, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    Undefined, 0x2030,    0x0160, 0x2039,    0x015A, 0x0164, 0x017D, 0x0179, // 88
    Undefined, 0x2018,    0x2019, 0x201C,    0x201D, 0x2022, 0x2013, 0x2014, // 90
    Undefined, 0x2122,    0x0161, 0x203A,    0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0,    0x02C7,    0x02D8, 0x0141,    0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8,    0x00A9,    0x015E, 0x00AB,    0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0,    0x00B1,    0x02DB, 0x0142,    0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8,    0x0105,    0x015F, 0x00BB,    0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154,    0x00C1,    0x00C2, 0x0102,    0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C,    0x00C9,    0x0118, 0x00CB,    0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110,    0x0143,    0x0147, 0x00D3,    0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158,    0x016E,    0x00DA, 0x0170,    0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155,    0x00E1,    0x00E2, 0x0103,    0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D,    0x00E9,    0x0119, 0x00EB,    0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111,    0x0144,    0x0148, 0x00F3,    0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159,    0x016F,    0x00FA, 0x0171,    0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

} // namespace

// Bytes below 80 (hex) map to themselves, so only the upper half needs the table; byte - 0x80 runs
// 0..127, within its 128 entries.
char32_t Cp1250ToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : UpperHalf[byte - 0x80u];
}

std::optional<std::uint8_t> UnicodeToCp1250(char32_t ch) {
    if (ch < 0x80) {
        return static_cast<std::uint8_t>(ch);
    }
    // U+FFFD fills the slots of undefined bytes, so without this early return the search below
    // would return the first such slot's byte (81) for it.
    if (ch == Undefined) {
        return std::nullopt;
    }
    // A linear search over the 128 entries; the first match gives the byte.
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        if (UpperHalf[i] == ch) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Example: U+010D takes the two-byte form: 0x10D >> 6 = 4, giving C4, and 0x10D & 3F = 0D, giving
// 8D.
std::string EncodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::string Cp1250ToUtf8(std::uint8_t byte) {
    return EncodeUtf8(Cp1250ToUnicode(byte));
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    // Each input byte yields at least one UTF-8 byte, so the input size is a lower bound for the
    // output.
    out.reserve(bytes.size());
    for (char c : bytes) {
        out += Cp1250ToUtf8(static_cast<std::uint8_t>(c));
    }
    return out;
}

// Stops at the first bad sequence and sets ErrorOffset to where it began; Chars keeps every
// character decoded before it.
Utf8Decoded DecodeUtf8(std::string_view text) {
    Utf8Decoded result;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        char32_t ch = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            ch = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            ch = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            ch = lead & 0x07;
            minimum = 0x10000;
        } else {
            result.ErrorOffset = i;
            return result;
        }
        // The last continuation byte sits at i + extra, which must lie inside the text. Example: a
        // three-byte lead at offset 0 in a two-byte text gives 0 + 2 >= 2, so it is an error.
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) {
            result.ErrorOffset = i;
            return result;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            // Each continuation byte must have the form 10xxxxxx; its six low bits are shifted
            // into ch.
            if ((next & 0xC0) != 0x80) {
                result.ErrorOffset = i;
                return result;
            }
            ch = (ch << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 80), values
        // past U+10FFFF, and the surrogate range D800..DFFF.
        if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            result.ErrorOffset = i;
            return result;
        }
        result.Chars.push_back(ch);
        // Moves past the lead byte and its continuation bytes.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

} // namespace trivel
