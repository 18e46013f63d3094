// The sound cues from the FluidSynth player module, made on a thread of their own so that the
// window never waits for the module, the audio output or the SoundFont.
#pragma once

#include "SoundChoice.h"
#include "SoundCues.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace trivel {

inline constexpr const char* CuesModuleEntry = "TrivelMakeSoundCuesV1";
// What the entry makes: cues the caller owns and deletes, or nothing (no output, no SoundFont).
using MakeSoundCuesEntry = SoundCues* (*)(const AudioOutput& output,
                                          const std::atomic<bool>& abandon);

class ModuleCues final : public SoundCues {
public:
    // Starts loading the module from the first of `paths` and making its cues.
    ModuleCues(std::vector<std::string> paths, AudioOutput output);
    ModuleCues(const ModuleCues&) = delete;
    ModuleCues& operator=(const ModuleCues&) = delete;
    // Stops a load still going on (between two reads of the SoundFont) and waits for it.
    ~ModuleCues() override;

    // Nothing until the cues are ready, and nothing for good when they could not be made.
    void Play(SoundCue cue) override;
    bool Ready() const { return ready_.load(); }

private:
    std::atomic<bool> abandon_{false};
    std::atomic<bool> ready_{false};
    std::unique_ptr<SoundCues> cues_;
    std::thread loader_;
};

} // namespace trivel
