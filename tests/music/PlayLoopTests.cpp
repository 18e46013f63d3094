// Tests of the play loop and the music thread on a scripted player: order, cycles, stop, failures.
#include "PlayLoop.h"
#include "ScriptedPlayer.h"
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

using test::CannotOpen;
using test::EndsBeforeFirstPoll;
using test::FileScript;
using test::NeverEnds;
using test::PlayFails;
using test::PlaysWell;
using test::ScriptedPlayer;
using test::ScriptedRandom;
using test::SeededRandom;

// Copies the names, in order, into the front of a default `TMidiStr`; the entries after them keep
// their default value. `std::copy` checks no bound, so `names` must not be longer than the list.
TMidiStr ListOf(const std::vector<std::string>& names) {
    TMidiStr list;
    std::copy(names.begin(), names.end(), list.begin());
    return list;
}

struct Collected {
    std::vector<std::string> lines;
    // The report callback captures `this`, so the `Collected` must outlive every loop or thread
    // given these hooks.
    PlayLoopHooks Hooks(std::chrono::milliseconds poll) {
        PlayLoopHooks hooks;
        hooks.Poll = poll;
        hooks.Report = [this](const std::string& line) { lines.push_back(line); };
        return hooks;
    }
};

// Each pick is drawn from the files not yet played in the cycle. Draw 1 out of 3 gives b, draw 0
// out of 2 gives a, and draw 0 out of 1 gives c, which ends the cycle. The fourth draw is asked
// out of 3 again because a new cycle starts from all the files.
TEST(PlayLoop, WorkedExampleOrderForFixedDrawsThenANewCycleFromAllFiles) {
    ScriptedPlayer player;
    player.scripts = {{"a", PlaysWell}, {"b", PlaysWell}, {"c", PlaysWell}};
    StopSignal stop;
    // Setting the stop on the fourth play ends the loop while that file plays, so exactly four
    // files are played.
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
    // `asked` holds the bound given to each draw, which shows the cycle narrowing as files are
    // used.
    EXPECT_EQ(random.asked, (std::vector<std::uint32_t>{3, 2, 1, 3}));
    EXPECT_EQ(player.events.back(), "close");
    EXPECT_EQ(player.closes, 1);
    EXPECT_TRUE(report.lines.empty());
}

// The stop comes after 600 plays, which is three full cycles of 200 files. Each run of 200 plays
// must then hold every file exactly once.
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
    // A fixed seed keeps the order the same from run to run.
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
    // The promise lets the test set the stop only once the loop is waiting on the never-ending
    // file, not before the loop starts.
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

    // The loop runs on another thread so this thread can set the stop. `loop.get()` returns only
    // if the stop wakes the day-long wait.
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
    // The stop is set when b is played. The loop can only reach "open b" if it left a without
    // waiting out the poll after a's failed play.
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

// A way a file can fail, with a name used to label each instance of the suite.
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
    // All three files fail in the same way, so no file in the cycle plays.
    ScriptedPlayer player;
    player.scripts = {{"a", GetParam().script}, {"b", GetParam().script}, {"c", GetParam().script}};
    StopSignal stop;
    player.runaway = &stop;
    SeededRandom random(7);
    TMidiStr list = ListOf({"a", "b", "c"});
    Collected report;

    const PlayLoopEnd end = RunPlayLoop(player, 3, list, random, stop, report.Hooks(0ms));

    EXPECT_EQ(end, PlayLoopEnd::NothingPlayable);
    // `rfind(prefix, 0) == 0` tests whether an event starts with "open". Three opens mean each of
    // the three files was tried once.
    const auto opens = std::count_if(player.events.begin(), player.events.end(),
                                     [](const std::string& e) { return e.rfind("open", 0) == 0; });
    EXPECT_EQ(opens, 3) << "exactly one cycle is tried";
    EXPECT_EQ(player.events.back(), "close");
    ASSERT_FALSE(report.lines.empty());
    EXPECT_NE(report.lines.back().find("none of the 3 files"), std::string::npos)
        << report.lines.back();
}

