// The score table: the 14-byte row of Tabela.dat, the 20-row table, ranking, insertion and the
// file.
#pragma once

#include "ScoreTableSize.h"
#include "UniqueFd.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace trivel {

// One row, laid out exactly as on disk. Every member is a byte, so there is no padding and the
// points are little-endian on any host.
struct TScoreEntry {
    std::uint8_t NameLength = 0;      // 0..10 in files we write; a larger value is shown as 10
    std::uint8_t NameChars[10] = {};  // code page 1250; only the first NameLength bytes count
    std::uint8_t Filler = 0;          // carries no meaning, kept as read
    std::uint8_t PointsBytes[2] = {}; // unsigned 16-bit, low byte first

    std::uint16_t Points() const {
        return static_cast<std::uint16_t>(PointsBytes[0] | (PointsBytes[1] << 8));
    }
    void SetPoints(std::uint16_t points) {
        PointsBytes[0] = static_cast<std::uint8_t>(points & 0xFF);
        PointsBytes[1] = static_cast<std::uint8_t>(points >> 8);
    }
    // Stores the length byte and the first (at most 10) characters; the name bytes beyond them and
    // the filler keep whatever they held.
    void SetName(std::string_view nameCp1250);
};
static_assert(sizeof(TScoreEntry) == 14);
static_assert(std::is_trivially_copyable_v<TScoreEntry>);

// Index 0 is rank 1.
using ScoreTable = std::array<TScoreEntry, ScoreRows>;
static_assert(sizeof(ScoreTable) == ScoreRows * sizeof(TScoreEntry));

// The name of every row of a new table, and of a score whose player could not give one.
inline constexpr const char* DefaultPlayerName = "Bezimenko";

inline constexpr const char* ScoreFileName = "Tabela.dat";
// The warning shown when the file does not hold 20 whole rows; the program then ends.
inline constexpr const char* ScoreFileDamagedText = "Datoteka Tabela.dat je losa!";

// The name of a row in code page 1250, at most 10 bytes whatever its length byte says.
std::string EntryNameCp1250(const TScoreEntry& entry);

// 20 rows "Bezimenko" with 0 points, every other byte zero.
ScoreTable DefaultScoreTable();

// A mark of a row's own, so that the game that entered a row finds that very row again, whatever
// other games did to the file meanwhile (moved it down, put an equal score beside it, deleted the
// file). It lives in bytes every reader ignores: the last seven name bytes and the filler. A row
// waiting for its name has an empty name, so the mark is whole until the name is stored; a name
// longer than three characters then covers part of it, and the row needs no finding any more.
struct RowMark {
    std::array<std::uint8_t, 8> Bytes{};
    friend bool operator==(const RowMark&, const RowMark&) = default;
};
inline constexpr std::size_t RowMarkNameOffset = 3; // NameChars[3..9], then the filler

// A mark drawn at random: two games never draw the same one.
RowMark NewRowMark();
void SetRowMark(TScoreEntry& entry, const RowMark& mark);
RowMark RowMarkOf(const TScoreEntry& entry);

enum class ScoreLoadResult {
    Loaded,    // the first 280 bytes of the file are in the table
    Created,   // the file was missing: the default table, saved
    WrongSize, // the file's length is not 20 whole rows; the file and the table are untouched
};

// The table file opened for reading (and locking), created with the default table when missing.
// A new file appears whole under its name and never replaces one that another game made in the
// same moment (that one is opened instead); a dangling symlink is written through to its target.
// `created` tells which happened. Throws trivel::FileError when the file cannot be opened or
// created; a file that is there but cannot be opened (no read permission, not a regular file) is
// reported and left untouched.
struct OpenedScoreFile {
    UniqueFd File;
    bool Created = false;
};
OpenedScoreFile OpenOrCreateScoreFile(const std::string& path);

// The start-up step. Throws trivel::FileError (with the system's text) when the file cannot be
// created or read; a file that is there but cannot be opened (no read permission, not a regular
// file) is reported that way too and left untouched.
ScoreLoadResult LoadOrCreateScoreTable(const std::string& path, ScoreTable& table);

// Reads the 20 rows of an opened table file into `table`: false, with `table` untouched, when the
// file's length is not 20 whole rows (280 to 293 bytes). Throws trivel::FileError.
bool ReadScoreRows(int fd, const std::string& path, ScoreTable& table);

// The rank (1..20) at which a score enters the table, or 0 when it does not beat rank 20. Scans up
// from rank 20 while the score is greater, so a tie goes below the rows holding the same points,
// also in a table that is not sorted.
std::uint8_t RankOfScore(const ScoreTable& table, std::uint16_t score);

// Moves the rows from `rank` to 19 one place down (row 20 is dropped) and stores the name (cut to
// 10 characters) and points at `rank`, leaving the row's other bytes as they were. Throws
// std::out_of_range for a rank outside 1..20.
void InsertScore(ScoreTable& table, const std::string& nameCp1250, std::uint16_t points,
                 std::uint8_t rank);

// Writes the 20 rows through the one save of the data files (SaveFile.h): at every moment the
// file is the old table or the new one, a symlink is written through, a write-protected or
// non-regular file is refused. Throws trivel::FileError carrying the reason; the old file is then
// left as it was.
void SaveScoreTable(const std::string& path, const ScoreTable& table);

} // namespace trivel
