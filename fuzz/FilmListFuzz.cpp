// Fuzz target: a whole Filmovi.dat through the game's open, count, update record and draw, and
// through trivel-films list, build and check.
#include "BoardLayout.h"
#include "FilmList.h"
#include "FilmText.h"
#include "FilmsTool.h"
#include "FuzzSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <variant>

using namespace trivel;

namespace {

// Copied out rather than cast in place, so the input's alignment does not matter; the caller keeps
// record below the count of whole records, since the copy reads from that record's start.
TCellString RecordAt(const std::uint8_t* data, std::size_t record) {
    TCellString s;
    std::memcpy(&s, data + record * FilmRecordSize, sizeof s);
    return s;
}

struct ToolRun {
    int Code;
    std::string Out;
    std::string Err;
};

// Runs the tool in this process, with string streams in place of the standard output and error, so
// each run's exit code and text can be checked.
ToolRun Films(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = films::RunFilmsTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A file that cannot be opened reads back as an empty string, which the size check after build
// then reports.
std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteScratchFile(
        "Filmovi.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    // Trailing bytes that do not fill a record are not counted: two and a half records' worth
    // gives 2.
    const std::size_t records = size / FilmRecordSize;
    // A first record whose byte 1 is below 0x20 is the update record. The records > 0 test
    // matters: with no whole record, titles would otherwise wrap below zero.
    const bool update = records > 0 && data[1] < 0x20;
    const std::size_t titles = records - (update ? 1 : 0);

    // The titles the game could play; Open must refuse with NoPlayableTitle exactly when there are
    // titles and this stays 0.
    std::size_t playable = 0;
    for (std::size_t t = 0; t < titles; ++t) {
        playable += FindRecordProblem(RecordAt(data, t + (update ? 1 : 0))) ? 0 : 1;
    }

    auto opened = FilmList::Open(path);
    if (auto* error = std::get_if<FilmListError>(&opened)) {
        FUZZ_CHECK(error->Message.find(path) != std::string::npos);
        switch (error->What) {
        case FilmListError::Kind::NoTitle:
            FUZZ_CHECK(titles == 0);
            break;
        case FilmListError::Kind::NoPlayableTitle:
            FUZZ_CHECK(titles > 0 && playable == 0);
            break;
        case FilmListError::Kind::TooManyTitles:
            FUZZ_CHECK(titles > static_cast<std::size_t>(MaxMovieCount));
            break;
        case FilmListError::Kind::Missing:
        case FilmListError::Kind::CannotOpen:
        case FilmListError::Kind::ReadFailed:
            // The scratch file was just written, so any of these three is a finding.
            FUZZ_CHECK(false && "a regular file that is there opens and reads");
        }
    } else {
        const FilmList& list = std::get<FilmList>(opened);
        FUZZ_CHECK(titles > 0 && playable > 0);
        FUZZ_CHECK(list.HasUpdateRecord() == update);
        FUZZ_CHECK(list.MovieCount() == titles);
        std::string caption;
        // With data[1] = 3 and 10 titles, the expected suffix is " (Update 3) - 10 filmova".
        if (update) {
            caption += " (Update " + std::to_string(data[1]) + ")";
        }
        caption += " - " + std::to_string(titles) + " filmova";
        FUZZ_CHECK(list.CaptionSuffix() == caption);
        // At most 64 titles are compared, so a large file costs a bounded time per input.
        for (std::size_t t = 0; t < titles && t < 64; ++t) {
            const TCellString title = list.ReadTitle(static_cast<std::uint16_t>(t));
            FUZZ_CHECK(std::memcmp(&title, data + (t + (update ? 1 : 0)) * FilmRecordSize,
                                   FilmRecordSize) == 0);
        }
        // Every title the game draws can be played, however few of them there are.
        fuzz::InputRandom random(static_cast<std::uint32_t>(size) * 2654435761u + data[0]);
        for (int draw = 0; draw < 8; ++draw) {
            FUZZ_CHECK(!FindRecordProblem(list.DrawTitle(random)));
        }
    }

    // check passes exactly when every title can be played and the file is whole.
    const ToolRun check = Films({"check", path});
    // A file with a partial last record is expected to fail check even when every title is
    // playable.
    bool allPlayable = titles > 0 && titles <= static_cast<std::size_t>(MaxMovieCount) &&
                       size % FilmRecordSize == 0;
    for (std::size_t t = 0; t < titles && allPlayable; ++t) {
        allPlayable = !FindRecordProblem(RecordAt(data, t + (update ? 1 : 0)));
    }
    FUZZ_CHECK((check.Code == films::ExitSuccess) == allPlayable);
    // Any other exit code, such as a usage error, is a finding.
    FUZZ_CHECK(check.Code == films::ExitSuccess || check.Code == films::ExitRefused);

    // list then build gives the same records: the update number and every title's cells up to
    // its end cell (the bytes after those, which nothing reads, are written as zeros). A listing
    // build would not reproduce is never passed off as a good one.
    const ToolRun list = Films({"list", path});
    FUZZ_CHECK(list.Code == films::ExitSuccess || list.Code == films::ExitRefused);
    // A refused list must say why on its error stream, and leaves nothing to rebuild.
    if (list.Code != films::ExitSuccess) {
        FUZZ_CHECK(!list.Err.empty());
        return 0;
    }
    const std::string text = fuzz::WriteScratchFile("lista.txt", list.Out);
    const std::string rebuilt = fuzz::ScratchFolder() + "/rebuilt.dat";
    std::vector<std::string> args = {"build", text, rebuilt};
    // The update number is passed back, so build can reproduce the update record.
    if (update) {
        args.push_back("--update=" + std::to_string(data[1]));
    }
    const ToolRun build = Films(args);
    FUZZ_CHECK(build.Code == films::ExitSuccess);
    const std::string bytes = ReadBack(rebuilt);
    // A list that passed gives one rebuilt record per whole input record.
    FUZZ_CHECK(bytes.size() == records * FilmRecordSize);
    const auto* again = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (update) {
        FUZZ_CHECK(again[1] == data[1]);
    }
    // The cells are compared only up to and including the first EndCell, since build writes zeros
    // after it.
    for (std::size_t r = update ? 1 : 0; r < records; ++r) {
        const TCellString before = RecordAt(data, r);
        const TCellString after = RecordAt(again, r);
        for (int n = 1; n <= CellStringCapacity; ++n) {
            FUZZ_CHECK(std::memcmp(&before.Cell(n), &after.Cell(n), 3) == 0);
            if (before.Cell(n) == EndCell) {
                break;
            }
        }
    }
    return 0;
}
