// Naslov dana: one title a calendar day, the same for every player with the same film list,
// played once a day with ten misses of its own, and the line a player shares after it.
#pragma once

#include "FilmList.h"
#include "LockedUpdate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trivel {

inline constexpr const char* DailyFileName = "Naslov.dana";

struct CalendarDay {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// The day of the local calendar now.
CalendarDay Today();

// "14.12.2026", as the day is written in Serbian.
std::string DayText(const CalendarDay& day);

// The title number of `day` for a list of `count` titles whose hash is `listHash`
// (FilmListHash): a 64-bit FNV-1a hash of the day's date "2026-12-14" and the list's hash, taken
// modulo `count`. Neither the clock's time of day nor the random generator takes part, so every
// player with the same list gets the same title all day.
std::uint16_t DailyTitleNumber(const CalendarDay& day, std::uint64_t listHash, std::uint16_t count);

// The title of `day`: its number, or the first playable title after it (round the list) when
// that one cannot be played. Throws FileError.
TCellString DailyTitle(const FilmList& films, const CalendarDay& day, std::uint64_t listHash);

// "Trivel 14.12.2026: naslov pogođen, 3/10 promašaja" and, on the next line, a symbol a letter
// played in order: a green square for a hit, a red one for a miss (a revealed letter too). In
// Latin; the catalogue holds its Cyrillic ("N/10 promašaja" is counted by the 10: the noun never
// changes with N).
std::string ShareLine(const CalendarDay& day, bool solved, int misses,
                      const std::vector<bool>& hits);

// The day the title of the day was last started, from the file at `path` ("trivel-naslov-dana 1"
// and the date "2026-12-14"); nothing when missing or damaged. Throws FileError when it cannot
// be read.
std::optional<CalendarDay> LastDailyDay(const std::string& path);
// Remembers `day` as the day the title of the day was started. Throws FileError.
void MarkDailyPlayed(const std::string& path, const CalendarDay& day, LockControl& control);

} // namespace trivel
