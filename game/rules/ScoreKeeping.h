// The score table as the game keeps it: a lost game's score entered, then named, each change made
// to the table the file holds at that moment, under its lock, so that games running at once keep
// each other's rows.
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

    // The table as the file held it after the last change or read of this game.
    const ScoreTable& Table() const { return table_; }
    const std::string& Path() const { return path_; }

    // Reads the table the file holds now, for showing it: another game may have entered rows
    // since. When the file cannot be read or is damaged, Table() stays as it was; the next change
    // reports the file.
    const ScoreTable& Reread();

    // The rank (1..20) at which `points` would enter Table(), 0 when they do not beat rank 20.
    // Insert decides again against the file.
    std::uint8_t RankOf(std::uint16_t points) const { return RankOfScore(table_, points); }

    // Enters a row into the table as the file holds it now (another game may have changed it):
    // ranks `points` there, inserts the row and saves, all under the file's lock. Returns the rank
    // the row took, or 0 when the points do not enter that table (nothing is written). Table()
    // then is the file's table. When the save fails, Table() is what the file still holds and a
    // FileError is thrown: "Rezultat nije sačuvan: ", the file's name and the reason.
    std::uint8_t Insert(const std::string& nameCp1250, std::uint16_t points);

    // Names the row that the last Insert made, found again in the table as the file holds it now:
    // another game may have moved it down, so it is the first row at or below its rank that still
    // holds what was inserted (a tie is placed below, so a row of another game with the same
    // points is never above it). When it has been pushed out of the table the name is dropped.
    // Saved under the lock, with the same rule on failure ("Ime nije sačuvano u tabeli: ");
    // afterwards no row waits for a name.
    void Name(const std::string& nameCp1250);

private:
    std::string path_;
    ScoreTable table_;
    // What the last Insert put in the table, until Name; rank 0: nothing waits for a name.
    std::uint8_t insertedRank_ = 0;
    TScoreEntry inserted_{};
};

} // namespace trivel
