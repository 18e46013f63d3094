// Reading, adding to and merging the file of scores that wait for the table.
#include "WaitingRowsFile.h"

#include "DataFile.h"
#include "FileError.h"
#include "SaveFile.h"
#include "ScoreTableUpdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trivel {

namespace {

constexpr const char* DamagedReason =
    "datoteka rezultata koji čekaju je oštećena (nije je napisala ova igra); nije menjana";

// The waiting file, made empty and readable by the player alone when missing.
UniqueFd OpenOrCreateWaiting(const std::string& path) {
    return OpenOrCreateDataFile(path, 0600);
}

const LockedFileKind& WaitingFileKind() {
    static const LockedFileKind kind = [] {
        LockedFileKind made;
        made.OpenOrCreate = OpenOrCreateWaiting;
        made.MaxBytes = WaitingRowsHeader.size() + WaitingRowsMax * WaitingRowBytesWithPlace;
        made.TooLarge = DamagedReason;
        made.LockRefusalEnd = "; nije menjana";
        made.ReplacedEnd = "; nije menjana";
        return made;
    }();
    return kind;
}

bool HasMark(const std::vector<WaitingRow>& rows, const RowMark& mark) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const WaitingRow& row) { return row.Mark == mark; });
}

bool SameRow(const TScoreEntry& a, const TScoreEntry& b) {
    return std::memcmp(&a, &b, sizeof(TScoreEntry)) == 0;
}

// A name of at most three letters leaves the row's whole mark in sight, so its 14 bytes are the
// row itself. A longer name covers part of the mark, and another game's row of the same name and
// points may match it byte for byte (one in 256 with ten letters): such a row is entered again
// rather than taken for that one, so a stop between the two saves may show it twice but never
// drops it.
bool KnownByItsBytes(const TScoreEntry& row) {
    return row.NameLength <= RowMarkNameOffset;
}

} // namespace

WaitingRow MakeWaitingRow(const std::string& nameCp1250, std::uint16_t points, const RowMark& mark,
                          std::int64_t earnedAt, std::uint8_t equalAbove) {
    WaitingRow row;
    row.EqualAbove = equalAbove;
    SetRowMark(row.Row, mark);
    row.Row.SetName(nameCp1250);
    row.Row.SetPoints(points);
    row.Mark = mark;
    row.EarnedAt = earnedAt;
    return row;
}

std::uint8_t RankAmongEquals(const ScoreTable& table, std::uint16_t points,
                             std::uint8_t equalAbove) {
    std::size_t higher = 0;
    std::size_t equal = 0;
    for (const TScoreEntry& row : table) {
        higher += row.Points() > points ? 1 : 0;
        equal += row.Points() == points ? 1 : 0;
    }
    const std::size_t rank = higher + std::min<std::size_t>(equal, equalAbove) + 1;
    return rank <= ScoreRows ? static_cast<std::uint8_t>(rank) : 0;
}

std::string WaitingRowsBytes(const std::vector<WaitingRow>& rows) {
    if (rows.empty()) {
        return {};
    }
    const bool places = std::any_of(rows.begin(), rows.end(), [](const WaitingRow& row) {
        return row.EqualAbove != UnknownEqualAbove;
    });
    std::string bytes(places ? WaitingRowsHeaderWithPlaces : WaitingRowsHeader);
    for (const WaitingRow& row : rows) {
        bytes.append(reinterpret_cast<const char*>(&row.Row), sizeof(TScoreEntry));
        bytes.append(reinterpret_cast<const char*>(row.Mark.Bytes.data()), row.Mark.Bytes.size());
        const auto time = static_cast<std::uint64_t>(row.EarnedAt);
        for (int shift = 0; shift < 64; shift += 8) {
            bytes.push_back(static_cast<char>((time >> shift) & 0xFF));
        }
        if (places) {
            bytes.push_back(static_cast<char>(row.EqualAbove));
        }
    }
    return bytes;
}

