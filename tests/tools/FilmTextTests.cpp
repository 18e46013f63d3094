// Tests of title lines to records and back, and of compiling a whole text list.
#include "FilmTestSupport.h"
#include "FilmText.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace trivel::films {
namespace {

using testing::BytesOf;
using testing::Hex;
using testing::Record;
using testing::RecordString;

struct ParseCase {
    const char* Line;
    const char* Cells; // hex of the cells up to and with the end cell; the rest of 120 bytes is 0
};

// Each line must give exactly these bytes, whatever the script, case or digraph spelling.
const ParseCase ParseCases[] = {
    {"STARI GRAD", "025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000"},
    {"stari grad", "025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000"},
    {"СТАРИ ГРАД", "025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000"},
    {"  стари \t   град \t ",
     "025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000"},
    {"STARI GRAD\r",
     "025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000"},
    // Latin capitals and small letters with diacritics.
    {"ČĆĐŠŽ", "02C820 02C620 02D020 028A20 028E20 020000"},
    {"čćđšž", "02C820 02C620 02D020 028A20 028E20 020000"},
    // Latin pairs are one letter in any mix of case.
    {"DŽEM", "02448E 024520 024D20 020000"},
    {"džem", "02448E 024520 024D20 020000"},
    {"Džem", "02448E 024520 024D20 020000"},
    {"dŽem", "02448E 024520 024D20 020000"},
    {"LJUBAV", "024C4A 025520 024220 024120 025620 020000"},
    {"lJubav", "024C4A 025520 024220 024120 025620 020000"},
    {"NJIVA", "024E4A 024920 025620 024120 020000"},
    {"Njiva", "024E4A 024920 025620 024120 020000"},
    // The bar keeps a pair two letters.
    {"IN|JEKCIJA", "024920 024E20 024A20 024520 024B20 024320 024920 024A20 024120 020000"},
    {"NAD|ŽIVETI", "024E20 024120 024420 028E20 024920 025620 024520 025420 024920 020000"},
    {"kon|junktura",
     "024B20 024F20 024E20 024A20 025520 024E20 024B20 025420 025520 025220 024120 020000"},
    {"POL|JE", "025020 024F20 024C20 024A20 024520 020000"},
    // The single digraph characters, all three cases of each.
    {"Ǆǅǆ", "02448E 02448E 02448E 020000"},
    {"Ǉǈǉ", "024C4A 024C4A 024C4A 020000"},
    {"Ǌǋǌ", "024E4A 024E4A 024E4A 020000"},
    // Every Serbian Cyrillic letter, capital and small.
    {"АБВГДЂ", "024120 024220 025620 024720 024420 02D020 020000"},
    {"абвгдђ", "024120 024220 025620 024720 024420 02D020 020000"},
    {"ЕЖЗИЈК", "024520 028E20 025A20 024920 024A20 024B20 020000"},
    {"ежзијк", "024520 028E20 025A20 024920 024A20 024B20 020000"},
    {"ЛЉМНЊО", "024C20 024C4A 024D20 024E20 024E4A 024F20 020000"},
    {"лљмнњо", "024C20 024C4A 024D20 024E20 024E4A 024F20 020000"},
    {"ПРСТЋУ", "025020 025220 025320 025420 02C620 025520 020000"},
    {"прстћу", "025020 025220 025320 025420 02C620 025520 020000"},
    {"ФХЦЧЏШ", "024620 024820 024320 02C820 02448E 028A20 020000"},
    {"фхцчџш", "024620 024820 024320 02C820 02448E 028A20 020000"},
    // Cyrillic Н and Ј are two letters; only Latin spelling joins a pair.
    {"НЈ", "024E20 024A20 020000"},
    {"ДЖ", "024420 028E20 020000"},
    // A word of twelve letters is 24 characters when each is a pair.
    {"NJNJNJNJNJNJNJNJNJNJNJNJ",
     "024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 024E4A 020000"},
};

TEST(ParseTitleLine, GivesTheHandWrittenBytesForEveryScriptCaseAndSpelling) {
    for (const ParseCase& c : ParseCases) {
        const ParsedLine parsed = ParseTitleLine(c.Line);
        ASSERT_EQ(parsed.What, ParsedLine::Kind::Title)
            << c.Line << ": " << (parsed.Problems.empty() ? "" : parsed.Problems[0].Reason);
        EXPECT_EQ(Hex(BytesOf(parsed.Title)), Hex(Record(c.Cells))) << c.Line;
    }
}

TEST(ParseTitleLine, SkipsBlankAndCommentLinesInsteadOfMakingEmptyTitles) {
    for (const char* line : {"", "   ", "\t", "\r", "# komentar", "   #uvučen", "\t# 1999."}) {
        EXPECT_EQ(ParseTitleLine(line).What, ParsedLine::Kind::Skipped) << '"' << line << '"';
    }
}

// A title of 39 cells is the most a record holds: its end cell is cell 40.
TEST(ParseTitleLine, AcceptsThirtyNineCellsThatFitFourRows) {
    const ParsedLine parsed = ParseTitleLine("ABCČĆDĐEFGHI ABCČĆDĐEFGHI ABCČĆDĐEFGH A");
    ASSERT_EQ(parsed.What, ParsedLine::Kind::Title);
    EXPECT_EQ(Hex(BytesOf(parsed.Title).substr(114, 6)), "024120 020000");
}

struct RefusalCase {
    const char* Line;
    std::vector<int> Columns;   // one per problem, in order
    const char* ReasonFragment; // found in the first problem
};

const RefusalCase RefusalCases[] = {
    {"RAT 2", {5}, "\"2\" is not a letter"},
    {"XENA", {1}, "no Q, W, X or Y"},
    {"quo vadis", {1}, "\"q\" is not a letter"},
    {"WYATT", {1, 2}, "\"W\""},
    {"R2D2", {2, 4}, "write numbers in words"},
    {"BOŽIĆ!", {6}, "\"!\""},
    {"BEZ # KOMENTARA", {5}, "\"#\""},
    {"CAFÉ", {4}, "U+00C9"},
    {"ВОЙНА", {3}, "U+0419"},
    {"A\u00A0B", {2}, "U+00A0"},
    {"A\x01"
     "B",
     {2},
     "character U+0001"},
    {"NA|ZAD", {3}, "\"|\" may only stand"},
    {"|NJ", {1}, "\"|\""},
    {"DŽ|", {3}, "\"|\""},
    {"N | J", {3}, "\"|\""},
    {"D||Ž", {2, 3}, "\"|\""},
    {"Н|Ј", {2}, "\"|\""},
    {"AB\xFF"
     "CD",
     {3},
     "invalid UTF-8"},
    {"ŽAB\xC5", {4}, "invalid UTF-8"},
    {"9\xC0\x80", {1, 2}, "\"9\""},
    {"RAT ABCČĆDĐEFGHIJ", {5}, "word \"ABCČĆDĐEFGHIJ\" has 13 letters"},
    {"NJNJNJNJNJNJNJNJNJNJNJNJNJ", {1}, "has 13 letters"},
    {"A ABCDEFGHIJKLMNO BCDEFGHIKMOPRS", {3, 19}, "has 15 letters"},
    // Four words of 12 letters fit four rows, but 51 cells do not fit a record; the 40th cell is
    // the first letter of the fourth word.
    {"ABCČĆDĐEFGHI ABCČĆDĐEFGHI ABCČĆDĐEFGHI ABCČĆDĐEFGHI", {40}, "at most 39"},
    // Seven-letter words take a row each; the fifth starts at column 33.
    {"ABCDEFG ABCDEFG ABCDEFG ABCDEFG ABCDEFG", {33}, "more than 4 rows"},
    // Six words of 13 letters that also overflow the record: five problems and one line that
    // counts the other two, never six problems (the cell count once had no room check).
    {"ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM",
     {1, 15, 29, 43, 57, 71},
     "has 13 letters"},
    // Six-letter words also take a row each; columns count characters, so pairs count twice.
    {"NJNJNJNJNJNJ NJNJNJNJNJNJ NJNJNJNJNJNJ NJNJNJNJNJNJ NJNJNJNJNJNJ", {53}, "more than 4 rows"},
};

TEST(ParseTitleLine, SaysHowManyMoreProblemsThereAreAfterTheFifth) {
    const ParsedLine parsed = ParseTitleLine(
        "ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM ABCDEFGHIJKLM");
    ASSERT_EQ(parsed.Problems.size(), 6u);
    EXPECT_EQ(parsed.Problems[5].Reason, "… and 2 more errors on this line");
}

TEST(ParseTitleLine, RefusesWithTheColumnOfEveryProblem) {
    for (const RefusalCase& c : RefusalCases) {
        const ParsedLine parsed = ParseTitleLine(c.Line);
        ASSERT_EQ(parsed.What, ParsedLine::Kind::Refused) << c.Line;
        std::vector<int> columns;
        for (const LineProblem& problem : parsed.Problems) {
            columns.push_back(problem.Column);
        }
        EXPECT_EQ(columns, c.Columns) << c.Line;
        ASSERT_FALSE(parsed.Problems.empty());
        EXPECT_NE(parsed.Problems[0].Reason.find(c.ReasonFragment), std::string::npos)
            << c.Line << ": " << parsed.Problems[0].Reason;
    }
}

struct FormatCase {
    const char* Cells;
    const char* Line;
};

const FormatCase FormatCases[] = {
    {"025320 025420 024120 025220 024920 022020 024720 025220 024120 024420 020000", "STARI GRAD"},
    {"02C820 02C620 02D020 028A20 028E20 020000", "ČĆĐŠŽ"},
    {"02448E 024520 024D20 020000", "DŽEM"},
    {"024C4A 024E4A 020000", "LJNJ"},
    // Two cells that a line would join get a bar between them.
    {"024420 028E20 020000", "D|Ž"},
    {"024C20 024A20 020000", "L|J"},
    {"024E20 024A20 020000", "N|J"},
    {"024E20 024120 024420 028E20 024920 025620 024520 025420 024920 020000", "NAD|ŽIVETI"},
    // A bar only where a pair would form: D before J, or Ž after a joined LJ, needs none.
    {"024420 024A20 024C4A 028E20 020000", "DJLJŽ"},
    // Bytes after the end cell are not part of the title.
    {"024120 020000 FFFFFF 123456", "A"},
};

TEST(FormatTitleLine, WritesLinesThatReadBackToTheSameRecord) {
    for (const FormatCase& c : FormatCases) {
        const TitleLine line = FormatTitleLine(RecordString(c.Cells));
        ASSERT_TRUE(line.Text) << c.Cells << ": " << line.Problem;
        EXPECT_EQ(*line.Text, c.Line);
        const ParsedLine back = ParseTitleLine(*line.Text);
        ASSERT_EQ(back.What, ParsedLine::Kind::Title) << *line.Text;
        // Read back, the record has zeros after the end cell, as every written record does.
        const std::string cells = testing::Bytes(c.Cells);
        const std::size_t end = cells.find(std::string("\x02\x00\x00", 3));
        EXPECT_EQ(Hex(BytesOf(back.Title)), Hex(Record(Hex(cells.substr(0, end + 3)))));
    }
}

TEST(FormatTitleLine, RefusesRecordsThatNoLineCanReproduce) {
    std::string fortyLetters;
    for (int i = 0; i < 40; ++i) {
        fortyLetters += "024120";
    }
    const std::pair<std::string, const char*> cases[] = {
        {"025120 020000", "cell 1 is not a letter"},        // Q
        {"024120 014220 020000", "cell 2 is not a letter"}, // length byte 01
        {"024120 034120 020000", "cell 2 is not a letter"}, // length byte 03
        {"024120 02C920 020000", "cell 2 is not a letter"}, // É
        {fortyLetters, "no end cell"},
        {"020000", "empty"},
        {"022020 024120 020000", "starts with a gap"},
        {"024120 022020 020000", "ends with a gap"},
        {"024120 022020 022020 024220 020000", "two gaps in a row"},
    };
    for (const auto& [cells, reason] : cases) {
        const TitleLine line = FormatTitleLine(RecordString(cells));
        EXPECT_FALSE(line.Text) << cells << " gave " << line.Text.value_or("");
        EXPECT_NE(line.Problem.find(reason), std::string::npos) << cells << ": " << line.Problem;
    }
}

TEST(CompileList, ReportsEveryRefusedLineWithItsLineNumber) {
    const CompiledList list = CompileList("# Filmovi\n"
                                          "\n"
                                          "STARI GRAD\n"
                                          "RAT 2\n"
                                          "   # uvučen komentar\n"
                                          "QUO VADIS 7\n"
                                          "LJUBAV");
    std::vector<std::tuple<int, int>> where;
    for (const ListMessage& error : list.Errors) {
        where.emplace_back(error.Line, error.Column);
    }
    EXPECT_EQ(where, (std::vector<std::tuple<int, int>>{{4, 5}, {6, 1}, {6, 11}}));
    EXPECT_FALSE(list.Ok());
}

TEST(CompileList, KeepsTitlesInOrderAndReadsCrlfAndAByteOrderMark) {
    const CompiledList list = CompileList("\xEF\xBB\xBF"
                                          "A\r\nБ\r\n\r\nC\n");
    ASSERT_TRUE(list.Ok());
    ASSERT_EQ(list.Titles.size(), 3u);
    EXPECT_EQ(Hex(BytesOf(list.Titles[0])), Hex(Record("024120 020000")));
    EXPECT_EQ(Hex(BytesOf(list.Titles[1])), Hex(Record("024220 020000")));
    EXPECT_EQ(Hex(BytesOf(list.Titles[2])), Hex(Record("024320 020000")));
}

TEST(CompileList, WarnsOfADuplicateNamingBothLinesButKeepsGoing) {
    const CompiledList list = CompileList("STARI GRAD\nLJUBAV\n\nСтари   град\n");
    EXPECT_TRUE(list.Ok());
    ASSERT_EQ(list.Warnings.size(), 1u);
    EXPECT_EQ(list.Warnings[0].Line, 4);
    EXPECT_NE(list.Warnings[0].Text.find("line 1"), std::string::npos) << list.Warnings[0].Text;
}

TEST(CompileList, RefusesAListWithNoTitle) {
    for (const char* text : {"", "\n\n", "# samo komentar\n   \n"}) {
        const CompiledList list = CompileList(text);
        ASSERT_EQ(list.Errors.size(), 1u) << '"' << text << '"';
        EXPECT_NE(list.Errors[0].Text.find("no title"), std::string::npos);
    }
}

// 65535 titles is what the game's 16-bit count holds; one more must be refused, not wrapped.
TEST(CompileList, RefusesTheTitleAfterTheSixtyFiveThousandFiveHundredThirtyFifth) {
    // Distinct four-letter titles from letters that never join into pairs.
    const std::string letters[] = {"A", "B", "C", "E", "F", "G", "H", "I", "K", "M",
                                   "O", "P", "R", "S", "T", "U", "V", "Z", "Š"};
    std::string text;
    int count = 0;
    for (const auto& a : letters) {
        for (const auto& b : letters) {
            for (const auto& c : letters) {
                for (const auto& d : letters) {
                    if (count < 65536) {
                        text += a + b + c + d + "\n";
                        ++count;
                    }
                }
            }
        }
    }
    const std::size_t lastLine = text.rfind('\n', text.size() - 2);
    const CompiledList full = CompileList(std::string_view(text).substr(0, lastLine + 1));
    EXPECT_TRUE(full.Ok());
    EXPECT_EQ(full.Titles.size(), 65535u);

    const CompiledList over = CompileList(text);
    ASSERT_EQ(over.Errors.size(), 1u);
    EXPECT_EQ(over.Errors[0].Line, 65536);
    EXPECT_NE(over.Errors[0].Text.find("65535"), std::string::npos);
}

} // namespace
} // namespace trivel::films
