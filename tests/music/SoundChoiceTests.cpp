// Tests of the choice of SoundFont and audio driver, made before FluidSynth is asked for either.
#include "SoundChoice.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trivel {
namespace {

TEST(SoundFontSearch, MusicFolderFirstByNameThenTheCandidatesThatAreFiles) {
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
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {folder.Path(),
         {fonts / "druga.sf2", folder / "banka.sf2"},
         {folder / "banka.sf2", folder / "zvuk.SF3", fonts / "druga.sf2"}},
        {folder.Path() + "/", {}, {folder / "banka.sf2", folder / "zvuk.SF3"}},
        {empty.Path(),
         {fonts / "nema.sf2", empty / "folder.sf2", fonts / "treca.sf2"},
         {fonts / "treca.sf2"}},
        {"",
         {fonts / "druga.sf2", fonts / "treca.sf2"},
         {fonts / "druga.sf2", fonts / "treca.sf2"}},
        {empty.Path(), {fonts / "nema.sf2"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSoundFonts(c.folder, c.candidates), c.expected) << "folder " << c.folder;
    }
}

// FluidSynth's default is ALSA alone, which on a desktop with a sound server is often busy; a
// JACK client may launch a JACK server, which a game must never do.
TEST(AudioDrivers, SoundServerFirstThenAlsaThenTheRestButNeverFileSdlOrJack) {
    struct Case {
        std::vector<std::string> available;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"alsa", "file", "jack", "oss", "pulseaudio", "sdl2"}, {"pulseaudio", "alsa", "oss"}},
        {{"coreaudio", "file", "pipewire", "alsa"}, {"pipewire", "alsa", "coreaudio"}},
        {{"file"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioDriverOrder(c.available), c.expected);
    }
}

} // namespace
} // namespace trivel
