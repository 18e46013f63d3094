// The music folder setting: the first line of Muzika.dir, read (or created) and tested at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trivel {

inline constexpr const char* MusicSettingFileName = "Muzika.dir";
inline constexpr const char* MusicFolderMissingText = "Direktorijum sa muzikom ne postoji!";

struct MusicSetting {
    // The music folder as an absolute path ending in "/", or empty for no music.
    std::string MusicFolder;
    // The named folder does not exist or may not be entered: the caller shows the error box
    // MusicFolderMissingText, and MusicFolder is empty.
    bool FolderMissing = false;
};

// Reads the first line of settingFolder + "Muzika.dir" (ending in "/"), creating the file with the
// line defaultMusicFolder and CR LF when it does not exist. Trailing spaces
// are removed and one "/" is appended when missing; a line that is empty or only spaces means no
// music. The folder must be one the process could make its current directory (it exists and may
// be searched); the current directory itself is left as it is. A relative folder is taken from
// settingFolder, the folder that holds Muzika.dir, whatever the current directory. Throws
// FileError when Muzika.dir exists but cannot be read, or cannot be created or written.
MusicSetting ReadMusicSetting(const std::string& settingFolder,
                              const std::string& defaultMusicFolder);
// The program folder's own setting: a new Muzika.dir names programFolder + "Muzika/".
inline MusicSetting ReadMusicSetting(const std::string& programFolder) {
    return ReadMusicSetting(programFolder, programFolder + "Muzika/");
}

// The player's Podešavanja > Muzika in the settings file (MusicKey; Muzika.dir still names the
// folder): whether the music plays by the setting's value. On when there is none, on (with one
// line to `unknown`, the value itself) for a value the game does not know.
bool MusicOnBySetting(const std::optional<std::string>& value,
                      const std::function<void(const std::string&)>& unknown);

} // namespace trivel
