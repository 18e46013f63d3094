// The media player the music thread drives: MIDI files played by a FluidSynth synth.
#pragma once

#include "PlayLoop.h"

#include <fluidsynth/types.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace trivel {

// Where the sound goes and what it is made with.
struct AudioOutput {
    // FluidSynth audio drivers to try, in order, the first that opens being kept. Empty: those
    // of AudioDriverOrder over the drivers this FluidSynth offers.
    std::vector<std::string> Drivers;
    // The file the "file" driver writes (WAV, or another type by its extension).
    std::string FileName;
    // Searched first for a .sf2 or .sf3 SoundFont (the music folder); may be empty.
    std::string SoundFontFolder;
    // SoundFonts to try after the folder. Empty: the synth.default-soundfont setting, then
    // DefaultSoundFonts.
    std::vector<std::string> SoundFonts;
    // A file whose position has stayed at or past its last tick this long is stopped: some
    // FluidSynth releases never end a file that leaves a sustained note sounding.
    std::chrono::milliseconds StuckEndGrace{5000};
};

inline const std::vector<std::string> DefaultSoundFonts = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// The drivers to try out of those available: PulseAudio (or a server speaking its protocol),
// ALSA, then the others. Drivers that cannot reach a sound device on their own (file, sdl2) are
// left out.
std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& available);

// The SoundFont to load: the first .sf2 or .sf3 in `folder` (by name, extension in any case),
// else the first of `candidates` that is a readable regular file; nothing when none is.
std::optional<std::string> FindSoundFont(const std::string& folder,
                                         const std::vector<std::string>& candidates);

// One synth and SoundFont for the player's life; a FluidSynth MIDI player and an audio driver
// per file. FluidSynth forbids deleting a MIDI player while its synth renders, so every Open
// first closes the audio driver, then the old player, and opens the driver again once the new
// player is in place.
class TMediaPlayer final : public MusicPlayer {
public:
    explicit TMediaPlayer(AudioOutput output = {});
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;
    ~TMediaPlayer() override;

    void OpenDevice(const std::atomic<bool>& abandon) override;
    void Open() override;
    void Play() override;
    PlayerMode Mode() override;
    void Close() override;

    // The driver and SoundFont in use, once OpenDevice has succeeded.
    const std::string& DriverName() const { return driverName_; }
    const std::string& SoundFontPath() const { return soundFont_; }

private:
    void OpenDriver(const std::string& name);
    void CloseFile();
    void Release();

    AudioOutput output_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::string driverName_;
    std::string soundFont_;
    bool stuckAtEnd_ = false;
    std::chrono::steady_clock::time_point reachedEnd_;
};

} // namespace trivel
