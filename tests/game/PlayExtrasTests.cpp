// The items beyond the letters, driven on the main window: Otkrij slovo by its key and its
// enabled state, the statistics window and its reset, the quick notice, the sound cues, and the
// defaults that leave the game as it was.
#include "DailyTitle.h"
#include "GameTestSupport.h"
#include "PlayStatistics.h"
#include "TestSupport.h"

#include "MessageBox.h"
#include "PlayExtras.h"
#include "ProgramWindows.h"
#include "QuestionBox.h"
#include "ScaledMessageBox.h"
#include "ScriptText.h"
#include "SoundCues.h"
#include "SpeedButton.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "TForm6.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

const TCellString Dada = TitleOf({{"D", "A", "D", "A"}});

// The cues asked for, in place of an audio output.
class RecordedCues final : public SoundCues {
public:
    explicit RecordedCues(std::vector<SoundCue>& played) : played_(played) {}
    void Play(SoundCue cue) override { played_.push_back(cue); }

private:
    std::vector<SoundCue>& played_;
};

class Extras : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook([this](MessageKind, const QString& text) { boxes_.push_back(text); });
        SetQuestionBoxHook([this](const QString& text) {
            questions_.push_back(text);
            return answer_;
        });
        WriteFile(folder_ + "Muzika.dir", "\r\n");
    }

    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        SetMessageBoxHook({});
        SetQuestionBoxHook({});
        SetDisplayScript(Script::Latin);
    }

    void Start(const std::string& settings = {}) {
        if (!settings.empty()) {
            WriteFile(folder_ + "trivel.conf", settings);
        }
        WriteFilmList(folder_ + "Filmovi.dat", {Dada});
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        ASSERT_TRUE(windows_->Create());
        Form1 = &windows_->Form1();
        Form1->Extras().SetSoundCues(std::make_unique<RecordedCues>(played_));
    }

    void Click(const std::string& caption) {
        QTest::mouseClick(Form1->LetterButtons[L(caption)], Qt::LeftButton);
        SettleScores(*windows_);
    }

    void PressF3() {
        QTest::keyClick(Form1, Qt::Key_F3);
        SettleScores(*windows_);
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* Form1 = nullptr;
    std::vector<QString> boxes_;
    std::vector<QString> questions_;
    bool answer_ = false;
    std::vector<SoundCue> played_;
};

TEST_F(Extras, DefaultsAddItemsAndChangeNothingOfPlay) {
    Start();
    PlayExtras& extras = Form1->Extras();
    ASSERT_NE(extras.OtkrijSlovo1, nullptr);
    EXPECT_TRUE(Form1->Igra1->actions().contains(extras.OtkrijSlovo1));
    EXPECT_TRUE(Form1->Igra1->actions().contains(extras.Statistika1));
    EXPECT_TRUE(Form1->Podesavanja1->actions().contains(extras.ZvucniEfekti1));
    EXPECT_TRUE(Form1->Podesavanja1->actions().contains(extras.BrzoObavestenje1));
    EXPECT_EQ(extras.OtkrijSlovo1->shortcut(), QKeySequence(Qt::Key_F3));
    // Idle: no title to reveal a letter of; the statistics are there any time.
    EXPECT_FALSE(extras.OtkrijSlovo1->isEnabled());
    EXPECT_TRUE(extras.Statistika1->isEnabled());
    EXPECT_TRUE(extras.ZvucniEfekti1->isChecked());
    EXPECT_FALSE(extras.BrzoObavestenje1->isChecked());
    // Nothing of the new settings is written until the player changes one.
    EXPECT_FALSE(FileExists(folder_ + "trivel.conf"));

    // The notice waits for the player as it always did.
    Form1->Nova1Click();
    EXPECT_TRUE(extras.OtkrijSlovo1->isEnabled());
    bool closedByTest = false;
    AnswerNextModal([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<TForm6*>(modal), nullptr);
        QTest::qWait(1800);
        EXPECT_TRUE(modal->isVisible()) << "the notice closed without the player";
        closedByTest = true;
        QTest::keyClick(modal, Qt::Key_Return);
    });
    Click("D");
    Click("A");
    EXPECT_TRUE(closedByTest);
    EXPECT_EQ(played_, (std::vector<SoundCue>{SoundCue::Hit, SoundCue::Solved}));
}

TEST_F(Extras, OtkrijSlovoCostsAMissAndIsRefusedBeforeTheLastPiece) {
    Start();
    Form1->Nova1Click();
    PressF3(); // D and A fill two cells each: A comes first in the alphabet
    EXPECT_EQ(Form1->State().Misses, 1);
    EXPECT_TRUE(Form1->State().UsedLetters[L("A")]);
    EXPECT_TRUE(Form1->LetterButtons[L("A")]->Down());
    EXPECT_EQ(played_, std::vector<SoundCue>{SoundCue::Hit});

    windows_->Session().StateForTests().Misses = 9;
    Form1->ShowScore();
    EXPECT_FALSE(Form1->Extras().OtkrijSlovo1->isEnabled());
    PressF3();
    EXPECT_EQ(Form1->State().Misses, 9);
    EXPECT_FALSE(Form1->State().UsedLetters[L("D")]);
    EXPECT_TRUE(Form1->State().GameActive);
}

