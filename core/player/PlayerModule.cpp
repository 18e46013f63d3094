// The FluidSynth player module's exports: the functions that make a player and the sound cues.
#include "CueSynth.h"
#include "ModuleCues.h"
#include "ModulePlayer.h"
#include "TMediaPlayer.h"

#include <string_view>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) trivel::MusicPlayer*
TrivelMakeMediaPlayerV1(const trivel::AudioOutput& output, const trivel::MusicReport& report) {
    return new trivel::TMediaPlayer(output, report);
}

// The name the loader looks up and the function exported here must not drift apart.
static_assert(std::string_view(trivel::PlayerModuleEntry) == "TrivelMakeMediaPlayerV1");
static_assert(std::is_same_v<decltype(&TrivelMakeMediaPlayerV1), trivel::MakeMediaPlayerEntry>);

// The sound cues' synth, made on the thread that loads it; nothing when it cannot be made (no
// audio output, no SoundFont), which the game takes for silence.
extern "C" __attribute__((visibility("default"))) trivel::SoundCues*
TrivelMakeSoundCuesV1(const trivel::AudioOutput& output, const std::atomic<bool>& abandon) {
    try {
        return new trivel::CueSynth(output, abandon);
    } catch (const std::exception&) {
        return nullptr;
    }
}

static_assert(std::string_view(trivel::CuesModuleEntry) == "TrivelMakeSoundCuesV1");
static_assert(std::is_same_v<decltype(&TrivelMakeSoundCuesV1), trivel::MakeSoundCuesEntry>);
