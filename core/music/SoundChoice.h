// What the music is played with: the output's settings, the audio drivers and SoundFonts to try.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace trivel {

// Where the sound goes and what it is made with.
struct AudioOutput {
    // FluidSynth audio drivers to try, in order, the first that opens being kept for the
    // player's life. Empty: those of AudioDriverOrder over the drivers this FluidSynth offers.
    std::vector<std::string> Drivers;
    // When set, the sound is written to this file (WAV, or another type by its extension)
    // instead of a sound device, as fast as the synth renders it: only while a file plays and a
    // short tail after, so a test hears a piece in a fraction of its length.
    std::string FileName;
    // The file is written at the pace of a sound device, silence between pieces included (the
    // CPU benchmark compares it with the fluidsynth command line writing a file).
    bool FileInRealTime = false;
    // Searched first for .sf2 and .sf3 SoundFonts (the music folder); may be empty.
    std::string SoundFontFolder;
    // SoundFonts to try after the folder. Empty: the synth.default-soundfont setting, then
    // DefaultSoundFonts.
    std::vector<std::string> SoundFonts;
    // Load only the samples of the instruments the pieces choose, not the whole SoundFont.
    bool DynamicSampleLoading = true;
    // Give each piece only the instruments it plays. FluidSynth's own reset, at the SoundFont's
    // load and between pieces, gives all 16 channels the default piano and drum kit, whose
    // samples are then loaded though most pieces choose their own instruments before their first
    // note. With this set, a channel gets its default only when the piece plays a note on it
    // before choosing; the sound is the same.
    bool OnlyInstrumentsInUse = true;
    // A file whose position has stayed at or past its last tick this long, in rendered sound, is
    // stopped: some FluidSynth releases never end a file that leaves a sustained note sounding.
    std::chrono::milliseconds StuckEndGrace{5000};
    // A file that has sounded no note this long, in rendered sound, is stopped: a damaged piece
    // whose next event lies days ahead would otherwise silence the music for the whole run. No
    // real piece rests this long.
    std::chrono::milliseconds SilenceLimit{30000};
    // A file that has played this long, in rendered sound, is stopped and the next one plays: a
    // damaged piece that holds a note while its next event lies days ahead never falls silent.
    // Over three times the longest piece of the music the game ships (4 min 6 s).
    std::chrono::milliseconds MaxPieceLength{15 * 60 * 1000};
};

inline const std::vector<std::string> DefaultSoundFonts = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// No piece of music comes near this size; FluidSynth reads a MIDI file whole into memory, so a
// larger file is refused before it is read.
inline constexpr std::uintmax_t MaxMidiFileSize = 16 * 1024 * 1024;

// The drivers to try out of those available: PulseAudio (PipeWire's Pulse server too), PipeWire,
// ALSA, then the others. Left out: the file and SDL drivers, which reach no sound device on their
// own, and JACK, whose client library may launch a JACK server of its own.
std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& available);

// The SoundFonts to try, in order: the .sf2 and .sf3 files of `folder` by name (extension in any
// case), then those of `candidates` that are readable regular files. A damaged one is passed
// over for the next.
std::vector<std::string> FindSoundFonts(const std::string& folder,
                                        const std::vector<std::string>& candidates);

// The environment variables, with their values, that name the music's stream in the desktop's
// volume mixer and keep a JACK client from starting a server. The sound server's client library
// reads them when the music thread connects, so the program sets them once, in main, before any
// thread runs (setenv is not safe while other threads read the environment); a value the user has
// set is kept. FluidSynth names its connection "FluidSynth", which only the override replaces.
std::vector<std::pair<std::string, std::string>> AudioStreamEnvironment(const std::string& appId);

} // namespace trivel
