// Tests of the music form: the list and caption, music off, and stopping while music plays.
#include "ScriptedPlayer.h"
#include "SoundTestSupport.h"
#include "TMediaPlayer.h"
#include "TMuzika.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace trivel {
namespace {

using State = TTrivelThread::State;

class TMuzikaTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundFont = test::TestSoundFont();
        if (!soundFont) {
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        }
        musicFolder = folder.Path() + "/";
        options.Output.FileName = output / "izlaz.wav";
        options.Hooks.Report = [this](const std::string& line) { lines.push_back(line); };
        // Here every stop is an ordinary one; ending the test program would hide the fault.
        options.OnStuck = [](const std::string& line) { FAIL() << line; };
        // The player's code is linked in; the module's own load has tests of its own.
        options.MakePlayer = [](const AudioOutput& audio, const MusicReport& report) {
            return std::make_unique<TMediaPlayer>(audio, report);
        };
    }

    // The SoundFont sits in the music folder, where the player looks first.
    void PutSoundFontInFolder(const std::string& path) {
        std::filesystem::create_symlink(path, folder / "zvuk.sf2");
    }

    test::TempFolder folder;
    test::TempFolder output;
    std::string musicFolder;
    std::optional<std::string> soundFont;
    MusicOptions options;
    std::vector<std::string> lines;
};

TEST_F(TMuzikaTest, MusicOffBuildsNoListAndStartsNoThread) {
    test::WriteFile(folder / "a.mid", test::NoteMidi);
    TMuzika music("", options);
    EXPECT_EQ(music.MidiCount(), 0);
    EXPECT_EQ(music.Thread(), nullptr);
    EXPECT_FALSE(music.isVisible());
}

TEST_F(TMuzikaTest, ListHoldsTheFolderFilesAndTheCaptionIsTheirCount) {
    for (const char* name : {"a.mid", "b.MID", "c.mid", "d.txt"}) {
        test::WriteFile(folder / name, test::NoteMidi);
    }
    options.Output.FileName.clear();
    options.Output.Drivers = {"nema-takvog"};
    TMuzika music(musicFolder, options);

    EXPECT_EQ(music.MidiCount(), 3);
    EXPECT_EQ(music.windowTitle(), QString("3"));
    const std::set<std::string> listed(music.MidiList().begin(), music.MidiList().begin() + 3);
    EXPECT_EQ(listed,
              (std::set<std::string>{folder / "a.mid", folder / "b.MID", folder / "c.mid"}));
    EXPECT_NE(music.Thread(), nullptr);
}

TEST_F(TMuzikaTest, EmptyFolderStartsNoThreadAndSaysNothing) {
    TMuzika music(musicFolder, options);
    EXPECT_EQ(music.MidiCount(), 0);
    EXPECT_EQ(music.windowTitle(), QString("0"));
    EXPECT_EQ(music.Thread(), nullptr);
    EXPECT_TRUE(lines.empty());
}

// The player belongs to the form; the thread must be joined before it is destroyed, and the
// device closed (the file driver finishes its WAV header only when it is closed).
TEST_F(TMuzikaTest, DestroyingTheFormWhileAPiecePlaysJoinsTheThreadAndClosesTheOutput) {
    PutSoundFontInFolder(*soundFont);
    test::WriteFile(folder / "orgulje.mid", test::HeldNoteMidi);
    auto music = std::make_unique<TMuzika>(musicFolder, options);
    ASSERT_NE(music->Thread(), nullptr);
    ASSERT_TRUE(test::EventuallyTrue([&music] { return music->Thread()->FilesStarted() > 0; }));
    EXPECT_EQ(music->DriverName(), "file");

    music.reset();

    const test::WavSound sound = test::ReadWav(options.Output.FileName);
    EXPECT_TRUE(sound.complete) << "the audio output was left open";
    EXPECT_TRUE(lines.empty());
}

