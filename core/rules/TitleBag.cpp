// The bag of titles drawn: the draw that keeps to it, its file's bytes, and its locked file.
#include "TitleBag.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "FileError.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

namespace trivel {

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * FnvPrime;
    }
}

constexpr const char* HexDigits = "0123456789abcdef";

// A line "word value" of the bytes, from `at` on; `at` moves past its "\n".
std::optional<std::string_view> Field(std::string_view bytes, std::size_t& at,
                                      std::string_view word) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (line.size() <= word.size() || line.substr(0, word.size()) != word ||
        line[word.size()] != ' ') {
        return std::nullopt;
    }
    return line.substr(word.size() + 1);
}

template <typename Number> std::optional<Number> NumberOf(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

UniqueFd OpenOrCreateBag(const std::string& path) {
    return OpenOrCreateDataFile(path, 0600);
}

const LockedFileKind& BagFileKind() {
    static const LockedFileKind kind = [] {
        LockedFileKind made;
        made.OpenOrCreate = OpenOrCreateBag;
        // The header and three short lines, and a hex digit for every four titles.
        made.MaxBytes = 128 + MaxMovieCount / 4 + 1;
        made.TooLarge = "datoteka odigranih naslova je oštećena (nije je napisala ova igra)";
        made.LockRefusalEnd = "";
        made.ReplacedEnd = "";
        return made;
    }();
    return kind;
}

} // namespace

TitleBag TitleBag::Fresh(std::uint64_t listHash, std::size_t count) {
    TitleBag bag;
    bag.ListHash = listHash;
    bag.Drawn.assign(count, false);
    return bag;
}

std::size_t TitleBag::Left() const {
    return static_cast<std::size_t>(std::count(Drawn.begin(), Drawn.end(), false));
}

std::vector<std::uint16_t> TitleBag::NotDrawn() const {
    std::vector<std::uint16_t> left;
    for (std::size_t t = 0; t < Drawn.size(); ++t) {
        if (!Drawn[t]) {
            left.push_back(static_cast<std::uint16_t>(t));
        }
    }
    return left;
}

std::uint64_t FilmListHash(const FilmList& films) {
    std::uint64_t hash = FnvOffset;
    const std::uint16_t count = films.MovieCount();
    Mix(hash, &count, sizeof count);
    for (std::uint16_t t = 0; t < count; ++t) {
        const TCellString title = films.ReadTitle(t);
        Mix(hash, &title, sizeof title);
    }
    return hash;
}

std::string TitleBagBytes(const TitleBag& bag) {
    std::string bytes(TitleBagHeader);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(bag.ListHash));
    bytes += "\nlista ";
    bytes += hash;
    bytes += "\nnaslova " + std::to_string(bag.Drawn.size()) + "\nizvuceni ";
    for (std::size_t t = 0; t < bag.Drawn.size(); t += 4) {
        int digit = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            digit = digit * 2 + (t + b < bag.Drawn.size() && bag.Drawn[t + b] ? 1 : 0);
        }
        bytes += HexDigits[digit];
    }
    bytes += '\n';
    return bytes;
}

std::optional<TitleBag> ParseTitleBag(std::string_view bytes) {
    std::size_t at = 0;
    const std::size_t headerEnd = bytes.find('\n');
    if (headerEnd == std::string_view::npos || bytes.substr(0, headerEnd) != TitleBagHeader) {
        return std::nullopt;
    }
    at = headerEnd + 1;
    const auto hashText = Field(bytes, at, "lista");
    const auto countText = Field(bytes, at, "naslova");
    const auto drawnText = Field(bytes, at, "izvuceni");
    if (!hashText || !countText || !drawnText || at != bytes.size() || hashText->size() != 16) {
        return std::nullopt;
    }
    const auto hash = NumberOf<std::uint64_t>(*hashText, 16);
    const auto count = NumberOf<std::uint32_t>(*countText, 10);
    if (!hash || !count || *count == 0 || *count > MaxMovieCount ||
        drawnText->size() != (*count + 3) / 4) {
        return std::nullopt;
    }
    TitleBag bag = TitleBag::Fresh(*hash, *count);
    for (std::size_t d = 0; d < drawnText->size(); ++d) {
        const int digit = HexValue((*drawnText)[d]);
        if (digit < 0) {
            return std::nullopt;
        }
        for (std::size_t b = 0; b < 4; ++b) {
            const bool drawn = (digit >> (3 - b)) & 1;
            const std::size_t t = d * 4 + b;
            if (t >= bag.Drawn.size()) {
                // The bits past the last title are none of a title's.
                if (drawn) {
                    return std::nullopt;
                }
                continue;
            }
            bag.Drawn[t] = drawn;
        }
    }
    return bag;
}

