// The announcer paced by a clock: texts that come faster than a reader speaks them are said
// together once it is done with the one before, so that no letter's result is lost.
#include "Announcer.h"

#include "AccessibleTree.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace trivel {
namespace {

class PacedAnnouncer : public ::testing::Test {
protected:
    void SetUp() override {
        Announcer::SetClock([this] { return now_; });
        window_.resize(200, 100);
        window_.show();
        QApplication::setActiveWindow(&window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    void TearDown() override { Announcer::SetClock({}); }

    qint64 now_ = 1000;
    QWidget window_;
    Announcer* announcer_ = new Announcer(&window_);
};

// Keys 150 ms apart lost the results a newer one cut short; a second apart, each was heard alone.
TEST_F(PacedAnnouncer, EveryResultIsHeardOnceAtAnyTypingSpeed) {
    const QStringList results = {
        "A: pogodak. _ _ A _ _  _ _ A _",
        QString::fromUtf8("B: promašaj. Promašaji: 1 od 10"),
        "S: pogodak. S _ A _ _  _ _ A _",
        QString::fromUtf8("C: promašaj. Promašaji: 2 od 10"),
    };
    struct Case {
        const char* name;
        qint64 apart;
        QStringList heard;
    };
    const std::vector<Case> cases = {
        {"150 ms apart", 150, {results[0], results.mid(1).join(". ")}},
        {"a long pause between", 60000, results},
    };
    for (const Case& c : cases) {
        test::SentToReaders sent;
        for (const QString& result : results) {
            announcer_->Say(result);
            now_ += c.apart;
        }
        // The reader has had all the time it needs.
        now_ += 60000;
        announcer_->SpeakWhenDue();
        EXPECT_EQ(sent.Spoken(), c.heard) << c.name;
        EXPECT_FALSE(announcer_->Waiting()) << c.name;
        now_ += 60000;
    }
}

// Five letters typed as fast as the player types, or slower: every result reaches the reader, in
// order, each once and whole, with the pacing timer firing whenever it is due (the clock is walked
// in small steps, as the event loop would run it).
TEST_F(PacedAnnouncer, FiveQuickLettersAreAllHeardInOrderOnce) {
    const QStringList results = {
        "T: pogodak. T _ _ _ _  _ _ _ _",
        QString::fromUtf8("B: promašaj. Promašaji: 1 od 10"),
        "I: pogodak. T _ I _ _  _ _ _ _",
        "R: pogodak. T R I _ _  _ _ _ _",
        QString::fromUtf8("C: promašaj. Promašaji: 2 od 10"),
    };
    const struct Case {
        qint64 apart;
        int heardAlone; // how many results, from the first, a reader hears each on its own
    } cases[] = {{50, 1}, {100, 1}, {1000, 1}, {60000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apart << " ms apart");
        test::SentToReaders sent;
        const qint64 start = now_;
        qsizetype typed = 0;
        for (qint64 t = 0; t <= c.apart * results.size() + 10000; t += 10) {
            now_ = start + t;
            if (typed < results.size() && t == typed * c.apart) {
                announcer_->Say(results[typed++]);
            }
            announcer_->SpeakWhenDue();
        }
        EXPECT_FALSE(announcer_->Waiting());
        // Each text heard is the next results in a row, joined: none lost, none twice, none
        // split, none out of its turn.
        const QStringList heard = sent.Spoken();
        qsizetype from = 0;
        for (const QString& text : heard) {
            qsizetype to = from;
            while (to < results.size() && results.mid(from, to - from + 1).join(". ") != text) {
                ++to;
            }
            ASSERT_LT(to, results.size()) << "not the next results: " << text.toStdString();
            from = to + 1;
        }
        EXPECT_EQ(from, results.size()) << heard.join(" | ").toStdString();
        for (int i = 0; i < c.heardAlone; ++i) {
            EXPECT_EQ(heard.value(i), results[i]);
        }
        now_ += 60000;
    }
}

// A reader cuts what it says at every key to echo the key. The first letter after a pause waited
// for the text the key had cut, came out just as the next key cut it in turn, and was never
// heard: now it is said at once. Within a run of typing the results still wait, to be said
// together; and a change that renamed many objects still holds them, whatever the key.
TEST_F(PacedAnnouncer, AKeyAfterAPauseHasItsResultSaidAtOnce) {
    const QString title = "Novi naslov: _ _ _ _ _  _ _ _ _";
    const QString result = "A: pogodak. _ _ A _ _  _ _ A _";
    const struct Case {
        const char* name;
        qint64 sinceLastKey; // from the key whose text the reader is saying
        bool renamed;        // the text before is the confirmation of a change of script
        bool atOnce;
    } cases[] = {
        {"a key after a pause", 1600, false, true},
        {"a key after a pause as long as the run's gap", Announcer::TypingGap, false, true},
        {"a key in a run of typing", 150, false, false},
        {"a key soon after a change of script", 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now_ += 60000;
        test::SentToReaders sent;
        QTest::keyClick(&window_, Qt::Key_N);
        if (c.renamed) {
            announcer_->SayAfterRenames("Latinica");
        } else {
            announcer_->Say(title);
        }
        now_ += c.sinceLastKey;
        QTest::keyClick(&window_, Qt::Key_A);
        announcer_->Say(result);
        announcer_->SpeakWhenDue();
        EXPECT_EQ(sent.Spoken().contains(result), c.atOnce)
            << sent.Spoken().join(" | ").toStdString();
        EXPECT_EQ(announcer_->Waiting(), !c.atOnce);
        // Held, it is still said once the reader is done, with what it waited behind.
        now_ += 60000;
        announcer_->SpeakWhenDue();
        EXPECT_FALSE(announcer_->Waiting());
        EXPECT_TRUE(sent.Spoken().last().endsWith(result));
    }
}

// Within a run of typing each key cuts what the reader says: the first letter's result, said at
// once, and the results said together when the run seemed to have ended, are said again with
// those that follow, so that once the typing stops the reader says every result cut, in order.
// Texts said before the run (the new title) are not.
TEST_F(PacedAnnouncer, AResultCutByTheNextKeyIsSaidWithTheRunsResults) {
    const QString title = "Novi naslov: _ _ _ _ _  _ _ _ _";
    const QStringList results = {
        "A: pogodak. _ _ A _ _  _ _ A _",
        QString::fromUtf8("B: promašaj. Promašaji: 1 od 10"),
        "S: pogodak. S _ A _ _  _ _ A _",
        QString::fromUtf8("C: promašaj. Promašaji: 2 od 10"),
    };
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_S, Qt::Key_C};
    test::SentToReaders sent;
    announcer_->Say(title);
    now_ += 2000;
    for (qsizetype i = 0; i < results.size(); ++i) {
        QTest::keyClick(&window_, keys[i]);
        announcer_->Say(results[i]);
        announcer_->SpeakWhenDue();
        now_ += 150;
    }
    now_ += 60000;
    announcer_->SpeakWhenDue();
    EXPECT_EQ(sent.Spoken(), (QStringList{title, results[0], results.join(". ")}));

    // The run goes on just after its results were said together: they are cut, and said again
    // with the next one.
    const QString more = "T: pogodak. S T A _ _  _ _ A _";
    QTest::keyClick(&window_, Qt::Key_D);
    now_ += 150;
    QTest::keyClick(&window_, Qt::Key_T);
    announcer_->Say(more);
    now_ += 60000;
    announcer_->SpeakWhenDue();
    EXPECT_EQ(sent.Spoken().last(), results.join(". ") + ". " + more);
    EXPECT_FALSE(announcer_->Waiting());
}

// What waits for the reader is said when it is due, not before, and a text that comes while it
// waits joins it.
TEST_F(PacedAnnouncer, AWaitingTextIsSaidWhenTheReaderIsDone) {
    test::SentToReaders sent;
    announcer_->Say("A: pogodak. _ _ A _");
    now_ += 150;
    announcer_->Say("B");
    announcer_->SpeakWhenDue();
    EXPECT_EQ(sent.Spoken().size(), 1);
    EXPECT_TRUE(announcer_->Waiting());
    now_ += Announcer::SpeakingTime("A: pogodak. _ _ A _");
    announcer_->SpeakWhenDue();
    EXPECT_EQ(sent.Spoken().value(1), QString("B"));
}

// What the player asked for (F2, a setting), or the end before a dialog, is said at once, with what
// waits, rather than after the text being spoken or after the dialog.
TEST_F(PacedAnnouncer, WhatIsAskedForIsSaidAtOnceWithWhatWaits) {
    test::SentToReaders sent;
    announcer_->Say("A: pogodak. _ _ A _");
    now_ += 150;
    announcer_->Say("B");
    now_ += 150;
    announcer_->SayAtOnce("Poeni: 0");
    EXPECT_EQ(sent.Spoken(), (QStringList{"A: pogodak. _ _ A _", "B. Poeni: 0"}));
    EXPECT_FALSE(announcer_->Waiting());
}

// A change of script renames every letter button at once; its confirmation, said with those events,
// was dropped by a reader flooded with them. It waits until the reader has had the time to take
// them, unless the player asks for something meanwhile.
TEST_F(PacedAnnouncer, AChangeThatRenamesManyIsConfirmedOnceTheReaderHasTakenIt) {
    test::SentToReaders sent;
    announcer_->SayAfterRenames(QString::fromUtf8("Ћирилица"));
    announcer_->SpeakWhenDue();
    EXPECT_TRUE(sent.Spoken().isEmpty());
    now_ += Announcer::RenamesTime;
    announcer_->SpeakWhenDue();
    EXPECT_EQ(sent.Spoken(), QStringList{QString::fromUtf8("Ћирилица")});

    now_ += 60000;
    announcer_->SayAfterRenames("Latinica");
    announcer_->SayAtOnce("Poeni: 0");
    EXPECT_EQ(sent.Spoken().value(1), QString("Latinica. Poeni: 0"));
}

} // namespace
} // namespace trivel
