// Tests of the FluidSynth media player: real sound rendered to a WAV file, endings, bad files.
#include "SoundTestSupport.h"
#include "TMediaPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace trivel {
namespace {

using namespace std::chrono_literals;

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto soundFont = test::TestSoundFont();
        if (!soundFont) {
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        }
        output.Drivers = {"file"};
        output.FileName = folder / "izlaz.wav";
        output.SoundFonts = {*soundFont};
    }

    // Plays one file to its end through the file driver, which renders in real time.
    bool PlayToEnd(TMediaPlayer& player, const std::string& path) {
        player.FileName(path);
        player.Open();
        player.Notify(false);
        player.Play();
        const bool ended =
            test::EventuallyTrue([&player] { return player.Mode() != PlayerMode::Playing; });
        player.Close();
        return ended;
    }

    test::TempFolder folder;
    AudioOutput output;
    std::atomic<bool> keepGoing{false};
};

struct RenderCase {
    const char* name;
    const test::Bytes* midi;
    bool audible;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RenderCase& c, std::ostream* out) {
    *out << c.name;
}

class MediaPlayerRender : public MediaPlayerTest,
                          public ::testing::WithParamInterface<RenderCase> {};

TEST_P(MediaPlayerRender, NoteIsAudibleInTheRenderedFileAndSilenceIsSilent) {
    const RenderCase& c = GetParam();
    test::WriteFile(folder / "komad.mid", *c.midi);
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    ASSERT_TRUE(PlayToEnd(player, folder / "komad.mid")) << "the file never ended";

    const test::WavSound sound = test::ReadWav(output.FileName);
    EXPECT_TRUE(sound.complete) << "closing must close the output";
    ASSERT_GT(sound.samples, 44100U) << "less than half a second was rendered";
    if (c.audible) {
        EXPECT_GT(sound.rmsDb, -60.0);
    } else {
        EXPECT_LT(sound.rmsDb, -90.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MediaPlayerRender,
                         ::testing::Values(RenderCase{"PianoNote", &test::NoteMidi, true},
                                           RenderCase{"NoNotes", &test::SilentMidi, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// FluidSynth 2.3.1 keeps such a file playing for ever; the game would hear one organ note until
// it is closed.
TEST_F(MediaPlayerTest, FileThatLeavesANoteSoundingStillEnds) {
    test::WriteFile(folder / "orgulje.mid", test::HeldNoteMidi);
    output.StuckEndGrace = 300ms;
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    EXPECT_TRUE(PlayToEnd(player, folder / "orgulje.mid"));
    EXPECT_GT(test::ReadWav(output.FileName).rmsDb, -60.0) << "the organ note was not heard";
}

struct RefusedCase {
    const char* name;
    std::function<void(const std::string&)> make;
};

// FluidSynth takes any name and fails only once playing has begun; these must be refused by
// Open, and the player must play the next good file as if nothing happened.
TEST_F(MediaPlayerTest, OpenRefusesWhatIsNotAMidiFileAndThePlayerGoesOn) {
    const std::vector<RefusedCase> cases = {
        {"zbirka.mid", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"prazan.mid", [](const std::string& p) { test::WriteFile(p, std::string()); }},
        {"tekst.mid", [](const std::string& p) { test::WriteFile(p, "nije MIDI\r\n"); }},
        {"nema.mid", [](const std::string&) {}},
    };
    test::WriteFile(folder / "dobar.mid", test::NoteMidi);
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        c.make(path);
        player.FileName(path);
        try {
            player.Open();
            ADD_FAILURE() << "opened";
        } catch (const MediaError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        EXPECT_NE(player.Mode(), PlayerMode::Playing);
    }
    ASSERT_TRUE(PlayToEnd(player, folder / "dobar.mid"));
    EXPECT_GT(test::ReadWav(output.FileName).rmsDb, -60.0);
}

TEST(MediaPlayer, NoAudioOutputMeansNoMusicWithOneLineAndNoFileOpened) {
    const auto soundFont = test::TestSoundFont();
    if (!soundFont) {
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    test::TempFolder folder;
    test::WriteFile(folder / "a.mid", test::NoteMidi);
    AudioOutput output;
    output.Drivers = {"nema-takvog"};
    output.SoundFonts = {*soundFont};
    TMediaPlayer player(output);
    std::vector<std::string> lines;
    PlayLoopHooks hooks;
    hooks.Report = [&lines](const std::string& line) { lines.push_back(line); };
    TMidiStr list;
    list[0] = folder / "a.mid";

    TTrivelThread thread(player, 1, list, std::make_unique<ClockRandom>(), hooks);
    ASSERT_TRUE(test::EventuallyTrue(
        [&thread] { return thread.CurrentState() != TTrivelThread::State::Starting; }));
    thread.Stop();

    EXPECT_EQ(thread.CurrentState(), TTrivelThread::State::Off);
    EXPECT_EQ(thread.FilesStarted(), 0U);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("no audio output"), std::string::npos) << lines[0];
}

TEST(SoundFontSearch, MusicFolderFirstThenTheFirstCandidateThatIsAFile) {
    test::TempFolder folder;
    test::WriteFile(folder / "zvuk.SF3", "x");
    test::WriteFile(folder / "banka.sf2", "x");
    test::WriteFile(folder / "napomena.txt", "x");
    test::TempFolder empty;
    std::filesystem::create_directory(empty / "folder.sf2");
    test::TempFolder fonts;
    test::WriteFile(fonts / "druga.sf2", "x");
    test::WriteFile(fonts / "treca.sf2", "x");

    struct Case {
        std::string folder;
        std::vector<std::string> candidates;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {folder.Path(), {fonts / "druga.sf2"}, folder / "banka.sf2"},
        {folder.Path() + "/", {}, folder / "banka.sf2"},
        {empty.Path(),
         {fonts / "nema.sf2", empty / "folder.sf2", fonts / "treca.sf2"},
         fonts / "treca.sf2"},
        {"", {fonts / "druga.sf2", fonts / "treca.sf2"}, fonts / "druga.sf2"},
        {empty.Path(), {fonts / "nema.sf2"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSoundFont(c.folder, c.candidates), c.expected) << "folder " << c.folder;
    }
}

// FluidSynth's default is ALSA alone, which on a desktop with a sound server is often busy.
TEST(AudioDrivers, SoundServerFirstThenAlsaThenTheRestButNeverTheFileOrSdl) {
    struct Case {
        std::vector<std::string> available;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"alsa", "file", "jack", "oss", "pulseaudio", "sdl2"},
         {"pulseaudio", "alsa", "jack", "oss"}},
        {{"coreaudio", "file", "pipewire", "alsa"}, {"alsa", "pipewire", "coreaudio"}},
        {{"file"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioDriverOrder(c.available), c.expected);
    }
}

} // namespace
} // namespace trivel
