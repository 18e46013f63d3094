// FluidSynth's objects held by unique_ptr, each freed by its own delete function.
#pragma once

#include <fluidsynth.h>

#include <memory>

namespace trivel {

struct FluidDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
    void operator()(fluid_file_renderer_t* renderer) const { delete_fluid_file_renderer(renderer); }
};

// The one owner of a FluidSynth object. Objects that use one another are freed in order by
// their holder: a player and an audio driver before their synth, the synth before its settings.
template <class FluidObject> using FluidPtr = std::unique_ptr<FluidObject, FluidDeleter>;

} // namespace trivel
