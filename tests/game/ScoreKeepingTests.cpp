// Scores that wait until the file takes them: found again by their mark wherever other games moved
// them, put back when the file vanished, kept in order among equal points, left when the lock
// stays held; and three games, each a process of its own, naming tied rows.
#include "SaveFile.h"
#include "ScoreKeeping.h"
#include "ScoreTable.h"
#include "ScoreTableUpdate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

struct Row {
    std::string name;
    std::uint16_t points;
    friend bool operator==(const Row&, const Row&) = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name << ' ' << row.points;
}

// The first rows of the table the file holds, as names and points.
std::vector<Row> TopRows(const std::string& path, std::size_t count) {
    ScoreTable table{};
    EXPECT_EQ(LoadOrCreateScoreTable(path, table), ScoreLoadResult::Loaded);
    std::vector<Row> rows;
    for (std::size_t at = 0; at < count; ++at) {
        rows.push_back({EntryNameCp1250(table[at]), table[at].Points()});
    }
    return rows;
}

// How many rows of the file hold `name` with `points`.
std::size_t RowsHolding(const std::string& path, const std::string& name, std::uint16_t points) {
    ScoreTable table{};
    EXPECT_EQ(LoadOrCreateScoreTable(path, table), ScoreLoadResult::Loaded);
    return static_cast<std::size_t>(std::count_if(table.begin(), table.end(), [&](const auto& row) {
        return row.Points() == points && EntryNameCp1250(row) == name;
    }));
}

// Another game's named row that looks as much like this game's row as a row can: the same name
// and points, this game's mark wherever the name leaves it, and the filler given.
TScoreEntry LookAlike(const std::string& name, std::uint16_t points, const RowMark& mark,
                      std::uint8_t filler) {
    TScoreEntry row;
    SetRowMark(row, mark);
    row.Filler = filler;
    row.SetName(name);
    row.SetPoints(points);
    return row;
}

// A save that fails before it changes anything: another program keeps the lock past the wait.
void FailSave(ScoreKeeping& game, const std::string& path) {
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    UpdateControl control;
    control.LockWait = std::chrono::milliseconds(1);
    EXPECT_FALSE(game.Save(&control).Saved);
    ::close(held);
}

class Keeping : public ::testing::Test {
protected:
    void SetUp() override {
        ScoreTable table{};
        ASSERT_EQ(LoadOrCreateScoreTable(path_, table), ScoreLoadResult::Created);
    }

    ScoreKeeping Game() const { return ScoreKeeping(path_, DefaultScoreTable()); }

    TempFolder dir_;
    std::string path_ = dir_ / ScoreFileName;
};

// The row waiting for its name carries a mark in bytes every reader ignores: the file stays 20
// ordinary rows, the row reads as empty-named with its points, and the mark is its own.
TEST_F(Keeping, WaitingRowIsAnOrdinaryRowWithAMarkOfItsOwn) {
    ScoreKeeping game = Game();
    ASSERT_EQ(game.Enter(7), 1);
    ASSERT_TRUE(game.Save().Saved);
    const std::string bytes = ReadFile(path_);
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(bytes.substr(12, 2), std::string("\x07\x00", 2));
    ScoreTable table{};
    ASSERT_EQ(LoadOrCreateScoreTable(path_, table), ScoreLoadResult::Loaded);
    EXPECT_EQ(RowMarkOf(table[0]), game.Pending().at(0).Mark);
    EXPECT_NE(RowMarkOf(table[0]), RowMarkOf(table[1]));
    EXPECT_TRUE(game.WaitsForName());

    game.NameWaiting("Mila");
    ASSERT_TRUE(game.Save().Saved);
    EXPECT_FALSE(game.HasPending());
    EXPECT_EQ(TopRows(path_, 2), (std::vector<Row>{{"Mila", 7}, {"Bezimenko", 0}}));
}

