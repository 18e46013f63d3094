// The bag of titles drawn: the draw that keeps to it, its file's bytes, and its locked file.
#include "TitleBag.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "FileError.h"
#include "ScoreKeeping.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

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

namespace {

// What one draw did to the bag, to be done again on the bag the file holds when it is saved.
struct BagChange {
    // The bag was full and began a new round (emptied but for the game's titles) first.
    bool NewRound = false;
    // The titles it put in the bag: those drawn (unplayable ones too), and after a new round
    // the game's titles kept out of it.
    std::vector<std::uint16_t> Titles;
};

BagChange ChangeOf(const TitleBag& before, const TitleBag& after) {
    BagChange change;
    for (std::size_t t = 0; t < after.Drawn.size() && t < before.Drawn.size(); ++t) {
        change.NewRound = change.NewRound || (before.Drawn[t] && !after.Drawn[t]);
    }
    for (std::size_t t = 0; t < after.Drawn.size(); ++t) {
        if (after.Drawn[t] && (change.NewRound || t >= before.Drawn.size() || !before.Drawn[t])) {
            change.Titles.push_back(static_cast<std::uint16_t>(t));
        }
    }
    return change;
}

// `change` done on `bag`. A new round empties the bag only when it is full there too: when
// another running game began the new round first, this run's titles join that round.
void Apply(TitleBag& bag, const BagChange& change) {
    if (change.NewRound && bag.Left() == 0) {
        std::fill(bag.Drawn.begin(), bag.Drawn.end(), false);
    }
    for (const std::uint16_t t : change.Titles) {
        if (t < bag.Drawn.size()) {
            bag.Drawn[t] = true;
        }
    }
}

} // namespace

// The draws waiting to be saved, and the thread that saves them; every member after `mutex` is
// guarded by it.
struct TitleBagFile::Saver {
    Saver(std::string path, std::string folder, std::string base)
        : Path(std::move(path)), Folder(std::move(folder)), Base(std::move(base)) {}
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;
    ~Saver();

    void Queue(BagChange change, std::uint64_t hash, std::size_t count);
    void Tell(const std::string& message);
    // The saver's loop: every change that waits is saved, until the end.
    void Write();
    // One locked read-change-save of the file with `batch` done on it; false when it failed.
    bool Save(const std::vector<BagChange>& batch, std::uint64_t hash, std::size_t count);

    const std::string Path, Folder, Base;
    // Only the saver waits on it; Leave is set by the end that gives up.
    LockControl Control{TitleBagLockWait};

    mutable std::mutex mutex;
    std::condition_variable wake; // a change waits, or the end came
    std::condition_variable idle; // a save was done or failed, or the saver ended
    // The changes not saved yet, in the order drawn; the first `saving` are being saved.
    std::vector<BagChange> pending;
    std::size_t saving = 0;
    bool queued = false; // changes came since the saver last took them
    bool ending = false;
    bool finished = false;
    std::uint64_t hash = 0;
    std::size_t count = 0;
    std::vector<std::string> told;
    std::thread writer;
};

void TitleBagFile::Saver::Tell(const std::string& message) {
    {
        const std::lock_guard lock(mutex);
        if (!told.empty()) {
            return;
        }
        told.push_back(message);
    }
    std::fprintf(stderr, "trivel: %s\n", message.c_str());
}

void TitleBagFile::Saver::Queue(BagChange change, std::uint64_t listHash, std::size_t titles) {
    const std::lock_guard lock(mutex);
    pending.push_back(std::move(change));
    hash = listHash;
    count = titles;
    queued = true;
    if (!writer.joinable()) {
        writer = std::thread([this] { Write(); });
    }
    wake.notify_one();
}

void TitleBagFile::Saver::Write() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return ending || queued; });
        queued = false;
        if (pending.empty()) {
            if (ending) {
                break;
            }
            continue;
        }
        // Everything that waits, those a failed save left included, in one save.
        const std::vector<BagChange> batch = pending;
        saving = batch.size();
        const std::uint64_t listHash = hash;
        const std::size_t titles = count;
        lock.unlock();
        const bool saved = Save(batch, listHash, titles);
        lock.lock();
        if (saved) {
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(saving));
        }
        saving = 0;
        idle.notify_all();
        // At the end, one try for what waits: a failed one is not tried again.
        if (ending && (!saved || pending.empty())) {
            break;
        }
    }
    finished = true;
    idle.notify_all();
}

