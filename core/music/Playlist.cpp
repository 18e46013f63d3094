// The *.mid search over the music folder.
#include "Playlist.h"

#include <dirent.h>

namespace trivel {

namespace {

// Lowers only ASCII letters, so the match does not depend on the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Compares the last four characters without case: "Song.MID" matches, while the three-character
// "mid" does not.
bool MatchesMidiPattern(const std::string& name) {
    static constexpr char Extension[] = ".mid";
    constexpr std::size_t Length = sizeof Extension - 1;
    if (name.size() < Length) {
        return false;
    }
    for (std::size_t i = 0; i < Length; ++i) {
        if (Lower(name[name.size() - Length + i]) != Extension[i]) {
            return false;
        }
    }
    return true;
}

// An unreadable folder gives an empty playlist. Files are taken in readdir order, and reading
// stops at MaxMidiCount, so any further matches are left out.
Playlist FindMidiFiles(const std::string& musicFolder) {
    Playlist playlist;
    DIR* dir = ::opendir(musicFolder.c_str());
    if (dir == nullptr) {
        return playlist;
    }
    while (playlist.MidiCount < MaxMidiCount) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (MatchesMidiPattern(name)) {
            // The name is appended to musicFolder as it is, so the folder needs its trailing "/".
            playlist.MidiList[playlist.MidiCount] = musicFolder + name;
            ++playlist.MidiCount;
        }
    }
    ::closedir(dir);
    return playlist;
}

} // namespace trivel
