// The score table file: loading or creating it, ranking, insertion and the atomic save.
#include "ScoreTable.h"

#include "DataFile.h"
#include "SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace trivel {

namespace {

constexpr std::size_t RowBytes = sizeof(TScoreEntry);
constexpr std::size_t TableBytes = sizeof(ScoreTable);

// Another game may create, delete or replace the file between our calls; after this many rounds
// something keeps doing so without end.
constexpr int CreateTries = 100;

// Makes the file with the default table unless something already stands at `path`: the rows go
// to a file of our own beside it, which is then linked to the name. link() never replaces, so two
// games starting at once cannot write the default table over the row the first one entered. False
// when the name was taken meanwhile.
bool CreateDefaultTable(const std::string& path) {
    struct stat standing {};
    if (::lstat(path.c_str(), &standing) == 0) {
        if (S_ISLNK(standing.st_mode)) {
            // A link to a file still to be made: the save writes through it, as every save does.
            SaveScoreTable(path, DefaultScoreTable());
            return true;
        }
        return false;
    }
    // Staged under a name of this process that the saves' clean-up knows, through the one save
    // of the data files, then linked.
    const std::string staged = SaveTempPathBeside(path);
    struct Unlinks {
        const std::string& name;
        ~Unlinks() { ::unlink(name.c_str()); }
    } unlinks{staged};
    try {
        SaveScoreTable(staged, DefaultScoreTable());
    } catch (const FileError& error) {
        throw FileError::Named(path, error.Reason(), error.Code());
    }
    if (::link(staged.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileError::FromErrno(path);
    }
    return true;
}

} // namespace

RowMark NewRowMark() {
    std::random_device device;
    RowMark mark;
    for (std::size_t i = 0; i < mark.Bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t b = 0; b < 4; ++b) {
            mark.Bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
    }
    return mark;
}

void SetRowMark(TScoreEntry& entry, const RowMark& mark) {
    std::copy(mark.Bytes.begin(), mark.Bytes.end() - 1, entry.NameChars + RowMarkNameOffset);
    entry.Filler = mark.Bytes.back();
}

RowMark RowMarkOf(const TScoreEntry& entry) {
    RowMark mark;
    std::copy(entry.NameChars + RowMarkNameOffset, entry.NameChars + NameCapacity,
              mark.Bytes.begin());
    mark.Bytes.back() = entry.Filler;
    return mark;
}

OpenedScoreFile OpenOrCreateScoreFile(const std::string& path) {
    for (int attempt = 0;; ++attempt) {
        try {
            return {OpenDataFile(path), false};
        } catch (const FileError& error) {
            // Only a missing table is made anew. One that is there but cannot be opened (no read
            // permission, a FIFO in its place) may still hold years of scores: it is reported and
            // left as it is.
            if (error.Code() != ENOENT || attempt == CreateTries) {
                throw;
            }
        }
        if (CreateDefaultTable(path)) {
            try {
                return {OpenDataFile(path), true};
            } catch (const FileError& error) {
                // Deleted again at once: the next round makes it anew.
                if (error.Code() != ENOENT) {
                    throw;
                }
            }
        }
    }
}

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
    const OpenedScoreFile opened = OpenOrCreateScoreFile(path);
    if (!ReadScoreRows(opened.File.Get(), path, table)) {
        return ScoreLoadResult::WrongSize;
    }
    return opened.Created ? ScoreLoadResult::Created : ScoreLoadResult::Loaded;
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
