// The film list file, its one module: 120-byte title records, the optional leading update record,
// the one rule of a playable title, the reader with its random draw, and the writer.
#pragma once

#include "CellString.h"
#include "FileError.h"
#include "Random.h"
#include "UniqueFd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trivel {

inline constexpr int FilmRecordSize = 120;
inline constexpr int MaxMovieCount = 65535;
inline constexpr const char* FilmFileName = "Filmovi.dat";

// What went wrong when opening a film list.
struct FilmListError {
    enum class Kind {
        Missing,    // no file of that name (ENOENT)
        CannotOpen, // there, but the system refuses to open it (no permission, a loop of links)
        NoTitle,    // empty, shorter than one record, or only an update record
        NoPlayableTitle,
        TooManyTitles,
        ReadFailed, // not a regular file (a FIFO, a device, a folder), or a read failed
    };
    Kind What;
    std::string Message; // one line naming the file and the reason
    // The file error behind Missing, CannotOpen and a failed read, with its errno and path.
    std::optional<FileError> Cause;
};

// An open film list. It stays open for reading until destroyed; it is never written.
class FilmList {
public:
    static std::variant<FilmList, FilmListError> Open(const std::string& path);

    FilmList(FilmList&& other) noexcept = default;
    FilmList& operator=(FilmList&& other) noexcept = default;

    std::uint16_t MovieCount() const { return movieCount_; }
    bool HasUpdateRecord() const { return hasUpdateRecord_; }
    std::uint8_t UpdateNumber() const { return updateNumber_; }

    // What the main window's caption gains: " (Update N)" when there is an update record, then
    // " - N filmova".
    std::string CaptionSuffix() const;

    // Title t (0-based) as stored, whether or not it can be played. Throws FileError.
    TCellString ReadTitle(std::uint16_t t) const;

    // Draws a title evenly over all titles: r := Random(100000), then r := Random(r) while r is
    // not below MovieCount. A title that cannot be played (FindRecordProblem) is drawn again; after
    // a bounded number of such draws the first playable title from the last draw on is taken, so
    // the draw always ends. Throws FileError when reading fails or no title can be played any more.
    TCellString DrawTitle(RandomSource& random) const;

    // The title number of one draw, before any record is read.
    std::uint16_t DrawTitleNumber(RandomSource& random) const;

private:
    FilmList() = default;
    std::uint16_t RecordOfTitle(std::uint16_t t) const;

    UniqueFd fd_;
    std::string path_;
    std::uint16_t movieCount_ = 0;
    bool hasUpdateRecord_ = false;
    std::uint8_t updateNumber_ = 0;
};

// Record 0 is an update record when the byte at offset 1 is below 20 (hex): no letter cell or
// gap cell can hold that, since it is their first character.
bool IsUpdateRecord(const TCellString& record0);

// The update record's number when record 0 is one.
std::optional<std::uint8_t> UpdateNumberOf(const TCellString& record0);

// Why a title record cannot be played, or nothing: the board's own test (FindTitleProblem), and
// a title with no letter at all (empty, or gaps only), which would count as solved before a
// guess. The game never draws such a record and the film-list tool refuses it.
std::optional<std::string> FindRecordProblem(const TCellString& record);

// The bytes of a film list file: the update record when an update number (0..31) is given
// (02, the number, then zeros), then each title's 120 bytes as they are.
std::string FilmFileBytes(const std::vector<TCellString>& titles,
                          std::optional<std::uint8_t> update);

} // namespace trivel
