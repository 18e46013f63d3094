// Fuzz target: a UTF-8 text list through the film-list compiler; what it accepts must list back
// to text that compiles to the same titles, and what it refuses is reported in bounded messages.
#include "FilmList.h"
#include "FilmText.h"
#include "FuzzSupport.h"

#include <cstring>

using namespace trivel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const films::CompiledList list = films::CompileList(text);

    FUZZ_CHECK(list.Errors.size() <= films::MaxListMessages);
    FUZZ_CHECK(list.Warnings.size() <= films::MaxListMessages);
    FUZZ_CHECK(list.MoreErrors == 0 || list.Errors.size() == films::MaxListMessages);
    for (const films::ListMessage& error : list.Errors) {
        // One line each: no echo of the input's line breaks, and no whole long word.
        FUZZ_CHECK(error.Text.find('\n') == std::string::npos);
        FUZZ_CHECK(error.Text.size() < 200);
    }
    if (!list.Ok()) {
        return 0;
    }
    FUZZ_CHECK(!list.Titles.empty());
    FUZZ_CHECK(list.Titles.size() <= static_cast<std::size_t>(MaxMovieCount));

    // Accepted titles are playable records, and their lines compile to the same bytes.
    std::string listing;
    for (const TCellString& title : list.Titles) {
        FUZZ_CHECK(!FindRecordProblem(title));
        const films::TitleLine line = films::FormatTitleLine(title);
        FUZZ_CHECK(line.Text.has_value());
        listing += *line.Text + "\n";
    }
    const films::CompiledList again = films::CompileList(listing);
    FUZZ_CHECK(again.Ok());
    FUZZ_CHECK(again.Titles.size() == list.Titles.size());
    FUZZ_CHECK(FilmFileBytes(again.Titles, 3) == FilmFileBytes(list.Titles, 3));
    return 0;
}
