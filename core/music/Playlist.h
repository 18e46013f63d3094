// The playlist: the music folder's *.mid entries, at most 200, as full paths.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trivel {

inline constexpr std::uint16_t MaxMidiCount = 200;

// Entry n of the playlist (1-based) sits at index n - 1; entries past the count are empty.
using TMidiStr = std::array<std::string, MaxMidiCount>;

struct Playlist {
    std::uint16_t MidiCount = 0;
    TMidiStr MidiList;
};

// True for a name that "*.mid" matches, the extension in any case (".mid" itself included).
bool MatchesMidiPattern(const std::string& name);

// Lists the entries of musicFolder (ending in "/") that match "*.mid", of every kind, folders
// included, in the order the directory yields them, stopping at MaxMidiCount. Each entry is
// musicFolder + its name. A folder that cannot be read gives an empty playlist.
Playlist FindMidiFiles(const std::string& musicFolder);

} // namespace trivel