TCellString DrawFromBag(const FilmList& films, RandomSource& random, TitleBag& bag,
                        const std::vector<std::uint16_t>& keepOut, std::uint16_t* drawn) {
    int emptied = 0;
    for (;;) {
        if (bag.Left() == 0) {
            if (emptied == 2) {
                // Every title of the list was tried since the bag was emptied: none can be played.
                throw FileError("Filmovi.dat: none of its titles can be played");
            }
            std::fill(bag.Drawn.begin(), bag.Drawn.end(), false);
            // The first time the game's own titles stay out; should nothing else be playable,
            // the second time they come back.
            if (emptied == 0 && keepOut.size() < bag.Drawn.size()) {
                for (const std::uint16_t t : keepOut) {
                    if (t < bag.Drawn.size()) {
                        bag.Drawn[t] = true;
                    }
                }
            }
            ++emptied;
        }
        std::uint16_t t = films.DrawTitleNumber(random);
        if (bag.Has(t)) {
            const std::vector<std::uint16_t> left = bag.NotDrawn();
            t = left[std::min<std::size_t>(random.Random(static_cast<std::uint32_t>(left.size())),
                                           left.size() - 1)];
        }
        bag.Drawn[t] = true;
        TCellString title = films.ReadTitle(t);
        if (!FindRecordProblem(title)) {
            if (drawn != nullptr) {
                *drawn = t;
            }
            return title;
        }
    }
}

TitleBagFile::TitleBagFile(std::string path, std::string folder, std::string base)
    : path_(std::move(path)), folder_(std::move(folder)), base_(std::move(base)) {}

void TitleBagFile::Tell(const std::string& message) {
    if (!told_.empty()) {
        return;
    }
    told_.push_back(message);
    std::fprintf(stderr, "trivel: %s\n", message.c_str());
}

TCellString TitleBagFile::Draw(const FilmList& films, RandomSource& random) {
    if (!hash_) {
        hash_ = FilmListHash(films);
    }
    if (bag_.ListHash != *hash_ || bag_.Drawn.size() != films.MovieCount()) {
        bag_ = TitleBag::Fresh(*hash_, films.MovieCount());
    }
    std::uint16_t number = 0;
    if (path_.empty()) {
        TCellString title = DrawFromBag(films, random, bag_, game_, &number);
        game_.push_back(number);
        return title;
    }
    // The draw runs under the file's lock, on the bag the file holds, so that a title another
    // running game drew meanwhile is not drawn here too.
    std::optional<TCellString> drawn;
    std::exception_ptr drawError;
    try {
        if (!base_.empty()) {
            MakePlayerFolder(folder_, base_);
        }
        LockControl control{TitleBagLockWait};
        LockedUpdate(
            path_, BagFileKind(),
            [&](std::string& bytes) {
                if (!bytes.empty()) {
                    std::optional<TitleBag> kept = ParseTitleBag(bytes);
                    if (!kept) {
                        Tell(path_ + ": datoteka odigranih naslova je oštećena; počinje nova vreća "
                                     "naslova");
                    } else if (kept->ListHash == *hash_ &&
                               kept->Drawn.size() == films.MovieCount()) {
                        bag_ = std::move(*kept);
                    } else {
                        // Another film list: its bag says nothing of this one's titles.
                        bag_ = TitleBag::Fresh(*hash_, films.MovieCount());
                    }
                }
                try {
                    drawn = DrawFromBag(films, random, bag_, game_, &number);
                } catch (...) {
                    drawError = std::current_exception();
                    return false;
                }
                bytes = TitleBagBytes(bag_);
                return true;
            },
            control);
    } catch (const FileError& error) {
        if (!drawError) {
            Tell(std::string(error.what()) + "; naslovi se pamte samo do kraja igre");
        }
    }
    if (drawError) {
        std::rethrow_exception(drawError);
    }
    if (!drawn) {
        // The file could not be used: the run's own bag keeps titles from coming twice.
        drawn = DrawFromBag(films, random, bag_, game_, &number);
    }
    game_.push_back(number);
    return *drawn;
}

} // namespace trivel
