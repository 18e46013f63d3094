// The kept game on the main window: left by Kraj, the close box or the session's end, it comes back
// with Igra > Nastavi at the next start exactly as it was; Nova asks before it drops one with
// points; a kept game whose title left the film list is dropped with a word.
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Colors.h"
#include "KeptGame.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "ProgramWindows.h"
#include "QuestionBox.h"
#include "SpeedButton.h"
#include "TForm1.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

// The board is given as two word groups; Kum is the list that no longer holds STARI GRAD, so a
// kept STARI GRAD game finds its title gone.
const TCellString StariGrad = TitleOf({{"S", "T", "A", "R", "I"}, {"G", "R", "A", "D"}});
const TCellString Kum = TitleOf({{"K", "U", "M"}});

// What the window shows of a game: board tiles and letters, gallows pieces, the corner, the
// letters latched.
struct Shown {
    // Board slot numbers, counted from 1, whose underline tile or letter picture is visible, in
    // slot order, so a resumed game must show exactly the same slots.
    std::vector<int> Tiles, Letters;
    int Pieces = 0;
    QString Corner;
    // Indices of letter buttons that are both down and painted maroon.
    std::vector<int> Latched;
    bool BarEnabled = false;
    // Defaulted equality lets one EXPECT_EQ compare everything shown before leaving with
    // everything shown after Nastavi.
    friend bool operator==(const Shown&, const Shown&) = default;
};

class KeptWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Each message box is recorded instead of shown, so a test can count the warnings a start
        // gives.
        SetMessageBoxHook([this](MessageKind kind, const QString& text) {
            boxes_.push_back({kind, text});
        });
        // Every question is recorded and answered with answer_, which a case sets before it
        // triggers Nova.
        SetQuestionBoxHook([this](const QString& text) {
            questions_.push_back(text);
            return answer_;
        });
        WriteFile(folder_ + "Muzika.dir", "\r\n");
    }
    void TearDown() override {
        // Pending modal answers are cancelled before the windows go, and the hooks are cleared
        // last because their lambdas capture this fixture.
        CancelPendingAnswers();
        windows_.reset();
        SetMessageBoxHook({});
        SetQuestionBoxHook({});
    }

    // Each call writes the film list and builds fresh windows with FixedRandom(0); assigning
    // windows_ destroys any windows still open.
    bool Start(const std::vector<TCellString>& titles) {
        WriteFilmList(folder_ + "Filmovi.dat", titles);
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        form_ = &windows_->Form1();
        return windows_->Create();
    }
    // Destroying the windows stands for the program ending; form_ is cleared because it points
    // into them.
    void Stop() {
        windows_.reset();
        form_ = nullptr;
    }

    // SettleScores runs after every click so each letter's effects are done before the next one.
    void Click(const char* caption) {
        QTest::mouseClick(form_->LetterButtons[LetterOfCaption(caption)], Qt::LeftButton);
        SettleScores(*windows_);
    }

    // STARI GRAD with S and A found, B and C missed, and two points from titles before.
    void PlayPartWay() {
        // Nova starts the game and the score is set straight in the state; B and C are misses, so
        // two gallows pieces show.
        form_->Nova1->trigger();
        windows_->Session().StateForTests().Score = 2;
        for (const char* letter : {"S", "B", "A", "C"}) {
            Click(letter);
        }
    }

    // isVisibleTo(form_) judges each widget relative to the form, so the result doesn't depend on
    // whether the form is on screen.
    Shown WhatIsShown() const {
        Shown shown;
        for (int s = 1; s <= BoardSlots; ++s) {
            if (form_->UnderlineTiles[static_cast<std::size_t>(s)]->isVisibleTo(form_)) {
                shown.Tiles.push_back(s);
            }
            if (form_->LetterPictures[static_cast<std::size_t>(s)]->isVisibleTo(form_)) {
                shown.Letters.push_back(s);
            }
        }
        for (TPictureControl* piece : form_->GallowsStages()) {
            shown.Pieces += piece->isVisibleTo(form_) ? 1 : 0;
        }
        shown.Corner = form_->ScoreLabel->text();
        for (int i = 1; i <= LetterCount; ++i) {
            const TSpeedButton* button = form_->LetterButtons[static_cast<std::size_t>(i)];
            if (button->Down() && button->FontColor() == colors::Maroon) {
                shown.Latched.push_back(i);
            }
        }
        // The first letter button stands for the whole letter bar.
        shown.BarEnabled = form_->LetterButtons[1]->isEnabled();
        return shown;
    }

    std::string Kept() const { return folder_ + KeptGameFileName; }

    // dir_ must be declared before folder_, which is built from its path.
    CurrentDirectoryGuard cwd_;
    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* form_ = nullptr;
    std::vector<std::pair<MessageKind, QString>> boxes_;
    std::vector<QString> questions_;
    // False is the answer Ne.
    bool answer_ = false;
};

