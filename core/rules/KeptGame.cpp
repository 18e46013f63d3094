// The kept game's file: its bytes checked to the last one, and its write and take under a lock.
#include "KeptGame.h"

#include "DataFile.h"
#include "FileError.h"
#include "FilmList.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trivel {

namespace {

constexpr const char* ForeignReason = "datoteku nije napisala ova igra";
constexpr const char* CutReason = "datoteka je skraćena";
constexpr const char* DamagedReason = "datoteka je oštećena";
// The checksum fills the last 4 of the 139 bytes (8 + 120 + 1 + 2 + 4 + 4). It therefore sits at
// offset 135 and covers bytes 0 to 134.
constexpr std::size_t ChecksumAt = KeptGameBytesSize - 4;

// FNV-1a: a byte changed anywhere changes it, so a damaged file is never played as a game.
std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // The byte is cast to unsigned char so that bytes above 127 are mixed in as 128..255
        // rather than sign-extended. Each byte is XORed in before the multiply, as FNV-1a does.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Writes the low `size` bytes of `value`, least significant first, and drops the higher ones. For
// example, 300 with size 2 gives 0x2C then 0x01.
void PutLittle(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// The inverse of PutLittle: 0x2C, 0x01 read back as 300. The caller must see that at + size is
// within `bytes`; ParseKeptGame does this by checking the exact size first.
std::uint32_t GetLittle(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])}
                 << (8 * i);
    }
    return value;
}

// Letters of the title still hidden once `used` are tried.
int HiddenLetters(const TCellString& title, const std::array<bool, 31>& used) {
    // Starts from KolikoSlova(title) and takes one off for each tried letter that SPos finds in
    // the title. For example, 7 with 3 tried letters found leaves 4 hidden. Zero or less means
    // nothing is left to guess.
    int hidden = KolikoSlova(title);
    // Index 0 is skipped: letters run from 1 to LetterCount, and slot 0 of UsedLetters stands for
    // no letter.
    for (int i = 1; i <= LetterCount; ++i) {
        const auto letter = static_cast<LetterIndex>(i);
        if (used[letter] && SPos(AlphabetLetter(letter), title) != 0) {
            --hidden;
        }
    }
    return hidden;
}

// Counts the tried letters that SPos does not find in the title. ParseKeptGame requires this to be
// no more than the game's total misses, since earlier titles may add misses but this one cannot
// have fewer.
int MissesInTitle(const TCellString& title, const std::array<bool, 31>& used) {
    int misses = 0;
    for (int i = 1; i <= LetterCount; ++i) {
        const auto letter = static_cast<LetterIndex>(i);
        if (used[letter] && SPos(AlphabetLetter(letter), title) == 0) {
            ++misses;
        }
    }
    return misses;
}

const LockedFileKind& KeptFileKind() {
    // Built once on first use (function-local statics are initialised once) and then shared by the
    // read, the write and the take.
    static const LockedFileKind kind = [] {
        LockedFileKind made;
        made.OpenOrCreate = [](const std::string& path) {
            // 0600: only the owner may read or write the file.
            return OpenOrCreateDataFile(path, 0600);
        };
        // Room for a longer file of a later version, to be refused by its version, not its size.
        made.MaxBytes = 4096;
        made.TooLarge = ForeignReason;
        made.LockRefusalEnd = "; nije menjana";
        made.ReplacedEnd = "; nije menjana";
        return made;
    }();
    return kind;
}

bool Missing(const std::string& path) {
    // True only when the name is absent. Any other failure of access answers false, so
    // TakeKeptGame goes on and lets the locked open report it.
    return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

} // namespace

bool operator==(const KeptGame& a, const KeptGame& b) {
    // The title is compared as raw bytes over the whole record, including any bytes past its text,
    // just as the file stores it.
    return std::memcmp(&a.Title, &b.Title, sizeof(TCellString)) == 0 && a.Misses == b.Misses &&
           a.Score == b.Score && a.UsedLetters == b.UsedLetters;
}

bool KeptGameHasPlay(const KeptGame& game) {
    // begin() + 1 leaves out slot 0, which is no letter.
    return game.Score > 0 || game.Misses > 0 ||
           std::any_of(game.UsedLetters.begin() + 1, game.UsedLetters.end(),
                       [](bool used) { return used; });
}

std::optional<KeptGame> KeptGameOf(const GameState& state) {
    if (!state.GameActive) {
        return std::nullopt;
    }
    KeptGame game;
    game.Title = state.CurrentTitle;
    game.Misses = state.Misses;
    game.Score = state.Score;
    game.UsedLetters = state.UsedLetters;
    // Slot 0 is no letter and is not written to the file. Clearing it lets a kept game compare
    // equal to the one read back from its bytes.
    game.UsedLetters[0] = false;
    return game;
}

GameState ResumedState(const KeptGame& game) {
    GameState state;
    // StartTitle comes first, and the kept fields are assigned after it. The state then holds the
    // kept values, whatever StartTitle set them to.
    StartTitle(state, game.Title);
    state.UsedLetters = game.UsedLetters;
    state.Misses = game.Misses;
    state.Score = game.Score;
    // LettersLeft is not stored in the file; it is recomputed from the title and the letters
    // tried.
    state.LettersLeft = static_cast<std::uint8_t>(HiddenLetters(game.Title, game.UsedLetters));
    return state;
}