// A close right at start-up lands while the SoundFont loads; it must neither crash nor leave the
// thread running on a destroyed player.
TEST_F(TMuzikaTest, DestroyingTheFormDuringStartUpIsSafe) {
    const auto large = FindSoundFonts("", {"/usr/share/sounds/sf2/FluidR3_GM.sf2"});
    PutSoundFontInFolder(large.empty() ? *soundFont : large.front());
    test::WriteFile(folder / "a.mid", test::NoteMidi);
    for (int round = 0; round < 3; ++round) {
        auto music = std::make_unique<TMuzika>(musicFolder, options);
        music.reset();
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(TMuzikaTest, ClosingTheFormStopsTheMusic) {
    PutSoundFontInFolder(*soundFont);
    test::WriteFile(folder / "orgulje.mid", test::HeldNoteMidi);
    TMuzika music(musicFolder, options);
    ASSERT_TRUE(test::EventuallyTrue([&music] { return music.Thread()->FilesStarted() > 0; }));

    music.close();

    EXPECT_TRUE(test::EventuallyTrue(
        [&music] { return music.Thread()->CurrentState() == State::Stopped; }));
}

// Each of these passes FluidSynth's own test or fails only once it plays; a folder of nothing
// else must end the music rather than reopen them for ever.
TEST_F(TMuzikaTest, FolderOfUnplayableFilesEndsTheMusicWithALine) {
    PutSoundFontInFolder(*soundFont);
    test::WriteFile(folder / "skraceno.mid", test::TruncatedMidi);
    test::WriteFile(folder / "prazno.mid", std::string());
    std::filesystem::create_directory(folder / "zbirka.mid");
    TMuzika music(musicFolder, options);
    ASSERT_EQ(music.MidiCount(), 3);

    ASSERT_TRUE(test::EventuallyTrue(
        [&music] { return music.Thread()->CurrentState() == State::NothingPlayable; }));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("none of the 3 files"), std::string::npos) << lines.back();
}

// A sound server that takes the connection and never answers: a listening socket nobody reads.
// Returns the socket once a client has connected, or -1.
int HungServerConnected(const std::string& path, const std::function<void()>& connect) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0) {
        return -1;
    }
    connect();
    pollfd waiting{listener, POLLIN, 0};
    return ::poll(&waiting, 1, 60000) == 1 ? listener : -1;
}

// FluidSynth waits inside its PulseAudio driver for a server that never answers, for ever; the
// program must still end as soon as its music is closed, saying why in one line.
TEST_F(TMuzikaTest, ClosingWhileTheSoundServerNeverAnswersEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PutSoundFontInFolder(*soundFont);
    test::WriteFile(folder / "a.mid", test::NoteMidi);
    options.Output.FileName.clear();
    options.Output.Drivers = {"pulseaudio"};
    options.OnStuck = EndProgramNow;
    const std::string socket = output / "pulse";

    EXPECT_EXIT(
        {
            // A close that waits for the music for ever fails by the alarm instead of hanging.
            ::alarm(60);
            std::unique_ptr<TMuzika> music;
            // Only this child process talks to the hung server.
            ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
            if (HungServerConnected(
                    socket, [&] { music = std::make_unique<TMuzika>(musicFolder, options); }) < 0) {
                std::fprintf(stderr, "the player never connected\n");
                std::_Exit(2);
            }
            music.reset();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "the music did not stop within 500 ms");
}

// The music form's switch (Podešavanja > Muzika, Sledeća pesma) on scripted players: what turning
// the music off and on and skipping a piece ask of the player, without any sound.
class MusicSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.mid", "b.mid"}) {
            test::WriteFile(folder / name, test::NoteMidi);
        }
        options.Hooks.Poll = std::chrono::hours(24); // only a stop or a skip ends a wait
        options.Hooks.Report = [this](const std::string& line) { lines.push_back(line); };
        options.OnStuck = [](const std::string& line) { FAIL() << line; };
        options.MakePlayer = [this](const AudioOutput&, const MusicReport&) {
            auto player = std::make_unique<test::ScriptedPlayer>();
            player->anyOtherFile = test::NeverEnds;
            players.push_back(player.get());
            return player;
        };
    }

    std::string Folder() const { return folder.Path() + "/"; }

    test::TempFolder folder;
    MusicOptions options;
    std::vector<test::ScriptedPlayer*> players; // owned by the form, or left to a stuck thread
    std::vector<std::string> lines;
};

