// Code page 1250 (Central European) to and from Unicode, and the small UTF-8 helpers around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

// The Unicode character of a code page 1250 byte; U+FFFD for the five bytes the code page leaves
// undefined (81, 83, 88, 90, 98).
char32_t Cp1250ToUnicode(std::uint8_t byte);

// The code page 1250 byte of a Unicode character, or nothing when the code page lacks it.
std::optional<std::uint8_t> UnicodeToCp1250(char32_t ch);

// UTF-8 text of one byte, or of a run of bytes, in code page 1250.
std::string Cp1250ToUtf8(std::uint8_t byte);
std::string Cp1250ToUtf8(std::string_view bytes);

// One Unicode character as UTF-8.
std::string EncodeUtf8(char32_t ch);

// A decoded UTF-8 string; on malformed input, the byte offset of the first bad sequence.
struct Utf8Decoded {
    std::vector<char32_t> Chars;
    std::optional<std::size_t> ErrorOffset;
};
Utf8Decoded DecodeUtf8(std::string_view text);

} // namespace trivel
