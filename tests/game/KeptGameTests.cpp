// The kept game: its file's bytes read back exactly or refused by name and reason, and a session
// that keeps a game at its end and plays it on at the next start, once.
#include "DailyTitle.h"
#include "GameSession.h"
#include "KeptGame.h"
#include "MusicSetting.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

// STARI GRAD lies on slots 1..5 and 7..10 of the board's first row.
const TCellString StariGrad = TitleOfCaptions({"S", "T", "A", "R", "I", "|", "G", "R", "A", "D"});
const TCellString Kum = TitleOfCaptions({"K", "U", "M"});

KeptGame Game(std::uint8_t misses, std::uint16_t score, const std::vector<std::string>& tried,
              const TCellString& title = StariGrad) {
    KeptGame game;
    game.Title = title;
    game.Misses = misses;
    game.Score = score;
    for (const std::string& letter : tried) {
        game.UsedLetters[L(letter)] = true;
    }
    return game;
}

std::string RecordsOf(const std::vector<TCellString>& titles) {
    std::string bytes;
    for (const TCellString& title : titles) {
        bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
    }
    return bytes;
}

TEST(KeptGameFile, EveryGameThatCanBeGoingOnReadsBackExactly) {
    const KeptGame cases[] = {
        Game(0, 0, {}),
        Game(3, 7, {"S", "B", "C", "Č"}),
        Game(9, 65535, {"A", "B", "C", "Č", "Ć", "E", "F", "H", "J", "K"}),
        // Misses from earlier titles of the game count too.
        Game(5, 2, {"K", "U"}, Kum),
    };
    for (const KeptGame& game : cases) {
        const std::string bytes = KeptGameBytes(game);
        ASSERT_EQ(bytes.size(), KeptGameBytesSize);
        EXPECT_EQ(bytes.substr(0, 8), std::string("TIGR\x01\0\0\0", 8));
        EXPECT_EQ(ParseKeptGame(bytes, "k"), game) << int(game.Misses);
    }
}

// Whatever is wrong with the file, the game is refused with the file's name and the reason,
// never played from.
TEST(KeptGameFile, DamagedCutForeignOrNewerFilesAreRefusedByNameAndReason) {
    const std::string good = KeptGameBytes(Game(3, 7, {"S", "B", "C", "Č"}));
    auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x04);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a title byte", flipped(8 + 5), "oštećena"},
        {"the misses", flipped(128), "oštećena"},
        {"the points", flipped(129), "oštećena"},
        {"a letter tried", flipped(131), "oštećena"},
        {"the checksum", flipped(good.size() - 1), "oštećena"},
        {"a reserved header byte", flipped(6), "oštećena"},
        {"a byte more", good + "x", "oštećena"},
        {"cut in the title", good.substr(0, 60), "skraćena"},
        {"cut before the checksum", good.substr(0, good.size() - 1), "skraćena"},
        {"a header only", good.substr(0, 8), "skraćena"},
        {"another kind of file", "XIGR" + good.substr(4), "nije napisala"},
        {"text", "hello world", "nije napisala"},
        {"a later version", "TIGR\x02" + good.substr(5), "verzij"},
        {"a version 0", std::string("TIGR\0", 5) + good.substr(5), "verzij"},
        // Whole and summed right, yet no game could stand so.
        {"a tenth miss", KeptGameBytes(Game(10, 7, {"B"})), "oštećena"},
        {"more misses in the title than in the game", KeptGameBytes(Game(1, 0, {"B", "C"})),
         "oštećena"},
        {"a solved title", KeptGameBytes(Game(0, 1, {"S", "T", "A", "R", "I", "G", "D"})),
         "oštećena"},
        {"no title", KeptGameBytes(Game(0, 1, {}, TCellString::Empty())), "oštećena"},
    };
    for (const Case& c : cases) {
        try {
            ParseKeptGame(c.bytes, "/x/Igra.nastavak");
            ADD_FAILURE() << c.name << ": taken for a game";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), "/x/Igra.nastavak") << c.name;
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos)
                << c.name << ": " << error.Reason();
        }
    }
}

