// Entering and naming a score, saved before memory changes.
#include "ScoreKeeping.h"

#include <stdexcept>

namespace trivel {

void ScoreKeeping::Commit(const ScoreTable& changed) {
    SaveScoreTable(path_, changed);
    table_ = changed;
}

void ScoreKeeping::Insert(const std::string& nameCp1250, std::uint16_t points, std::uint8_t rank) {
    ScoreTable changed = table_;
    InsertScore(changed, nameCp1250, points, rank);
    Commit(changed);
}

void ScoreKeeping::Name(std::uint8_t rank, const std::string& nameCp1250) {
    if (rank < 1 || rank > ScoreRows) {
        throw std::out_of_range("score table rank " + std::to_string(rank));
    }
    ScoreTable changed = table_;
    changed[static_cast<std::size_t>(rank - 1)].SetName(nameCp1250);
    Commit(changed);
}

} // namespace trivel