// What other games do between this game's insert and its Enter, and where the name must land.
TEST_F(Keeping, NameFindsItsOwnRowWhateverOtherGamesDidMeanwhile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> meanwhile;
        std::vector<Row> expected;
    };
    const auto otherGame = [](const std::string& path, const char* name, std::uint16_t points) {
        ScoreKeeping other(path, DefaultScoreTable());
        other.Insert(name, points);
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, {{"Ana", 5}, {"Bezimenko", 0}}},
        {"a better score above",
         [&](const std::string& path) { otherGame(path, "Boj", 9); },
         {{"Boj", 9}, {"Ana", 5}, {"Bezimenko", 0}}},
        // An equal score goes below, and an equal row waiting for its own name stays apart.
        {"an equal score waiting below",
         [&](const std::string& path) {
             ScoreKeeping other(path, DefaultScoreTable());
             other.Enter(5);
             other.Save();
         },
         {{"Ana", 5}, {"", 5}, {"Bezimenko", 0}}},
        // Deleted between the insert and Enter: the row is put back, named.
        {"the file deleted",
         [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); },
         {{"Ana", 5}, {"Bezimenko", 0}}},
        // Deleted and then a better score of another game in the new file.
        {"the file deleted, then another score",
         [&](const std::string& path) {
             ASSERT_EQ(::unlink(path.c_str()), 0);
             otherGame(path, "Boj", 9);
         },
         {{"Boj", 9}, {"Ana", 5}, {"Bezimenko", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveScoreTable(path_, DefaultScoreTable());
        ScoreKeeping game = Game();
        game.Enter(5);
        ASSERT_TRUE(game.Save().Saved);
        c.meanwhile(path_);
        game.NameWaiting("Ana");
        ASSERT_TRUE(game.Save().Saved);
        EXPECT_FALSE(game.HasPending());
        EXPECT_EQ(TopRows(path_, c.expected.size()), c.expected);
    }
}

// The retried save of a named score among 19 rows of other games with its name and points, each
// bearing its mark where the name leaves it: not in the file yet, it is put in; in the file
// with an empty name, that row is named. Either way the file then holds 20 such rows and no empty
// one. Earlier a name of 10 letters left only the filler to tell the rows apart, and a row with
// the same filler was taken for the score's own: the save said saved, the score was lost.
TEST_F(Keeping, RetriedSaveTakesNoOtherRowOfTheSameNameAndPointsForItsOwn) {
    for (const char* name : {"Ana", "Aleksanda", "Aleksandar"}) {
        for (const bool inFile : {false, true}) {
            SaveScoreTable(path_, DefaultScoreTable());
            ScoreKeeping game = Game();
            game.Enter(2);
            if (inFile) {
                ASSERT_TRUE(game.Save().Saved);
            }
            game.NameWaiting(name);
            FailSave(game, path_);
            const RowMark mark = game.Pending().at(0).Mark;
            const ScoreTable ownRowFirst = game.Table();
            for (const int filler : {0, 1, 0x7F, 0xFF, int{mark.Bytes.back()}}) {
                SCOPED_TRACE(std::string(name) + (inFile ? ", in the file" : ", not in the file") +
                             ", filler " + std::to_string(filler));
                // Ten of the other games scored before this one, nine after.
                ScoreTable table = DefaultScoreTable();
                for (std::size_t at = 0; at < 19; ++at) {
                    table[at] = LookAlike(name, 2, mark, static_cast<std::uint8_t>(filler));
                }
                if (inFile) {
                    std::copy_backward(table.begin() + 10, table.end() - 1, table.end());
                    table[10] = ownRowFirst[0];
                }
                SaveScoreTable(path_, table);
                ScoreKeeping retry = game;
                ASSERT_TRUE(retry.Save().Saved);
                EXPECT_FALSE(retry.HasPending());
                EXPECT_EQ(RowsHolding(path_, name, 2), 20u);
                EXPECT_EQ(RowsHolding(path_, "", 2), 0u);
            }
        }
    }
}

// The fallback that writes over a file with a second name is not atomic: when it fails after its
// bytes went in, the file holds the named row although the save failed. The retry finds the file
// as that save left it and enters the score once.
TEST_F(Keeping, SaveThatFailedAfterWritingInPlaceIsNotEnteredTwice) {
    ASSERT_EQ(::link(path_.c_str(), (dir_ / "second").c_str()), 0);
    for (const bool inFile : {false, true}) {
        SCOPED_TRACE(inFile ? "named in the file" : "put in named");
        SaveScoreTable(path_, DefaultScoreTable());
        ScoreKeeping game = Game();
        game.Enter(2);
        if (inFile) {
            ASSERT_TRUE(game.Save().Saved);
        }
        game.NameWaiting("Aleksandar");
        SetSaveHookForTests([](SaveStep step, const std::string&) {
            return step == SaveStep::InPlaceWritten ? EIO : 0;
        });
        const bool saved = game.Save().Saved;
        SetSaveHookForTests(nullptr);
        ASSERT_FALSE(saved);
        ASSERT_EQ(TopRows(path_, 1), (std::vector<Row>{{"Aleksandar", 2}}));

        ASSERT_TRUE(game.Save().Saved);
        EXPECT_FALSE(game.HasPending());
        EXPECT_EQ(TopRows(path_, 2), (std::vector<Row>{{"Aleksandar", 2}, {"Bezimenko", 0}}));
    }
}

// Better scores of other games fill the table before this game's score could be saved: it no
// longer enters, and nothing waits for it.
TEST_F(Keeping, ScoreThatNoLongerEntersStopsWaiting) {
    ScoreKeeping game = Game();
    game.Enter(2);
    game.NameWaiting("Ana");
    ScoreTable full = DefaultScoreTable();
    for (TScoreEntry& row : full) {
        row.SetPoints(4);
    }
    SaveScoreTable(path_, full);
    const ScoreKeeping::SaveResult result = game.Save();
    EXPECT_TRUE(result.Saved);
    EXPECT_FALSE(game.HasPending());
    EXPECT_EQ(ReadFile(path_), std::string(reinterpret_cast<const char*>(full.data()), 280));
}

// Until it is saved, a score is shown where it would stand, flagged as not saved; a name given
// meanwhile is shown with it.
TEST_F(Keeping, WaitingScoresAreShownWhereTheyWouldStand) {
    ScoreKeeping game = Game();
    game.Insert("Boj", 9);
    game.Enter(5);
    TableWithWaitingRows shown = game.WithWaitingRows();
    EXPECT_EQ(shown.WaitingRank, 2);
    EXPECT_EQ(shown.Table[1].Points(), 5);
    EXPECT_EQ(EntryNameCp1250(shown.Table[1]), "");
    EXPECT_EQ(EntryNameCp1250(shown.Table[2]), "Bezimenko");
    EXPECT_FALSE(shown.Pending[0]);
    EXPECT_TRUE(shown.Pending[1]);
    EXPECT_FALSE(shown.Pending[2]);

    game.NameWaiting("Ana");
    shown = game.WithWaitingRows();
    EXPECT_EQ(shown.WaitingRank, 0);
    EXPECT_EQ(shown.NamedRank, 2);
    EXPECT_EQ(EntryNameCp1250(shown.Table[1]), "Ana");
    EXPECT_TRUE(shown.Pending[1]);

    ASSERT_TRUE(game.Save().Saved);
    shown = game.WithWaitingRows();
    EXPECT_EQ(shown.NamedRank, 2);
    EXPECT_EQ(shown.Pending, (std::array<bool, ScoreRows>{}));
}

// Another program keeps the lock: the save gives up after its wait, or at once when left, and
// the file and the waiting score stay as they were; once the lock is free the next save takes it.
TEST_F(Keeping, LockHeldPastTheWaitOrLeftKeepsTheScoreWaiting) {
    const std::string before = ReadFile(path_);
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "past the wait");
        ScoreKeeping game = Game();
        game.Enter(6);
        game.NameWaiting("Ana");
        {
            const int held = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            UpdateControl control;
            control.LockWait =
                leave ? std::chrono::milliseconds(60'000) : std::chrono::milliseconds(50);
            std::thread leaver;
            if (leave) {
                leaver = std::thread([&control] {
                    while (!control.LockBusy) {
                        std::this_thread::yield();
                    }
                    control.Leave = true;
                });
            }
            const ScoreKeeping::SaveResult result = game.Save(&control);
            if (leaver.joinable()) {
                leaver.join();
            }
            ::close(held);
            EXPECT_FALSE(result.Saved);
            EXPECT_EQ(result.Left, leave);
            EXPECT_EQ(result.ErrorCode, leave ? ECANCELED : EWOULDBLOCK);
            EXPECT_NE(result.Error.find(path_), std::string::npos) << result.Error;
            EXPECT_EQ(NotSavedText(result).rfind(ScoreNotSavedText, 0), 0u);
        }
        EXPECT_EQ(ReadFile(path_), before);
        ASSERT_TRUE(game.HasPending());
        ASSERT_TRUE(game.Save().Saved);
        EXPECT_EQ(TopRows(path_, 1), (std::vector<Row>{{"Ana", 6}}));
        SaveScoreTable(path_, DefaultScoreTable());
    }
}

