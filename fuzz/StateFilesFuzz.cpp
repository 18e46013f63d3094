// Fuzz target: the game's state files (the kept game, the waiting scores, the statistics and the
// bag of titles drawn) through their readers, and what a reader accepts back through its writer.
#include "FileError.h"
#include "FuzzSupport.h"
#include "KeptGame.h"
#include "PlayStatistics.h"
#include "TitleBag.h"
#include "WaitingRowsFile.h"

#include <string>

using namespace trivel;

namespace {

const std::string FakePath = "/fuzz/state-file";

// A file a reader accepted is one the game could have written: written again it reads back to
// the same bytes, so a save after a load never changes what it did not mean to.
void CheckKeptGame(std::string_view bytes) {
    KeptGame game;
    try {
        game = ParseKeptGame(bytes, FakePath);
    } catch (const FileError& error) {
        FUZZ_CHECK(error.Path() == FakePath);
        FUZZ_CHECK(!error.Reason().empty());
        return;
    }
    const std::string written = KeptGameBytes(game);
    FUZZ_CHECK(KeptGameBytes(ParseKeptGame(written, FakePath)) == written);
    const GameState state = ResumedState(game);
    FUZZ_CHECK(state.Misses == game.Misses);
}

void CheckWaitingRows(std::string_view bytes) {
    std::vector<WaitingRow> rows;
    try {
        rows = ParseWaitingRows(bytes, FakePath);
    } catch (const FileError& error) {
        FUZZ_CHECK(error.Path() == FakePath);
        FUZZ_CHECK(!error.Reason().empty());
        return;
    }
    const std::string written = WaitingRowsBytes(rows);
    const std::vector<WaitingRow> again = ParseWaitingRows(written, FakePath);
    FUZZ_CHECK(again.size() == rows.size());
    FUZZ_CHECK(WaitingRowsBytes(again) == written);
}

void CheckStatistics(std::string_view bytes) {
    const StatisticsRead read = ParseStatistics(bytes);
    FUZZ_CHECK((read.DamagedLines == 0) == (read.FirstDamagedLine == 0));
    std::string written(StatisticsHeader);
    written += '\n';
    for (const PlayedGame& game : read.Games) {
        written += StatisticsLine(game);
    }
    const StatisticsRead again = ParseStatistics(written);
    FUZZ_CHECK(again.DamagedLines == 0);
    FUZZ_CHECK(again.Games.size() == read.Games.size());
}

void CheckTitleBag(std::string_view bytes) {
    const std::optional<TitleBag> bag = ParseTitleBag(bytes);
    if (!bag) {
        return;
    }
    const std::string written = TitleBagBytes(*bag);
    const std::optional<TitleBag> again = ParseTitleBag(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(TitleBagBytes(*again) == written);
}

} // namespace

// Input: one byte choosing the file (kept game, waiting scores, statistics, titles drawn), then the
// file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        CheckKeptGame(bytes);
        break;
    case 1:
        CheckWaitingRows(bytes);
        break;
    case 2:
        CheckStatistics(bytes);
        break;
    default:
        CheckTitleBag(bytes);
        break;
    }
    return 0;
}
