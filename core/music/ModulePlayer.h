// The media player loaded from the FluidSynth player module when the music starts.
#pragma once

#include "PlayLoop.h"
#include "SoundChoice.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace trivel {

// The module holding the FluidSynth player, and the function it exports to make one. Only the
// module links FluidSynth, so the game starts without loading it and the some forty libraries it
// pulls in; they are loaded on the music thread, when there is music to play.
inline constexpr const char* PlayerModuleFileName = "trivel-fluidsynth.so";
inline constexpr const char* PlayerModuleEntry = "TrivelMakeMediaPlayerV1";
// What the entry makes: a player the caller owns and deletes.
using MakeMediaPlayerEntry = MusicPlayer* (*)(const AudioOutput& output, const MusicReport& report);

// Where the module is looked for, in order: beside the executable (the portable program folder),
// then the package's private library folder, found from the executable's folder.
std::vector<std::string> PlayerModulePaths();

// Loads the module from the first of `paths` that loads and makes a player. The module is never
// unloaded: FluidSynth's threads and those of its audio libraries may outlive a player. Throws
// MediaError naming why each place failed.
std::unique_ptr<MusicPlayer> MakeModulePlayer(const std::vector<std::string>& paths,
                                              const AudioOutput& output, const MusicReport& report);

// A player that loads the module and makes the real player on the first call that needs it (on
// the music thread), then passes every call on. A module that cannot be loaded is a player that
// cannot open its device: no music, one line.
class ModulePlayer final : public MusicPlayer {
public:
    ModulePlayer(std::vector<std::string> modulePaths, AudioOutput output, MusicReport report);

    void OpenDevice(const std::atomic<bool>& abandon) override;
    void Open() override;
    void Play() override;
    PlayerMode Mode() override;
    void Close() override;
    void Silence() override;
    std::string DriverName() const override;

private:
    MusicPlayer& Loaded();

    std::vector<std::string> modulePaths_;
    AudioOutput output_;
    MusicReport report_;
    std::unique_ptr<MusicPlayer> player_;
    // The loaded player for Silence, which comes from another thread than the one loading it.
    std::atomic<MusicPlayer*> silenceable_{nullptr};
    std::atomic<bool> silenced_{false};
};

} // namespace trivel
