// Opening, counting and reading the film list, and the draw of a random title.
#include "FilmList.h"

#include "BoardLayout.h"
#include "FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace trivel {

namespace {

// How many unplayable titles a draw tolerates before it walks to the next playable one.
constexpr int MaxRedraws = 64;

// Reads one record at byte offset record times FilmRecordSize. The loop retries on EINTR and
// continues after a short read until sizeof(TCellString) bytes are in. On a read error it returns
// false with err set to errno; if end of file comes first it returns false with err set to 0, and
// callers use that 0 to tell the two apart. pread leaves the descriptor's offset alone, so the
// reads share fd_ without seeking.
bool ReadRecord(int fd, std::uint32_t record, TCellString& out, int& err) {
    std::size_t done = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    const off_t offset = static_cast<off_t>(record) * FilmRecordSize;
    while (done < sizeof(TCellString)) {
        const ssize_t got = ::pread(fd, bytes + done, sizeof(TCellString) - done,
                                    offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        if (got == 0) {
            err = 0; // the file has become shorter than when it was opened
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

// Record 0 counts as an update record when its first byte is a control character; Open then uses
// that byte as the update number.
bool IsUpdateRecord(const TCellString& record0) {
    return record0.Cells[0].Chars[0] < 0x20;
}

// Checks run in order: open, fstat, reject a directory, count whole records, test record 0 for an
// update record, then bound the title count. Every failure is returned as a FilmListError rather
// than thrown. On an early return the local list's destructor closes the descriptor.
std::variant<FilmList, FilmListError> FilmList::Open(const std::string& path) {
    using Kind = FilmListError::Kind;
    FilmList list;
    list.path_ = path;
    list.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (list.fd_ < 0) {
        return FilmListError{Kind::CannotOpen, path + ": " + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(list.fd_, &info) != 0) {
        return FilmListError{Kind::ReadFailed, path + ": " + std::strerror(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return FilmListError{Kind::CannotOpen, path + ": " + std::strerror(EISDIR)};
    }
    // Integer division ignores a trailing partial record: a file of two and a half records holds
    // two.
    const auto records = static_cast<std::uint64_t>(info.st_size) / FilmRecordSize;
    if (records == 0) {
        return FilmListError{Kind::NoTitle,
                             path + ": the film list holds no title (it is shorter than one "
                                    "120-byte record)"};
    }
    TCellString first;
    int err = 0;
    if (!ReadRecord(list.fd_, 0, first, err)) {
        return FilmListError{Kind::ReadFailed,
                             path + ": " + (err ? std::strerror(err) : "the file is too short")};
    }
    list.hasUpdateRecord_ = IsUpdateRecord(first);
    list.updateNumber_ = list.hasUpdateRecord_ ? first.Cells[0].Chars[0] : 0;
    // The update record is not a title, so it is left out of the count shown in the caption and
    // used by the draw.
    const std::uint64_t titles = records - (list.hasUpdateRecord_ ? 1 : 0);
    if (titles == 0) {
        return FilmListError{Kind::NoTitle,
                             path + ": the film list holds no title, only an update record"};
    }
    if (titles > MaxMovieCount) {
        return FilmListError{Kind::TooManyTitles,
                             path + ": the film list holds " + std::to_string(titles) +
                                 " titles, more than the 65535 the game can count"};
    }
    // The narrowing cast comes only after the MaxMovieCount check above.
    list.movieCount_ = static_cast<std::uint16_t>(titles);

    // One playable title is enough for the draw to always end; look for it once, here.
    bool anyPlayable = false;
    // The scan stops at the first playable title, so only a list with few playable titles is read
    // far.
    for (std::uint32_t t = 0; t < titles && !anyPlayable; ++t) {
        TCellString title;
        if (!ReadRecord(list.fd_, list.RecordOfTitle(static_cast<std::uint16_t>(t)), title, err)) {
            return FilmListError{Kind::ReadFailed,
                                 path + ": " +
                                     (err ? std::strerror(err) : "the file is too short")};
        }
        anyPlayable = !FindTitleProblem(title).has_value();
    }
    if (!anyPlayable) {
        return FilmListError{Kind::NoPlayableTitle, path + ": none of its " +
                                                        std::to_string(titles) +
                                                        " titles can be played"};
    }
    return list;
}

// The source is left with fd -1, so only one object ever closes the descriptor.
FilmList::FilmList(FilmList&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      movieCount_(other.movieCount_), hasUpdateRecord_(other.hasUpdateRecord_),
      updateNumber_(other.updateNumber_) {}

// This object's own descriptor is closed before it takes the other's, so it does not leak. The
// self-check keeps a self-move from closing the descriptor it is about to keep.
FilmList& FilmList::operator=(FilmList&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        movieCount_ = other.movieCount_;
        hasUpdateRecord_ = other.hasUpdateRecord_;
        updateNumber_ = other.updateNumber_;
    }
    return *this;
}

FilmList::~FilmList() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Example: update number 5 and 120 titles give " (Update 5) - 120 filmova"; without an update
// record only " - 120 filmova".
std::string FilmList::CaptionSuffix() const {
    std::string suffix;
    if (hasUpdateRecord_) {
        suffix += " (Update " + std::to_string(updateNumber_) + ")";
    }
    suffix += " - " + std::to_string(movieCount_) + " filmova";
    return suffix;
}

// With an update record every title sits one record later: title 0 is record 1.
std::uint16_t FilmList::RecordOfTitle(std::uint16_t t) const {
    return static_cast<std::uint16_t>(t + (hasUpdateRecord_ ? 1 : 0));
}

// Unlike Open, a failure here is thrown as FileError. The message is strerror's text when err is
// set, and a message about the file shrinking when it is 0.
TCellString FilmList::ReadTitle(std::uint16_t t) const {
    TCellString title;
    int err = 0;
    if (!ReadRecord(fd_, RecordOfTitle(t), title, err)) {
        if (err != 0) {
            throw FileError::FromErrno(path_, err);
        }
        throw FileError(path_ + ": the file has become shorter than when the game started");
    }
    return title;
}

// The first draw uses a bound of 100000. While the result is not below movieCount_, each new draw
// uses the previous result as its bound. Example: with 300 titles, a first draw of 4200 is
// followed by Random(4200), and so on until the result is below 300.
std::uint16_t FilmList::DrawTitleNumber(RandomSource& random) const {
    std::uint32_t r = random.Random(100000);
    while (r >= movieCount_) {
        r = random.Random(r);
    }
    return static_cast<std::uint16_t>(r);
}

// Random draws are tried up to MaxRedraws times. After that a walk from the last draw checks each
// title once. If none passes FindTitleProblem at that point, the method throws.
TCellString FilmList::DrawTitle(RandomSource& random) const {
    std::uint16_t t = 0;
    for (int attempt = 0; attempt < MaxRedraws; ++attempt) {
        t = DrawTitleNumber(random);
        TCellString title = ReadTitle(t);
        if (!FindTitleProblem(title)) {
            return title;
        }
    }
    // Mostly unplayable titles: walk on from the last draw to the next playable one.
    for (std::uint32_t step = 1; step <= movieCount_; ++step) {
        // Example: with 10 titles and t = 8 the walk visits 9, 0, 1, … 7 and then 8 itself.
        const auto next = static_cast<std::uint16_t>((t + step) % movieCount_);
        TCellString title = ReadTitle(next);
        if (!FindTitleProblem(title)) {
            return title;
        }
    }
    throw FileError(path_ + ": none of its titles can be played");
}

} // namespace trivel