// The lambda names each instance after its case, for example
// `Failures/PlayLoopUnplayable.CycleWithNoPlayableFileEndsTheMusicWithOneLine/OpenFails`.
INSTANTIATE_TEST_SUITE_P(Failures, PlayLoopUnplayable,
                         ::testing::Values(UnplayableCase{"OpenFails", CannotOpen},
                                           UnplayableCase{"PlayFails", PlayFails},
                                           UnplayableCase{"EndsWhileLoading", EndsBeforeFirstPoll}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only dobra.mid can play. Three plays of it take at least three cycles, and lose.mid is met again
// in each of them. Still, only one report line names it.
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

// Sledeća pesma: with a day-long poll only the skip can end a piece that never ends by itself. A
// skipped piece counts as played, so skipping through a whole cycle is not a folder of nothing
// playable.
TEST(PlayLoop, SkipEndsThePieceAtOnceAndTheNextPickPlaysWithoutEndingTheMusic) {
    ScriptedPlayer player;
    player.scripts = {{"a", NeverEnds}, {"b", NeverEnds}};
    StopSignal stop;
    // A skip is requested on each of the first three plays, and the fourth sets the stop. Without
    // the skips, the day-long poll would hold the loop on the first piece.
    player.onPlay = [&stop](int plays) {
        if (plays < 4) {
            stop.RequestSkip();
        } else {
            stop.Set();
        }
    };
    ScriptedRandom random({0});
    TMidiStr list = ListOf({"a", "b"});
    Collected report;

    const PlayLoopEnd end = RunPlayLoop(player, 2, list, random, stop, report.Hooks(Forever));

    EXPECT_EQ(end, PlayLoopEnd::Stopped);
    // Two whole cycles of skipped pieces: a, b, then b, a.
    EXPECT_EQ(player.played, (std::vector<std::string>{"a", "b", "b", "a"}));
    EXPECT_EQ(player.events.back(), "close");
    EXPECT_TRUE(report.lines.empty());
    // `TakeSkip` returning false shows that each request was taken when it ended its piece, and
    // none is left over.
    EXPECT_FALSE(stop.TakeSkip()) << "a skip is used once";
}

TEST(TrivelThread, SkipPieceMovesAPlayingThreadToTheNextPiece) {
    ScriptedPlayer player;
    player.scripts = {{"a", NeverEnds}, {"b", NeverEnds}};
    Collected report;
    // The thread runs the loop itself. Its first event is "device", before any file is opened.
    // Draws 1 and then 0 pick b first and then a.
    TTrivelThread thread(player, 2, ListOf({"a", "b"}),
                         std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{1, 0}),
                         report.Hooks(Forever));
    // The test reads through `Played()` while the thread is running and waits for the first piece
    // before it skips.
    ASSERT_TRUE(test::EventuallyTrue([&player] { return player.Played().size() == 1; }));

    thread.SkipPiece();

    ASSERT_TRUE(test::EventuallyTrue([&player] { return player.Played().size() == 2; }));
    thread.Stop();
    EXPECT_EQ(player.Events(), (std::vector<std::string>{"device", "open b", "play b", "open a",
                                                         "play a", "close"}));
}

// A failed device leaves the thread in `Off`, and no file is opened. Only the device attempt and
// the close are recorded.
TEST(TrivelThread, NoDeviceMeansNoMusicOneLineAndNoFileOpened) {
    ScriptedPlayer player;
    player.deviceFails = true;
    player.scripts = {{"a", PlaysWell}};
    Collected report;
    TTrivelThread thread(player, 1, ListOf({"a"}), std::make_unique<SeededRandom>(1),
                         report.Hooks(0ms));
    // The test waits for the thread to leave `Starting` so that the state it checks after `Stop`
    // is the one the device failure set.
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
    // The test waits for the first play so that `Stop` meets a thread blocked in the day-long
    // wait.
    started.get_future().wait();

    thread.Stop();

    // `Stopped` is kept apart from `Off`, which the thread reaches when no device opens.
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
    // The open call blocks until the test releases it. The future is copied into the lambda as a
    // `shared_future`, so waiting on it does not consume it.
    player.onOpen = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    Collected report;
    TTrivelThread thread(player, 1, ListOf({"a"}), std::make_unique<SeededRandom>(1),
                         report.Hooks(Forever));
    entered.get_future().wait();

    // While the player is held inside open, a short bounded stop gives up and returns false. The
    // thread still counts as `Playing`.
    EXPECT_FALSE(thread.StopWithin(50ms));
    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Playing);

    release.set_value();
    // Once the open returns, the thread sees the stop. It plays and closes with no further file,
    // so a second bounded stop succeeds.
    EXPECT_TRUE(thread.StopWithin(std::chrono::seconds(60)));
    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Stopped);
    EXPECT_EQ(player.events, (std::vector<std::string>{"device", "open a", "play a", "close"}));
}

} // namespace
} // namespace trivel