TEST_F(KeptWindow, LeftByEveryWayTheGameComesBackWithNastaviExactly) {
    enum class How { Kraj, CloseBox, SessionEnd };
    const std::pair<const char*, How> cases[] = {
        {"Kraj", How::Kraj}, {"close box", How::CloseBox}, {"session end", How::SessionEnd}};
    for (const auto& [name, how] : cases) {
        // The kept file is removed first, so each case starts with nothing kept.
        std::remove(Kept().c_str());
        ASSERT_TRUE(Start({StariGrad})) << name;
        // The first window is as ever: nothing kept, nothing to go on with.
        EXPECT_FALSE(form_->Nastavi1->isEnabled()) << name;
        PlayPartWay();
        const Shown before = WhatIsShown();
        ASSERT_EQ(before.Pieces, 2) << name;
        switch (how) {
        case How::Kraj:
            form_->Kraj1->trigger();
            SettleScores(*windows_);
            break;
        case How::CloseBox:
            form_->close();
            break;
        case How::SessionEnd:
            windows_->EndSession();
            break;
        }
        // No way of leaving asks a question.
        EXPECT_TRUE(questions_.empty()) << name;
        Stop();
        ASSERT_TRUE(FileExists(Kept())) << name;

        ASSERT_TRUE(Start({StariGrad})) << name;
        EXPECT_TRUE(boxes_.empty()) << name;
        EXPECT_FALSE(form_->State().GameActive) << name;
        EXPECT_FALSE(WhatIsShown().BarEnabled) << name;
        ASSERT_TRUE(form_->Nastavi1->isEnabled()) << name;
        form_->Nastavi1->trigger();
        // The resumed board, gallows, corner and latched letters must equal those shown before
        // leaving.
        EXPECT_EQ(WhatIsShown(), before) << name;
        EXPECT_EQ(form_->State().Score, 2) << name;
        EXPECT_EQ(form_->State().Misses, 2) << name;
        EXPECT_FALSE(form_->Nastavi1->isEnabled()) << name;
        // Resuming removes the file, so the same game can't be resumed again.
        EXPECT_FALSE(FileExists(Kept())) << name;
        // It plays on where it was: the rest of the title scores the third point.
        AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        for (const char* letter : {"T", "R", "I", "G", "D"}) {
            Click(letter);
        }
        // Two points carried in plus one for solving gives 3; the misses stay 2.
        EXPECT_EQ(form_->State().Score, 3) << name;
        EXPECT_EQ(form_->State().Misses, 2) << name;
        CancelPendingAnswers();
        // A solved or lost game leaves nothing kept: this one is kept again only as it runs now.
        Stop();
        // Files, boxes and questions are reset so the next way of leaving starts as the first did.
        std::remove(Kept().c_str());
        boxes_.clear();
        questions_.clear();
    }
}

