// A score whose save fails is in the state folder's Tabela.cekanje at once: a kill before the next
// save loses nothing, and whoever enters it (this game's retry, another game's merge, the next
// start) enters it once.
#include "GameSession.h"
#include "MusicSetting.h"
#include "TestSupport.h"
#include "WaitingRowsFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using namespace trivel;
using namespace trivel::test;

namespace {

const TCellString StariGrad = TitleOfCaptions({"S", "T", "A", "R", "I", "|", "G", "R", "A", "D"});

class OnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(folder_ + MusicSettingFileName, "\r\n");
        WriteFile(folder_ + FilmFileName,
                  std::string(reinterpret_cast<const char*>(&StariGrad), sizeof StariGrad));
        folders_.FilmFolder = folder_;
        folders_.PlayerFolder = folder_;
        folders_.StateFolder = folder_;
        folders_.DefaultMusicFolder = folder_ + "Muzika/";
        ASSERT_TRUE(session_->Open(folders_).Ready());
    }

    // A lost game's points entered and saved while another program holds the table's lock:
    // the save fails; `name` is given first when not empty.
    void EnterWithTheTableLocked(std::uint16_t points, const std::string& name) {
        session_->NewGame();
        session_->NextTitle();
        session_->StateForTests().Score = points;
        ASSERT_NE(session_->Ubaci(name, session_->EndGame().Points), 0);
        const UniqueFd held(::open(table_.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
        UpdateControl control;
        control.LockWait = std::chrono::milliseconds(50);
        ASSERT_FALSE(session_->SaveScores(&control).Saved);
    }

    int RowsWith(std::uint16_t points) {
        ScoreTable table{};
        LoadOrCreateScoreTable(table_, table);
        int n = 0;
        for (const TScoreEntry& row : table) {
            n += row.Points() == points ? 1 : 0;
        }
        return n;
    }

    CurrentDirectoryGuard cwd_;
    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::string table_ = folder_ + ScoreFileName;
    std::string waiting_ = folder_ + WaitingRowsFileName;
    DataFolders folders_;
    std::optional<GameSession> session_{std::in_place, std::make_shared<FixedRandom>(0)};
};

// The failed save has written the row; whoever puts it in next, the table holds it once, under
// the name the player gave.
TEST_F(OnDisk, AFailedSaveWritesTheRowAtOnceAndItIsEnteredOnce) {
    enum class Then { Retry, OtherGameMergesThenRetry, KilledThenNextStart, QuitWithout };
    struct Case {
        const char* name;
        const char* nameBeforeTheSave;
        Then then;
        int rows;
        const char* shownName;
    };
    const Case cases[] = {
        {"named later, retried", "", Then::Retry, 1, "Ana"},
        {"named before, retried", "Ana", Then::Retry, 1, "Ana"},
        {"named later, merged elsewhere, retried", "", Then::OtherGameMergesThenRetry, 1, "Ana"},
        {"named before, merged elsewhere, retried", "Ana", Then::OtherGameMergesThenRetry, 1,
         "Ana"},
        {"named before, killed", "Ana", Then::KilledThenNextStart, 1, "Ana"},
        // Killed before a name was typed: the points are kept, with no name.
        {"unnamed, killed", "", Then::KilledThenNextStart, 1, ""},
        {"left without it", "Ana", Then::QuitWithout, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(table_.c_str());
        std::remove(waiting_.c_str());
        session_.emplace(std::make_shared<FixedRandom>(0));
        ASSERT_TRUE(session_->Open(folders_).Ready());

        EnterWithTheTableLocked(7, c.nameBeforeTheSave);
        const std::vector<WaitingRow> written = ReadWaitingRows(waiting_);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].Row.Points(), 7);
        EXPECT_EQ(EntryNameCp1250(written[0].Row), c.nameBeforeTheSave);
        EXPECT_EQ(RowsWith(7), 0);

        switch (c.then) {
        case Then::OtherGameMergesThenRetry: {
            GameSession other(std::make_shared<FixedRandom>(0));
            ASSERT_TRUE(other.Open(folders_).Ready());
            EXPECT_EQ(RowsWith(7), 1);
            [[fallthrough]];
        }
        case Then::Retry:
            session_->NameRow("Ana");
            ASSERT_TRUE(session_->SaveScores().Saved);
            EXPECT_FALSE(session_->HasUnsavedScores());
            break;
        case Then::KilledThenNextStart:
            // Nothing of the game runs on: its memory is gone, as after kill -9.
            session_.emplace(std::make_shared<FixedRandom>(0));
            ASSERT_TRUE(session_->Open(folders_).Ready());
            break;
        case Then::QuitWithout:
            session_->DropUnsavedScores();
            session_.emplace(std::make_shared<FixedRandom>(0));
            ASSERT_TRUE(session_->Open(folders_).Ready());
            break;
        }
        EXPECT_EQ(RowsWith(7), c.rows);
        EXPECT_TRUE(ReadWaitingRows(waiting_).empty());
        if (c.rows == 1) {
            EXPECT_EQ(EntryNameCp1250(session_->RereadScores()[0]), c.shownName);
        }
        // Yet another start changes nothing.
        GameSession later(std::make_shared<FixedRandom>(0));
        ASSERT_TRUE(later.Open(folders_).Ready());
        EXPECT_EQ(RowsWith(7), c.rows);
    }
}

// The end of the program names a row that waited unnamed on disk: the next start enters it named.
TEST_F(OnDisk, TheEndOfTheProgramNamesTheRowItWroteUnnamed) {
    EnterWithTheTableLocked(4, "");
    const UniqueFd held(::open(table_.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    session_->NameEveryWaitingRow(DefaultPlayerName);
    UpdateControl control;
    control.LockWait = std::chrono::milliseconds(50);
    const ExitSave exit = session_->SaveScoresAtExit(control);
    ASSERT_TRUE(exit.Kept) << exit.KeepError;
    const std::vector<WaitingRow> rows = ReadWaitingRows(waiting_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(EntryNameCp1250(rows[0].Row), DefaultPlayerName);
}

// Another game enters an equal score after this one was earned, while it waits on disk: put back
// at the next start, the earlier score goes above it.
TEST_F(OnDisk, AnEqualScoreEnteredWhileItWaitedGoesBelowIt) {
    EnterWithTheTableLocked(7, "Ana");
    ScoreTable now{};
    LoadOrCreateScoreTable(table_, now);
    ScoreKeeping other(table_, now);
    ASSERT_EQ(other.Insert("Bora", 7), 1);
    session_.emplace(std::make_shared<FixedRandom>(0)); // killed; started again
    ASSERT_TRUE(session_->Open(folders_).Ready());
    EXPECT_EQ(EntryNameCp1250(session_->Scores()[0]), "Ana");
    EXPECT_EQ(EntryNameCp1250(session_->Scores()[1]), "Bora");
}

} // namespace
