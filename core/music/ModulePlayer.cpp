// Loading the FluidSynth player module with dlopen and passing the player's calls on to it.
#include "ModulePlayer.h"

#include "DataFolders.h"

#include <dlfcn.h>

namespace trivel {

namespace {

// Opening a module that is already loaded only finds it again, so nothing is remembered here.
MakeMediaPlayerEntry LoadEntry(const std::vector<std::string>& paths) {
    // Collects each failed place's dlerror text (or its path when there is none), joined by "; ",
    // for the single MediaError thrown when no place yields the entry.
    std::string failures;
    for (const auto& path : paths) {
        // RTLD_NODELETE: the handle is dropped, the module stays.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        // Read right after the failing call, before dlclose can replace the pending dlerror text.
        const char* error = nullptr;
        if (module != nullptr) {
            void* entry = ::dlsym(module, PlayerModuleEntry);
            if (entry != nullptr) {
                return reinterpret_cast<MakeMediaPlayerEntry>(entry);
            }
            error = ::dlerror();
            ::dlclose(module);
        } else {
            error = ::dlerror();
        }
        // Two failed places, for example, give "first reason; second reason".
        failures += (failures.empty() ? "" : "; ") + std::string(error ? error : path);
    }
    // An empty path list reaches here with no failures, and the message then says there was no
    // place to look.
    throw MediaError("the music module " + std::string(PlayerModuleFileName) +
                     " cannot be loaded (" + (failures.empty() ? "no place to look" : failures) +
                     ")");
}

} // namespace

std::vector<std::string> PlayerModulePaths() {
    std::string folder;
    // When the executable's folder cannot be found, no place is offered, and loading later fails
    // naming no place to look.
    try {
        folder = ExecutableFolder();
    } catch (const std::exception&) {
        return {};
    }
    return {folder + PlayerModuleFileName,
            folder + TRIVEL_PLAYER_MODULE_FROM_BIN + PlayerModuleFileName};
}

std::unique_ptr<MusicPlayer> MakeModulePlayer(const std::vector<std::string>& paths,
                                              const AudioOutput& output,
                                              const MusicReport& report) {
    const MakeMediaPlayerEntry make = LoadEntry(paths);
    // The entry hands the new player's ownership to the unique_ptr; a null result is a failure of
    // its own.
    std::unique_ptr<MusicPlayer> player(make(output, report));
    if (player == nullptr) {
        throw MediaError("the music module made no player");
    }
    return player;
}

ModulePlayer::ModulePlayer(std::vector<std::string> modulePaths, AudioOutput output,
                           MusicReport report)
    : modulePaths_(std::move(modulePaths)), output_(std::move(output)), report_(std::move(report)) {
}

// Makes the real player on the first call only. A throw leaves player_ null, so a later call tries
// again. silenceable_ is stored after player_ is set, so Silence from another thread sees either
// nothing or the finished player.
MusicPlayer& ModulePlayer::Loaded() {
    if (player_ == nullptr) {
        player_ = MakeModulePlayer(modulePaths_, output_, report_);
        silenceable_.store(player_.get());
    }
    return *player_;
}

void ModulePlayer::OpenDevice(const std::atomic<bool>& abandon) {
    // A silence lasts only until the next OpenDevice, so it is cleared here.
    silenced_.store(false);
    Loaded().OpenDevice(abandon);
}

void ModulePlayer::Open() {
    MusicPlayer& player = Loaded();
    // The loaded player keeps its own file name, so the one set on this wrapper is passed on
    // before each Open.
    player.FileName(FileName());
    player.Open();
}

void ModulePlayer::Play() {
    // Before anything is loaded, Play, Close and DriverName do nothing, and Mode reads NotReady.
    if (player_ != nullptr) {
        player_->Play();
    }
}

PlayerMode ModulePlayer::Mode() {
    return player_ != nullptr ? player_->Mode() : PlayerMode::NotReady;
}

void ModulePlayer::Close() {
    if (player_ != nullptr) {
        player_->Close();
    }
}

void ModulePlayer::Silence() {
    silenced_.store(true);
    // Reads only the atomic silenceable_, never player_, because it may run on another thread
    // while Loaded is still making the player.
    if (MusicPlayer* player = silenceable_.load()) {
        player->Silence();
    }
}

std::string ModulePlayer::DriverName() const {
    return player_ != nullptr ? player_->DriverName() : std::string();
}

} // namespace trivel
