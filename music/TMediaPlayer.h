// The media player the music thread drives: MIDI files played by a FluidSynth synth.
#pragma once

#include "PlayLoop.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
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
    // A file whose position has stayed at or past its last tick this long, in rendered sound, is
    // stopped: some FluidSynth releases never end a file that leaves a sustained note sounding.
    std::chrono::milliseconds StuckEndGrace{5000};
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

// One synth, one SoundFont and one audio output for the player's life; each file gets a fresh
// FluidSynth MIDI player on that synth. FluidSynth forbids deleting a MIDI player while its
// synth renders, so the output renders through a callback under a lock that Open takes to swap
// the MIDI player; all notes and controllers are reset between two files.
class TMediaPlayer final : public MusicPlayer {
public:
    // `report` receives one line for a SoundFont that is passed over.
    explicit TMediaPlayer(AudioOutput output = {}, MusicReport report = ReportToStderr);
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;
    ~TMediaPlayer() override;

    void OpenDevice(const std::atomic<bool>& abandon) override;
    void Open() override;
    void Play() override;
    PlayerMode Mode() override;
    void Close() override;

    // The driver in use ("file" for a file) once OpenDevice has succeeded.
    const std::string& DriverName() const;

private:
    // The FluidSynth objects and the output's thread, kept out of this header.
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace trivel
