// The sound cues' own FluidSynth synth: a few drum notes on its own short-buffered output, so that
// a cue sounds within a few milliseconds of the key, whether the music plays or not.
#pragma once

#include "SoundChoice.h"
#include "SoundCues.h"

#include <atomic>
#include <memory>

namespace trivel {

class CueSynth final : public SoundCues {
public:
    // Opens the output (AudioOutput's drivers, else every driver the music would try) and loads
    // the first SoundFont the music would load. Throws MediaError when either fails, or once
    // `abandon` is set.
    CueSynth(const AudioOutput& output, const std::atomic<bool>& abandon);
    CueSynth(const CueSynth&) = delete;
    CueSynth& operator=(const CueSynth&) = delete;
    ~CueSynth() override;

    // Starts the cue's notes: FluidSynth's calls are safe from any thread and return at once.
    void Play(SoundCue cue) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace trivel
