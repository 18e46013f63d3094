// The size of the score table, apart from its file: the windows lay out its rows from it without
// taking in the file's reading and locking.
#pragma once

namespace trivel {

inline constexpr int ScoreRows = 20;
// The letters of a name a row holds.
inline constexpr int NameCapacity = 10;

} // namespace trivel
