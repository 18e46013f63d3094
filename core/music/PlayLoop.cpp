// The shuffled play loop and the thread that runs it.
#include "PlayLoop.h"

#include <iostream>
#include <set>
#include <utility>

namespace trivel {

void StopSignal::Set() {
    {
        // Under the lock, so a waiter between its test and its sleep cannot miss the change.
        std::lock_guard lock(mutex_);
        flag_.store(true);
    }
    changed_.notify_all();
}

void StopSignal::Clear() {
    std::lock_guard lock(mutex_);
    flag_.store(false);
}

bool StopSignal::WaitFor(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, period, [this] { return flag_.load() || skip_.load(); });
}

void StopSignal::RequestSkip() {
    {
        std::lock_guard lock(mutex_);
        skip_.store(true);
    }
    changed_.notify_all();
}

bool StopSignal::TakeSkip() {
    std::lock_guard lock(mutex_);
    return skip_.exchange(false);
}

void ReportToStderr(const std::string& line) {
    std::cerr << "trivel: " << line << std::endl;
}

PlayLoopEnd RunPlayLoop(MusicPlayer& player, std::uint16_t midiCount, TMidiStr& midiList,
                        RandomSource& random, StopSignal& stopMusic, const PlayLoopHooks& hooks) {
    const auto report = [&hooks](const std::string& line) {
        if (hooks.Report) {
            hooks.Report(line);
        }
    };
    if (midiCount > MaxMidiCount) {
        midiCount = MaxMidiCount;
    }
    PlayLoopEnd end = PlayLoopEnd::Stopped;
    std::set<std::string> reported; // a bad file is named once, not once per cycle
    std::uint16_t i = midiCount;
    bool playedThisCycle = false;
    while (midiCount > 0 && !stopMusic.IsSet()) {
        std::uint16_t r = static_cast<std::uint16_t>(random.Random(i) + 1);
        if (r > i) {
            r = i;
        }
        const std::string file = midiList[r - 1];
        player.FileName(file);
        bool played = false;
        try {
            player.Open();
            player.Play();
            if (hooks.Started) {
                hooks.Started(file);
            }
            // The first reading comes at once, so a file that cannot play is left at once. A
            // file counts as played only when a later reading still finds it playing: one that
            // fails while it loads ends before that, and a cycle of such files must not go round
            // for ever.
            bool waited = false;
            while (player.Mode() == PlayerMode::Playing) {
                played = played || waited;
                if (stopMusic.WaitFor(hooks.Poll)) {
                    // A piece the player skipped was playing: it counts as played, so skipping
                    // through a folder never reads as a folder of nothing playable.
                    played = played || stopMusic.TakeSkip();
                    break;
                }
                waited = true;
            }
        } catch (const MediaError& error) {
            if (reported.insert(file).second) {
                report(std::string("skipping a music file: ") + error.what());
            }
        }
        std::swap(midiList[r - 1], midiList[i - 1]);
        playedThisCycle = playedThisCycle || played;
        --i;
        if (i == 0) {
            if (!playedThisCycle && !stopMusic.IsSet()) {
                report("no music: none of the " + std::to_string(midiCount) +
                       " files of the music folder could be played");
                end = PlayLoopEnd::NothingPlayable;
                break;
            }
            i = midiCount;
            playedThisCycle = false;
        }
    }
    player.Close();
    return end;
}

TTrivelThread::TTrivelThread(MusicPlayer& player, std::uint16_t midiCount, const TMidiStr& midiList,
                             std::unique_ptr<RandomSource> random, PlayLoopHooks hooks)
    : Player(player), MidiCount(midiCount), MidiList(midiList), random_(std::move(random)),
      hooks_(std::move(hooks)) {
    StopMusic.Clear();
    thread_ = std::thread(&TTrivelThread::Execute, this);
}

TTrivelThread::~TTrivelThread() {
    Stop();
}

void TTrivelThread::Stop() {
    StopMusic.Set();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool TTrivelThread::StopWithin(std::chrono::milliseconds bound) {
    StopMusic.Set();
    if (!thread_.joinable()) {
        return true;
    }
    {
        std::unique_lock lock(endMutex_);
        if (!endChanged_.wait_for(lock, bound, [this] { return ended_; })) {
            return false;
        }
    }
    thread_.join();
    return true;
}

void TTrivelThread::Abandon() {
    if (thread_.joinable()) {
        thread_.detach();
    }
}

void TTrivelThread::Execute() {
    Run();
    {
        std::lock_guard lock(endMutex_);
        ended_ = true;
    }
    endChanged_.notify_all();
}

void TTrivelThread::Run() {
    const auto report = [this](const std::string& line) {
        if (hooks_.Report) {
            hooks_.Report(line);
        }
    };
    // Nothing may escape a thread body: it would end the whole game.
    try {
        try {
            Player.OpenDevice(StopMusic.Flag());
        } catch (const MediaError& error) {
            Player.Close();
            if (StopMusic.IsSet()) {
                state_.store(State::Stopped);
            } else {
                report(std::string("no music: ") + error.what());
                state_.store(State::Off);
            }
            return;
        }
        state_.store(State::Playing);
        PlayLoopHooks hooks = hooks_;
        hooks.Started = [this](const std::string& file) {
            filesStarted_.fetch_add(1);
            if (hooks_.Started) {
                hooks_.Started(file);
            }
        };
        const PlayLoopEnd end =
            RunPlayLoop(Player, MidiCount, MidiList, *random_, StopMusic, hooks);
        state_.store(end == PlayLoopEnd::NothingPlayable ? State::NothingPlayable : State::Stopped);
    } catch (const std::exception& error) {
        try {
            Player.Close();
        } catch (...) {
        }
        report(std::string("music stopped: ") + error.what());
        state_.store(State::Off);
    }
}

} // namespace trivel
