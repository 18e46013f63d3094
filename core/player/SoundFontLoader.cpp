// The interruptible SoundFont loader: FluidSynth's own loader reading through our file callbacks.
#include "SoundFontLoader.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace trivel {

namespace {

// The name handed to FluidSynth carries a prefix that only this loader understands: when it gives
// up, FluidSynth's other loaders then fail at once instead of loading the whole file again.
constexpr std::string_view InterruptiblePrefix = "trivel-interruptible:";
constexpr fluid_long_long_t ReadChunk = 1 << 20;

// FluidSynth's open callback receives only the file's name, so the stop flag of the load in
// progress reaches it through the loading thread. Set only for the duration of one load.
thread_local const std::atomic<bool>* loadAbandon = nullptr;

struct SoundFontFile {
    std::FILE* File;
    const std::atomic<bool>* Abandon;
};

void* OpenSoundFont(const char* name) {
    const std::string_view prefixed(name);
    if (prefixed.substr(0, InterruptiblePrefix.size()) != InterruptiblePrefix) {
        return nullptr;
    }
    const std::string path(prefixed.substr(InterruptiblePrefix.size()));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return new SoundFontFile{file, loadAbandon};
}

int ReadSoundFont(void* buffer, fluid_long_long_t count, void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    auto* at = static_cast<char*>(buffer);
    while (count > 0) {
        if (sf->Abandon != nullptr && sf->Abandon->load()) {
            return FLUID_FAILED;
        }
        const auto chunk = static_cast<std::size_t>(std::min(count, ReadChunk));
        if (std::fread(at, 1, chunk, sf->File) != chunk) {
            return FLUID_FAILED;
        }
        at += chunk;
        count -= static_cast<fluid_long_long_t>(chunk);
    }
    return FLUID_OK;
}

int SeekSoundFont(void* handle, fluid_long_long_t offset, int origin) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    return ::fseeko(sf->File, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellSoundFont(void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    const off_t at = ::ftello(sf->File);
    return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}

int CloseSoundFont(void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    const int result = std::fclose(sf->File) == 0 ? FLUID_OK : FLUID_FAILED;
    delete sf;
    return result;
}

// Sets the stop flag for one load on this thread and clears it again, however the load ends.
class AbandonForThisLoad {
public:
    explicit AbandonForThisLoad(const std::atomic<bool>& abandon) { loadAbandon = &abandon; }
    AbandonForThisLoad(const AbandonForThisLoad&) = delete;
    AbandonForThisLoad& operator=(const AbandonForThisLoad&) = delete;
    ~AbandonForThisLoad() { loadAbandon = nullptr; }
};

} // namespace

bool AddInterruptibleSoundFontLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return false;
    }
    fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont,
                                 CloseSoundFont);
    fluid_synth_add_sfloader(synth, loader);
    return true;
}

int LoadSoundFontInterruptibly(fluid_synth_t* synth, const std::string& path,
                               const std::atomic<bool>& abandon, bool resetPresets) {
    const AbandonForThisLoad scope(abandon);
    const std::string name = std::string(InterruptiblePrefix) + path;
    return fluid_synth_sfload(synth, name.c_str(), resetPresets ? 1 : 0);
}

} // namespace trivel
