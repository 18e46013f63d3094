// The player's settings: a small key=value UTF-8 text file (trivel.conf), read at the start and
// changed under a lock, only the keys changed, so that two running games never undo each other's
// keys. No Qt. The format is in docs/settings.md.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

inline constexpr const char* SettingsFileName = "trivel.conf";

// A file larger than this is not a settings file anybody wrote by hand: it is left alone.
inline constexpr std::size_t MaxSettingsFileSize = 64 * 1024;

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
// line to `report`. Nothing here throws: a setting that cannot be saved is still used for the
// rest of this run, and the failure is reported once.
class Settings {
public:
    using Report = std::function<void(const std::string& line)>;

    // `report` gets each line for the standard error; by default it is written there, as
    // "trivel: " and the line.
    explicit Settings(SettingsPlace place, Report report = {});

    // Settings that are only kept in memory (tests, a game without a settings place).
    Settings();

    // Reads the file (again); what was set in memory and never saved is forgotten.
    void Load();

    std::optional<std::string> Get(std::string_view key) const;

    // Remembers `value` for `key` now and saves it: under an exclusive lock on the file, the file
    // is read as it is now, only this key changes, and it is saved with SaveDataFile; the
    // settings folder is made first when missing. False when it could not be saved (reported).
    bool Set(std::string_view key, std::string_view value);

    // The same for several keys at once, in one locked read-change-save: they are saved together
    // or not at all. Nothing is written for no change.
    bool SetMany(const std::vector<SettingChange>& changes);

    const SettingsPlace& Place() const { return place_; }

private:
    void Say(const std::string& line) const;

    SettingsPlace place_;
    Report report_;
    SettingsText text_;
    bool inMemoryOnly_ = false;
    bool saveFailureReported_ = false;
};

} // namespace trivel