// --- three games, three processes ------------------------------------------------------------

// A game in a process of its own, doing what its parent tells it, one step at a time.
class GameProcess {
public:
    explicit GameProcess(const std::string& path) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            ScoreKeeping game(path, DefaultScoreTable());
            char step = 0;
            std::uint16_t points = 0;
            while (::read(toChild[0], &step, 1) == 1 && step != 'q') {
                std::string name(16, '\0');
                char ok = 'y';
                if (::read(toChild[0], &points, sizeof points) != sizeof points ||
                    ::read(toChild[0], name.data(), name.size()) !=
                        static_cast<ssize_t>(name.size())) {
                    ::_exit(2);
                }
                name.resize(name.find('\0'));
                if (step == 'e') {
                    game.Enter(points);
                } else {
                    game.NameWaiting(name);
                }
                ok = game.Save().Saved ? 'y' : 'n';
                (void)!::write(fromChild[1], &ok, 1);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        to_ = toChild[1];
        from_ = fromChild[0];
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        (void)!::write(to_, "q", 1);
        ::close(to_);
        ::close(from_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    // Enters a score that waits for its name, saved.
    bool Enter(std::uint16_t points) { return Step('e', points, ""); }
    // Names it, saved.
    bool Name(const std::string& name) { return Step('n', 0, name); }

private:
    bool Step(char step, std::uint16_t points, const std::string& name) {
        std::string padded = name;
        padded.resize(16, '\0');
        char ok = 'n';
        return ::write(to_, &step, 1) == 1 && ::write(to_, &points, sizeof points) == 2 &&
               ::write(to_, padded.data(), padded.size()) == 16 && ::read(from_, &ok, 1) == 1 &&
               ok == 'y';
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};

// Ana and Boban score 3 each and both type their names; a third game's better score pushes both
// down, and Boban names first. Each name lands on its own row, and Ana, who scored first, stays
// above. Earlier the names landed on each other's rows.
TEST_F(Keeping, TiedRowsOfThreeGamesKeepTheirNamesAndOrder) {
    GameProcess ana(path_);
    GameProcess boban(path_);
    GameProcess third(path_);
    ASSERT_TRUE(ana.Enter(3));
    ASSERT_TRUE(boban.Enter(3));
    ASSERT_TRUE(third.Enter(9));
    ASSERT_TRUE(third.Name("Treci"));
    ASSERT_TRUE(boban.Name("Boban"));
    ASSERT_TRUE(ana.Name("Ana"));
    EXPECT_EQ(TopRows(path_, 4),
              (std::vector<Row>{{"Treci", 9}, {"Ana", 3}, {"Boban", 3}, {"Bezimenko", 0}}));
}

} // namespace
