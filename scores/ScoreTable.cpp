// The score table file: loading or creating it, ranking, insertion and the atomic save.
#include "ScoreTable.h"

#include "DataFile.h"
#include "SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace trivel {

namespace {

constexpr std::size_t RowBytes = sizeof(TScoreEntry);
constexpr std::size_t TableBytes = sizeof(ScoreTable);

} // namespace

void TScoreEntry::SetName(std::string_view nameCp1250) {
    const std::size_t length = std::min<std::size_t>(nameCp1250.size(), NameCapacity);
    NameLength = static_cast<std::uint8_t>(length);
    std::memcpy(NameChars, nameCp1250.data(), length);
}

std::string EntryNameCp1250(const TScoreEntry& entry) {
    const std::size_t length = std::min<std::size_t>(entry.NameLength, NameCapacity);
    return std::string(reinterpret_cast<const char*>(entry.NameChars), length);
}

ScoreTable DefaultScoreTable() {
    ScoreTable table{};
    for (TScoreEntry& entry : table) {
        entry.SetName("Bezimenko");
        entry.SetPoints(0);
    }
    return table;
}

ScoreLoadResult LoadOrCreateScoreTable(const std::string& path, ScoreTable& table) {
    UniqueFd file;
    try {
        file = OpenDataFile(path);
    } catch (const FileError& error) {
        // Only a missing table is made anew. One that is there but cannot be opened (no read
        // permission, a FIFO in its place) may still hold years of scores: it is reported and
        // left as it is.
        if (error.Code() != ENOENT) {
            throw;
        }
        const ScoreTable defaults = DefaultScoreTable();
        SaveScoreTable(path, defaults);
        table = defaults;
        return ScoreLoadResult::Created;
    }

    return ReadScoreRows(file.Get(), path, table) ? ScoreLoadResult::Loaded
                                                  : ScoreLoadResult::WrongSize;
}

bool ReadScoreRows(int fd, const std::string& path, ScoreTable& table) {
    if (DataFileSize(fd, path) / RowBytes != ScoreRows) {
        return false;
    }
    ScoreTable read{};
    if (ReadAt(fd, 0, read.data(), TableBytes, path) != TableBytes) {
        throw FileError("Datoteka " + path + " je postala kraća dok je čitana");
    }
    table = read;
    return true;
}

std::uint8_t RankOfScore(const ScoreTable& table, std::uint16_t score) {
    if (score <= table[ScoreRows - 1].Points()) {
        return 0;
    }
    int rank = ScoreRows;
    while (rank >= 1 && score > table[static_cast<std::size_t>(rank - 1)].Points()) {
        --rank;
    }
    return static_cast<std::uint8_t>(rank + 1);
}

void InsertScore(ScoreTable& table, const std::string& nameCp1250, std::uint16_t points,
                 std::uint8_t rank) {
    if (rank < 1 || rank > ScoreRows) {
        throw std::out_of_range("score table rank " + std::to_string(rank) + " is not 1..20");
    }
    const std::size_t at = rank - 1u;
    // Whole rows move, so the row left at `rank` still holds its old bytes under the new name.
    std::copy_backward(table.begin() + static_cast<std::ptrdiff_t>(at), table.end() - 1,
                       table.end());
    table[at].SetName(nameCp1250);
    table[at].SetPoints(points);
}

void SaveScoreTable(const std::string& path, const ScoreTable& table) {
    SaveDataFile(path, std::string_view(reinterpret_cast<const char*>(table.data()), TableBytes));
}

} // namespace trivel
