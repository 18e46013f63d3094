// Opening, counting and reading the film list, the draw of a random title, the playability rule
// and the writer.
#include "FilmList.h"

#include "BoardLayout.h"
#include "DataFile.h"

#include <cerrno>
#include <utility>

namespace trivel {

namespace {

// How many unplayable titles a draw tolerates before it walks to the next playable one.
constexpr int MaxRedraws = 64;

// Reads one whole record; false when the file ends before it. Throws FileError.
bool ReadRecord(int fd, std::uint32_t record, TCellString& out, const std::string& path) {
    const std::uint64_t offset = static_cast<std::uint64_t>(record) * FilmRecordSize;
    return ReadAt(fd, offset, &out, sizeof(TCellString), path) == sizeof(TCellString);
}

std::string ShrunkText(const std::string& path) {
    return "Datoteka " + path + " je postala kraća nego na početku igre";
}

} // namespace

bool IsUpdateRecord(const TCellString& record0) {
    return record0.Cells[0].Chars[0] < 0x20;
}

std::optional<std::uint8_t> UpdateNumberOf(const TCellString& record0) {
    if (!IsUpdateRecord(record0)) {
        return std::nullopt;
    }
    return record0.Cells[0].Chars[0];
}

std::optional<std::string> FindRecordProblem(const TCellString& record) {
    if (std::optional<std::string> problem = FindTitleProblem(record)) {
        return problem;
    }
    if (KolikoSlova(record) == 0) {
        return std::string("the title has no letter");
    }
    return std::nullopt;
}

std::string FilmFileBytes(const std::vector<TCellString>& titles,
                          std::optional<std::uint8_t> update) {
    std::string bytes;
    bytes.reserve((titles.size() + 1) * FilmRecordSize);
    if (update) {
        std::string record(FilmRecordSize, '\0');
        record[0] = '\x02'; // reads like a cell's length byte
        record[1] = static_cast<char>(*update);
        bytes += record;
    }
    for (const TCellString& title : titles) {
        bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
    }
    return bytes;
}

std::variant<FilmList, FilmListError> FilmList::Open(const std::string& path) {
    using Kind = FilmListError::Kind;
    FilmList list;
    list.path_ = path;
    std::uint64_t records = 0;
    try {
        list.fd_ = OpenDataFile(path);
        records = DataFileSize(list.fd_.Get(), path) / FilmRecordSize;
    } catch (const FileError& error) {
        // Only a name that is not there is "missing". One the system refuses to open (no
        // permission, a loop of links) is there, and so is a FIFO or a folder in its place,
        // refused as unreadable with its own reason.
        const Kind kind = error.Code() == ENOENT ? Kind::Missing
                          : error.Code() != 0    ? Kind::CannotOpen
                                                 : Kind::ReadFailed;
        return FilmListError{kind, error.what(), error};
    }
    if (records == 0) {
        return FilmListError{Kind::NoTitle,
                             path + ": the film list holds no title (it is shorter than one "
                                    "120-byte record)",
                             std::nullopt};
    }
    try {
        TCellString first;
        if (!ReadRecord(list.fd_.Get(), 0, first, path)) {
            return FilmListError{Kind::ReadFailed, ShrunkText(path), std::nullopt};
        }
        const std::optional<std::uint8_t> update = UpdateNumberOf(first);
        list.hasUpdateRecord_ = update.has_value();
        list.updateNumber_ = update.value_or(0);
        const std::uint64_t titles = records - (list.hasUpdateRecord_ ? 1 : 0);
        if (titles == 0) {
            return FilmListError{Kind::NoTitle,
                                 path + ": the film list holds no title, only an update record",
                                 std::nullopt};
        }
        if (titles > MaxMovieCount) {
            return FilmListError{Kind::TooManyTitles,
                                 path + ": the film list holds " + std::to_string(titles) +
                                     " titles, more than the 65535 the game can count",
                                 std::nullopt};
        }
        list.movieCount_ = static_cast<std::uint16_t>(titles);

        // One playable title is enough for the draw to always end; look for it once, here.
        bool anyPlayable = false;
        for (std::uint32_t t = 0; t < titles && !anyPlayable; ++t) {
            TCellString title;
            if (!ReadRecord(list.fd_.Get(), list.RecordOfTitle(static_cast<std::uint16_t>(t)),
                            title, path)) {
                return FilmListError{Kind::ReadFailed, ShrunkText(path), std::nullopt};
            }
            anyPlayable = !FindRecordProblem(title).has_value();
        }
        if (!anyPlayable) {
            return FilmListError{Kind::NoPlayableTitle,
                                 path + ": none of its " + std::to_string(titles) +
                                     " titles can be played",
                                 std::nullopt};
        }
    } catch (const FileError& error) {
        return FilmListError{Kind::ReadFailed, error.what(), error};
    }
    return list;
}

std::string FilmList::CaptionSuffix() const {
    std::string suffix;
    if (hasUpdateRecord_) {
        suffix += " (Update " + std::to_string(updateNumber_) + ")";
    }
    suffix += " - " + std::to_string(movieCount_) + " filmova";
    return suffix;
}

std::uint16_t FilmList::RecordOfTitle(std::uint16_t t) const {
    return static_cast<std::uint16_t>(t + (hasUpdateRecord_ ? 1 : 0));
}

TCellString FilmList::ReadTitle(std::uint16_t t) const {
    TCellString title;
    if (!ReadRecord(fd_.Get(), RecordOfTitle(t), title, path_)) {
        throw FileError(ShrunkText(path_));
    }
    return title;
}

std::uint16_t FilmList::DrawTitleNumber(RandomSource& random) const {
    std::uint32_t r = random.Random(100000);
    while (r >= movieCount_) {
        r = random.Random(r);
    }
    return static_cast<std::uint16_t>(r);
}

TCellString FilmList::DrawTitle(RandomSource& random) const {
    std::uint16_t t = 0;
    for (int attempt = 0; attempt < MaxRedraws; ++attempt) {
        t = DrawTitleNumber(random);
        TCellString title = ReadTitle(t);
        if (!FindRecordProblem(title)) {
            return title;
        }
    }
    // Mostly unplayable titles: walk on from the last draw to the next playable one.
    for (std::uint32_t step = 1; step <= movieCount_; ++step) {
        const auto next = static_cast<std::uint16_t>((t + step) % movieCount_);
        TCellString title = ReadTitle(next);
        if (!FindRecordProblem(title)) {
            return title;
        }
    }
    throw FileError(path_ + ": none of its titles can be played");
}

} // namespace trivel
