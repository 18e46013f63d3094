// The table of setting keys against docs/settings.md: every key documented with its values and
// default, and no documented key missing from the table.
#include "SettingKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace trivel {
namespace {

// One row of the keys' table in the docs: its key, values and default cells.
struct DocRow {
    std::vector<std::string> Keys; // the backquoted names in the key cell
    std::string Values;
    std::string Default;
};

// Splits a table row into its cells after dropping the opening '|', so the row "| `a` | x | y |"
// gives " `a` ", " x " and " y ". Spaces are kept, and nothing follows the closing '|'. The line
// must not be empty.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1)); // after the opening '|'
    std::string cell;
    while (std::getline(in, cell, '|')) {
        cells.push_back(cell);
    }
    return cells;
}

// Pairs backquotes in order and collects the text between each pair, so "`a`, `b`" gives a and b.
// A last backquote without a partner is ignored.
std::vector<std::string> Quoted(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('`'); open != std::string::npos;) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        names.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return names;
}

// The rows of the table headed "| key | values | default |".
std::vector<DocRow> DocumentedKeys() {
    std::ifstream doc(std::string(TRIVEL_SOURCE_DIR) + "/docs/settings.md");
    EXPECT_TRUE(doc.good()) << "docs/settings.md";
    std::vector<DocRow> rows;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        // A prefix test: rfind from position 0 can only match at the very start of the line.
        if (line.rfind("| key | values | default |", 0) == 0) {
            inTable = true;
            continue;
        }
        // Lines before the header are skipped, and so is the row of dashes under it.
        if (!inTable || line.rfind("| ---", 0) == 0) {
            continue;
        }
        // The first line not starting with '|' ends the table and the whole scan, so any later
        // table is never read.
        if (line.rfind("|", 0) != 0) {
            break;
        }
        const std::vector<std::string> cells = Cells(line);
        // A short row fails the test but the scan goes on, so the remaining rows are still
        // checked.
        if (cells.size() < 3) {
            ADD_FAILURE() << "a row without three cells: " << line;
            continue;
        }
        rows.push_back({Quoted(cells[0]), cells[1], cells[2]});
    }
    return rows;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string Backquoted(std::string_view word) {
    return "`" + std::string(word) + "`";
}

TEST(SettingKeys, EveryKeyIsDocumentedWithItsValuesAndDefault) {
    const std::vector<DocRow> rows = DocumentedKeys();
    ASSERT_FALSE(rows.empty()) << "no table of keys in docs/settings.md";
    for (const SettingKey& key : SettingKeys) {
        SCOPED_TRACE(key.Name);
        const DocRow* row = nullptr;
        for (const DocRow& candidate : rows) {
            for (const std::string& name : candidate.Keys) {
                // With no break, the last row naming the key is the one kept.
                row = name == key.Name ? &candidate : row;
            }
        }
        ASSERT_NE(row, nullptr) << "not documented";
        bool defaultIsAWord = false;
        bool anyWord = false;
        // Empty words are skipped. A key with no other word must show its range text in the values
        // cell instead.
        for (const std::string_view word : key.Words) {
            if (word.empty()) {
                continue;
            }
            anyWord = true;
            defaultIsAWord = defaultIsAWord || word == key.Default;
            EXPECT_TRUE(Contains(row->Values, Backquoted(word))) << word << " in " << row->Values;
        }
        if (!anyWord) {
            EXPECT_TRUE(Contains(row->Values, RangeText(key))) << row->Values;
        }
        // The default is looked for in backquotes only when it is one of the key's words, and as
        // plain text otherwise.
        EXPECT_TRUE(Contains(row->Default,
                             defaultIsAWord ? Backquoted(key.Default) : std::string(key.Default)))
            << row->Default;
    }
}

TEST(SettingKeys, NothingDocumentedIsMissingFromTheTable) {
    std::set<std::string_view> known;
    for (const SettingKey& key : SettingKeys) {
        known.insert(key.Name);
    }
    for (const DocRow& row : DocumentedKeys()) {
        ASSERT_FALSE(row.Keys.empty()) << "a row naming no key";
        for (const std::string& name : row.Keys) {
            // The set holds each name once, so the count is either 0 or 1.
            EXPECT_TRUE(known.count(name) == 1) << name << " is documented but not in the table";
        }
    }
}

} // namespace
} // namespace trivel
