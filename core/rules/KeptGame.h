// The game in progress kept when the player leaves it (Igra.nastavak in the state folder): its
// bytes, read, written and taken back under the file's lock (docs/kept-game.md).
#pragma once

#include "CellString.h"
#include "GameRules.h"
#include "LockedUpdate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trivel {

inline constexpr const char* KeptGameFileName = "Igra.nastavak";

// The file's layout: the 8-byte header (magic and version), the title's 120-byte record, the
// misses, the points (little-endian), the letters tried as 30 bits, and a checksum of all that.
inline constexpr std::string_view KeptGameMagic{"TIGR", 4};
inline constexpr std::uint8_t KeptGameVersion = 1;
inline constexpr std::size_t KeptGameBytesSize = 8 + 120 + 1 + 2 + 4 + 4;

// What a game in progress needs to go on exactly where it was left: the board, the gallows and
// the points follow from these.
struct KeptGame {
    // The title's record as the film list holds it, byte for byte.
    TCellString Title = TCellString::Empty();
    // Over the whole game (0..9: the tenth ends it).
    std::uint8_t Misses = 0;
    std::uint16_t Score = 0;
    // By letter index 1..30, the letters tried in this title.
    std::array<bool, 31> UsedLetters{};

    friend bool operator==(const KeptGame& a, const KeptGame& b);
};

// Whether a letter of the kept game was played: it has points, misses or a letter tried.
bool KeptGameHasPlay(const KeptGame& game);

// The game `state` is playing, to keep; nothing when no title is being guessed.
std::optional<KeptGame> KeptGameOf(const GameState& state);
// The state of a game taken back: the title on its board, its letters tried, misses and points.
GameState ResumedState(const KeptGame& game);

// The file's bytes for `game`.
std::string KeptGameBytes(const KeptGame& game);
// The game of the file's bytes. Throws FileError naming `path` and saying why when they are not
// a game this program kept (cut, damaged, another kind of file, a version it does not know, or a
// game that could not be going on).
KeptGame ParseKeptGame(std::string_view bytes, const std::string& path);

// The game the file at `path` holds; nothing when it is missing or empty. Throws FileError naming
// the file (left as it is) when it cannot be read or holds no game this program kept.
std::optional<KeptGame> ReadKeptGame(const std::string& path);
// Keeps `game` in the file at `path` under its lock (a new file, or in place of the one kept
// before), saved as every data file is (SaveFile.h). Throws FileError; the file is then as it was.
void WriteKeptGame(const std::string& path, const KeptGame& game, LockControl& control);
// Takes the game out of the file at `path` under its lock and removes the file, so that two games
// started at once never both go on with it: the game, or nothing when there was none (another
// game took it first). Throws FileError when the file cannot be read or is not one this program
// kept; it is then left as it is.
std::optional<KeptGame> TakeKeptGame(const std::string& path, LockControl& control);

} // namespace trivel
