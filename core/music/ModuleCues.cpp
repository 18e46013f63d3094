// Loading the sound cues from the player module, off the window's thread.
#include "ModuleCues.h"

#include "ModulePlayer.h"

#include <dlfcn.h>

namespace trivel {

ModuleCues::ModuleCues(std::vector<std::string> paths, AudioOutput output) {
    loader_ = std::thread([this, paths = std::move(paths), output = std::move(output)] {
        for (const std::string& path : paths) {
            if (abandon_.load()) {
                return;
            }
            // The module the music loads too: opened again it is only found again.
            void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (module == nullptr) {
                continue;
            }
            auto make = reinterpret_cast<MakeSoundCuesEntry>(::dlsym(module, CuesModuleEntry));
            if (make != nullptr) {
                cues_.reset(make(output, abandon_));
                ready_.store(cues_ != nullptr);
                return;
            }
            ::dlclose(module);
        }
    });
}

ModuleCues::~ModuleCues() {
    abandon_.store(true);
    loader_.join();
}

void ModuleCues::Play(SoundCue cue) {
    // Set once, after cues_: a cue before then, or on a machine without sound, is silence.
    if (ready_.load()) {
        cues_->Play(cue);
    }
}

} // namespace trivel
