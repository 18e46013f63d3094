// Tests of the play loop and the music thread on a scripted player: order, cycles, stop, failures.
#include "PlayLoop.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace trivel {
namespace {

using namespace std::chrono_literals;

// Long enough that a test waiting out a poll it should not wait for never ends.
constexpr auto Forever = std::chrono::hours(24);

// How one file behaves when played: whether Open fails, and the modes read after Play (the last
// one repeats).
struct FileScript {
    bool openFails = false;
    std::vector<PlayerMode> modes = {PlayerMode::Playing, PlayerMode::Playing, PlayerMode::Stopped};
};

const FileScript PlaysWell{};
const FileScript CannotOpen{true, {}};
const FileScript PlayFails{false, {PlayerMode::Stopped}};
const FileScript EndsBeforeFirstPoll{false, {PlayerMode::Playing, PlayerMode::Stopped}};
const FileScript NeverEnds{false, {PlayerMode::Playing}};

class ScriptedPlayer : public MusicPlayer {
public:
    std::map<std::string, FileScript> scripts;
    bool deviceFails = false;
    // Called at every Play with the count of plays so far; may set the stop flag.
    std::function<void(int)> onPlay;
    // Called inside every Open: a test may hold the player there, as a hung sound server does.
    std::function<void()> onOpen;
    // Set after a hundred opens, so a loop that would go round for ever fails instead of hanging.
    StopSignal* runaway = nullptr;

    std::vector<std::string> events;
    std::vector<std::string> played;
    int closes = 0;

