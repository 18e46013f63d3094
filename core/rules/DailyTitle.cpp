// The title of the day: its stable choice, its share line and its once-a-day file.
#include "DailyTitle.h"

#include "DataFile.h"
#include "FileError.h"

#include <cstdio>
#include <ctime>

namespace trivel {

namespace {

// LastDailyDay accepts a file only if it starts with exactly this line and a newline.
constexpr std::string_view DailyHeader = "trivel-naslov-dana 1";

void Mix(std::uint64_t& hash, unsigned char byte) {
    // One FNV-1a step: xor the byte in, then multiply by the 64-bit FNV prime, wrapping modulo
    // 2^64.
    hash = (hash ^ byte) * 1099511628211ull;
}

// "2026-12-14".
std::string IsoDay(const CalendarDay& day) {
    char text[16];
    // "%04d" pads a year such as 987 to "0987". snprintf cuts longer output to the 16-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    return text;
}

UniqueFd OpenOrCreateDaily(const std::string& path) {
    return OpenOrCreateDataFile(path, 0600);
}

} // namespace

CalendarDay Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DayText(const CalendarDay& day) {
    // No zero padding, so 5 March 2026 reads "5.3.2026".
    return std::to_string(day.Day) + '.' + std::to_string(day.Month) + '.' +
           std::to_string(day.Year);
}

std::uint16_t DailyTitleNumber(const CalendarDay& day, std::uint64_t listHash,
                               std::uint16_t count) {
    // Guards the modulo below against a zero count.
    if (count == 0) {
        return 0;
    }
    // The 64-bit FNV offset basis; the date's ten characters are mixed first.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : IsoDay(day)) {
        Mix(hash, static_cast<unsigned char>(c));
    }
    // Byte by byte from the lowest, so the choice is the same on any machine.
    for (int shift = 0; shift < 64; shift += 8) {
        Mix(hash, static_cast<unsigned char>(listHash >> shift));
    }
    return static_cast<std::uint16_t>(hash % count);
}

TCellString DailyTitle(const FilmList& films, const CalendarDay& day, std::uint64_t listHash) {
    const std::uint16_t count = films.MovieCount();
    const std::uint16_t first = DailyTitleNumber(day, listHash, count);
    // Counting in 32 bits keeps first+step from wrapping before the modulo. With count 5 and first
    // 3, titles 3, 4, 0, 1 and 2 are tried. A count of 0 skips the loop and throws.
    for (std::uint32_t step = 0; step < count; ++step) {
        TCellString title = films.ReadTitle(static_cast<std::uint16_t>((first + step) % count));
        if (!FindRecordProblem(title)) {
            return title;
        }
    }
    throw FileError("Filmovi.dat: none of its titles can be played");
}

std::string ShareLine(const CalendarDay& day, bool solved, int misses,
                      const std::vector<bool>& hits) {
    std::string line = "Trivel " + DayText(day) + ": " +
                       (solved ? "naslov pogođen" : "naslov nije pogođen") + ", " +
                       std::to_string(misses) + "/10 promašaja\n";
    for (const bool hit : hits) {
        // One square per entry of hits, in order, with no separators.
        line += hit ? "\U0001F7E9" : "\U0001F7E5";
    }
    return line;
}

std::optional<CalendarDay> LastDailyDay(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadDataFile(path);
    } catch (const FileError& error) {
        // A missing file means the daily title was never started. Any other read error is
        // rethrown.
        if (error.Code() == ENOENT) {
            return std::nullopt;
        }
        throw;
    }
    CalendarDay day;
    char end = 0;
    const std::string expected = std::string(DailyHeader) + '\n';
    // All four fields must parse, the character after the day must be a newline, and month and day
    // must be in range; the year is not checked.
    if (bytes.compare(0, expected.size(), expected) != 0 ||
        std::sscanf(bytes.c_str() + expected.size(), "%4d-%2d-%2d%c", &day.Year, &day.Month,
                    &day.Day, &end) != 4 ||
        end != '\n' || day.Month < 1 || day.Month > 12 || day.Day < 1 || day.Day > 31) {
        return std::nullopt;
    }
    return day;
}

void MarkDailyPlayed(const std::string& path, const CalendarDay& day, LockControl& control) {
    LockedFileKind kind;
    kind.OpenOrCreate = OpenOrCreateDaily;
    kind.MaxBytes = 1024;
    kind.TooLarge = "datoteka naslova dana je oštećena (nije je napisala ova igra)";
    LockedUpdate(
        path, kind,
        [&](std::string& bytes) {
            // Replaces whatever the file held with the exact form LastDailyDay reads back.
            bytes = std::string(DailyHeader) + '\n' + IsoDay(day) + '\n';
            return true;
        },
        control);
}

} // namespace trivel
