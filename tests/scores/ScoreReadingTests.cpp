// The score table as a screen reader gets it: one row per rank as "rank. name points", the row
// waiting for a name editable and focused, and a close button by its name.
#include "AccessibleTree.h"

#include "ScoreTable.h"
#include "TForm4.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace trivel;
using namespace trivel::test;

namespace {

// The default table with a name and points in the first three rows.
ScoreTable TopThree() {
    ScoreTable table = DefaultScoreTable();
    table[0].SetName("Mira");
    table[0].SetPoints(12);
    table[1].SetName("\x8A"
                     "ana"); // "Šana" in code page 1250
    table[1].SetPoints(7);
    table[2].SetName("Pera");
    table[2].SetPoints(3);
    return table;
}

QStringList TypingRows(QWidget* window) {
    QStringList rows;
    for (QAccessibleInterface* row : ReadRole(window, QAccessible::StaticText)) {
        if (row->state().editable) {
            EXPECT_TRUE(row->state().focused);
            rows << row->text(QAccessible::Name);
        }
    }
    return rows;
}

class ScoreReading : public ::testing::Test {
protected:
    void Open(std::uint8_t newRank) {
        form_.SetTable(TopThree(), newRank);
        form_.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { form_.hide(); }

    TForm4 form_;
};

TEST_F(ScoreReading, ShownTableReadsEachRowWithItsRankAndNothingEditable) {
    Open(0);
    const QStringList rows = ReadNames(&form_, QAccessible::StaticText);
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"1. Mira 12", QString::fromUtf8("2. Šana 7"),
                                           "3. Pera 3", "4. Bezimenko 0"}));
    EXPECT_EQ(rows[19], QString("20. Bezimenko 0"));
    EXPECT_TRUE(TypingRows(&form_).isEmpty());
    // The close button is the one button, and the background is no picture to read.
    EXPECT_EQ(ReadNames(&form_, QAccessible::Button), QStringList{"Zatvori"});
    EXPECT_TRUE(ReadRole(&form_, QAccessible::Graphic).empty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form_)->text(QAccessible::Name),
              QString("Tabela"));
}

TEST_F(ScoreReading, RowWaitingForANameIsEditableFocusedAndFollowsTheTyping) {
    // A new second place: the rows below have moved down already.
    ScoreTable table = TopThree();
    InsertScore(table, "", 9, 2);
    form_.SetTable(table, 2);
    form_.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(TypingRows(&form_), QStringList{"2.  9"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form_)->focusChild()->text(QAccessible::Name),
              QString("2.  9"));

    QTest::keyClicks(&form_, "Ana");
    EXPECT_EQ(TypingRows(&form_), QStringList{"2. Ana 9"});
    QTest::keyClick(&form_, Qt::Key_Backspace);
    EXPECT_EQ(TypingRows(&form_), QStringList{"2. An 9"});

    // The close button's press does nothing while the name is awaited, and closes once it is in.
    QAccessibleInterface* close = ReadNamed(&form_, QAccessible::Button, "Zatvori");
    ASSERT_NE(close, nullptr);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form_.isVisible());

    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_TRUE(TypingRows(&form_).isEmpty());
    EXPECT_EQ(ReadNames(&form_, QAccessible::StaticText).mid(0, 3),
              (QStringList{"1. Mira 12", "2. An 9", QString::fromUtf8("3. Šana 7")}));
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(form_.isVisible());
}

} // namespace