    void OpenDevice(const std::atomic<bool>&) override {
        events.push_back("device");
        if (deviceFails) {
            throw MediaError("no device here");
        }
    }
    void Open() override {
        events.push_back("open " + FileName());
        if (runaway != nullptr && ++opens_ == 100) {
            runaway->Set();
        }
        if (onOpen) {
            onOpen();
        }
        current_ = scripts.at(FileName());
        reads_ = 0;
        if (current_.openFails) {
            throw MediaError(FileName() + ": damaged");
        }
    }
    void Play() override {
        events.push_back("play " + FileName());
        played.push_back(FileName());
        if (onPlay) {
            onPlay(static_cast<int>(played.size()));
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
        events.push_back("close");
        ++closes;
    }

private:
    FileScript current_;
    std::size_t reads_ = 0;
    int opens_ = 0;
};

using test::ScriptedRandom;
using test::SeededRandom;

TMidiStr ListOf(const std::vector<std::string>& names) {
    TMidiStr list;
    std::copy(names.begin(), names.end(), list.begin());
    return list;
}

struct Collected {
    std::vector<std::string> lines;
    PlayLoopHooks Hooks(std::chrono::milliseconds poll) {
        PlayLoopHooks hooks;
        hooks.Poll = poll;
        hooks.Report = [this](const std::string& line) { lines.push_back(line); };
        return hooks;
    }
};

TEST(PlayLoop, WorkedExampleOrderForFixedDrawsThenANewCycleFromAllFiles) {
    ScriptedPlayer player;
    player.scripts = {{"a", PlaysWell}, {"b", PlaysWell}, {"c", PlaysWell}};
    StopSignal stop;
    player.onPlay = [&stop](int plays) {
        if (plays == 4) {
            stop.Set();
        }
    };
    // Draws are 0-based: 1 picks position 2.
    ScriptedRandom random({1, 0, 0, 2});
    TMidiStr list = ListOf({"a", "b", "c"});
    Collected report;

    const PlayLoopEnd end = RunPlayLoop(player, 3, list, random, stop, report.Hooks(0ms));

    EXPECT_EQ(end, PlayLoopEnd::Stopped);
    EXPECT_EQ(player.played, (std::vector<std::string>{"b", "a", "c", "b"}));
    EXPECT_EQ(random.asked, (std::vector<std::uint32_t>{3, 2, 1, 3}));
    EXPECT_EQ(player.events.back(), "close");
    EXPECT_EQ(player.closes, 1);
    EXPECT_TRUE(report.lines.empty());
}

TEST(PlayLoop, EveryFilePlaysOncePerCycleOverTwoHundredFiles) {
    std::vector<std::string> names;
    ScriptedPlayer player;
    for (int n = 0; n < 200; ++n) {
        names.push_back("komad" + std::to_string(n) + ".mid");
        player.scripts[names.back()] = PlaysWell;
    }
    StopSignal stop;
    player.onPlay = [&stop](int plays) {
        if (plays == 600) {
            stop.Set();
        }
    };
    SeededRandom random(2024);
    TMidiStr list = ListOf(names);
    Collected report;

    RunPlayLoop(player, 200, list, random, stop, report.Hooks(0ms));

    ASSERT_EQ(player.played.size(), 600U);
    const std::set<std::string> all(names.begin(), names.end());
    for (int cycle = 0; cycle < 3; ++cycle) {
        const auto from = player.played.begin() + cycle * 200;
        const std::set<std::string> inCycle(from, from + 200);
        EXPECT_EQ(inCycle, all) << "cycle " << cycle + 1 << " missed or repeated a file";
    }
}

// The stop must end a wait at once: with a day-long poll the test only ends if it does.
TEST(PlayLoop, StopDuringAFileEndsTheWaitAtOnceAndClosesThePlayer) {
    ScriptedPlayer player;
    player.scripts = {{"a", NeverEnds}};
    std::promise<void> started;
    player.onPlay = [&started](int plays) {
        if (plays == 1) {
            started.set_value();
        }
    };
    StopSignal stop;
    ScriptedRandom random({0});
    TMidiStr list = ListOf({"a"});
    Collected report;

    auto loop = std::async(std::launch::async, [&] {
        return RunPlayLoop(player, 1, list, random, stop, report.Hooks(Forever));
    });
    started.get_future().wait();
    stop.Set();

    EXPECT_EQ(loop.get(), PlayLoopEnd::Stopped);
    EXPECT_EQ(player.events, (std::vector<std::string>{"open a", "play a", "close"}));
}

// With a day-long poll, waiting on a file that did not start would never end.
TEST(PlayLoop, FileWhosePlayFailsIsLeftAtOnce) {
    ScriptedPlayer player;
    player.scripts = {{"a", PlayFails}, {"b", NeverEnds}};
    StopSignal stop;
    player.onPlay = [&](int) {
        if (player.FileName() == "b") {
            stop.Set();
        }
    };
    ScriptedRandom random({0, 0});
    TMidiStr list = ListOf({"a", "b"});
    Collected report;

    RunPlayLoop(player, 2, list, random, stop, report.Hooks(Forever));

    EXPECT_EQ(player.events,
              (std::vector<std::string>{"open a", "play a", "open b", "play b", "close"}));
}

struct UnplayableCase {
    const char* name;
    FileScript script;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UnplayableCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayLoopUnplayable : public ::testing::TestWithParam<UnplayableCase> {};

// Left going, such a loop would reopen the same files for ever without a pause.
TEST_P(PlayLoopUnplayable, CycleWithNoPlayableFileEndsTheMusicWithOneLine) {
    ScriptedPlayer player;
    player.scripts = {{"a", GetParam().script}, {"b", GetParam().script}, {"c", GetParam().script}};
    StopSignal stop;
    player.runaway = &stop;
    SeededRandom random(7);
    TMidiStr list = ListOf({"a", "b", "c"});
    Collected report;

    const PlayLoopEnd end = RunPlayLoop(player, 3, list, random, stop, report.Hooks(0ms));

    EXPECT_EQ(end, PlayLoopEnd::NothingPlayable);
    const auto opens = std::count_if(player.events.begin(), player.events.end(),
                                     [](const std::string& e) { return e.rfind("open", 0) == 0; });
    EXPECT_EQ(opens, 3) << "exactly one cycle is tried";
    EXPECT_EQ(player.events.back(), "close");
    ASSERT_FALSE(report.lines.empty());
    EXPECT_NE(report.lines.back().find("none of the 3 files"), std::string::npos)
        << report.lines.back();
}

INSTANTIATE_TEST_SUITE_P(Failures, PlayLoopUnplayable,
                         ::testing::Values(UnplayableCase{"OpenFails", CannotOpen},
                                           UnplayableCase{"PlayFails", PlayFails},
                                           UnplayableCase{"EndsWhileLoading", EndsBeforeFirstPoll}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayLoop, FileThatCannotBeOpenedIsSkippedAndNamedOnceAcrossCycles) {
    ScriptedPlayer player;
    player.scripts = {{"lose.mid", CannotOpen}, {"dobra.mid", PlaysWell}};
    StopSignal stop;
    player.onPlay = [&stop](int plays) {
        if (plays == 3) {
            stop.Set();
        }
    };
    SeededRandom random(11);
    TMidiStr list = ListOf({"lose.mid", "dobra.mid"});
    Collected report;

    const PlayLoopEnd end = RunPlayLoop(player, 2, list, random, stop, report.Hooks(0ms));

    EXPECT_EQ(end, PlayLoopEnd::Stopped);
    EXPECT_EQ(player.played, (std::vector<std::string>{"dobra.mid", "dobra.mid", "dobra.mid"}));
    ASSERT_EQ(report.lines.size(), 1U);
    EXPECT_NE(report.lines[0].find("lose.mid"), std::string::npos) << report.lines[0];
}

TEST(TrivelThread, NoDeviceMeansNoMusicOneLineAndNoFileOpened) {
    ScriptedPlayer player;
    player.deviceFails = true;
    player.scripts = {{"a", PlaysWell}};
    Collected report;
    TTrivelThread thread(player, 1, ListOf({"a"}), std::make_unique<SeededRandom>(1),
                         report.Hooks(0ms));
    ASSERT_TRUE(test::EventuallyTrue(
        [&thread] { return thread.CurrentState() != TTrivelThread::State::Starting; }));
    thread.Stop();

    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Off);
    EXPECT_EQ(player.events, (std::vector<std::string>{"device", "close"}));
    ASSERT_EQ(report.lines.size(), 1U);
    EXPECT_NE(report.lines[0].find("no device here"), std::string::npos) << report.lines[0];
}

TEST(TrivelThread, StopJoinsAPlayingThreadThatHasClosedThePlayer) {
    ScriptedPlayer player;
    player.scripts = {{"a", NeverEnds}, {"b", NeverEnds}};
    std::promise<void> started;
    player.onPlay = [&started](int plays) {
        if (plays == 1) {
            started.set_value();
        }
    };
    const TMidiStr list = ListOf({"a", "b"});
    Collected report;
    TTrivelThread thread(player, 2, list,
                         std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{0}),
                         report.Hooks(Forever));
    started.get_future().wait();

    thread.Stop();

    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Stopped);
    EXPECT_EQ(player.events.back(), "close");
    EXPECT_TRUE(report.lines.empty());
}

// Closing the game waits for the music for a bounded time only: a player stuck inside the audio
// library must not hold it up, and the thread still ends properly once the call returns.
TEST(TrivelThread, BoundedStopGivesUpOnAPlayerStuckInACallAndTheThreadEndsOnceItReturns) {
    ScriptedPlayer player;
    player.scripts = {{"a", NeverEnds}};
    std::promise<void> entered;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    player.onOpen = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    Collected report;
    TTrivelThread thread(player, 1, ListOf({"a"}), std::make_unique<SeededRandom>(1),
                         report.Hooks(Forever));
    entered.get_future().wait();

    EXPECT_FALSE(thread.StopWithin(50ms));
    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Playing);

    release.set_value();
    EXPECT_TRUE(thread.StopWithin(std::chrono::seconds(60)));
    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Stopped);
    EXPECT_EQ(player.events, (std::vector<std::string>{"device", "open a", "play a", "close"}));
}

} // namespace
} // namespace trivel
