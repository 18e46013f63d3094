// Tests of the FluidSynth media player: real sound rendered to a WAV file faster than real time,
// one output across pieces, endings, bad files and SoundFonts, lean sample loading.
#include "SoundTestSupport.h"
#include "TMediaPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace trivel {
namespace {

using namespace std::chrono_literals;

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundFont = test::TestSoundFont();
        if (!soundFont) {
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        }
        output.FileName = folder / "izlaz.wav";
        output.SoundFonts = {*soundFont};
    }

    // Plays one file to its end into the output file, as fast as the synth renders.
    bool PlayOne(TMediaPlayer& player, const std::string& path) {
        player.FileName(path);
        player.Open();
        player.Play();
        return test::EventuallyTrue([&player] { return player.Mode() != PlayerMode::Playing; });
    }

    bool PlayToEnd(TMediaPlayer& player, const std::string& path) {
        const bool ended = PlayOne(player, path);
        player.Close();
        return ended;
    }

    MusicReport Collect() {
        return [this](const std::string& line) { lines.push_back(line); };
    }

    test::TempFolder folder;
    std::optional<std::string> soundFont;
    AudioOutput output;
    std::atomic<bool> keepGoing{false};
    std::vector<std::string> lines;
};

std::uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// A SoundFont's RIFF header whose chunks claim far more than the file holds.
const std::string DamagedSoundFont =
    std::string("RIFF\xE8\x03\x00\x00sfbkLIST", 16) + std::string("\x04\x00\x00\x00INFO", 8);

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

// A damaged piece whose next event lies days ahead would otherwise silence the music for the rest
// of the run. The bound holds in rendered sound, so the file shows where the piece was stopped.
TEST_F(MediaPlayerTest, PieceSilentForTheLimitEndsAndTheNextPiecePlays) {
    test::WriteFile(folder / "zaglavljen.mid", test::StuckMidi);
    test::WriteFile(folder / "komad.mid", test::NoteMidi);
    output.SilenceLimit = 2s;
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    ASSERT_TRUE(PlayOne(player, folder / "zaglavljen.mid")) << "the silent piece never ended";
    ASSERT_TRUE(PlayToEnd(player, folder / "komad.mid"));

    const test::WavSound sound = test::ReadWav(output.FileName);
    ASSERT_TRUE(sound.complete);
    // The note and its release, two seconds of silence and the tail, then the next piece: it
    // starts after the limit and not much later.
    const auto next = std::find_if(sound.pcm.begin() + test::SampleAt(1.5), sound.pcm.end(),
                                   [](std::int16_t sample) { return std::abs(sample) > 100; });
    ASSERT_NE(next, sound.pcm.end()) << "the next piece was not heard";
    const auto nextAt = static_cast<std::size_t>(next - sound.pcm.begin());
    EXPECT_GT(test::RmsDb(sound.pcm, 0, test::SampleAt(0.5)), -60.0) << "its note was not heard";
    EXPECT_GT(nextAt, test::SampleAt(2.5)) << "the silent piece ended before the limit";
    EXPECT_LT(nextAt, test::SampleAt(6.0)) << "the silent piece went on past the limit";
}

// A note held while the next event lies days ahead is never silent and never at its end: before
// the bound on a piece's length it played for days. The bound holds in rendered sound, so the
// file shows where the piece was stopped and the next one began.
TEST_F(MediaPlayerTest, NoteHeldForDaysEndsAtThePieceLengthBoundAndTheNextPiecePlays) {
    test::WriteFile(folder / "dani.mid", test::HeldForDaysMidi);
    test::WriteFile(folder / "tisina.mid", test::SilentMidi);
    output.MaxPieceLength = 3s;
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    ASSERT_TRUE(PlayOne(player, folder / "dani.mid")) << "the held note never ended";
    ASSERT_TRUE(PlayToEnd(player, folder / "tisina.mid"));

    const test::WavSound sound = test::ReadWav(output.FileName);
    ASSERT_TRUE(sound.complete);
    // Three seconds of organ, the tail, then the next piece's half second of silence: some six
    // seconds of sound, where the held note alone would fill the file for as long as it renders.
    EXPECT_GT(test::RmsDb(sound.pcm, test::SampleAt(2.5), test::SampleAt(2.9)), -60.0)
        << "the note stopped before the bound";
    EXPECT_LT(sound.samples, test::SampleAt(9.0)) << "the note went on past the bound";
    EXPECT_LT(test::RmsDb(sound.pcm, sound.samples - test::SampleAt(0.25), sound.samples), -90.0)
        << "the held note still sounds in the next piece";
}

// The output is opened once for the run: reopened for each piece, the file would hold only the
// last one. The first piece leaves an organ note sounding when the second takes over, and the
// switch must silence it.
TEST_F(MediaPlayerTest, OneOutputHoldsEveryPieceAndNoNoteHangsIntoTheNext) {
    test::WriteFile(folder / "orgulje.mid", test::HeldNoteMidi);
    test::WriteFile(folder / "tisina.mid", test::SilentMidi);
    output.StuckEndGrace = 3s;
    TMediaPlayer player(output);
    player.OpenDevice(keepGoing);

    player.FileName(folder / "orgulje.mid");
    player.Open();
    player.Play();
    const std::uintmax_t twoSeconds = 44 + test::SampleAt(2.0) * 2;
    ASSERT_TRUE(test::EventuallyTrue([&] { return FileSize(output.FileName) > twoSeconds; }));
    ASSERT_TRUE(PlayToEnd(player, folder / "tisina.mid"));

    const test::WavSound sound = test::ReadWav(output.FileName);
    ASSERT_TRUE(sound.complete);
    ASSERT_GT(sound.samples, test::SampleAt(2.5));
    EXPECT_GT(test::RmsDb(sound.pcm, 0, test::SampleAt(1.0)), -60.0) << "the first piece is gone";
    EXPECT_LT(test::RmsDb(sound.pcm, sound.samples - test::SampleAt(0.25), sound.samples), -90.0)
        << "the first piece's note still sounds at the end of the second";
}

