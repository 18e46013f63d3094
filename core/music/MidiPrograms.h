// The instruments a MIDI piece needs before it starts: default programs and first programs.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

namespace trivel {

// One bit per MIDI channel (bit 9 is channel 10, the drums).
using MidiChannels = std::bitset<16>;

// The instruments a piece needs before it starts, read from its Standard MIDI File.
struct PiecePrograms {
    // The channels on which the piece plays a note before any program change on that channel has
    // surely reached the synth: they sound with the default program (piano, or the standard drum
    // kit on channel 10), which must then be loaded for them. Every other channel chooses its
    // instrument before its first note, so its default never sounds and need not be loaded.
    MidiChannels DefaultChannels;
    // For each channel, the program its first program change chooses, or -1: none, or the
    // channel selects a bank (the program may then lie in another bank).
    std::array<int, 16> FirstPrograms;
};

// A file that cannot be read through gets every channel's default and no first program: every
// default is loaded, as if nothing were known.
PiecePrograms ReadPiecePrograms(std::string_view midi);

} // namespace trivel
