// Fuzz target: Tabela.dat through the load, the ranking of a score, the insertion of a row and a
// save that must read back to the same bytes.
#include "FuzzSupport.h"
#include "ScoreTable.h"

#include <cstring>
#include <sys/stat.h>

using namespace trivel;

// Input: two bytes of score (little-endian), one byte giving the name's length, the name, then
// the bytes of the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const auto score = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const std::size_t nameLength = std::min<std::size_t>(data[2] % 16, size - 3);
    const std::string name(reinterpret_cast<const char*>(data + 3), nameLength);
    const std::string_view file(reinterpret_cast<const char*>(data + 3 + nameLength),
                                size - 3 - nameLength);
    const std::string path = fuzz::WriteScratchFile("Tabela.dat", file);

    ScoreTable table{};
    const ScoreLoadResult loaded = LoadOrCreateScoreTable(path, table);
    if (file.size() / sizeof(TScoreEntry) != ScoreRows) {
        FUZZ_CHECK(loaded == ScoreLoadResult::WrongSize);
        return 0;
    }
    FUZZ_CHECK(loaded == ScoreLoadResult::Loaded);
    FUZZ_CHECK(std::memcmp(table.data(), file.data(), sizeof table) == 0);
    for (const TScoreEntry& entry : table) {
        FUZZ_CHECK(EntryNameCp1250(entry).size() <= NameCapacity);
    }

    // The rank: below every row from which the scan up from rank 20 did not go on.
    const std::uint8_t rank = RankOfScore(table, score);
    if (score <= table[ScoreRows - 1].Points()) {
        FUZZ_CHECK(rank == 0);
        return 0;
    }
    FUZZ_CHECK(rank >= 1 && rank <= ScoreRows);
    for (int r = rank; r <= ScoreRows; ++r) {
        FUZZ_CHECK(table[static_cast<std::size_t>(r - 1)].Points() < score);
    }
    if (rank > 1) {
        FUZZ_CHECK(table[static_cast<std::size_t>(rank - 2)].Points() >= score);
    }

    const ScoreTable before = table;
    InsertScore(table, name, score, rank);
    for (int r = 1; r <= ScoreRows; ++r) {
        const auto at = static_cast<std::size_t>(r - 1);
        if (r < rank) {
            FUZZ_CHECK(std::memcmp(&table[at], &before[at], sizeof(TScoreEntry)) == 0);
        } else if (r > rank) {
            FUZZ_CHECK(std::memcmp(&table[at], &before[at - 1], sizeof(TScoreEntry)) == 0);
        }
    }
    const TScoreEntry& fresh = table[static_cast<std::size_t>(rank - 1)];
    FUZZ_CHECK(fresh.Points() == score);
    FUZZ_CHECK(EntryNameCp1250(fresh) == name.substr(0, NameCapacity));

    // The save reloads to exactly the table in memory, whatever the file held past 280 bytes.
    SaveScoreTable(path, table);
    struct stat info {};
    FUZZ_CHECK(::stat(path.c_str(), &info) == 0 && info.st_size == sizeof(ScoreTable));
    ScoreTable reloaded{};
    FUZZ_CHECK(LoadOrCreateScoreTable(path, reloaded) == ScoreLoadResult::Loaded);
    FUZZ_CHECK(std::memcmp(reloaded.data(), table.data(), sizeof table) == 0);
    return 0;
}