bool TitleBagFile::Saver::Save(const std::vector<BagChange>& batch, std::uint64_t listHash,
                               std::size_t titles) {
    try {
        if (!Base.empty()) {
            MakePlayerFolder(Folder, Base);
        }
        LockedUpdate(
            Path, BagFileKind(),
            [&](std::string& bytes) {
                TitleBag bag = TitleBag::Fresh(listHash, titles);
                if (!bytes.empty()) {
                    std::optional<TitleBag> kept = ParseTitleBag(bytes);
                    if (!kept) {
                        Tell(Path + ": datoteka odigranih naslova je oštećena; počinje nova vreća "
                                    "naslova");
                    } else if (kept->ListHash == listHash && kept->Drawn.size() == titles) {
                        bag = std::move(*kept);
                    }
                    // Else another film list: its bag says nothing of this one's titles.
                }
                for (const BagChange& change : batch) {
                    Apply(bag, change);
                }
                bytes = TitleBagBytes(bag);
                return true;
            },
            Control);
        return true;
    } catch (const FileError& error) {
        // Left at the end of the program: nothing to tell the player who has gone.
        if (error.Code() != ECANCELED) {
            Tell(std::string(error.what()) + "; naslovi se pamte samo do kraja igre");
        }
        return false;
    }
}

TitleBagFile::Saver::~Saver() {
    std::unique_lock lock(mutex);
    if (!writer.joinable()) {
        return;
    }
    ending = true;
    wake.notify_all();
    // As long as the end of the program tries the score table's lock: then a wait for the lock
    // is left, and the run's last draws are not kept.
    if (!idle.wait_for(lock, ExitLockWait, [this] { return finished; })) {
        Control.Leave = true;
    }
    lock.unlock();
    writer.join();
}

TitleBagFile::TitleBagFile(std::string path, std::string folder, std::string base) {
    if (!path.empty()) {
        saver_ = std::make_unique<Saver>(std::move(path), std::move(folder), std::move(base));
    }
}

TitleBagFile::TitleBagFile(TitleBagFile&&) noexcept = default;
TitleBagFile::~TitleBagFile() = default;

std::vector<std::string> TitleBagFile::Told() const {
    if (!saver_) {
        return {};
    }
    const std::lock_guard lock(saver_->mutex);
    return saver_->told;
}

bool TitleBagFile::Flush(std::chrono::milliseconds wait) {
    if (!saver_) {
        return true;
    }
    std::unique_lock lock(saver_->mutex);
    saver_->idle.wait_for(lock, wait, [this] {
        return saver_->finished || (saver_->saving == 0 && !saver_->queued);
    });
    return saver_->pending.empty();
}

void TitleBagFile::Refresh(const FilmList& films) {
    std::optional<TitleBag> kept;
    try {
        const UniqueFd file = OpenDataFile(saver_->Path);
        const LockedFileKind& kind = BagFileKind();
        kept = ParseTitleBag(ReadWholeUpTo(file.Get(), saver_->Path, kind.MaxBytes, kind.TooLarge));
    } catch (const FileError&) {
        // Missing, or not to be used: the run's own bag goes on, and the save says why.
        return;
    }
    if (!kept || kept->ListHash != *hash_ || kept->Drawn.size() != films.MovieCount()) {
        return;
    }
    // A change both in the file and still waiting (its save just done) is done twice: that puts
    // in the same titles again, and a new round only empties a full bag.
    const std::lock_guard lock(saver_->mutex);
    for (const BagChange& change : saver_->pending) {
        Apply(*kept, change);
    }
    bag_ = std::move(*kept);
}

TCellString TitleBagFile::Draw(const FilmList& films, RandomSource& random) {
    if (!hash_) {
        hash_ = FilmListHash(films);
    }
    if (bag_.ListHash != *hash_ || bag_.Drawn.size() != films.MovieCount()) {
        bag_ = TitleBag::Fresh(*hash_, films.MovieCount());
    }
    if (saver_) {
        // The titles other running games drew show in the file as soon as they are saved.
        Refresh(films);
    }
    const TitleBag before = bag_;
    std::uint16_t number = 0;
    TCellString title = DrawFromBag(films, random, bag_, game_, &number);
    game_.push_back(number);
    if (saver_) {
        saver_->Queue(ChangeOf(before, bag_), *hash_, films.MovieCount());
    }
    return title;
}

} // namespace trivel
