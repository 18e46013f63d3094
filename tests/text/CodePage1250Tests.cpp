// Tests of code page 1250: the Serbian letters, the undefined bytes, glibc as a second opinion,
// and the UTF-8 decoder's error offsets.
#include "CodePage1250.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string>

namespace trivel {
namespace {

TEST(CodePage1250, SerbianLettersMapBothWays) {
    struct Case {
        std::uint8_t byte;
        char32_t unicode;
        const char* utf8;
    };
    // Each case is checked three ways: byte to code point, code point back to byte, and byte to
    // UTF-8.
    const Case cases[] = {
        {0xC8, 0x010C, "\xC4\x8C"}, // Č
        {0xC6, 0x0106, "\xC4\x86"}, // Ć
        {0xD0, 0x0110, "\xC4\x90"}, // Đ
        {0x8A, 0x0160, "\xC5\xA0"}, // Š
        {0x8E, 0x017D, "\xC5\xBD"}, // Ž
        {0xE8, 0x010D, "\xC4\x8D"}, // č
        {0xE6, 0x0107, "\xC4\x87"}, // ć
        {0xF0, 0x0111, "\xC4\x91"}, // đ
        {0x9A, 0x0161, "\xC5\xA1"}, // š
        {0x9E, 0x017E, "\xC5\xBE"}, // ž
        {0x41, 0x0041, "A"},
        {0x20, 0x0020, " "},
        {0x80, 0x20AC, "\xE2\x82\xAC"}, // the euro sign lies inside the page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1250ToUnicode(c.byte), c.unicode) << std::hex << int(c.byte);
        EXPECT_EQ(UnicodeToCp1250(c.unicode), std::optional<std::uint8_t>(c.byte))
            << std::hex << int(c.byte);
        EXPECT_EQ(Cp1250ToUtf8(c.byte), c.utf8) << std::hex << int(c.byte);
    }
    // The literal is split so that "A" is not read as a further hex digit of \xBD.
    EXPECT_EQ(Cp1250ToUtf8(std::string_view("\x44\x8E\x41\x20")), "D\xC5\xBD"
                                                                  "A ");
}

TEST(CodePage1250, FiveUndefinedBytesAndCharactersOutsideThePageHaveNoMapping) {
    // Each of these five bytes decodes to U+FFFD.
    for (std::uint8_t byte : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        EXPECT_EQ(Cp1250ToUnicode(byte), char32_t{0xFFFD}) << std::hex << int(byte);
    }
    // None of these code points maps to a byte, so each must give nullopt.
    const char32_t outside[] = {
        0x0416, // Cyrillic Ж
        0x0436, // Cyrillic ж
        0x0409, // Cyrillic Љ
        0x01C4, // the single Unicode character DŽ
        0x00E0, // à is not in this page
        0xFFFD, // the replacement character stands for no byte
        0x0081, // C1 controls are not the undefined bytes
        0x1F600,
    };
    for (char32_t ch : outside) {
        EXPECT_EQ(UnicodeToCp1250(ch), std::nullopt) << std::hex << std::uint32_t(ch);
    }
}

TEST(CodePage1250, EveryDefinedByteSurvivesARoundTrip) {
    int defined = 0;
    // All 256 bytes are tried. 256 minus the five undefined ones leaves 251, and each must come
    // back through UnicodeToCp1250 and through UTF-8 encoding and decoding as one code point.
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = Cp1250ToUnicode(static_cast<std::uint8_t>(b));
        // U+FFFD marks an undefined byte; the outside list above requires that no byte encode it.
        if (ch == 0xFFFD) {
            continue;
        }
        ++defined;
        EXPECT_EQ(UnicodeToCp1250(ch), std::optional<std::uint8_t>(b)) << std::hex << b;
        const Utf8Decoded back = DecodeUtf8(Cp1250ToUtf8(static_cast<std::uint8_t>(b)));
        ASSERT_FALSE(back.ErrorOffset.has_value()) << std::hex << b;
        ASSERT_EQ(back.Chars.size(), 1u);
        EXPECT_EQ(back.Chars[0], ch);
    }
    EXPECT_EQ(defined, 251);
}

// glibc's converter is an independent source of the table: any typo in ours shows up here.
TEST(CodePage1250, UpperHalfAgreesWithGlibcIconv) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1250");
    // iconv_open returns (iconv_t)-1 on failure, and the ASSERT ends the test there.
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc has no CP1250 converter";
    for (int b = 0x80; b < 0x100; ++b) {
        char in[1] = {static_cast<char>(b)};
        unsigned char out[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // The all-null call resets the converter state before each byte, so one failed conversion
        // cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const char32_t ours = Cp1250ToUnicode(static_cast<std::uint8_t>(b));
        // EILSEQ means glibc has no mapping for the byte, so ours must be undefined as well.
        if (rc == static_cast<std::size_t>(-1)) {
            EXPECT_EQ(errno, EILSEQ) << std::hex << b;
            EXPECT_EQ(ours, char32_t{0xFFFD})
                << "glibc leaves byte " << std::hex << b << " undefined";
            continue;
        }
        // UTF-32LE gives exactly four bytes per character.
        ASSERT_EQ(sizeof out - outLeft, 4u) << std::hex << b;
        // The bytes are joined little-endian. The top byte is widened to char32_t first, so the
        // shift by 24 is not done in int.
        const char32_t theirs = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
        EXPECT_EQ(ours, theirs) << "byte " << std::hex << b;
    }
    iconv_close(cd);

    // And the other way over the whole basic plane: what glibc can encode, we encode the same.
    iconv_t back = iconv_open("CP1250", "UTF-32LE");
    ASSERT_NE(back, reinterpret_cast<iconv_t>(-1));
    // Surrogates are skipped because they are not characters and are not valid UTF-32 input.
    for (char32_t ch = 0x80; ch < 0x10000; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) {
            continue;
        }
        // Little-endian UTF-32 of ch; the high two bytes are zero because ch is below 0x10000.
        unsigned char in[4] = {static_cast<unsigned char>(ch), static_cast<unsigned char>(ch >> 8),
                               0, 0};
        char out[4] = {};
        char* inPtr = reinterpret_cast<char*>(in);
        char* outPtr = out;
        std::size_t inLeft = 4;
        std::size_t outLeft = sizeof out;
        iconv(back, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(back, &inPtr, &inLeft, &outPtr, &outLeft);
        const std::optional<std::uint8_t> ours = UnicodeToCp1250(ch);
        if (rc == static_cast<std::size_t>(-1)) {
            // Whatever glibc cannot encode must give nullopt from ours too.
            EXPECT_EQ(ours, std::nullopt) << "U+" << std::hex << std::uint32_t(ch);
        } else {
            // A successful conversion must yield exactly one byte.
            ASSERT_EQ(sizeof out - outLeft, 1u);
            EXPECT_EQ(ours, std::optional<std::uint8_t>(static_cast<std::uint8_t>(out[0])))
                << "U+" << std::hex << std::uint32_t(ch);
        }
    }
    iconv_close(back);
}

TEST(Utf8, MalformedSequencesReportTheOffsetOfTheFirstBadOne) {
    struct Case {
        std::string text;
        std::optional<std::size_t> offset;
        const char* why;
    };
    // Offsets are byte positions of the start of the first bad sequence. In "AB\xE2\x82" the cut
    // three-byte sequence begins at 2.
    const Case cases[] = {
        {"", std::nullopt, "empty text"},
        {"Ab\xC4\x8C\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt, "one to four bytes"},
        {"A\xC3", 1, "two-byte sequence cut off"},
        {"AB\xE2\x82", 2, "three-byte sequence cut off"},
        {"\xF0\x9F\x98", 0, "four-byte sequence cut off"},
        {"\xE2\x82"
         "A",
         0, "continuation replaced by a letter"},
        {"\xC3\x28", 0, "bad continuation byte"},
        {"ok\x80", 2, "lone continuation byte"},
        {"\xC0\xAF", 0, "overlong slash in two bytes"},
        {"\xC1\xBF", 0, "overlong in two bytes"},
        {"x\xE0\x80\xAF", 1, "overlong slash in three bytes"},
        {"\xF0\x8F\xBF\xBF", 0, "overlong in four bytes"},
        {"\xED\xA0\x80", 0, "surrogate half"},
        {"\xF4\x90\x80\x80", 0, "beyond U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", 0, "five-byte form"},
        {"\xFF", 0, "byte never used in UTF-8"},
        {std::string("a\0b", 3), std::nullopt, "a zero byte is a character"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.text).ErrorOffset, c.offset) << c.why;
    }
    // Split so that "A" is not taken into the \xBD escape.
    const Utf8Decoded ok = DecodeUtf8("\xC5\xBD"
                                      "A\xF0\x9F\x98\x80");
    EXPECT_EQ(ok.Chars, (std::vector<char32_t>{0x017D, 0x41, 0x1F600}));
}

TEST(Utf8, EncodeUsesTheShortestForm) {
    // Each pair checks the edge between forms: 0x7FF is the last two-byte value, 0x800 the first
    // three-byte one, 0xFFFF the last three-byte one and 0x10000 the first four-byte one.
    EXPECT_EQ(EncodeUtf8(0x41), "A");
    EXPECT_EQ(EncodeUtf8(0x7FF), "\xDF\xBF");
    EXPECT_EQ(EncodeUtf8(0x800), "\xE0\xA0\x80");
    EXPECT_EQ(EncodeUtf8(0xFFFF), "\xEF\xBF\xBF");
    EXPECT_EQ(EncodeUtf8(0x10000), "\xF0\x90\x80\x80");
}

} // namespace
} // namespace trivel
