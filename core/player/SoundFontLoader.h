// A SoundFont loader that gives up between two reads once the music is being stopped.
#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <string>

namespace trivel {

// Adds the loader to `synth`, which owns it from then on. False when it cannot be made.
bool AddInterruptibleSoundFontLoader(fluid_synth_t* synth, fluid_settings_t* settings);

// Loads `path` into `synth` through that loader, giving up between two reads of 1 MB once
// `abandon` is set, so that closing the game during the load of a large SoundFont (a second or
// more) is not held up. `resetPresets` as for fluid_synth_sfload. Returns the SoundFont's id, or
// FLUID_FAILED.
int LoadSoundFontInterruptibly(fluid_synth_t* synth, const std::string& path,
                               const std::atomic<bool>& abandon, bool resetPresets);

} // namespace trivel