class KeptSession : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(folder_ + MusicSettingFileName, "\r\n"); }

    SessionStart Open(GameSession& session, const std::vector<TCellString>& titles) {
        WriteFile(folder_ + FilmFileName, RecordsOf(titles));
        DataFolders folders;
        folders.FilmFolder = folder_;
        folders.PlayerFolder = folder_;
        folders.StateFolder = folder_;
        folders.DefaultMusicFolder = folder_ + "Muzika/";
        return session.Open(folders);
    }

    // A game of STARI GRAD with two points from earlier titles and five misses over the game:
    // S and A found, B and C missed in this title.
    void PlayAndKeep(std::uint16_t score = 2) {
        GameSession first(std::make_shared<FixedRandom>(0));
        ASSERT_TRUE(Open(first, {StariGrad}).Ready());
        first.NewGame();
        first.NextTitle();
        first.StateForTests().Score = score;
        first.StateForTests().Misses = 3;
        for (const char* letter : {"S", "B", "A", "C"}) {
            first.PlayLetter(L(letter));
        }
        const GameKeep keep = first.KeepRunningGame();
        ASSERT_TRUE(keep.Kept) << keep.Error;
        EXPECT_FALSE(first.State().GameActive);
    }

    std::string Kept() const { return folder_ + KeptGameFileName; }

    CurrentDirectoryGuard cwd_;
    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
};

TEST_F(KeptSession, NastaviBringsBackTheSameBoardMissesAndPointsOnce) {
    PlayAndKeep();
    GameSession next(std::make_shared<FixedRandom>(0));
    const SessionStart start = Open(next, {StariGrad});
    ASSERT_TRUE(start.Ready());
    EXPECT_EQ(start.KeptGameMessage, "");
    ASSERT_TRUE(next.HasKeptGame());
    EXPECT_EQ(next.KeptGamePoints(), 2);
    // The first window is as ever: no game runs until the player chooses.
    EXPECT_FALSE(next.State().GameActive);

    const KeptGameResume resumed = next.ResumeKeptGame();
    ASSERT_TRUE(resumed.Resumed) << resumed.Message;
    EXPECT_FALSE(FileExists(Kept()));
    EXPECT_FALSE(next.HasKeptGame());
    const GameState& state = next.State();
    EXPECT_TRUE(state.GameActive);
    EXPECT_EQ(state.Score, 2);
    EXPECT_EQ(state.Misses, 5);
    EXPECT_EQ(resumed.GallowsStage, 5);
    EXPECT_EQ(state.Layout.LetterTotal, 9);
    // S on slot 1, A on slots 3 and 9.
    const std::vector<RevealedSlot> shown = {{1, L("S")}, {3, L("A")}, {9, L("A")}};
    EXPECT_EQ(resumed.Revealed, shown);
    // It plays on: a letter tried before is still tried, the rest solve the title.
    EXPECT_EQ(next.PlayLetter(L("B")).Outcome, GuessOutcome::AlreadyTried);
    for (const char* letter : {"T", "R", "I", "G"}) {
        EXPECT_EQ(next.PlayLetter(L(letter)).Outcome, GuessOutcome::Hit) << letter;
    }
    EXPECT_EQ(next.PlayLetter(L("D")).Outcome, GuessOutcome::Solved);
    EXPECT_EQ(next.State().Score, 3);

    // Never twice: the next start finds nothing kept.
    GameSession third(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(third, {StariGrad}).Ready());
    EXPECT_FALSE(third.HasKeptGame());
}

// The title of the day is played beside a kept game, never over it: starting it, playing it and
// leaving it in the middle leave the kept game to Nastavi, board and points as they were.
TEST_F(KeptSession, TheTitleOfTheDayLeavesAKeptGameAsItWas) {
    PlayAndKeep();
    const std::string before = ReadFile(Kept());
    GameSession next(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(next, {StariGrad}).Ready());
    ASSERT_TRUE(next.StartDaily(CalendarDay{2026, 12, 15}));
    EXPECT_EQ(next.PlayLetter(L("T")).Outcome, GuessOutcome::Hit);
    EXPECT_TRUE(next.HasKeptGame());
    EXPECT_FALSE(next.KeepRunningGame().Kept) << "the title of the day is never kept";
    EXPECT_EQ(ReadFile(Kept()), before);

    const KeptGameResume resumed = next.ResumeKeptGame();
    ASSERT_TRUE(resumed.Resumed) << resumed.Message;
    EXPECT_EQ(next.State().Score, 2);
    EXPECT_EQ(next.State().Misses, 5);
}

// Two games started at once both offer Nastavi; only the first to choose it plays it on.
TEST_F(KeptSession, TwoGamesStartedAtOnceNeverBothResumeIt) {
    PlayAndKeep();
    GameSession a(std::make_shared<FixedRandom>(0));
    GameSession b(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(a, {StariGrad}).Ready());
    ASSERT_TRUE(Open(b, {StariGrad}).Ready());
    ASSERT_TRUE(a.HasKeptGame() && b.HasKeptGame());
    EXPECT_TRUE(a.ResumeKeptGame().Resumed);
    const KeptGameResume late = b.ResumeKeptGame();
    EXPECT_FALSE(late.Resumed);
    EXPECT_NE(late.Message.find("druga pokrenuta igra"), std::string::npos) << late.Message;
    EXPECT_FALSE(b.State().GameActive);
}

