// Tests of the *.mid search: the 200 limit, full paths, folders and the extension's case.
#include "MidiFixtures.h"
#include "Playlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace trivel {
namespace {

// 250 matching files are made, but only 200 are listed. Each listed entry must be the full path of
// a created file, and no file may be listed twice.
TEST(Playlist, TwoHundredFiftyFilesGiveTheFirstTwoHundredAsFullPaths) {
    test::TempFolder folder;
    std::set<std::string> created;
    for (int n = 0; n < 250; ++n) {
        const std::string path = folder / ("komad" + std::to_string(n) + ".mid");
        test::WriteFile(path, test::NoteMidi);
        created.insert(path);
    }

    // `Path` has no trailing "/", so one is added before the folder is searched.
    const Playlist playlist = FindMidiFiles(folder.Path() + "/");

    ASSERT_EQ(playlist.MidiCount, 200);
    std::set<std::string> listed;
    for (const auto& entry : playlist.MidiList) {
        EXPECT_EQ(created.count(entry), 1U) << "not one of the folder's files: " << entry;
        listed.insert(entry);
    }
    EXPECT_EQ(listed.size(), 200U) << "an entry was listed twice";
}

// Only names ending in ".mid", in any case, are expected in the list. Other endings such as
// ".midi", ".mid.txt", ".mi" and ".kar" are not listed, and neither is "amid". Folders whose names
// end in ".mid" are listed too, ".mid" among them.
TEST(Playlist, PatternMatchesTheExtensionInAnyCaseAndFoldersToo) {
    test::TempFolder folder;
    for (const char* name :
         {"a.mid", "B.MID", "c.Mid", "a.midi", "a.mid.txt", "amid", "mid", "a.mi", "tema.kar"}) {
        test::WriteFile(folder / name, test::NoteMidi);
    }
    std::filesystem::create_directory(folder / ".mid");
    std::filesystem::create_directory(folder / "zbirka.mid");
    std::filesystem::create_directory(folder / "ostalo");

    const Playlist playlist = FindMidiFiles(folder.Path() + "/");

    std::set<std::string> listed(playlist.MidiList.begin(),
                                 playlist.MidiList.begin() + playlist.MidiCount);
    const std::set<std::string> expected = {folder / "a.mid", folder / "B.MID", folder / "c.Mid",
                                            folder / ".mid", folder / "zbirka.mid"};
    EXPECT_EQ(listed, expected);
    // Entries past `MidiCount` must stay empty strings.
    for (std::size_t n = playlist.MidiCount; n < playlist.MidiList.size(); ++n) {
        EXPECT_EQ(playlist.MidiList[n], "") << "entry " << n + 1 << " is past the count";
    }
}

// A folder that does not exist gives a count of zero.
TEST(Playlist, FolderThatCannotBeReadGivesNoEntries) {
    test::TempFolder folder;
    const Playlist playlist = FindMidiFiles(folder / "nema/");
    EXPECT_EQ(playlist.MidiCount, 0);
}

} // namespace
} // namespace trivel
