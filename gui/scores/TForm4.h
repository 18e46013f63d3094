// TForm4: the borderless window that shows the 20 best scores and takes the name of a new row.
#pragma once

#include "Forms.h"
#include "NameEntry.h"
#include "ScoreTable.h"

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QMouseEvent;

namespace trivel {

class Announcer;
class TMojaImage;
class TPictureControl;

class TForm4 : public BorderlessForm {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // By rank - 1: rows the file does not hold yet, shown as such.
    using PendingRows = std::array<bool, ScoreRows>;

    // Shows `table` modally; with a rank (1..20) that row takes the player's name, and the window
    // closes only once the name is confirmed. Returns the name typed, in code page 1250 (empty
    // for a table only shown).
    std::string ShowTable(const ScoreTable& table, std::uint8_t newRank, PendingRows pending = {});
    // What the next opening shows and the row it names (0: none), without opening the window.
    void SetTable(const ScoreTable& table, std::uint8_t newRank, PendingRows pending = {});
    // Shows other rows in the open window once the name is confirmed (the table as the file
    // holds it after the save), `namedRank` (0: none) lit as the row just named.
    void ShowRows(const ScoreTable& table, std::uint8_t namedRank, PendingRows pending);
    // The rows shown as not saved yet.
    const PendingRows& Pending() const { return pending_; }
    // The table shown, with the name typed stored in its row.
    const ScoreTable& Table() const { return table_; }
    // The name typed for the row, once confirmed with Enter.
    const std::string& TypedName() const { return typedName_; }

    // Fills the labels from the table, once per opening however often the window is activated.
    void FormActivate();
    // One typed Unicode character (8 Backspace, 13 Enter, 27 Esc).
    void FormKeyPress(char32_t key);
    bool FormCloseQuery() const { return !entry_.Typing(); }
    // The name typed so far entered as Enter enters it, when a name is being typed: the session
    // is ending and the row must not be left without it. Nothing typed, or only characters the
    // table cannot hold, enters the default name; nobody is asked or told.
    void EnterTypedName();

    void GIFImage1MouseDown(QMouseEvent* event);
    void GIFImage1MouseMove(QMouseEvent* event);
    void GIFImage1MouseUp(QMouseEvent* event);
    void LabelMouseDown(QLabel* sender, QMouseEvent* event);
    void LabelMouseMove(QLabel* sender, QMouseEvent* event);
    void LabelMouseUp(QLabel* sender, QMouseEvent* event);
    void MojaImage1MouseDown(QMouseEvent* event);
    void MojaImage1MouseUp(QMouseEvent* event);

    // Every way of ending the dialog (Esc, the close button, reject(), accept()) asks the close
    // query first.
    void done(int result) override;

signals:
    // Enter has confirmed the name of the new row (code page 1250): the moment to save it, so
    // that nothing after (a logout, a crash) can lose it. A name made only of characters code
    // page 1250 cannot hold is the default name, and the player has been told.
    void NameEntered(const std::string& nameCp1250);

public:
    // For tests and the looks check: rank 1..20.
    QLabel* NameLabel(int rank) const;
    QLabel* PointLabel(int rank) const;
    TMojaImage* CloseButton() const { return mojaImage1_; }
    TPictureControl* Background() const { return gifImage1_; }
    bool NameDone() const { return !entry_.Typing(); }
    // Set by the first activation of an opening, cleared by SetTable.
    bool TableOpened() const { return tableOpened_; }
    bool Dragging() const { return dragging_; }

protected:
    void ApplyScale(double factor, double pictureScale) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The caption, the pictures with words and the close button's name in the script of display;
    // the names are shown in it as the table is filled.
    void SetTexts();

    void FormCreate();
    // The close button's three looks, at the window's scale.
    void TakeCloseLooks();
    // A row's points, centred on their column at the window's scale.
    void PlacePoints(int rank);
    // NewRank when it names a row, else 0.
    int ActiveRank() const;
    // Fills the 40 labels from table_, pending_ and newRank_.
    void FillRows();
    // Whether the row NewRank waits for the name being typed.
    bool TypingName() const;
    // The name the entry has just made final stored in its row, and told when the table cannot
    // hold what was typed.
    void ConfirmName();
    void SetLabelText(QLabel* label, const std::string& cp1250);
    // The row's name for a screen reader, "rank. name points", from what its labels show.
    void NameRow(int rank);
    // The rows in rank order as the window's description, which a reader reads on opening.
    void DescribeRows();
    void StartDrag(QMouseEvent* event, int clientX, int clientY);
    void DragMove(QMouseEvent* event);

    ScoreTable table_{};
    std::uint8_t newRank_ = 0;
    PendingRows pending_{};
    // The name typed into row NewRank, in this opening.
    NameEntry entry_;
    bool tableOpened_ = false;
    std::string typedName_;

    TPictureControl* gifImage1_ = nullptr;
    TPictureControl* gifImage2_ = nullptr;
    TPictureControl* gifImage3_ = nullptr;
    TMojaImage* mojaImage1_ = nullptr;
    TPictureControl* gifImage4_ = nullptr;
    Announcer* announcer_ = nullptr;

    bool dragging_ = false;
    std::uint16_t dragX_ = 0;
    std::uint16_t dragY_ = 0;
    std::array<QLabel*, ScoreRows> nameLabels_{};
    std::array<QLabel*, ScoreRows> pointLabels_{};
};

} // namespace trivel