TEST_F(MusicSwitch, OffAtTheStartOpensNothingUntilTurnedOn) {
    options.On = false;
    TMuzika music(Folder(), options);
    EXPECT_TRUE(music.HasMusic());
    EXPECT_FALSE(music.IsOn());
    EXPECT_EQ(music.Thread(), nullptr);
    ASSERT_EQ(players.size(), 1U);
    EXPECT_TRUE(players[0]->Events().empty()) << "the player was touched with the music off";

    music.SetOn(true);

    ASSERT_NE(music.Thread(), nullptr);
    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 1; }));
    EXPECT_TRUE(players[0]->DeviceOpen());
}

// Off stops the piece and closes the player (the audio output goes with it); on starts a new
// thread on the same player, which opens its output again.
TEST_F(MusicSwitch, OffClosesThePlayerAndOnPlaysAgain) {
    TMuzika music(Folder(), options);
    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 1; }));

    music.SetOn(false);
    music.FinishStopping(); // the output closes off the window's thread

    EXPECT_FALSE(music.IsOn());
    EXPECT_EQ(music.Thread(), nullptr);
    EXPECT_FALSE(players[0]->DeviceOpen());
    EXPECT_EQ(players[0]->Events().back(), "close");
    music.NextPiece(); // nothing plays: nothing to skip, nothing breaks

    music.SetOn(true);

    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 2; }));
    EXPECT_TRUE(players[0]->DeviceOpen());
    EXPECT_EQ(players.size(), 1U) << "the player is kept across off and on";
    EXPECT_TRUE(lines.empty());
}

TEST_F(MusicSwitch, NextPieceEndsThePieceThatPlaysForTheNextOne) {
    TMuzika music(Folder(), options);
    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 1; }));

    music.NextPiece();

    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 2; }));
    const std::vector<std::string> played = players[0]->Played();
    EXPECT_NE(played[0], played[1]) << "the next piece of a cycle is another file";
    EXPECT_EQ(music.Thread()->CurrentState(), TTrivelThread::State::Playing);
}

TEST_F(MusicSwitch, FolderWithoutMusicHasNothingToSwitch) {
    std::filesystem::remove(folder / "a.mid");
    std::filesystem::remove(folder / "b.mid");
    for (const std::string& place : {Folder(), std::string()}) {
        TMuzika music(place, options);
        EXPECT_FALSE(music.HasMusic()) << place;
        music.SetOn(false);
        music.SetOn(true);
        music.NextPiece();
        EXPECT_EQ(music.Thread(), nullptr) << place;
    }
}

// A sound output that never answers must not hold the game when the player turns the music off:
// the stuck thread is left behind with its player, the game goes on, and on starts afresh.
TEST_F(MusicSwitch, OffWhileThePlayerIsStuckGoesOnWithoutMusicAndOnUsesANewPlayer) {
    std::promise<void> entered;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    bool first = true;
    options.MakePlayer = [&](const AudioOutput&, const MusicReport&) {
        auto player = std::make_unique<test::ScriptedPlayer>();
        player->anyOtherFile = test::NeverEnds;
        if (first) {
            player->onOpen = [&entered, released] {
                entered.set_value();
                released.wait();
            };
            first = false;
        }
        players.push_back(player.get());
        return player;
    };
    TMuzika music(Folder(), options);
    entered.get_future().wait();

    music.SetOn(false);
    music.FinishStopping(); // gives up on the stuck thread after MusicStopBound

    EXPECT_EQ(music.Thread(), nullptr);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("did not stop"), std::string::npos) << lines[0];
    ASSERT_EQ(players.size(), 2U);

    music.SetOn(true);
    ASSERT_TRUE(test::EventuallyTrue([this] { return players[1]->Played().size() == 1; }));

    // The thread left behind ends once its call returns, closing its own player.
    release.set_value();
    EXPECT_TRUE(test::EventuallyTrue([this] {
        return !players[0]->Events().empty() && players[0]->Events().back() == "close";
    }));
}

