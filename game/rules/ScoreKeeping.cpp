// Entering and naming a score in the table the file holds, under its lock.
#include "ScoreKeeping.h"

#include "DataFile.h"
#include "FileError.h"
#include "ScoreTableUpdate.h"

namespace trivel {

namespace {

// The player is told in the game's language what was not kept; the file's name and the system's
// reason follow, as the file layer gave them.
constexpr const char* ScoreNotSavedText = "Rezultat nije sačuvan: ";
constexpr const char* NameNotSavedText = "Ime nije sačuvano u tabeli: ";

ScoreTable UpdateOrSay(const char* notSaved, const std::string& path,
                       const std::function<bool(ScoreTable& table)>& change) {
    try {
        return UpdateScoreTable(path, change);
    } catch (const FileError& error) {
        throw FileError(notSaved + std::string(error.what()), error.Code());
    }
}

} // namespace

const ScoreTable& ScoreKeeping::Reread() {
    try {
        const UniqueFd file = OpenDataFile(path_);
        ReadScoreRows(file.Get(), path_, table_);
    } catch (const FileError&) {
        // Only shown: the last table read is still a true one.
    }
    return table_;
}

std::uint8_t ScoreKeeping::Insert(const std::string& nameCp1250, std::uint16_t points) {
    insertedRank_ = 0;
    std::uint8_t rank = 0;
    table_ = UpdateOrSay(ScoreNotSavedText, path_, [&](ScoreTable& table) {
        // If the save fails, memory keeps what the file still holds.
        table_ = table;
        rank = RankOfScore(table, points);
        if (rank == 0) {
            return false;
        }
        InsertScore(table, nameCp1250, points, rank);
        return true;
    });
    if (rank != 0) {
        insertedRank_ = rank;
        inserted_ = table_[static_cast<std::size_t>(rank - 1)];
    }
    return rank;
}

void ScoreKeeping::Name(const std::string& nameCp1250) {
    const std::uint8_t rank = insertedRank_;
    insertedRank_ = 0;
    if (rank == 0) {
        return;
    }
    const auto holdsInserted = [this](const TScoreEntry& row) {
        return row.Points() == inserted_.Points() &&
               EntryNameCp1250(row) == EntryNameCp1250(inserted_);
    };
    table_ = UpdateOrSay(NameNotSavedText, path_, [&](ScoreTable& table) {
        table_ = table;
        for (std::size_t at = rank - 1u; at < table.size(); ++at) {
            if (holdsInserted(table[at])) {
                table[at].SetName(nameCp1250);
                return true;
            }
        }
        return false;
    });
}

} // namespace trivel
