// The score table as the game keeps it: a lost game's score entered, then named, memory and file
// always holding the same rows.
#pragma once

#include "ScoreTable.h"

#include <cstdint>
#include <string>

namespace trivel {

class ScoreKeeping {
public:
    // The table as loaded at start-up and the file it is saved to.
    ScoreKeeping(std::string path, const ScoreTable& table)
        : path_(std::move(path)), table_(table) {}

    const ScoreTable& Table() const { return table_; }
    const std::string& Path() const { return path_; }

    // The rank (1..20) at which `points` enter the table, 0 when they do not beat rank 20.
    std::uint8_t RankOf(std::uint16_t points) const { return RankOfScore(table_, points); }

    // Inserts a row at `rank` and saves the table. When the save fails the table in memory goes
    // back to what the file still holds, and the FileError is thrown on.
    void Insert(const std::string& nameCp1250, std::uint16_t points, std::uint8_t rank);

    // Names the row at `rank` (1..20) and saves the table, with the same rule on failure: a name
    // that could not be saved is not kept either.
    void Name(std::uint8_t rank, const std::string& nameCp1250);

private:
    // Saves `changed`; only a saved table replaces the one in memory.
    void Commit(const ScoreTable& changed);

    std::string path_;
    ScoreTable table_;
};

} // namespace trivel
