// The file of scores that could not enter Tabela.dat yet (Tabela.cekanje in the state folder):
// its rows, read, added to and merged into the table, each under the files' locks.
#pragma once

#include "LockedUpdate.h"
#include "ScoreTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* WaitingRowsFileName = "Tabela.cekanje";

// The file's layout (docs/score-table.md): the 8-byte header, then 30 bytes a row (version 1);
// version 2 adds a 31st byte, the row's place among equal points when it was earned. A file whose
// rows all lack that place is written as version 1, which games before version 2 read too.
inline constexpr std::string_view WaitingRowsHeader{"TCEK\x01\0\0\0", 8};
inline constexpr std::string_view WaitingRowsHeaderWithPlaces{"TCEK\x02\0\0\0", 8};
inline constexpr std::size_t WaitingRowBytes = 14 + 8 + 8;
inline constexpr std::size_t WaitingRowBytesWithPlace = WaitingRowBytes + 1;
// More than any player leaves: a larger file is none the game wrote, and is left alone.
inline constexpr std::size_t WaitingRowsMax = 1000;
// A row whose place among equal points is not known (version 1): below every equal row.
inline constexpr std::uint8_t UnknownEqualAbove = 0xFF;

// One score as it will enter the table.
struct WaitingRow {
    // The row as it enters Tabela.dat: name (code page 1250) and points, its mark under the name.
    TScoreEntry Row{};
    // The mark whole, which the name may have covered in Row.
    RowMark Mark{};
    // When the score was earned, in seconds since the epoch.
    std::int64_t EarnedAt = 0;
    // How many rows of equal points the table held when the score was earned (as its game last
    // read it, with its own scores that waited): they stay above it, rows of equal points entered
    // since go below (RankAmongEquals). UnknownEqualAbove: below every equal row.
    std::uint8_t EqualAbove = UnknownEqualAbove;
};

// The row of a score named `nameCp1250` with `points` and `mark`, as it enters the table.
WaitingRow MakeWaitingRow(const std::string& nameCp1250, std::uint16_t points, const RowMark& mark,
                          std::int64_t earnedAt, std::uint8_t equalAbove = UnknownEqualAbove);

// The rank (1..20) at which a score earned earlier enters `table`: below every row of more
// points and below `equalAbove` rows of equal points at most, above the equal rows after them,
// which the table took after the score was earned (a table keeps equal rows in the order they
// came, and loses rows only at its bottom, so the equal rows that were there first lead). 0 when
// that rank is past 20.
std::uint8_t RankAmongEquals(const ScoreTable& table, std::uint16_t points,
                             std::uint8_t equalAbove);

// The bytes of the file holding `rows`: an empty string for none (an empty file holds no rows).
std::string WaitingRowsBytes(const std::vector<WaitingRow>& rows);
// The rows of the file's bytes. Throws FileError naming `path` when they are not a file the
// game wrote (a wrong header or version, a cut row).
std::vector<WaitingRow> ParseWaitingRows(std::string_view bytes, const std::string& path);

// The rows the file at `path` holds; none when it is missing. Throws FileError naming the file
// when it cannot be read or is damaged (it is then left as it is).
std::vector<WaitingRow> ReadWaitingRows(const std::string& path);

// Adds `rows` to the file at `path` (made when missing), under its lock, so that two games adding
// at once keep both their rows; a row whose mark the file already holds is not added twice but
// takes that row's place, as the newer word on the same score (its name given since).
// Throws FileError naming the file; the file is then as it was.
void AddWaitingRows(const std::string& path, const std::vector<WaitingRow>& rows,
                    LockControl& control);

// For a game whose failed save left its scores in the file: under the file's lock (taken after
// the table's, which the caller holds), tells `change` which of `marks` the file still holds (a
// row gone was merged into the table by a game since), lets it save the table, then takes the
// rows of `marks` out of the file, so that no other game enters them again. A missing file holds
// none and is not made. Throws FileError naming the file, or what `change` threw; the file is then
// as it was.
void ClaimWaitingRows(const std::string& path, const std::vector<RowMark>& marks,
                      const std::function<void(const std::vector<bool>& held)>& change,
                      LockControl& control);

// Takes the rows of `marks` out of the file under its lock (the player left without them). A
// missing file is nothing to do. Throws FileError naming the file.
void RemoveWaitingRows(const std::string& path, const std::vector<RowMark>& marks,
                       LockControl& control);

// What a merge did.
struct WaitingRowsMerge {
    // Rows put into the table (or named there), and rows the table no longer takes.
    std::size_t Entered = 0;
    std::size_t Dropped = 0;
    // The table as the file holds it afterwards.
    ScoreTable Table{};
};

// Moves the rows of the waiting file at `waitingPath` into the table at `tablePath`, holding
// both locks, the table's first. A row is put in at the rank RankAmongEquals gives it: above
// the rows of equal points the table took after the score was earned; the row the game saved with
// an empty name, found by its whole mark, is named instead; a row the table already holds byte for
// byte (a merge that stopped between the two saves) is not put in again. The table is saved first,
// then the waiting file emptied. A missing waiting file is nothing to do (the table is not
// touched). Throws FileError.
WaitingRowsMerge MergeWaitingRows(const std::string& tablePath, const std::string& waitingPath,
                                  LockControl& control);

} // namespace trivel
