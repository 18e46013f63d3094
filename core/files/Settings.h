// The player's settings: a small key=value UTF-8 text file (trivel.conf), read at the start and
// changed under a lock, only the keys changed, so that two running games never undo each other's
// keys; the changes are written by a thread of the settings' own. No Qt. The format is in
// docs/settings.md.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* SettingsFileName = "trivel.conf";

// A file larger than this is not a settings file anybody wrote by hand: it is left alone. The
// game never writes one larger either, so every file it saves is one it reads at the next start.
inline constexpr std::size_t MaxSettingsFileSize = 64 * 1024;

// The longest the end of the settings waits for changes still being written: one wait for the
// lock another program holds, however many changes wait behind it.
inline constexpr std::chrono::milliseconds SettingsExitWait{2000};

// The text of a settings file, line by line. Every line that is not a setting (a comment, a blank
// line, a damaged line) is kept byte for byte, and so is every setting the game does not know,
// so that rendering the text again loses nothing anybody wrote.
class SettingsText {
public:
    // Lines end at "\n"; a "\r" before it is kept with the line. A setting is "key=value": the key
    // of ASCII letters, digits, '_', '-' and '.', the value any UTF-8 text without control
    // characters; spaces and tabs around either are not part of them. A line starting with '#'
    // is a comment. Anything else is damaged: kept, never used.
    static SettingsText Parse(std::string_view bytes);

    // The value of the last line setting `key`.
    std::optional<std::string> Get(std::string_view key) const;

    // Gives `key` the value `value`: the line of its first setting is rewritten as "key=value"
    // and later lines setting it are dropped; a key not yet set is added at the end. Throws
    // std::invalid_argument for a key or a value that the parser would not read back.
    void Set(std::string_view key, std::string_view value);

    // The file's bytes: every line as read (or as set), each ending in "\n".
    std::string Render() const;

    // The number of damaged lines and the first one's number (from 1; 0 when none).
    std::size_t DamagedLineCount() const;
    std::size_t FirstDamagedLine() const;

    static bool ValidKey(std::string_view key);
    static bool ValidValue(std::string_view value);

private:
    struct Line {
        std::string Text; // as read, without the "\n"
        std::string Key;  // empty: not a setting
        std::string Value;
        bool Damaged = false;
    };
    std::vector<Line> lines_;
};

// One key given one value.
struct SettingChange {
    std::string_view Key;
    std::string Value;
};

// Where the settings file is and the folder that must exist for its folder to be made (as
// DataFolders gives them; an empty base: the folder is not ours to make).
struct SettingsPlace {
    std::string Folder; // ending in "/"
    std::string FolderBase;
    std::string Path() const { return Folder + SettingsFileName; }
};

// The settings of one running game. A missing file means the defaults, silently; a file that
// cannot be read, or has damaged lines, means the defaults for what it does not say, with one
// line to `report`. Nothing here throws but a bad key or value: a setting that cannot be saved is
// still used for the rest of this run, and the failure is reported once.
//
// A change never waits for the file: it holds in memory at once and is handed to a writer thread
// (started by the first change), so that a lock another program keeps on the file never stops
// the window that made the change. The writer takes what waits in the order it was given, all
// of it in one locked read-change-save (a key changed twice is written with its last value).
// Every member may be called from any thread.
class Settings {
public:
    using Report = std::function<void(const std::string& line)>;

    // `report` gets each line for the standard error; by default it is written there, as
    // "trivel: " and the line. It is called on the writer's thread for a failed save.
    explicit Settings(SettingsPlace place, Report report = {});

    // Settings that are only kept in memory (tests, a game without a settings place).
    Settings();

    Settings(Settings&&) noexcept;
    // The settings given up first end as the destructor ends them.
    Settings& operator=(Settings&&) noexcept;

    // The changes still waiting are written, waiting at most SettingsExitWait for them (one lock
    // wait, however many changes wait): then a wait for the lock is left, reported as a failed
    // save, and the writer is joined.
    ~Settings();

    // Reads the file (again); what was set in memory and never saved is forgotten. Changes still
    // waiting for the writer are kept on top of what is read, as they will still reach the file.
    void Load();

    std::optional<std::string> Get(std::string_view key) const;

    // Remembers `value` for `key` now and has the writer save it: under an exclusive lock on the
    // file, the file is read as it is now, only this key changes, and it is saved with
    // SaveDataFile; the settings folder is made first when missing. A change that would make the
    // file larger than MaxSettingsFileSize is not saved. Throws std::invalid_argument, keeping
    // nothing, for a key or a value that would not read back.
    void Set(std::string_view key, std::string_view value);

    // The same for several keys at once, in one locked read-change-save: they are saved together
    // or not at all. Nothing is written for no change.
    void SetMany(const std::vector<SettingChange>& changes);

    // Waits at most `wait` for the writer to finish with every change given so far. True when
    // it did and all of them were saved since the last Flush; false when one could not be saved
    // (reported once) or some still wait.
    bool Flush(std::chrono::milliseconds wait);

    const SettingsPlace& Place() const;

private:
    struct Shared;
    // On the heap, so that the writer's thread keeps it while the Settings are moved.
    std::unique_ptr<Shared> shared_;
};

} // namespace trivel
