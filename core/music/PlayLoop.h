// The music thread: the shuffled play loop over a media player, its stop flag and its thread.
#pragma once

#include "Playlist.h"
#include "Random.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace trivel {

enum class PlayerMode { NotReady, Stopped, Playing };

// A failure of the media player, carrying the device's or the file's reason.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the play loop needs of a media player. Only one thread uses a player at a time.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;

    // The file the next Open opens. The end of a file is seen by polling Mode: the player sends
    // no completion notice.
    void FileName(std::string name) { fileName_ = std::move(name); }
    const std::string& FileName() const { return fileName_; }

    // Opens the device without a file. Throws MediaError when there is no way to play music;
    // returns early (also throwing) once `abandon` is set, so a stop during start-up is quick.
    virtual void OpenDevice(const std::atomic<bool>& abandon) = 0;
    // Closes whatever is open, then opens FileName. Throws MediaError naming the file and why.
    virtual void Open() = 0;
    // Starts the opened file from its beginning and returns at once; a failure shows in Mode.
    virtual void Play() = 0;
    virtual PlayerMode Mode() = 0;
    // Stops the sound and closes the device.
    virtual void Close() = 0;
    // Mutes the output at once until the next OpenDevice. Unlike every other call it may come
    // from any thread while the music thread uses the player, and it never waits: turning the
    // music off must not wait for the sound output to close.
    virtual void Silence() {}
    // The sound output in use once OpenDevice has succeeded, for reports; empty before.
    virtual std::string DriverName() const { return {}; }

private:
    std::string fileName_;
};

// The stop flag StopMusic: read afresh at every poll, and it ends a wait in progress at once. It
// also carries the player's wish to skip the piece that plays (Sledeća pesma), which ends the wait
// the same way but only that piece.
class StopSignal {
public:
    void Set();
    void Clear();
    bool IsSet() const { return flag_.load(); }
    const std::atomic<bool>& Flag() const { return flag_; }
    // Waits for `period`, or until the flag is set or a skip is asked for; true when either.
    bool WaitFor(std::chrono::milliseconds period);

    // Asks the loop to leave the piece that plays (or the one it is about to play) for the next.
    void RequestSkip();
    // Whether a skip was asked for since the last call; clears it.
    bool TakeSkip();

private:
    std::atomic<bool> flag_{false};
    std::atomic<bool> skip_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};

// One line for the user about the music (a skipped file, music turned off), without a line end.
using MusicReport = std::function<void(const std::string&)>;
void ReportToStderr(const std::string& line);

// How long the loop waits between two readings of the player's mode.
inline constexpr std::chrono::milliseconds MusicPollPeriod{50};

enum class PlayLoopEnd {
    Stopped,        // the stop flag was set
    NothingPlayable // a whole cycle passed in which no file could be played
};

struct PlayLoopHooks {
    std::chrono::milliseconds Poll = MusicPollPeriod;
    MusicReport Report = ReportToStderr;
    // Called after each Play, with the file's full path.
    std::function<void(const std::string&)> Started;
};

// The play loop: cycle after cycle, each file of midiList[0..midiCount-1] once per cycle in a
// random order, until the stop flag is set; then the player is closed. midiList is reordered.
// A file that cannot be opened is skipped (reported once per file); a file that is still playing
// at the first poll after Play counts as played, and a cycle in which none did ends the loop.
PlayLoopEnd RunPlayLoop(MusicPlayer& player, std::uint16_t midiCount, TMidiStr& midiList,
                        RandomSource& random, StopSignal& stopMusic,
                        const PlayLoopHooks& hooks = {});

// The music thread: opens the player's device, then runs the play loop on its own copy of the
// playlist. The player is not owned: it must outlive the thread, which Stop (or destruction)
// guarantees by joining before it returns. A player stuck inside the audio library would hold
// such a join for ever, so a closing program uses StopWithin and, should it fail, Abandon.
class TTrivelThread {
public:
    enum class State { Starting, Playing, Off, NothingPlayable, Stopped };

    TTrivelThread(MusicPlayer& player, std::uint16_t midiCount, const TMidiStr& midiList,
                  std::unique_ptr<RandomSource> random, PlayLoopHooks hooks = {});
    TTrivelThread(const TTrivelThread&) = delete;
    TTrivelThread& operator=(const TTrivelThread&) = delete;
    ~TTrivelThread();

    // Sets StopMusic without waiting.
    void RequestStop() { StopMusic.Set(); }
    // Ends the piece that plays and goes on with the next pick, without waiting.
    void SkipPiece() { StopMusic.RequestSkip(); }
    // Sets StopMusic and waits for the thread to end; the player is closed by then.
    void Stop();
    // Sets StopMusic and waits at most `bound` for the thread to end. True when it has ended and
    // is joined (the player is closed); false when it is still inside a player call.
    bool StopWithin(std::chrono::milliseconds bound);
    // Lets a thread that did not stop run on unjoined. The thread still uses this object and the
    // player, so neither may be destroyed: only for a program that is about to end.
    void Abandon();

    State CurrentState() const { return state_.load(); }
    // Files started so far.
    std::uint32_t FilesStarted() const { return filesStarted_.load(); }

private:
    void Execute();
    void Run();

    MusicPlayer& Player;
    std::uint16_t MidiCount;
    TMidiStr MidiList;
    std::unique_ptr<RandomSource> random_;
    PlayLoopHooks hooks_;
    StopSignal StopMusic;
    std::atomic<State> state_{State::Starting};
    std::atomic<std::uint32_t> filesStarted_{0};
    std::mutex endMutex_;
    std::condition_variable endChanged_;
    bool ended_ = false; // the body has returned; under endMutex_
    std::thread thread_; // last: it starts once everything above is in place
};

} // namespace trivel
