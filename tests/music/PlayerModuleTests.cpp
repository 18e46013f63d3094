// Tests of the player module: loaded with dlopen when the music starts, or no music with one line.
#include "ModulePlayer.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace trivel {
namespace {

TEST(PlayerModule, NothingIsLoadedUntilTheMusicStartsThenTheModulePlays) {
    const auto soundFont = test::TestSoundFont();
    if (!soundFont) {
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    test::TempFolder folder;
    test::WriteFile(folder / "komad.mid", test::NoteMidi);
    AudioOutput output;
    output.FileName = folder / "izlaz.wav";
    output.SoundFonts = {*soundFont};
    // The first place holds no module: the next is tried.
    ModulePlayer player({folder / PlayerModuleFileName, TRIVEL_PLAYER_MODULE}, output,
                        ReportToStderr);
    EXPECT_EQ(player.Mode(), PlayerMode::NotReady);
    EXPECT_EQ(player.DriverName(), "");

    const std::atomic<bool> keepGoing{false};
    player.OpenDevice(keepGoing);
    EXPECT_EQ(player.DriverName(), "file");
    player.FileName(folder / "komad.mid");
    player.Open();
    player.Play();
    ASSERT_TRUE(test::EventuallyTrue([&player] { return player.Mode() != PlayerMode::Playing; }));
    player.Close();

    const test::WavSound sound = test::ReadWav(output.FileName);
    EXPECT_TRUE(sound.complete);
    EXPECT_GT(sound.rmsDb, -60.0) << "the module's player made no sound";
}

// As a machine without a sound device: the game runs on without music, and says why in one line.
TEST(PlayerModule, ModuleThatCannotBeLoadedMeansNoMusicWithOneLineNamingIt) {
    test::TempFolder folder;
    test::WriteFile(folder / "a.mid", test::NoteMidi);
    test::WriteFile(folder / "tekst.so", "nije biblioteka\n");
    test::WriteFile(folder / "prazan.so", std::string());
    const std::vector<std::string> modules = {folder / "nema.so", folder / "tekst.so",
                                              folder / "prazan.so"};
    for (const auto& module : modules) {
        SCOPED_TRACE(module);
        std::vector<std::string> lines;
        ModulePlayer player({module}, AudioOutput{}, test::CollectLines(lines));
        const test::MusicThreadRun run = test::RunMusicThread(player, folder / "a.mid", lines);

        ASSERT_TRUE(run.LeftStart);
        EXPECT_EQ(run.End, TTrivelThread::State::Off);
        EXPECT_EQ(run.FilesStarted, 0U);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].rfind("no music: the music module", 0), 0U) << lines[0];
        EXPECT_NE(lines[0].find(module), std::string::npos) << lines[0];
    }
}

} // namespace
} // namespace trivel