struct SampleLoadingCase {
    const char* name;
    const char* soundFont;
    double marginDb; // how far below the sound the difference must stay
};

// Names the case in test listings.
void PrintTo(const SampleLoadingCase& c, std::ostream* out) {
    *out << c.name;
}

class MediaPlayerSampleLoading : public MediaPlayerTest,
                                 public ::testing::WithParamInterface<SampleLoadingCase> {};

// Loading only the samples of the instruments a piece plays saves most of the memory; it must not
// change the sound. The reference loads the whole SoundFont and gives every channel its default
// instrument at each reset, as FluidSynth does by itself.
TEST_P(MediaPlayerSampleLoading, OnlyTheInstrumentsInUseSoundTheSameAsTheWholeSoundFont) {
    if (!test::FileExists(GetParam().soundFont)) {
        GTEST_SKIP() << GetParam().soundFont << " is not installed";
    }
    output.SoundFonts = {GetParam().soundFont};
    test::WriteFile(folder / "sastav.mid", test::BandMidi);
    std::vector<test::WavSound> renders;
    for (const bool lean : {false, true}) {
        output.DynamicSampleLoading = lean;
        output.OnlyInstrumentsInUse = lean;
        output.FileName = folder / (lean ? "u-upotrebi.wav" : "sve.wav");
        TMediaPlayer player(output);
        player.OpenDevice(keepGoing);
        ASSERT_TRUE(PlayToEnd(player, folder / "sastav.mid"));
        renders.push_back(test::ReadWav(output.FileName));
    }
    const test::WavSound& whole = renders[0];
    const test::WavSound& lean = renders[1];
    // The silence after the piece may differ in length: the end is seen by polling.
    const std::size_t length = std::min(whole.samples, lean.samples);
    ASSERT_GT(length, test::SampleAt(1.0));
    const double soundDb = test::RmsDb(whole.pcm, 0, length);
    ASSERT_GT(soundDb, -50.0) << "the piece was not heard";
    double sum = 0;
    for (std::size_t n = 0; n < length; ++n) {
        const double d = static_cast<double>(whole.pcm[n]) - lean.pcm[n];
        sum += d * d;
    }
    const double differenceDb =
        sum == 0 ? -200 : 10 * std::log10(sum / static_cast<double>(length)) - 90.309;
    EXPECT_LT(differenceDb, soundDb - GetParam().marginDb) << "sound " << soundDb << " dB";
}

INSTANTIATE_TEST_SUITE_P(
    SoundFonts, MediaPlayerSampleLoading,
    // FluidR3 renders bit for bit the same. TimGM6mb differs slightly from where its first loops
    // wrap, some 35 dB below the sound: what lies past a sample's end in memory is not the same
    // when each sample is loaded alone.
    ::testing::Values(SampleLoadingCase{"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2", 60},
                      SampleLoadingCase{"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2", 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaPlayerTest, DamagedSoundFontInTheMusicFolderGivesWayToTheNextWithOneLine) {
    test::TempFolder music;
    test::WriteFile(music / "a-ostecen.sf2", DamagedSoundFont);
    std::filesystem::create_symlink(*soundFont, music / "b-dobar.sf2");
    output.SoundFontFolder = music.Path();
    test::WriteFile(folder / "komad.mid", test::NoteMidi);
    TMediaPlayer player(output, Collect());

    player.OpenDevice(keepGoing);

    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find(music / "a-ostecen.sf2"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(music / "b-dobar.sf2"), std::string::npos) << lines[0];
    ASSERT_TRUE(PlayToEnd(player, folder / "komad.mid"));
    EXPECT_GT(test::ReadWav(output.FileName).rmsDb, -60.0);
}

TEST_F(MediaPlayerTest, OnlyDamagedSoundFontsMeanNoMusicNamingThem) {
    test::WriteFile(folder / "a.sf2", DamagedSoundFont);
    test::WriteFile(folder / "b.sf3", "nije SoundFont");
    output.SoundFontFolder = folder.Path();
    output.SoundFonts = {folder / "a.sf2"};
    TMediaPlayer player(output, Collect());

    try {
        player.OpenDevice(keepGoing);
        ADD_FAILURE() << "a damaged SoundFont was taken";
    } catch (const MediaError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(folder / "a.sf2"), std::string::npos) << what;
        EXPECT_NE(what.find(folder / "b.sf3"), std::string::npos) << what;
    }
    EXPECT_EQ(lines.size(), 1U) << "the one passed over is named once";
    EXPECT_NE(player.Mode(), PlayerMode::Playing);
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
        // Looks like MIDI to FluidSynth, which would read it whole into memory.
        {"ogroman.mid",
         [](const std::string& p) {
             test::WriteFile(p, test::NoteMidi);
             std::filesystem::resize_file(p, MaxMidiFileSize + 1);
         }},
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
    const test::MusicThreadRun run = test::RunMusicThread(player, folder / "a.mid", lines);

    ASSERT_TRUE(run.LeftStart);
    EXPECT_EQ(run.End, TTrivelThread::State::Off);
    EXPECT_EQ(run.FilesStarted, 0U);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("no audio output"), std::string::npos) << lines[0];
}

} // namespace
} // namespace trivel
