// The player's statistics: a line for every game played, kept in the state folder
// (Statistika.igara), and the figures the Statistika window shows and reads out.
#pragma once

#include "GameRules.h"
#include "LockedUpdate.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* StatisticsFileName = "Statistika.igara";
// The first line of the file: a comment naming the format and its version.
inline constexpr std::string_view StatisticsHeader = "# trivel-statistika 1";
// The bar chart shows this many of the last games.
inline constexpr std::size_t RecentGames = 20;

// The longest wait for another running game to let go of the file: the game ends on the window's
// thread, which must not wait long for a line of statistics.
inline constexpr std::chrono::milliseconds StatisticsLockWait{300};

// One game played to its end.
struct PlayedGame {
    std::int64_t EndedAt = 0; // seconds since the epoch
    std::uint16_t Solved = 0; // titles solved, the game's points
    std::uint8_t Misses = 0;
    // The longest run of titles solved in a row without a miss (a revealed letter is a miss).
    std::uint16_t CleanRun = 0;
    friend bool operator==(const PlayedGame&, const PlayedGame&) = default;
};

// The time now in seconds since the epoch, as a game's line keeps it.
std::int64_t NowSeconds();

// What the running game has done so far that the statistics keep.
class GameTally {
public:
    // A new game: nothing solved, no run.
    void Restart() { *this = GameTally(); }
    // A title starts: no miss in it yet.
    void TitleStarted() { missInTitle_ = false; }
    // A miss, or a letter paid for with one: the run ends.
    void Missed();
    // The title was solved: the run grows when no miss was made in it.
    void TitleSolved();
    std::uint16_t CleanRun() const { return best_; }
    // A letter was played (a hit, a miss or a letter revealed): a game dropped unfinished counts
    // in the statistics only then.
    void LetterPlayed() { played_ = true; }
    bool AnyLetterPlayed() const { return played_; }

private:
    bool played_ = false;
    bool missInTitle_ = false;
    std::uint16_t run_ = 0;
    std::uint16_t best_ = 0;
};

// The file's line of one game: "igra <ended at> <solved> <misses> <clean run>".
std::string StatisticsLine(const PlayedGame& game);

// The games of a file's bytes, in the order played. A line that is no game of this version (cut,
// a word or number out of place) is skipped and counted; empty lines and comments are neither.
struct StatisticsRead {
    std::vector<PlayedGame> Games;
    std::size_t DamagedLines = 0;
    std::size_t FirstDamagedLine = 0; // from 1; 0 when none
};
StatisticsRead ParseStatistics(std::string_view bytes);

// The figures of the games played.
struct StatisticsFigures {
    std::size_t Games = 0;
    std::uint64_t Solved = 0;
    std::uint16_t Best = 0;
    // Titles solved a game, to one decimal; 0 without games.
    double Average = 0;
    std::uint16_t LongestCleanRun = 0;
    // Titles solved in each of the last RecentGames games, the oldest first.
    std::vector<std::uint16_t> Recent;
};
StatisticsFigures FiguresOf(const std::vector<PlayedGame>& games);

// The figures as sentences, for the eye and for a screen reader: "Odigrano igara: 12. Pogođeno
// naslova: 30. Najbolja igra: 9 poena. …" (UTF-8, Latin).
std::string StatisticsSentences(const StatisticsFigures& figures);

// The games the file at `path` holds; none when it is missing. Throws FileError when it cannot
// be read.
StatisticsRead ReadStatistics(const std::string& path);

// Adds `game` at the end of the file (made when missing with its header), under its lock; the
// lines already there stay as they are, damaged ones too. Throws FileError naming the file.
void AddPlayedGame(const std::string& path, const PlayedGame& game, LockControl& control);

// Empties the file to its header alone. Throws FileError naming the file.
void ResetStatistics(const std::string& path, LockControl& control);

} // namespace trivel
