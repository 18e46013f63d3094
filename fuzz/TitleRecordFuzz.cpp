// Fuzz target: one 120-byte film record through the playability check, the board's word wrap
// and the film-list tool's line writer and reader.
#include "BoardLayout.h"
#include "CellString.h"
#include "FilmList.h"
#include "FilmText.h"
#include "FuzzSupport.h"

#include <cstring>

using namespace trivel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TCellString record{};
    std::memcpy(&record, data, std::min(size, sizeof record));

    const std::optional<std::string> problem = FindTitleProblem(record);
    const BoardLayout layout = WrapTitle(record);
    (void)KolikoSlova(record);

    if (!problem) {
        // A playable title is laid out whole: every letter on a slot of the board, in reading
        // order, and the letters of one word side by side on one row.
        FUZZ_CHECK(layout.Fits());
        int letters = 0;
        int wordStartSlot = 0;
        int previousSlot = 0;
        for (int n = 1; n <= CellStringCapacity && !(record.Cell(n) == EndCell); ++n) {
            if (record.Cell(n) == GapCell) {
                wordStartSlot = 0;
                continue;
            }
            ++letters;
            const int slot = layout.CellSlot[static_cast<std::size_t>(letters)];
            FUZZ_CHECK(slot >= 1 && slot <= BoardSlots);
            FUZZ_CHECK(slot > previousSlot);
            if (wordStartSlot != 0) {
                FUZZ_CHECK(slot == previousSlot + 1);
                FUZZ_CHECK((slot - 1) / BoardColumns == (wordStartSlot - 1) / BoardColumns);
            } else {
                wordStartSlot = slot;
            }
            previousSlot = slot;
        }
        FUZZ_CHECK(layout.LetterTotal == letters);
    }

    // A record the tool can write as a line reads back to the same cells exactly when the game
    // can play it; otherwise build refuses the line.
    const films::TitleLine line = films::FormatTitleLine(record);
    if (line.Text) {
        for (const char c : *line.Text) {
            FUZZ_CHECK(c != '\n' && c != '\r' && c != '#');
        }
        const films::ParsedLine parsed = films::ParseTitleLine(*line.Text);
        if (!FindRecordProblem(record)) {
            FUZZ_CHECK(parsed.What == films::ParsedLine::Kind::Title);
            for (int n = 1; n <= CellStringCapacity; ++n) {
                FUZZ_CHECK(parsed.Title.Cell(n) == record.Cell(n));
                if (record.Cell(n) == EndCell) {
                    break;
                }
            }
        } else {
            FUZZ_CHECK(parsed.What == films::ParsedLine::Kind::Refused);
            FUZZ_CHECK(!parsed.Problems.empty());
        }
    } else {
        FUZZ_CHECK(!line.Problem.empty());
    }
    return 0;
}