TEST_F(KeptWindow, AKeptGameWhoseTitleLeftTheListIsDroppedWithAWord) {
    ASSERT_TRUE(Start({StariGrad}));
    PlayPartWay();
    Stop();
    ASSERT_TRUE(Start({Kum}));
    // Exactly one box, a warning naming the missing title.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Warning);
    EXPECT_TRUE(boxes_[0].second.contains(QString::fromUtf8("naslova više nema")))
        << boxes_[0].second.toStdString();
    EXPECT_FALSE(form_->Nastavi1->isEnabled());
    EXPECT_FALSE(FileExists(Kept()));
    Stop();
    ASSERT_TRUE(Start({Kum}));
    // The count stays at one: a second start gives no new warning, since the file was dropped.
    EXPECT_EQ(boxes_.size(), 1u);
}

// Nova asks before it drops a kept game with points, and not for one without.
TEST_F(KeptWindow, NovaAsksBeforeItReplacesAKeptGameWithPoints) {
    struct Case {
        const char* name;
        std::uint16_t points;
        bool answer;
        bool asked;
        bool replaced;
    };
    // With zero points Nova asks nothing and replaces; with points Ne keeps the old game and Da
    // drops it; one point checks the singular poen.
    const Case cases[] = {
        {"no points", 0, false, false, true},
        {"points, Ne", 3, false, true, false},
        {"points, Da", 3, true, true, true},
        {"one point, Da", 1, true, true, true},
    };
    for (const Case& c : cases) {
        std::remove(Kept().c_str());
        ASSERT_TRUE(Start({StariGrad})) << c.name;
        form_->Nova1->trigger();
        windows_->Session().StateForTests().Score = c.points;
        // Only destroying the windows leaves the running game with its points in the kept file.
        Stop();
        ASSERT_TRUE(Start({StariGrad})) << c.name;
        questions_.clear();
        answer_ = c.answer;
        form_->Nova1->trigger();
        ASSERT_EQ(questions_.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(questions_[0], QString::fromUtf8("Sačuvana igra ima %1 %2. Započeti novu "
                                                       "igru i odbaciti je?")
                                         .arg(c.points)
                                         .arg(c.points == 1 ? "poen" : "poena"))
                << c.name;
        }
        // A replaced game is running, with its file gone and Nastavi off; a kept one still resumes
        // with its points.
        EXPECT_EQ(form_->State().GameActive, c.replaced) << c.name;
        EXPECT_EQ(FileExists(Kept()), !c.replaced) << c.name;
        EXPECT_EQ(form_->Nastavi1->isEnabled(), !c.replaced) << c.name;
        if (!c.replaced) {
            form_->Nastavi1->trigger();
            EXPECT_EQ(form_->State().Score, c.points) << c.name;
        }
        Stop();
    }
}

// Igra's items are each reached by a letter of their own, in either script.
TEST_F(KeptWindow, NastaviHasAMnemonicOfItsOwnInBothScripts) {
    ASSERT_TRUE(Start({StariGrad}));
    for (const Script script : {Script::Latin, Script::Cyrillic}) {
        windows_->ChooseScript(script);
        std::set<QChar> letters;
        int items = 0;
        for (QAction* item : form_->Igra1->actions()) {
            const QString text = item->text();
            const qsizetype at = text.indexOf('&');
            // Separators and items without an ampersand carry no mnemonic and are skipped.
            if (item->isSeparator() || at < 0) {
                continue;
            }
            ++items;
            letters.insert(text.at(at + 1).toLower());
        }
        EXPECT_GE(items, 4);
        // As many distinct lowercased mnemonic letters as items means no two items share one.
        EXPECT_EQ(letters.size(), static_cast<std::size_t>(items))
            << form_->Nastavi1->text().toStdString();
    }
    // Nastavi must come directly after Nova in the Igra menu.
    EXPECT_EQ(form_->Igra1->actions().indexOf(form_->Nastavi1),
              form_->Igra1->actions().indexOf(form_->Nova1) + 1);
}

} // namespace
