// The titles already drawn, so that no title comes again before every title of the list has: the
// draw that keeps to it, and its small file in the state folder, kept across runs.
#pragma once

#include "FilmList.h"
#include "LockedUpdate.h"
#include "Random.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* TitleBagFileName = "Naslovi.odigrani";
// The first line of the file, with its version.
inline constexpr std::string_view TitleBagHeader = "trivel-naslovi 1";
// A save of the bag waits no longer than this for another running game to let go of the file;
// the draws it held are saved with the next one (or at the end of the run).
inline constexpr std::chrono::milliseconds TitleBagLockWait{300};

// The titles of one list drawn since the bag was last filled again.
struct TitleBag {
    // Which list the bag is of (FilmListHash); another list starts a new bag.
    std::uint64_t ListHash = 0;
    // By title number (0-based), one place a title of the list.
    std::vector<bool> Drawn;

    // An empty bag for a list of `count` titles.
    static TitleBag Fresh(std::uint64_t listHash, std::size_t count);
    bool Has(std::uint16_t t) const { return Drawn.at(t); }
    std::size_t Left() const;
    // The title numbers not drawn yet, in their order.
    std::vector<std::uint16_t> NotDrawn() const;
    friend bool operator==(const TitleBag&, const TitleBag&) = default;
};

// A hash (64-bit FNV-1a) of the list's number of titles and every title record's bytes: a list
// changed by even one letter is another list. Throws FileError when a record cannot be read.
std::uint64_t FilmListHash(const FilmList& films);

// The file's bytes: the header, "lista" and the hash in hex, "naslova" and the number of titles,
// "izvuceni" and a bit a title in hex (title 0 the top bit of the first digit).
std::string TitleBagBytes(const TitleBag& bag);
// The bag the bytes hold, or nothing when they are no bag file this version wrote.
std::optional<TitleBag> ParseTitleBag(std::string_view bytes);

// Draws the next title with `bag`: first as FilmList::DrawTitleNumber draws, so a title not yet
// drawn comes exactly as it always did; a title drawn already is replaced by one of those left,
// chosen evenly by `random`. Each title left is thus equally likely. A title that cannot be
// played is put in the bag and another drawn. A full bag is emptied first, but for the titles of
// `keepOut` (those of the game running), so that a game going on over the end of one round never
// meets one of its titles again; `drawn` receives the title's number. Throws FileError when
// reading fails or no title can be played.
TCellString DrawFromBag(const FilmList& films, RandomSource& random, TitleBag& bag,
                        const std::vector<std::uint16_t>& keepOut = {},
                        std::uint16_t* drawn = nullptr);

// The bag of a run, kept in its file so that runs of the game one after another, and games
// running at once, share one bag. A draw is made at once on the caller's thread, from the bag as
// the file holds it now (read without its lock: a save replaces the file whole) with this run's
// draws not saved yet on top; the save, a locked read-change-save that adds this run's draws to
// whatever the file holds then, runs on a thread of its own, so that a slow disk or another game
// holding the lock never keeps the player waiting for a title (docs/play-state.md). A save that
// fails keeps its draws for the next one. Without a file (no state folder), or while the file
// cannot be used, the run draws from its own copy, told once on stderr.
class TitleBagFile {
public:
    // `path` empty: no file. `folder` and `base` as for MakePlayerFolder, the folder made at the
    // first save when `base` is not empty.
    TitleBagFile(std::string path, std::string folder, std::string base);
    TitleBagFile(TitleBagFile&&) noexcept;
    TitleBagFile& operator=(TitleBagFile&&) = delete;
    // The draws not saved yet are saved first, waiting at most ExitLockWait (one wait for the
    // lock, as the end of the program waits for the scores): then a wait for the lock is left.
    ~TitleBagFile();

    // The next title (DrawFromBag), none of those of the game running. Throws FileError only
    // when no title can be drawn.
    TCellString Draw(const FilmList& films, RandomSource& random);
    // A new game: its titles so far are none.
    void NewGame() { game_.clear(); }

    const TitleBag& Bag() const { return bag_; }
    // Waits at most `wait` for the saves of the draws so far to be done or to have failed; true
    // when nothing is left to save.
    bool Flush(std::chrono::milliseconds wait);
    // The messages told so far (at most one a run): for tests.
    std::vector<std::string> Told() const;

private:
    struct Saver;
    // The bag the file holds now, with the draws not saved yet on top; bag_ as it is when the file
    // holds none of this list.
    void Refresh(const FilmList& films);

    std::optional<std::uint64_t> hash_;
    TitleBag bag_;
    // The titles drawn since NewGame.
    std::vector<std::uint16_t> game_;
    // On the heap, shared with the saver's thread.
    std::unique_ptr<Saver> saver_;
};

} // namespace trivel
