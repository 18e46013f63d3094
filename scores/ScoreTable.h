// The score table: the 14-byte row of Tabela.dat, the 20-row table, ranking, insertion and the
// file.
#pragma once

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

inline constexpr int ScoreRows = 20;
inline constexpr int NameCapacity = 10;

// Index 0 is rank 1.
using ScoreTable = std::array<TScoreEntry, ScoreRows>;
static_assert(sizeof(ScoreTable) == ScoreRows * sizeof(TScoreEntry));

inline constexpr const char* ScoreFileName = "Tabela.dat";
// The warning shown when the file does not hold 20 whole rows; the program then ends.
inline constexpr const char* ScoreFileDamagedText = "Datoteka Tabela.dat je losa!";

// The name of a row in code page 1250, at most 10 bytes whatever its length byte says.
std::string EntryNameCp1250(const TScoreEntry& entry);

// 20 rows "Bezimenko" with 0 points, every other byte zero.
ScoreTable DefaultScoreTable();

enum class ScoreLoadResult {
    Loaded,    // the first 280 bytes of the file are in the table
    Created,   // the file was missing: the default table, saved
    WrongSize, // the file's length is not 20 whole rows; the file and the table are untouched
};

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
