// Fuzz target: a Muzika.dir line through the music setting, and names from the input through the
// playlist's "*.mid" search.
#include "FuzzSupport.h"
#include "MusicSetting.h"
#include "Playlist.h"

#include <cctype>
#include <filesystem>
#include <unistd.h>

using namespace trivel;

namespace {

bool EndsWithMid(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".mid";
}

} // namespace

// Input: the bytes of Muzika.dir, then after the first NUL byte names of entries for a music
// folder, one a line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string setting = input.substr(0, split);
    const std::string names = split == std::string::npos ? "" : input.substr(split + 1);

    const std::string& scratch = fuzz::ScratchFolder();
    const std::string program = scratch + "/program/";
    std::error_code ignored;
    std::filesystem::remove_all(program, ignored);
    std::filesystem::create_directories(program + "Muzika");
    fuzz::WriteScratchFile("program/Muzika.dir", setting);

    // The setting may name any folder; testing it never moves the current directory.
    const std::filesystem::path before = std::filesystem::current_path();
    const MusicSetting music = ReadMusicSetting(program);
    FUZZ_CHECK(std::filesystem::current_path() == before);
    if (!music.MusicFolder.empty()) {
        FUZZ_CHECK(!music.FolderMissing);
        FUZZ_CHECK(music.MusicFolder.front() == '/' && music.MusicFolder.back() == '/');
        FUZZ_CHECK(music.MusicFolder.find('\0') == std::string::npos);
        FUZZ_CHECK(std::filesystem::is_directory(music.MusicFolder));
    }

    // The playlist: every entry named *.mid, in any case, and nothing else, at most 200.
    const std::string folder = program + "Muzika/";
    std::size_t start = 0;
    std::size_t made = 0;
    std::size_t midis = 0;
    while (start < names.size() && made < 300) {
        std::size_t end = names.find('\n', start);
        if (end == std::string::npos) {
            end = names.size();
        }
        std::string name = names.substr(start, end - start);
        start = end + 1;
        for (char& c : name) {
            if (c == '/' || c == '\0') {
                c = '_';
            }
        }
        FUZZ_CHECK(MatchesMidiPattern(name) == EndsWithMid(name));
        if (name.empty() || name == "." || name == ".." || name.size() > 200) {
            continue;
        }
        if (std::filesystem::exists(folder + name, ignored)) {
            continue;
        }
        fuzz::WriteScratchFile("program/Muzika/" + name, "");
        ++made;
        midis += EndsWithMid(name) ? 1 : 0;
    }
    const Playlist playlist = FindMidiFiles(folder);
    FUZZ_CHECK(playlist.MidiCount == std::min<std::size_t>(midis, MaxMidiCount));
    for (std::size_t i = 0; i < MaxMidiCount; ++i) {
        if (i < playlist.MidiCount) {
            const std::string& entry = playlist.MidiList[i];
            FUZZ_CHECK(entry.rfind(folder, 0) == 0);
            FUZZ_CHECK(MatchesMidiPattern(entry.substr(folder.size())));
        } else {
            FUZZ_CHECK(playlist.MidiList[i].empty());
        }
    }
    return 0;
}
