// The FluidSynth player module's one export: the function that makes a player.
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
