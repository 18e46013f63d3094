// Tests of the loaders of the film list, the score table and the music setting over the odd
// things a data file's name can stand for: none of them blocks, misreads or replaces a file.
#include "FileError.h"
#include "FileSetups.h"
#include "FilmList.h"
#include "MusicSetting.h"
#include "ScoreTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace trivel {
namespace {

using test::ModeOf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// One playable title, "A", then zeros.
std::string OneTitleRecord() {
    std::string record(120, '\0');
    record.replace(0, 6, "\x02\x41\x20\x02\x00\x00", 6);
    return record;
}

// A loader that waited on a FIFO would hang the test; the alarm turns that into a failure.
class NoHang : public ::testing::Test {
protected:
    NoHang() { ::alarm(60); }
    ~NoHang() override { ::alarm(0); }
};

struct OddFile {
    const char* Name;
    std::function<bool(const std::string&)> Make;
    const char* Reason; // part of the refusal, in the program's words
    bool (*StillThere)(mode_t);
};

bool IsFifo(mode_t m) {
    return S_ISFIFO(m);
}
bool IsChar(mode_t m) {
    return S_ISCHR(m);
}
bool IsSock(mode_t m) {
    return S_ISSOCK(m);
}
bool IsDir(mode_t m) {
    return S_ISDIR(m);
}

const OddFile OddFiles[] = {
    {"fifo", test::MakeFifo, "imenovana cev", IsFifo},
    {"device", test::MakeCharDevice, "uređaj", IsChar},
    {"socket", test::MakeSocket, "utičnica", IsSock},
    {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, "fascikla",
     IsDir},
};

// Names the case in test listings.
void PrintTo(const OddFile& odd, std::ostream* out) {
    *out << odd.Name;
}

// One odd file in place of a data file; a machine that cannot make it (a device node without
// root) skips that case, and only that one.
class OddFileInPlace : public NoHang, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFileInPlace, FilmListInPlaceOfAnOddFileIsRefusedByNameNotReportedMissing) {
    const OddFile& odd = GetParam();
    TempFolder folder;
    const std::string path = folder / "Filmovi.dat";
    if (!odd.Make(path)) {
        GTEST_SKIP() << "this machine cannot make a " << odd.Name;
    }
    auto opened = FilmList::Open(path);
    ASSERT_TRUE(std::holds_alternative<FilmListError>(opened));
    const FilmListError& error = std::get<FilmListError>(opened);
    EXPECT_EQ(error.What, FilmListError::Kind::ReadFailed);
    EXPECT_NE(error.Message.find(path), std::string::npos) << error.Message;
    EXPECT_NE(error.Message.find(odd.Reason), std::string::npos) << error.Message;
    EXPECT_TRUE(odd.StillThere(ModeOf(path)));
}

TEST_P(OddFileInPlace, ScoreTableInPlaceOfAnOddFileIsReportedAndLeftAsItIs) {
    const OddFile& odd = GetParam();
    TempFolder folder;
    const std::string path = folder / "Tabela.dat";
    if (!odd.Make(path)) {
        GTEST_SKIP() << "this machine cannot make a " << odd.Name;
    }
    ScoreTable table{};
    try {
        LoadOrCreateScoreTable(path, table);
        ADD_FAILURE() << "taken for a score table";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(odd.Reason), std::string::npos) << error.what();
    }
    EXPECT_TRUE(odd.StillThere(ModeOf(path)));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Tabela.dat"});
}

TEST_P(OddFileInPlace, MusicSettingInPlaceOfAnOddFileIsReportedAndLeftAsItIs) {
    test::CurrentDirectoryGuard keep;
    const OddFile& odd = GetParam();
    TempFolder folder;
    const std::string path = folder / "Muzika.dir";
    if (!odd.Make(path)) {
        GTEST_SKIP() << "this machine cannot make a " << odd.Name;
    }
    try {
        ReadMusicSetting(folder.Path() + "/");
        ADD_FAILURE() << "taken for a music setting";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(odd.Reason), std::string::npos) << error.what();
    }
    EXPECT_TRUE(odd.StillThere(ModeOf(path)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFileInPlace, ::testing::ValuesIn(OddFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// The tables a player keeps elsewhere and links into the program folder.
TEST(Loaders, SymlinkedScoreTableIsReadAndAMissingTargetIsMadeThroughTheLink) {
    TempFolder folder;
    ::mkdir((folder / "home").c_str(), 0755);
    std::string rows;
    for (int i = 0; i < 20; ++i) {
        rows += std::string("\x04Mika\0\0\0\0\0\0\0\x07\x00", 14);
    }
    WriteFile(folder / "home/mine.dat", rows);
    ASSERT_EQ(::symlink("home/mine.dat", (folder / "Tabela.dat").c_str()), 0);
    ScoreTable table{};
    EXPECT_EQ(LoadOrCreateScoreTable(folder / "Tabela.dat", table), ScoreLoadResult::Loaded);
    EXPECT_EQ(table[19].Points(), 7);

    ASSERT_EQ(::symlink("home/later.dat", (folder / "Second.dat").c_str()), 0);
    EXPECT_EQ(LoadOrCreateScoreTable(folder / "Second.dat", table), ScoreLoadResult::Created);
    EXPECT_TRUE(S_ISLNK(ModeOf(folder / "Second.dat")));
    EXPECT_EQ(ReadFile(folder / "home/later.dat").size(), 280u);
}

// An archive made on another system can give the program folder a name that is not UTF-8; the
// data files in it are found by the bytes of its name.
TEST(Loaders, ProgramFolderWhoseNameIsNotUtf8FindsAndMakesItsFiles) {
    test::CurrentDirectoryGuard keep;
    TempFolder root;
    const std::string programFolder = root / "Trivel-\xC8\xE6\xFF/";
    ASSERT_EQ(::mkdir(programFolder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((programFolder + "Muzika").c_str(), 0755), 0);
    WriteFile(programFolder + "Filmovi.dat", OneTitleRecord());

    auto films = FilmList::Open(programFolder + FilmFileName);
    ASSERT_TRUE(std::holds_alternative<FilmList>(films)) << std::get<FilmListError>(films).Message;
    EXPECT_EQ(std::get<FilmList>(films).MovieCount(), 1);

    ScoreTable table{};
    EXPECT_EQ(LoadOrCreateScoreTable(programFolder + ScoreFileName, table),
              ScoreLoadResult::Created);
    EXPECT_EQ(ReadFile(programFolder + ScoreFileName).size(), 280u);

    const MusicSetting music = ReadMusicSetting(programFolder);
    EXPECT_FALSE(music.FolderMissing);
    EXPECT_EQ(music.MusicFolder, programFolder + "Muzika/");
    EXPECT_EQ(ReadFile(programFolder + MusicSettingFileName), programFolder + "Muzika/\r\n");
}

// The program's own words are Serbian, like the rest of its messages.
TEST(Loaders, FilmListThatShrankDuringTheGameSaysSoInSerbian) {
    TempFolder folder;
    const std::string path = folder / "Filmovi.dat";
    WriteFile(path, OneTitleRecord() + OneTitleRecord());
    auto opened = FilmList::Open(path);
    ASSERT_TRUE(std::holds_alternative<FilmList>(opened));
    std::filesystem::resize_file(path, 130);
    try {
        std::get<FilmList>(opened).ReadTitle(1);
        ADD_FAILURE() << "a shrunk file was read";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Datoteka " + path + " je postala kraća nego na početku igre");
    }
}

} // namespace
} // namespace trivel
