// The choice of audio driver and SoundFont, and the names the music's stream carries.
#include "SoundChoice.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace trivel {

namespace {

// True only when stat succeeds on a regular file (a symlink counts by its target) and access
// grants read permission; a folder named "x.sf2" fails here.
bool IsReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

bool HasSoundFontExtension(const std::string& name) {
    // Guards the substr below, which would throw for a name shorter than its four-character
    // suffix.
    if (name.size() < 4) {
        return false;
    }
    // Only the last four characters are compared, lowercased: "Piano.SF2" gives ".sf2" and
    // matches, while "a.sf2x" does not.
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sf2" || extension == ".sf3";
}

} // namespace

// Preferred drivers come first in their fixed order, wherever they sit in `available`; the rest
// follow in `available`'s order. For example, {"jack", "alsa", "oss", "pulseaudio"} gives
// {"pulseaudio", "alsa", "oss"}.
std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& available) {
    static const std::vector<std::string> preferred = {"pulseaudio", "pipewire", "alsa"};
    static const std::vector<std::string> unusable = {"file", "sdl2", "jack"};
    const auto offered = [&available](const std::string& name) {
        return std::find(available.begin(), available.end(), name) != available.end();
    };
    std::vector<std::string> order;
    for (const auto& name : preferred) {
        if (offered(name)) {
            order.push_back(name);
        }
    }
    for (const auto& name : available) {
        // Checking `order` also drops a name that `available` repeats, so each driver appears
        // once.
        const bool listed = std::find(order.begin(), order.end(), name) != order.end();
        const bool useless = std::find(unusable.begin(), unusable.end(), name) != unusable.end();
        if (!listed && !useless) {
            order.push_back(name);
        }
    }
    return order;
}

std::vector<std::string> FindSoundFonts(const std::string& folder,
                                        const std::vector<std::string>& candidates) {
    std::vector<std::string> found;
    if (!folder.empty()) {
        if (DIR* dir = ::opendir(folder.c_str())) {
            // The "." and ".." entries fail the extension check and are never stat'ed.
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (HasSoundFontExtension(name)) {
                    // A separator is added only when the folder lacks one: "music" and "music/"
                    // both give "music/x.sf2".
                    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
                    if (IsReadableFile(path)) {
                        found.push_back(path);
                    }
                }
            }
            ::closedir(dir);
        }
        // The sort is byte-wise over full paths, so uppercase names come before lowercase ones.
        // Only the folder's finds are sorted; the candidates appended below keep the caller's
        // order.
        std::sort(found.begin(), found.end());
    }
    for (const auto& candidate : candidates) {
        // Duplicates are caught by exact string only, so one file reached by two spellings of its
        // path is listed twice.
        if (!candidate.empty() && IsReadableFile(candidate) &&
            std::find(found.begin(), found.end(), candidate) == found.end()) {
            found.push_back(candidate);
        }
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> AudioStreamEnvironment(const std::string& appId) {
    // `appId` serves as both the application id and the icon name.
    return {
        {"PULSE_PROP_OVERRIDE_application.name", "Solvaro Trivel"},
        {"PULSE_PROP_application.id", appId},
        {"PULSE_PROP_application.icon_name", appId},
        {"PULSE_PROP_media.role", "music"},
        // A JACK client library starts a JACK server when none runs; the game never wants one.
        {"JACK_NO_START_SERVER", "1"},
    };
}

} // namespace trivel
