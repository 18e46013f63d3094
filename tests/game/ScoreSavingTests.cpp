// Scores that cannot be saved at once, played through the real windows: each kind of failure,
// then what the player does next, until every score is in the file; the wait for a held lock
// that tells and can be left; the table shown as the file holds it after Enter; names the table
// cannot hold; the close button unlit at each opening.
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Colors.h"
#include "MessageBox.h"
#include "ProgramWindows.h"
#include "ScoreKeeping.h"
#include "ScoreTable.h"
#include "SpeedButton.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TMojaImage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mount.h>
#include <tuple>
#include <unistd.h>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

enum class Failure { NoSpace, ReadOnly, LockHeld, DeletedBeforeEnter };
enum class Then { RetryFromTheMessage, AnotherScore, Quit };

const char* NameOf(Failure failure) {
    switch (failure) {
    case Failure::NoSpace:
        return "no space";
    case Failure::ReadOnly:
        return "read-only";
    case Failure::LockHeld:
        return "lock held past the wait";
    case Failure::DeletedBeforeEnter:
        return "file deleted before Enter";
    }
    return "";
}

const char* NameOf(Then then) {
    switch (then) {
    case Then::RetryFromTheMessage:
        return "retry from the message";
    case Then::AnotherScore:
        return "another score";
    case Then::Quit:
        return "quit";
    }
    return "";
}

void PrintTo(Failure failure, std::ostream* out) {
    *out << NameOf(failure);
}
void PrintTo(Then then, std::ostream* out) {
    *out << NameOf(then);
}

QColor LabelColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