// A sound server slow to release its stream must not hold the window: off mutes the player and
// returns while its Close still runs; on and off again meanwhile neither crash nor play twice.
class SlowClose : public MusicSwitch {
protected:
    void SetUp() override {
        MusicSwitch::SetUp();
        options.MakePlayer = [this](const AudioOutput&, const MusicReport&) {
            auto player = std::make_unique<test::ScriptedPlayer>();
            player->anyOtherFile = test::NeverEnds;
            player->onClose = [this] {
                closing.store(true);
                released.wait();
            };
            players.push_back(player.get());
            return player;
        };
    }
    void TearDown() override { Release(); }

    void Release() {
        if (!releasedOnce) {
            releasedOnce = true;
            release.set_value();
        }
    }
    // Runs the window's events until `done`, as the window's thread would.
    static bool EventuallyWithEvents(const std::function<bool()>& done) {
        return test::EventuallyTrue([&done] {
            QCoreApplication::processEvents();
            return done();
        });
    }

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool releasedOnce = false;
    std::atomic<bool> closing{false};
};

TEST_F(SlowClose, OffReturnsMutedWhileTheOutputStillCloses) {
    TMuzika music(Folder(), options);
    ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 1; }));

    music.SetOn(false);

    EXPECT_FALSE(music.IsOn());
    EXPECT_EQ(music.Thread(), nullptr);
    EXPECT_EQ(players[0]->Silences(), 1) << "the sound must stop before the switch reads off";
    EXPECT_EQ(players[0]->ClosesDone(), 0) << "off waited for the output to close";

    Release();
    music.FinishStopping();
    EXPECT_EQ(players[0]->ClosesDone(), 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SlowClose, OnAndOffAgainWhileClosingStartNothingTwice) {
    struct Case {
        const char* name;
        std::vector<bool> switches; // after the first off, while the output closes
        bool playsAgain;
    };
    const std::vector<Case> cases = {
        {"OffOnOff", {true, false}, false},
        {"OffOn", {true}, true},
        {"OffOnOffOn", {true, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<void> again;
        release.swap(again);
        released = release.get_future().share();
        releasedOnce = false;
        closing.store(false);
        players.clear();
        {
            TMuzika music(Folder(), options);
            ASSERT_TRUE(test::EventuallyTrue([this] { return players[0]->Played().size() == 1; }));
            music.SetOn(false);
            ASSERT_TRUE(test::EventuallyTrue([this] { return closing.load(); }));
            for (const bool on : c.switches) {
                music.SetOn(on);
                EXPECT_EQ(music.Thread(), nullptr) << "a second thread while the first closes";
            }
            EXPECT_EQ(players[0]->Played().size(), 1U);

            Release();
            QCoreApplication::processEvents();
            if (c.playsAgain) {
                EXPECT_TRUE(
                    EventuallyWithEvents([this] { return players[0]->Played().size() == 2; }));
                EXPECT_TRUE(music.IsOn());
                EXPECT_NE(music.Thread(), nullptr);
            } else {
                music.FinishStopping();
                QCoreApplication::processEvents();
                EXPECT_EQ(music.Thread(), nullptr);
                EXPECT_EQ(players[0]->Played().size(), 1U);
            }
            EXPECT_EQ(players.size(), 1U) << "the player is kept when its thread stopped in time";
        }
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
} // namespace trivel