TEST_F(KeptSession, AKeptGameWhoseTitleLeftTheListIsDroppedWithAWordOnce) {
    PlayAndKeep();
    GameSession next(std::make_shared<FixedRandom>(0));
    const SessionStart start = Open(next, {Kum});
    ASSERT_TRUE(start.Ready());
    EXPECT_NE(start.KeptGameMessage.find("naslova više nema"), std::string::npos)
        << start.KeptGameMessage;
    EXPECT_FALSE(next.HasKeptGame());
    EXPECT_FALSE(FileExists(Kept()));
    GameSession again(std::make_shared<FixedRandom>(0));
    EXPECT_EQ(Open(again, {Kum}).KeptGameMessage, "");
}

TEST_F(KeptSession, ADamagedFileIsSaidByNameAtTheStartAndLeftAsItIs) {
    WriteFile(Kept(), "TIGR\x01 not a game");
    GameSession next(std::make_shared<FixedRandom>(0));
    const SessionStart start = Open(next, {StariGrad});
    ASSERT_TRUE(start.Ready());
    EXPECT_NE(start.KeptGameMessage.find(Kept() + ": "), std::string::npos)
        << start.KeptGameMessage;
    EXPECT_FALSE(next.HasKeptGame());
    EXPECT_EQ(ReadFile(Kept()), "TIGR\x01 not a game");
}

TEST_F(KeptSession, ANewGameDropsTheKeptOne) {
    PlayAndKeep();
    GameSession next(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(next, {StariGrad}).Ready());
    next.NewGame();
    next.NextTitle();
    EXPECT_FALSE(next.HasKeptGame());
    EXPECT_FALSE(FileExists(Kept()));
    EXPECT_EQ(next.State().Score, 0);
}

// Lost or between games: nothing to keep, and the file of an earlier game stays as it was.
TEST_F(KeptSession, OnlyAGameInProgressIsKept) {
    GameSession session(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(session, {StariGrad}).Ready());
    EXPECT_FALSE(session.KeepRunningGame().Kept);
    session.NewGame();
    session.NextTitle();
    for (const char* miss : {"B", "C", "Č", "Ć", "E", "F", "H", "J", "K", "L"}) {
        session.PlayLetter(L(miss));
    }
    ASSERT_FALSE(session.State().GameActive);
    const GameKeep keep = session.KeepRunningGame();
    EXPECT_FALSE(keep.Kept);
    EXPECT_EQ(keep.Error, "");
    EXPECT_FALSE(FileExists(Kept()));
}

// Left while a solved title's notice shows: kept with the next title, the point scored with it.
TEST_F(KeptSession, AGameLeftAtASolvedTitleIsKeptWithTheNextTitle) {
    GameSession session(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(session, {StariGrad}).Ready());
    session.NewGame();
    session.NextTitle();
    for (const char* letter : {"S", "T", "A", "R", "I", "G"}) {
        session.PlayLetter(L(letter));
    }
    ASSERT_EQ(session.PlayLetter(L("D")).Outcome, GuessOutcome::Solved);
    ASSERT_TRUE(session.KeepRunningGame().Kept);
    const std::optional<KeptGame> kept = ReadKeptGame(Kept());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Score, 1);
    EXPECT_EQ(kept->UsedLetters, (std::array<bool, 31>{}));
}

// A state folder that cannot be written: the game's points go into the table rather than be lost.
TEST_F(KeptSession, AGameThatCannotBeKeptEntersItsPoints) {
    GameSession session(std::make_shared<FixedRandom>(0));
    ASSERT_TRUE(Open(session, {StariGrad}).Ready());
    session.NewGame();
    session.NextTitle();
    session.StateForTests().Score = 4;
    ::mkdir(Kept().c_str(), 0700); // a folder where the file should be
    const GameKeep keep = session.LeaveRunningGame("Ana");
    EXPECT_FALSE(keep.Kept);
    EXPECT_NE(keep.Error.find(Kept()), std::string::npos) << keep.Error;
    EXPECT_TRUE(keep.PointsEntered);
    ASSERT_TRUE(session.SaveScores().Saved);
    EXPECT_EQ(ReadFile(folder_ + ScoreFileName).substr(0, 4), "\x03"
                                                              "Ana");
}

} // namespace