std::string KeptGameBytes(const KeptGame& game) {
    // The 8-byte header is the 4 magic bytes, the version at offset 4, and three zero bytes at
    // 5..7 that ParseKeptGame requires to stay zero.
    std::string bytes(KeptGameMagic);
    bytes.push_back(static_cast<char>(KeptGameVersion));
    bytes.append(3, '\0');
    bytes.append(reinterpret_cast<const char*>(&game.Title), sizeof(TCellString));
    bytes.push_back(static_cast<char>(game.Misses));
    PutLittle(bytes, game.Score, 2);
    std::uint32_t letters = 0;
    // Letter i goes to bit i - 1, so letter 1 is bit 0 and letter 30 is bit 29. Higher bits stay
    // clear, and ParseKeptGame refuses a file that sets them.
    for (int i = 1; i <= LetterCount; ++i) {
        if (game.UsedLetters[static_cast<std::size_t>(i)]) {
            letters |= 1u << (i - 1);
        }
    }
    PutLittle(bytes, letters, 4);
    // Appended last, over the 135 bytes written before it.
    PutLittle(bytes, Checksum(bytes), 4);
    return bytes;
}

KeptGame ParseKeptGame(std::string_view bytes, const std::string& path) {
    // Fewer than 5 bytes leave no version to read. Empty input is reported as cut; 1 to 4 bytes as
    // a file of another kind.
    if (bytes.size() < KeptGameMagic.size() + 1) {
        throw FileError::Named(path, bytes.empty() ? CutReason : ForeignReason);
    }
    if (bytes.substr(0, KeptGameMagic.size()) != KeptGameMagic) {
        throw FileError::Named(path, ForeignReason);
    }
    // The version is checked before the size, so a file of another version, of any length, gets
    // the version message rather than cut or damaged.
    const auto version = static_cast<unsigned char>(bytes[4]);
    if (version != KeptGameVersion) {
        throw FileError::Named(path, "igru je sačuvala druga verzija programa (zapis verzije " +
                                         std::to_string(version) + ")");
    }
    if (bytes.size() < KeptGameBytesSize) {
        throw FileError::Named(path, CutReason);
    }
    // Extra bytes are refused even though the checksum covers only the first 135.
    if (bytes.size() > KeptGameBytesSize || bytes.substr(5, 3) != std::string_view("\0\0\0", 3) ||
        GetLittle(bytes, ChecksumAt, 4) != Checksum(bytes.substr(0, ChecksumAt))) {
        throw FileError::Named(path, DamagedReason);
    }
    KeptGame game;
    std::memcpy(&game.Title, bytes.data() + 8, sizeof(TCellString));
    // The offsets are those KeptGameBytes wrote: misses at 128, points at 129..130, letters at
    // 131..134.
    game.Misses = static_cast<std::uint8_t>(bytes[128]);
    game.Score = static_cast<std::uint16_t>(GetLittle(bytes, 129, 2));
    const std::uint32_t letters = GetLittle(bytes, 131, 4);
    for (int i = 1; i <= LetterCount; ++i) {
        game.UsedLetters[static_cast<std::size_t>(i)] = (letters >> (i - 1)) & 1u;
    }
    // Whole, yet not a game that could be going on: refused as damaged all the same.
    const bool unknownLetters = (letters >> LetterCount) != 0;
    // Each test refuses a state play cannot reach: a miss count that would already have ended the
    // game, a title FindRecordProblem objects to, a title with nothing hidden, or more misses in
    // this title than in the whole game.
    if (unknownLetters || game.Misses >= MaxMisses || FindRecordProblem(game.Title) ||
        HiddenLetters(game.Title, game.UsedLetters) <= 0 ||
        MissesInTitle(game.Title, game.UsedLetters) > game.Misses) {
        throw FileError::Named(path, DamagedReason);
    }
    return game;
}

std::optional<KeptGame> ReadKeptGame(const std::string& path) {
    std::string bytes;
    try {
        // The descriptor closes at the end of the try block, before parsing.
        const UniqueFd file = OpenDataFile(path);
        bytes = ReadWholeUpTo(file.Get(), path, KeptFileKind().MaxBytes, ForeignReason);
    } catch (const FileError& error) {
        // A missing file means no kept game; any other error goes to the caller.
        if (error.Code() == ENOENT) {
            return std::nullopt;
        }
        throw;
    }
    // An empty file is taken as no game, as TakeKeptGame does.
    if (bytes.empty()) {
        return std::nullopt;
    }
    return ParseKeptGame(bytes, path);
}

void WriteKeptGame(const std::string& path, const KeptGame& game, LockControl& control) {
    LockedUpdate(
        path, KeptFileKind(),
        [&](std::string& bytes) {
            // The whole contents are replaced. The callback returns true, unlike TakeKeptGame's,
            // which removes the file itself and returns false.
            bytes = KeptGameBytes(game);
            return true;
        },
        control);
}

std::optional<KeptGame> TakeKeptGame(const std::string& path, LockControl& control) {
    // KeptFileKind opens or creates, so without this check the locked open would make an empty
    // file only to take nothing from it.
    if (Missing(path)) {
        return std::nullopt;
    }
    std::optional<KeptGame> taken;
    LockedUpdate(
        path, KeptFileKind(),
        [&](std::string& bytes) {
            if (!bytes.empty()) {
                // A parse failure throws before the unlink, so a file that is no kept game stays
                // in place.
                taken = ParseKeptGame(bytes, path);
            }
            // Removed while the lock is held: a game waiting for it finds the name gone and
            // opens it again, finding no game.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                throw FileError::FromErrno(path, errno);
            }
            return false;
        },
        control);
    return taken;
}

} // namespace trivel
