// The sound cues: each cue sounds at once through the cues' own synth, loaded from the player
// module off the caller's thread, and without an audio output they are silence that fails nothing.
#include "CueSynth.h"
#include "ModuleCues.h"
#include "PlayLoop.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace trivel;
using namespace trivel::test;

namespace {

TEST(SoundCues, EachCueSoundsThroughItsOwnSynth) {
    const auto soundFont = TestSoundFont();
    if (!soundFont) {
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    for (const SoundCue cue : {SoundCue::Hit, SoundCue::Miss, SoundCue::Solved, SoundCue::End}) {
        SCOPED_TRACE(static_cast<int>(cue));
        TempFolder dir;
        CurrentDirectoryGuard cwd;
        std::filesystem::current_path(dir.Path());
        {
            AudioOutput output;
            output.Drivers = {"file"}; // FluidSynth's own: fluidsynth.wav in the current folder
            output.SoundFonts = {*soundFont};
            const std::atomic<bool> never{false};
            CueSynth cues(output, never);
            cues.Play(cue);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        const WavSound sound = ReadWav(dir / "fluidsynth.wav");
        ASSERT_GT(sound.samples, 0u);
        EXPECT_GT(sound.rmsDb, -70) << "the cue made no sound";
    }
}

TEST(SoundCues, WithoutAnOutputOrTheModuleTheyAreSilence) {
    const std::atomic<bool> never{false};
    AudioOutput none;
    none.Drivers = {"no-such-driver"};
    EXPECT_THROW(CueSynth(none, never), MediaError);

    // The module made nothing: the cues never become ready, and playing them does nothing.
    ModuleCues fromModule({TRIVEL_PLAYER_MODULE}, none);
    ModuleCues missing({"/nonexistent/trivel-fluidsynth.so"}, AudioOutput{});
    for (int cue = 0; cue < 50; ++cue) {
        fromModule.Play(SoundCue::Hit);
        missing.Play(SoundCue::Miss);
    }
    EXPECT_FALSE(missing.Ready());
}

} // namespace