TEST_F(Extras, QuickNoticeClosesItselfAndSoundsCanBeTurnedOff) {
    Start("quick-notice=da\nsound-effects=ne\n");
    EXPECT_TRUE(Form1->Extras().BrzoObavestenje1->isChecked());
    EXPECT_FALSE(Form1->Extras().ZvucniEfekti1->isChecked());
    Form1->Nova1Click();
    bool closedByItself = false;
    AnswerNextModal([&](QWidget* modal) {
        closedByItself = EventuallyTrue([modal] {
            QTest::qWait(20);
            return !modal->isVisible();
        });
        if (!closedByItself) {
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });
    Click("D");
    Click("A");
    EXPECT_TRUE(closedByItself);
    EXPECT_TRUE(played_.empty());
    // The next title is on the board: the game went on by itself.
    EXPECT_TRUE(Form1->State().GameActive);
}

TEST_F(Extras, StatisticsShowTheGamesPlayedAndAreResetOnlyWhenTheAnswerIsDa) {
    Start();
    for (int game = 0; game < 2; ++game) {
        Form1->Nova1Click();
        windows_->Session().StateForTests().Misses = 9;
        // The tenth miss ends the game without points: the score table shows, closed here.
        AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        Click("B");
    }
    StatisticsWindow window(windows_->Session().StatisticsFilePath(), 1.0);
    EXPECT_TRUE(window.Figures->text().startsWith(QStringLiteral("Odigrano igara: 2.")))
        << window.Figures->text().toStdString();
    EXPECT_EQ(window.Chart->Games(), (std::vector<std::uint16_t>{0, 0}));
    EXPECT_TRUE(window.Reset->isEnabled());

    answer_ = false;
    window.ResetClicked();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(window.Chart->Games().size(), 2u);
    answer_ = true;
    window.ResetClicked();
    EXPECT_TRUE(window.Chart->Games().empty());
    EXPECT_FALSE(window.Reset->isEnabled());
    EXPECT_TRUE(boxes_.empty());
}

// A file holding only damaged lines is warned of each time the window opens; the reset, once
// shut off for want of a game, is what clears it.
TEST_F(Extras, StatisticsOfOnlyDamagedLinesCanBeReset) {
    Start();
    const std::string path = windows_->Session().StatisticsFilePath();
    WriteFile(path, "# trivel-statistika 1\nnešto\nigra x y\n");
    StatisticsWindow window(path, 1.0);
    EXPECT_TRUE(window.Figures->text().contains(QStringLiteral("oštećene redove")))
        << window.Figures->text().toStdString();
    ASSERT_TRUE(window.Reset->isEnabled());
    answer_ = true;
    window.ResetClicked();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_FALSE(window.Figures->text().contains(QStringLiteral("oštećene redove")))
        << window.Figures->text().toStdString();
    EXPECT_FALSE(window.Reset->isEnabled());
    EXPECT_TRUE(boxes_.empty());
}

// With no game the window says so once, in the script shown: the sentences, not an empty chart
// under them saying it again; the first game brings the chart back.
TEST_F(Extras, EmptyStatisticsAreSaidOnce) {
    Start();
    const std::string path = windows_->Session().StatisticsFilePath();
    struct Case {
        Script script;
        QString sentence;
    };
    const Case cases[] = {
        {Script::Latin, QStringLiteral("Još nijedna igra nije odigrana do kraja.")},
        {Script::Cyrillic, QStringLiteral("Још ниједна игра није одиграна до краја.")},
    };
    for (const Case& c : cases) {
        SetDisplayScript(c.script);
        StatisticsWindow window(path, 1.0);
        window.show();
        EXPECT_EQ(window.Figures->text(), c.sentence);
        EXPECT_FALSE(window.Chart->isVisible());
    }
    SetDisplayScript(Script::Latin);
    Form1->Nova1Click();
    windows_->Session().StateForTests().Misses = 9;
    AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    Click("B");
    StatisticsWindow window(path, 1.0);
    window.show();
    EXPECT_TRUE(window.Chart->isVisible());
}

// The question and the warning asked over Statistika are as large as the game under it: the
// window between them once left them at 1 over a maximised game.
TEST_F(Extras, BoxesOverStatistikaAreAtTheGamesFactor) {
    Start();
    Form1->ApplyScale(2.85);
    WriteFile(windows_->Session().StatisticsFilePath(), "# trivel-statistika 1\nnešto\n");
    SetQuestionBoxHook({});
    double factor = 0;
    QString question;
    double textPoints = 0;
    double plainPoints = 0;
    AnswerNextModal([&](QWidget* statistics) {
        AnswerNextModal([&](QWidget* modal) {
            if (auto* box = dynamic_cast<ScaledMessageBox*>(modal)) {
                factor = box->Factor();
                question = box->text();
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                textPoints = label != nullptr ? label->font().pointSizeF() : 0;
                plainPoints = QApplication::font(label).pointSizeF();
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        auto* window = qobject_cast<StatisticsWindow*>(statistics);
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->Reset, Qt::LeftButton);
        QTest::keyClick(statistics, Qt::Key_Escape);
    });
    Form1->Extras().Statistika1Click();
    EXPECT_EQ(question, QStringLiteral("Obrisati statistiku svih odigranih igara? To ne može da "
                                       "se vrati."));
    EXPECT_DOUBLE_EQ(factor, 2.85);
    // Font sizes move in quarter points.
    EXPECT_NEAR(textPoints, plainPoints * 2.85, 0.125);
}

TEST_F(Extras, NaslovDanaIsOneTitleOnceADayWithAShareLineToCopy) {
    Start();
    ASSERT_TRUE(Form1->Igra1->actions().contains(Form1->Extras().NaslovDana1));
    Form1->Nova1Click();
    windows_->Session().StateForTests().Misses = 4;
    Form1->NaslovDana1Click();
    EXPECT_TRUE(windows_->Session().Daily());
    EXPECT_EQ(Form1->State().Misses, 0);
    QString shown;
    AnswerNextModal([&](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            shown += label->text();
        }
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                button->click(); // Kopiraj
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("D");
    Click("A");
    const QString expected = QStringLiteral("Trivel %1: naslov pogođen, 0/10 promašaja\n🟩🟩")
                                 .arg(QString::fromStdString(DayText(Today())));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // No score table, no next title: the bar waits for a new game.
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_TRUE(ReadStatistics(windows_->Session().StatisticsFilePath()).Games.empty());

    Form1->NaslovDana1Click();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(Form1->State().GameActive);
}

// The share line is read whole by a screen reader where Tab brings it, and selected by the
// pointer, with no caret blinking after its squares: the keys that would move one are not taken.
TEST_F(Extras, NaslovDanaShareLineHasNoCaret) {
    Start();
    Form1->NaslovDana1Click();
    QString read;
    bool keyboardSelects = true;
    bool mouseSelects = false;
    bool tabReaches = false;
    AnswerNextModal([&](QWidget* modal) {
        auto* label = modal->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        keyboardSelects = label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
        mouseSelects = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        tabReaches = (label->focusPolicy() & Qt::TabFocus) != 0;
        read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("D");
    Click("A");
    EXPECT_FALSE(keyboardSelects);
    EXPECT_TRUE(mouseSelects);
    EXPECT_TRUE(tabReaches);
    EXPECT_TRUE(read.endsWith(QStringLiteral("🟩🟩"))) << read.toStdString();
}

// In Cyrillic the share line is shown and copied in Cyrillic, its day and squares as they are.
TEST_F(Extras, NaslovDanaSharesItsLineInTheScriptShown) {
    Start();
    Form1->Cirilica1->trigger();
    Form1->NaslovDana1Click();
    QString shown;
    AnswerNextModal([&](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            shown += label->text();
        }
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                button->click();
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("D");
    Click("A");
    const QString expected =
        QStringLiteral(
            "Тривел %1: наслов погођен, 0/10 промашаја\n🟩🟩")
            .arg(QString::fromStdString(DayText(Today())));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

// At twice the size the share window's buttons and the room around its line grow with the line:
// buttons in the first size's letters once sat under a line twice as big, which ran up to the
// window's edge.
TEST_F(Extras, NaslovDanaWindowGrowsWithTheGame) {
    Start();
    Form1->ApplyScale(2.0);
    Form1->NaslovDana1Click();
    double lineSize = 0;
    std::vector<double> buttonSizes;
    int margin = 0;
    double plainSize = 0;
    AnswerNextModal([&](QWidget* modal) {
        plainSize = QApplication::font(modal).pointSizeF();
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            lineSize = label->font().pointSizeF();
        }
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            buttonSizes.push_back(button->font().pointSizeF());
        }
        margin = modal->layout()->contentsMargins().left();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("D");
    Click("A");
    EXPECT_DOUBLE_EQ(lineSize, 2 * plainSize);
    ASSERT_EQ(buttonSizes.size(), 2u);
    for (double size : buttonSizes) {
        EXPECT_DOUBLE_EQ(size, 2 * plainSize);
    }
    QDialog plain;
    auto* plainLayout = new QVBoxLayout(&plain);
    EXPECT_EQ(margin, 2 * plainLayout->contentsMargins().left());
}

} // namespace
