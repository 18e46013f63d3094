// The titles already drawn, so that no title comes again before every title of the list has: the
// draw that keeps to it, and its small file in the state folder, kept across runs.
#pragma once

#include "FilmList.h"
#include "LockedUpdate.h"
#include "Random.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* TitleBagFileName = "Naslovi.odigrani";
// The first line of the file, with its version.
inline constexpr std::string_view TitleBagHeader = "trivel-naslovi 1";
// A draw waits no longer than this for another running game to let go of the file: past it the
// game draws from its own copy of the bag rather than keep the player waiting for a title.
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

// The bag of a run: read, drawn from and saved at each draw under the file's lock, so that two
// games running at once share one bag. Without a file (no state folder), or when the file cannot
// be used, the run draws from its own copy, told once on stderr.
class TitleBagFile {
public:
    // `path` empty: no file. `folder` and `base` as for MakePlayerFolder, the folder made at the
    // first save when `base` is not empty.
    TitleBagFile(std::string path, std::string folder, std::string base);

    // The next title (DrawFromBag), none of those of the game running. Throws FileError only
    // when no title can be drawn.
    TCellString Draw(const FilmList& films, RandomSource& random);
    // A new game: its titles so far are none.
    void NewGame() { game_.clear(); }

    const TitleBag& Bag() const { return bag_; }
    // The messages told so far (at most one a run): for tests.
    const std::vector<std::string>& Told() const { return told_; }

private:
    void Tell(const std::string& message);

    std::string path_, folder_, base_;
    std::optional<std::uint64_t> hash_;
    TitleBag bag_;
    std::vector<std::string> told_;
    // The titles drawn since NewGame.
    std::vector<std::uint16_t> game_;
};

} // namespace trivel