class ScoreSaving : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook([this](MessageKind, const QString& text) { told_.push_back(text); });
        SetAskBoxHook([this](MessageKind, const QString& text) {
            asked_.push_back(text);
            return answer_ ? answer_() : false;
        });
    }

    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        if (held_ >= 0) {
            ::close(held_);
        }
        if (mounted_) {
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        }
        SetAskBoxHook({});
        SetMessageBoxHook({});
    }

    // The program folder on a small file system of its own, so that it can fill up or turn
    // read-only. False when this process may not mount one.
    bool OnOwnFileSystem() {
        mountPoint_ = dir_ / "mnt";
        if (::mkdir(mountPoint_.c_str(), 0755) != 0 ||
            ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return false;
        }
        mounted_ = true;
        folder_ = mountPoint_ + "/";
        return true;
    }

    void Start() {
        WriteFilmList(folder_ + "Filmovi.dat", {TitleOf({{"A"}})});
        // An empty first line turns the music off.
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        Form1 = &windows_->Form1();
        ASSERT_TRUE(windows_->Create());
        // A lock held past the wait shows within the test's patience.
        windows_->Saver().LockWait = std::chrono::milliseconds(100);
    }

    void Cause(Failure failure) {
        switch (failure) {
        case Failure::NoSpace: {
            // Fills the file system to the last block.
            const int fill = ::open((folder_ + "fill").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, 'x');
            while (::write(fill, block.data(), block.size()) > 0) {
            }
            (void)!::write(fill, "x", 1);
            ::close(fill);
            break;
        }
        case Failure::ReadOnly:
            ASSERT_EQ(
                ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            break;
        case Failure::LockHeld:
            held_ = ::open((folder_ + ScoreFileName).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(held_, LOCK_EX), 0);
            break;
        case Failure::DeletedBeforeEnter:
            break;
        }
    }

    void Cure(Failure failure) {
        switch (failure) {
        case Failure::NoSpace:
            ::unlink((folder_ + "fill").c_str());
            break;
        case Failure::ReadOnly:
            ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT, nullptr);
            break;
        case Failure::LockHeld:
            ::close(held_);
            held_ = -1;
            break;
        case Failure::DeletedBeforeEnter:
            break;
        }
    }

    // A game lost with `points`; `name` is typed into the table, `beforeEnter` runs just before
    // Enter. Returns the window as it was when the name was being typed.
    struct Typed {
        std::uint8_t rank = 0;
        bool pendingShown = false;
        QColor colour;
    };
    Typed LoseAndName(std::uint16_t points, const std::string& name,
                      const std::function<void()>& beforeEnter = {}) {
        Form1->Nova1->trigger();
        windows_->Session().StateForTests().Score = points;
        windows_->Session().StateForTests().Misses = 9;
        Typed typed;
        AnswerNextModal([&](QWidget* modal) {
            auto* table = qobject_cast<TForm4*>(modal);
            if (table == nullptr) {
                ADD_FAILURE() << "not the table: " << modal->metaObject()->className();
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            typed.rank = Form1->State().NewRank;
            if (typed.rank != 0) {
                typed.pendingShown = table->Pending()[typed.rank - 1u];
            }
            for (const char ch : name) {
                QTest::keyClick(modal, ch);
            }
            if (beforeEnter) {
                beforeEnter();
            }
            QTest::keyClick(modal, Qt::Key_Return);
            SettleScores(*windows_);
            if (typed.rank != 0) {
                typed.colour = LabelColour(table->NameLabel(typed.rank));
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
        SettleScores(*windows_);
        return typed;
    }

    std::vector<std::pair<std::string, int>> FileRows(std::size_t count) const {
        ScoreTable table{};
        EXPECT_EQ(LoadOrCreateScoreTable(folder_ + ScoreFileName, table), ScoreLoadResult::Loaded);
        std::vector<std::pair<std::string, int>> rows;
        for (std::size_t at = 0; at < count; ++at) {
            rows.emplace_back(EntryNameCp1250(table[at]), table[at].Points());
        }
        return rows;
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::string mountPoint_;
    bool mounted_ = false;
    int held_ = -1;
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* Form1 = nullptr;
    std::vector<QString> told_;
    std::vector<QString> asked_;
    std::function<bool()> answer_;
};

class ScoreSavingAfterFailure : public ScoreSaving,
                                public ::testing::WithParamInterface<std::tuple<Failure, Then>> {};

// Each failure, then each thing the player does next: no score is lost once the cause is gone.
// Earlier every failed save threw the score away, and a deleted file took the named row with it.
TEST_P(ScoreSavingAfterFailure, EveryScoreReachesTheFileOnceTheCauseIsGone) {
    // Named variables, not a structured binding: the lambdas below capture them, which clang
    // before 16 cannot do with a binding.
    const Failure failure = std::get<0>(GetParam());
    const Then then = std::get<1>(GetParam());
    const bool needsMount = failure == Failure::NoSpace || failure == Failure::ReadOnly;
    if (needsMount && !OnOwnFileSystem()) {
        GTEST_SKIP() << "no file system of its own can be mounted here";
    }
    Start();
    const bool fails = failure != Failure::DeletedBeforeEnter;
    if (fails) {
        Cause(failure);
    }
    if (then == Then::RetryFromTheMessage) {
        // Declines the message about the new row; asked again after the name, frees the cause
        // and tries again.
        answer_ = [&] {
            if (asked_.size() < 2) {
                return false;
            }
            Cure(failure);
            return true;
        };
    }
    const Typed typed = LoseAndName(5, "Ana", [&] {
        if (failure == Failure::DeletedBeforeEnter) {
            ASSERT_EQ(::unlink((folder_ + ScoreFileName).c_str()), 0);
        }
    });
    EXPECT_EQ(typed.rank, 1);
    // The row that could not be saved is shown as such while its name is typed.
    EXPECT_EQ(typed.pendingShown, fails);
    if (fails) {
        ASSERT_EQ(asked_.size(), 2u);
        for (const QString& question : asked_) {
            const std::string said = question.toStdString();
            EXPECT_EQ(said.rfind("Rezultat nije sačuvan: " + folder_ + ScoreFileName + ": ", 0), 0u)
                << said;
            EXPECT_NE(said.find("Pokušaj ponovo"), std::string::npos) << said;
        }
        EXPECT_EQ(windows_->Session().HasUnsavedScores(), then != Then::RetryFromTheMessage);
    } else {
        EXPECT_TRUE(asked_.empty());
        EXPECT_FALSE(windows_->Session().HasUnsavedScores());
    }
    Cure(failure);

    std::vector<std::pair<std::string, int>> expected = {{"Ana", 5}};
    if (then == Then::AnotherScore) {
        LoseAndName(3, "Bob");
        expected.emplace_back("Bob", 3);
    } else if (then == Then::Quit) {
        Form1->Kraj1->trigger();
        SettleScores(*windows_);
        EXPECT_FALSE(Form1->isVisible());
    }
    EXPECT_FALSE(windows_->Session().HasUnsavedScores());
    windows_.reset();
    expected.emplace_back("Bezimenko", 0);
    EXPECT_EQ(FileRows(expected.size()), expected);
    EXPECT_TRUE(told_.empty());
}

INSTANTIATE_TEST_SUITE_P(FailureThenPlayer, ScoreSavingAfterFailure,
                         ::testing::Combine(::testing::Values(Failure::NoSpace, Failure::ReadOnly,
                                                              Failure::LockHeld,
                                                              Failure::DeletedBeforeEnter),
                                            ::testing::Values(Then::RetryFromTheMessage,
                                                              Then::AnotherScore, Then::Quit)),
                         [](const ::testing::TestParamInfo<std::tuple<Failure, Then>>& info) {
                             std::string name = std::string(NameOf(std::get<0>(info.param))) +
                                                " then " + NameOf(std::get<1>(info.param));
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// A logout or Ctrl+C while the close asks about a score that could not be saved ends the box
// without an answer: the score is saved at the end of the program, not dropped as "Izađi bez
// njega" would drop it.
TEST_F(ScoreSaving, SessionEndDuringTheClosingQuestionKeepsTheWaitingScore) {
    Start();
    Cause(Failure::LockHeld);
    LoseAndName(5, "Ana");
    ASSERT_TRUE(windows_->Session().HasUnsavedScores());
    bool endedInTheBox = false;
    answer_ = [&] {
        if (!asked_.back().contains(QStringLiteral("Ako sada izađete iz igre"))) {
            return false;
        }
        endedInTheBox = true;
        Cure(Failure::LockHeld);
        windows_->EndSession();
        return false;
    };
    Form1->Kraj1->trigger();
    SettleScores(*windows_);
    ASSERT_TRUE(endedInTheBox);
    EXPECT_TRUE(windows_->Session().HasUnsavedScores());
    windows_.reset();
    const std::vector<std::pair<std::string, int>> expected = {{"Ana", 5}, {"Bezimenko", 0}};
    EXPECT_EQ(FileRows(expected.size()), expected);
}

// Another program keeps the lock: the game waits off its thread, says so, and the player may
// leave the wait; the row then waits, shown yellow, and is saved when the table is next looked
// at once the lock is free. Earlier the game froze for the whole wait and then dropped the score.
TEST_F(ScoreSaving, LongLockWaitSaysSoAndCanBeLeftForLater) {
    Start();
    windows_->Saver().LockWait = std::chrono::milliseconds(60'000);
    windows_->Saver().TellAfter = std::chrono::milliseconds(0);
    Cause(Failure::LockHeld);
    std::vector<QString> waitTexts;
    // Leaves the wait in the box that tells of it (and not in the table under it), after `next`.
    const auto leaveTheWait = [&](std::function<void()> next) {
        auto* poll = new QTimer(Form1);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, &waitTexts, next] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() ||
                box->objectName() != QStringLiteral("ScoreSaveWait")) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            // The box may show before the lock is first tried: it tells once it knows.
            EXPECT_TRUE(EventuallyTrue([&] {
                QApplication::processEvents();
                return box->text().contains(QStringLiteral("drži zaključanu drugi program"));
            }));
            waitTexts.push_back(box->text());
            if (next) {
                next();
            }
            box->buttons().front()->click();
        });
        poll->start();
    };
    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 4;
    windows_->Session().StateForTests().Misses = 9;
    QColor shownWhileTyping;
    leaveTheWait([&] {
        AnswerNextModal([&](QWidget* modal) {
            auto* table = qobject_cast<TForm4*>(modal);
            ASSERT_NE(table, nullptr);
            shownWhileTyping = LabelColour(table->PointLabel(1));
            leaveTheWait({});
            for (const char ch : std::string("Ana")) {
                QTest::keyClick(modal, ch);
            }
            QTest::keyClick(modal, Qt::Key_Return);
            SettleScores(*windows_);
            EXPECT_TRUE(table->Pending()[0]);
            EXPECT_EQ(LabelColour(table->PointLabel(1)), colors::Yellow);
            EXPECT_EQ(table->NameLabel(1)->text(), QStringLiteral("Ana"));
            EXPECT_TRUE(table->NameLabel(1)->accessibleName().endsWith(
                QStringLiteral(", još nije sačuvan")));
            EXPECT_EQ(table->CloseButton()->accessibleDescription(),
                      QString::fromUtf8("Ime još nije sačuvano"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    });
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
    SettleScores(*windows_);
    ASSERT_EQ(waitTexts.size(), 2u);
    EXPECT_TRUE(waitTexts[0].contains(QString::fromStdString(folder_ + ScoreFileName)));
    EXPECT_EQ(shownWhileTyping, colors::Lime);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(windows_->Session().HasUnsavedScores());

    Cure(Failure::LockHeld);
    // The save with the lock free tells nothing, so that the next modal window is the table even
    // on a loaded machine (with TellAfter 0 the wait box could open first and take the Escape).
    windows_->Saver().TellAfter = std::chrono::milliseconds(60'000);
    AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    Form1->Tabela1->trigger();
    SettleScores(*windows_);
    EXPECT_FALSE(windows_->Session().HasUnsavedScores());
    EXPECT_EQ(FileRows(2),
              (std::vector<std::pair<std::string, int>>{{"Ana", 4}, {"Bezimenko", 0}}));
    EXPECT_FALSE(windows_->Form4().Pending()[0]);
}

// Keys typed while a save waits for the lock are held back and played once it ends, in their
// order: Escape pressed right after Enter closes the table only after the name is in the file.
// Dropped, the table would stay open; let through, it would close in the middle of the save.
TEST_F(ScoreSaving, KeysTypedDuringASaveArePlayedAfterIt) {
    Start();
    windows_->Saver().LockWait = std::chrono::milliseconds(60'000);
    windows_->Saver().TellAfter = std::chrono::milliseconds(60'000);
    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 2;
    windows_->Session().StateForTests().Misses = 9;
    bool openAfterEscape = false;
    bool closedByFallback = false;
    AnswerNextModal([&](QWidget* modal) {
        Cause(Failure::LockHeld);
        QTimer::singleShot(200, modal, [this] { Cure(Failure::LockHeld); });
        // Should the Escape be lost, the table still closes, so that the test ends.
        QTimer::singleShot(10'000, modal, [&closedByFallback, modal] {
            closedByFallback = modal->isVisible();
            modal->close();
        });
        for (const char ch : std::string("Ana")) {
            QTest::keyClick(modal, ch);
        }
        QTest::keyClick(modal, Qt::Key_Return);
        QTest::keyClick(modal, Qt::Key_Escape);
        openAfterEscape = modal->isVisible();
    });
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
    SettleScores(*windows_);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(closedByFallback);
    EXPECT_FALSE(windows_->Form4().isVisible());
    EXPECT_FALSE(windows_->Session().HasUnsavedScores());
    EXPECT_EQ(FileRows(1)[0], (std::pair<std::string, int>{"Ana", 2}));
}

// Another game puts better scores in while the name is typed: after Enter the window shows the
// table as the file holds it, the named row lit where it now stands. Earlier it kept showing
// the rank the row had at its insert.
TEST_F(ScoreSaving, AfterEnterTheWindowShowsTheTableAsTheFileHoldsIt) {
    Start();
    std::uint8_t litRank = 0;
    QString firstAfterEnter;
    const Typed typed = LoseAndName(5, "Ana", [&] {
        ScoreKeeping other(folder_ + ScoreFileName, DefaultScoreTable());
        other.Insert("Boj", 9);
        other.Insert("Cile", 8);
    });
    EXPECT_EQ(typed.rank, 1);
    TForm4& table = windows_->Form4();
    for (int rank = 1; rank <= ScoreRows; ++rank) {
        if (LabelColour(table.NameLabel(rank)) == colors::Lime) {
            litRank = static_cast<std::uint8_t>(rank);
        }
    }
    firstAfterEnter = table.NameLabel(1)->text();
    EXPECT_EQ(litRank, 3);
    EXPECT_EQ(firstAfterEnter, QStringLiteral("Boj"));
    EXPECT_EQ(table.NameLabel(3)->text(), QStringLiteral("Ana"));
    EXPECT_EQ(FileRows(3),
              (std::vector<std::pair<std::string, int>>{{"Boj", 9}, {"Cile", 8}, {"Ana", 5}}));
}

// A name of characters code page 1250 cannot hold is not stored empty without a word: the row
// keeps the default name and the player is told; characters left out of a name are told too.
TEST_F(ScoreSaving, NameTheTableCannotHoldKeepsTheDefaultNameAndIsTold) {
    struct Case {
        QString typed;
        std::string stored;
        const char* toldStart;
    };
    const Case cases[] = {
        {QStringLiteral("Ωμέγα"), "Bezimenko", "Ime „Ωμέγα” ne može da se upiše u tabelu"},
        {QStringLiteral("李"), "Bezimenko", "Ime „李” ne može da se upiše u tabelu"},
        {QStringLiteral("AnaΩ"), "Ana", "Znakovi „Ω” ne mogu da se upišu u tabelu"},
        {QStringLiteral("Љиља"), "Ljilja", nullptr},
    };
    Start();
    std::uint16_t points = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        told_.clear();
        Form1->Nova1->trigger();
        windows_->Session().StateForTests().Score = points;
        windows_->Session().StateForTests().Misses = 9;
        AnswerNextModal([&](QWidget* modal) {
            for (const QChar ch : c.typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(modal, &press);
            }
            QTest::keyClick(modal, Qt::Key_Return);
            SettleScores(*windows_);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
        SettleScores(*windows_);
        EXPECT_EQ(FileRows(1)[0], (std::pair<std::string, int>{c.stored, points}));
        if (c.toldStart == nullptr) {
            EXPECT_TRUE(told_.empty());
        } else {
            ASSERT_EQ(told_.size(), 1u);
            EXPECT_TRUE(told_[0].startsWith(QString::fromUtf8(c.toldStart)))
                << told_[0].toStdString();
        }
        ++points;
    }
}

// The close button shows its lit picture only while the pointer is over it: released there, the
// window closes, and the next opening starts unlit. Earlier it opened lit until the pointer
// passed over it.
TEST_F(ScoreSaving, CloseButtonOpensUnlitAfterItClosedTheTable) {
    Start();
    TForm4& table = windows_->Form4();
    TMojaImage* close = table.CloseButton();
    const QImage normal = close->NormalPicture.toImage();
    const QImage lit = close->HoverPicture.toImage();
    ASSERT_NE(normal, lit);
    for (int opening = 0; opening < 2; ++opening) {
        QImage shownAtOpening;
        AnswerNextModal([&](QWidget*) {
            shownAtOpening = close->Bitmap().toImage();
            // The pointer comes over the button and clicks it.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(close, &enter);
            QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        });
        Form1->Tabela1->trigger();
        SettleScores(*windows_);
        EXPECT_FALSE(table.isVisible());
        EXPECT_EQ(shownAtOpening, normal) << "opening " << opening;
    }
}

} // namespace
