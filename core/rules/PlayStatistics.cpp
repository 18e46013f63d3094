// The statistics file's lines, the figures of the games played and their sentences.
#include "PlayStatistics.h"

#include "DataFile.h"
#include "FileError.h"
#include "Plural.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace trivel {

namespace {

// Some hundred thousand games: far more than a player plays; a larger file is none the game wrote.
constexpr std::uint64_t MaxStatisticsBytes = 4 * 1024 * 1024;

UniqueFd OpenOrCreateStatistics(const std::string& path) {
    // 0600: only the owner may read or write the file.
    return OpenOrCreateDataFile(path, 0600);
}

const LockedFileKind& StatisticsKind() {
    // Built once on first use and shared by AddPlayedGame and ResetStatistics.
    static const LockedFileKind kind = [] {
        LockedFileKind made;
        made.OpenOrCreate = OpenOrCreateStatistics;
        made.MaxBytes = MaxStatisticsBytes;
        made.TooLarge =
            "datoteka statistike je prevelika (nije je napisala ova igra); nije menjana";
        made.LockRefusalEnd = "; nije menjana";
        made.ReplacedEnd = "; nije menjana";
        return made;
    }();
    return kind;
}

// Skips leading spaces and parses one number with from_chars, which fails on no digits or a value
// outside Number's range. The number must end the text or be followed by a space. For example, "
// 12 3" reads 12 and leaves " 3", while "12x" fails.
template <typename Number> bool ReadNumber(std::string_view& rest, Number& value) {
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data()) {
        return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return rest.empty() || rest.front() == ' ';
}

bool ParseGame(std::string_view line, PlayedGame& game) {
    constexpr std::string_view word = "igra ";
    if (line.substr(0, word.size()) != word) {
        return false;
    }
    // Only "igra" is removed; the space stays, and the first ReadNumber skips it.
    line.remove_prefix(word.size() - 1);
    // Misses are read into an unsigned and checked against MaxMisses before narrowing into the
    // byte field.
    unsigned misses = 0;
    // The four numbers must come in the order StatisticsLine writes them. Any text after the
    // fourth fails the line.
    if (!ReadNumber(line, game.EndedAt) || !ReadNumber(line, game.Solved) ||
        !ReadNumber(line, misses) || !ReadNumber(line, game.CleanRun) || !line.empty()) {
        return false;
    }
    // A game ends at its tenth miss at the latest, and no run is longer than the game.
    if (misses > static_cast<unsigned>(MaxMisses) || game.CleanRun > game.Solved) {
        return false;
    }
    game.Misses = static_cast<std::uint8_t>(misses);
    return true;
}

// "2,5": one decimal with the Serbian decimal comma, none for a whole number.
std::string OneDecimal(double value) {
    // Rounds to tenths first: 2.46 gives 25 and "2,5"; 2.96 gives 30 and "3".
    const long long tenths = std::llround(value * 10);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += ',' + std::to_string(tenths % 10);
    }
    return text;
}

} // namespace

std::int64_t NowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void GameTally::Missed() {
    // Marks the title as missed, so its solve will not extend a run, and ends the current run.
    missInTitle_ = true;
    run_ = 0;
}

void GameTally::TitleSolved() {
    // The run is capped at MaxScore, and best_ keeps the longest. For example, solve, solve, miss,
    // solve gives runs 1, 2, 0, 1 and a best of 2.
    if (!missInTitle_ && run_ < MaxScore) {
        ++run_;
        best_ = std::max(best_, run_);
    }
    missInTitle_ = false;
}

std::string StatisticsLine(const PlayedGame& game) {
    return "igra " + std::to_string(game.EndedAt) + ' ' + std::to_string(game.Solved) + ' ' +
           std::to_string(game.Misses) + ' ' + std::to_string(game.CleanRun) + '\n';
}

StatisticsRead ParseStatistics(std::string_view bytes) {
    StatisticsRead read;
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        // Splits on '\n'; a last line without one is taken whole.
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // A '\r' before the '\n' is dropped, so CRLF files read alike.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines and '#' lines, the header among them, are neither games nor damaged.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        PlayedGame game;
        if (ParseGame(line, game)) {
            read.Games.push_back(game);
        } else if (read.DamagedLines++ == 0) {
            read.FirstDamagedLine = number;
        }
    }
    return read;
}

StatisticsFigures FiguresOf(const std::vector<PlayedGame>& games) {
    StatisticsFigures figures;
    figures.Games = games.size();
    for (const PlayedGame& game : games) {
        figures.Solved += game.Solved;
        figures.Best = std::max(figures.Best, game.Solved);
        figures.LongestCleanRun = std::max(figures.LongestCleanRun, game.CleanRun);
    }
    if (!games.empty()) {
        // Kept unrounded; OneDecimal rounds it for display.
        figures.Average = static_cast<double>(figures.Solved) / static_cast<double>(games.size());
    }
    // Keeps the last RecentGames games, oldest first. For example, 25 games give indices 5..24.
    const std::size_t first = games.size() > RecentGames ? games.size() - RecentGames : 0;
    for (std::size_t g = first; g < games.size(); ++g) {
        figures.Recent.push_back(games[g].Solved);
    }
    return figures;
}

std::string StatisticsSentences(const StatisticsFigures& figures) {
    if (figures.Games == 0) {
        return "Još nijedna igra nije odigrana do kraja.";
    }
    std::string text = "Odigrano igara: " + std::to_string(figures.Games) + ". ";
    text += "Pogođeno naslova: " + std::to_string(figures.Solved) + ". ";
    text += "Najbolja igra: " + Counted(figures.Best, PointForms) + ". ";
    // A whole average counts as any number does ("21 poen", "5 poena"); a decimal one takes
    // "poena" ("3,5 poena").
    const long long tenths = std::llround(figures.Average * 10);
    text += "Prosek: " + OneDecimal(figures.Average) + " " +
            std::string(tenths % 10 == 0
                            ? CountedForm(static_cast<unsigned long long>(tenths / 10), PointForms)
                            : CountedForm(2, PointForms)) +
            " po igri. ";
    text += "Najduži niz naslova bez promašaja: " + std::to_string(figures.LongestCleanRun) + ".";
    return text;
}

StatisticsRead ReadStatistics(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadDataFile(path);
    } catch (const FileError& error) {
        if (error.Code() == ENOENT) {
            // A missing file is an empty read: no games and no damaged lines.
            return {};
        }
        throw;
    }
    return ParseStatistics(bytes);
}

void AddPlayedGame(const std::string& path, const PlayedGame& game, LockControl& control) {
    LockedUpdate(
        path, StatisticsKind(),
        [&](std::string& bytes) {
            if (bytes.empty()) {
                // A new or empty file gets the header before its first game line.
                bytes = std::string(StatisticsHeader) + '\n';
            } else if (bytes.back() != '\n') {
                // A line cut short stays a damaged line of its own, never the start of this one.
                bytes += '\n';
            }
            // Appended after the existing bytes, which stay as they are.
            bytes += StatisticsLine(game);
            return true;
        },
        control);
}

void ResetStatistics(const std::string& path, LockControl& control) {
    LockedUpdate(
        path, StatisticsKind(),
        [](std::string& bytes) {
            // The old contents are ignored and replaced by the header line alone.
            bytes = std::string(StatisticsHeader) + '\n';
            return true;
        },
        control);
}

} // namespace trivel