std::vector<WaitingRow> ParseWaitingRows(std::string_view bytes, const std::string& path) {
    std::vector<WaitingRow> rows;
    if (bytes.empty()) {
        return rows;
    }
    const std::string_view header = bytes.substr(0, WaitingRowsHeader.size());
    const bool places = header == WaitingRowsHeaderWithPlaces;
    const std::size_t rowBytes = places ? WaitingRowBytesWithPlace : WaitingRowBytes;
    if (bytes.size() < WaitingRowsHeader.size() || (header != WaitingRowsHeader && !places) ||
        (bytes.size() - WaitingRowsHeader.size()) % rowBytes != 0 ||
        (bytes.size() - WaitingRowsHeader.size()) / rowBytes > WaitingRowsMax) {
        throw FileError::Named(path, DamagedReason);
    }
    for (std::size_t at = WaitingRowsHeader.size(); at < bytes.size(); at += rowBytes) {
        WaitingRow row;
        std::memcpy(&row.Row, bytes.data() + at, sizeof(TScoreEntry));
        std::memcpy(row.Mark.Bytes.data(), bytes.data() + at + sizeof(TScoreEntry),
                    row.Mark.Bytes.size());
        std::uint64_t time = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            time |= std::uint64_t{static_cast<unsigned char>(bytes[at + 22 + i])} << (8 * i);
        }
        row.EarnedAt = static_cast<std::int64_t>(time);
        if (places) {
            row.EqualAbove = static_cast<std::uint8_t>(bytes[at + WaitingRowBytes]);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<WaitingRow> ReadWaitingRows(const std::string& path) {
    std::string bytes;
    try {
        const UniqueFd file = OpenDataFile(path);
        bytes = ReadWholeUpTo(file.Get(), path, WaitingFileKind().MaxBytes, DamagedReason);
    } catch (const FileError& error) {
        if (error.Code() == ENOENT) {
            return {};
        }
        throw;
    }
    return ParseWaitingRows(bytes, path);
}

void AddWaitingRows(const std::string& path, const std::vector<WaitingRow>& rows,
                    LockControl& control) {
    LockedUpdate(
        path, WaitingFileKind(),
        [&](std::string& bytes) {
            std::vector<WaitingRow> held = ParseWaitingRows(bytes, path);
            const std::string before = WaitingRowsBytes(held);
            for (const WaitingRow& row : rows) {
                const auto same = std::find_if(held.begin(), held.end(), [&](const WaitingRow& h) {
                    return h.Mark == row.Mark;
                });
                if (same == held.end()) {
                    held.push_back(row);
                } else {
                    *same = row;
                }
            }
            if (WaitingRowsBytes(held) == before) {
                return false;
            }
            if (held.size() > WaitingRowsMax) {
                throw FileError::Named(path, DamagedReason);
            }
            bytes = WaitingRowsBytes(held);
            return true;
        },
        control);
}

namespace {

bool MarkedBy(const std::vector<RowMark>& marks, const RowMark& mark) {
    return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

bool Missing(const std::string& path) {
    return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

} // namespace

void ClaimWaitingRows(const std::string& path, const std::vector<RowMark>& marks,
                      const std::function<void(const std::vector<bool>& held)>& change,
                      LockControl& control) {
    if (Missing(path)) {
        change(std::vector<bool>(marks.size(), false));
        return;
    }
    LockedUpdate(
        path, WaitingFileKind(),
        [&](std::string& bytes) {
            std::vector<WaitingRow> rows = ParseWaitingRows(bytes, path);
            std::vector<bool> held;
            for (const RowMark& mark : marks) {
                held.push_back(HasMark(rows, mark));
            }
            // The table first: a stop before the file is saved leaves the rows in both, and
            // the next merge finds them in the table.
            change(held);
            const auto gone = std::remove_if(rows.begin(), rows.end(), [&](const WaitingRow& row) {
                return MarkedBy(marks, row.Mark);
            });
            if (gone == rows.end()) {
                return false;
            }
            rows.erase(gone, rows.end());
            bytes = WaitingRowsBytes(rows);
            return true;
        },
        control);
}

void RemoveWaitingRows(const std::string& path, const std::vector<RowMark>& marks,
                       LockControl& control) {
    // A claim whose table needs no change: the rows only leave the file.
    ClaimWaitingRows(
        path, marks, [](const std::vector<bool>&) {}, control);
}

WaitingRowsMerge MergeWaitingRows(const std::string& tablePath, const std::string& waitingPath,
                                  LockControl& control) {
    WaitingRowsMerge merge;
    // Nothing waits: the table's lock is not even taken.
    if (Missing(waitingPath)) {
        return merge;
    }
    UpdateControl tableControl;
    tableControl.LockWait = control.LockWait;
    merge.Table = UpdateScoreTable(
        tablePath,
        [&](ScoreTable& table) {
            // The table's lock is held: now the waiting file's, so that the fixed order (table,
            // then waiting file) never deadlocks two games.
            LockedUpdate(
                waitingPath, WaitingFileKind(),
                [&](std::string& bytes) {
                    const std::vector<WaitingRow> rows = ParseWaitingRows(bytes, waitingPath);
                    if (rows.empty()) {
                        return false;
                    }
                    bool changed = false;
                    for (const WaitingRow& row : rows) {
                        const auto unnamed =
                            std::find_if(table.begin(), table.end(), [&](const TScoreEntry& e) {
                                return e.NameLength == 0 && e.Points() == row.Row.Points() &&
                                       RowMarkOf(e) == row.Mark;
                            });
                        if (unnamed != table.end()) {
                            // Saved before with an empty name: named now, where it stands.
                            *unnamed = row.Row;
                            changed = true;
                            ++merge.Entered;
                            continue;
                        }
                        if (KnownByItsBytes(row.Row) &&
                            std::any_of(table.begin(), table.end(), [&](const TScoreEntry& e) {
                                return SameRow(e, row.Row);
                            })) {
                            continue; // merged by a merge that stopped before emptying the file
                        }
                        // Earned before the equal rows the table took since: above them.
                        const std::uint8_t rank =
                            RankAmongEquals(table, row.Row.Points(), row.EqualAbove);
                        if (rank == 0) {
                            ++merge.Dropped;
                            continue;
                        }
                        std::copy_backward(table.begin() + (rank - 1), table.end() - 1,
                                           table.end());
                        table[rank - 1u] = row.Row;
                        changed = true;
                        ++merge.Entered;
                    }
                    // The table first: a stop between the two saves leaves the rows in both,
                    // and the next merge finds them there byte for byte.
                    if (changed) {
                        SaveScoreTable(tablePath, table);
                    }
                    bytes.clear();
                    return true;
                },
                control);
            return false;
        },
        &tableControl);
    return merge;
}

} // namespace trivel
