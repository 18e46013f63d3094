// A media player that follows a script instead of sounding: for the play loop, the music thread
// and the music form's switch, which see only what the loop asks of a player.
#pragma once

#include "PlayLoop.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace trivel::test {

// How one file behaves when played: whether Open fails, and the modes read after Play (the last
// one repeats).
struct FileScript {
    bool openFails = false;
    std::vector<PlayerMode> modes = {PlayerMode::Playing, PlayerMode::Playing, PlayerMode::Stopped};
};

inline const FileScript PlaysWell{};
inline const FileScript CannotOpen{true, {}};
inline const FileScript PlayFails{false, {PlayerMode::Stopped}};
inline const FileScript EndsBeforeFirstPoll{false, {PlayerMode::Playing, PlayerMode::Stopped}};
inline const FileScript NeverEnds{false, {PlayerMode::Playing}};

// The music thread calls it while a test reads what it recorded: the record is kept under a lock,
// and a test that reads while the thread runs takes a copy (Events, Played).
class ScriptedPlayer : public MusicPlayer {
public:
    std::map<std::string, FileScript> scripts;
    // For a file that `scripts` does not name (the full paths of a real folder).
    std::optional<FileScript> anyOtherFile;
    bool deviceFails = false;
    // Called at every Play with the count of plays so far; may set the stop flag.
    std::function<void(int)> onPlay;
    // Called inside every Open: a test may hold the player there, as a hung sound server does.
    std::function<void()> onOpen;
    // Called inside every Close, after it is recorded: a test may hold the player there, as a
    // sound server slow to release its stream does.
    std::function<void()> onClose;
    // Set after a hundred opens, so a loop that would go round for ever fails instead of hanging.
    StopSignal* runaway = nullptr;

    std::vector<std::string> events;
    std::vector<std::string> played;
    int closes = 0;

    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events;
    }
    std::vector<std::string> Played() const {
        std::lock_guard lock(mutex_);
        return played;
    }
    // The device is open and no Close has come since.
    bool DeviceOpen() const { return deviceOpen_.load(); }

    void OpenDevice(const std::atomic<bool>&) override {
        Record("device");
        if (deviceFails) {
            throw MediaError("no device here");
        }
        deviceOpen_.store(true);
    }
    void Open() override {
        Record("open " + FileName());
        deviceOpen_.store(true);
        if (runaway != nullptr && ++opens_ == 100) {
            runaway->Set();
        }
        if (onOpen) {
            onOpen();
        }
        const auto named = scripts.find(FileName());
        current_ = named != scripts.end() ? named->second : anyOtherFile.value();
        reads_ = 0;
        if (current_.openFails) {
            throw MediaError(FileName() + ": damaged");
        }
    }
    void Play() override {
        int plays = 0;
        {
            std::lock_guard lock(mutex_);
            events.push_back("play " + FileName());
            played.push_back(FileName());
            plays = static_cast<int>(played.size());
        }
        if (onPlay) {
            onPlay(plays);
        }
    }
    PlayerMode Mode() override {
        if (current_.modes.empty()) {
            return PlayerMode::Stopped;
        }
        const std::size_t at = std::min(reads_++, current_.modes.size() - 1);
        return current_.modes[at];
    }
    void Close() override {
        Record("close");
        deviceOpen_.store(false);
        if (onClose) {
            onClose();
        }
        std::lock_guard lock(mutex_);
        ++closes;
        closesDone_.store(closes);
    }
    // Muted from another thread: counted, for the silence a switch off must give at once.
    void Silence() override { silences_.fetch_add(1); }
    int Silences() const { return silences_.load(); }
    // Closes that have returned.
    int ClosesDone() const { return closesDone_.load(); }

private:
    void Record(const std::string& event) {
        std::lock_guard lock(mutex_);
        events.push_back(event);
    }

    mutable std::mutex mutex_;
    std::atomic<bool> deviceOpen_{false};
    std::atomic<int> silences_{0};
    std::atomic<int> closesDone_{0};
    FileScript current_;
    std::size_t reads_ = 0;
    int opens_ = 0;
};

} // namespace trivel::test
