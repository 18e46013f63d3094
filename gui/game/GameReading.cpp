// The main window put into words for screen readers.
#include "GameReading.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "Artwork.h"
#include "BoardReading.h"
#include "Geometry.h"
#include "PictureControl.h"
#include "ScriptText.h"
#include "SpeedButton.h"
#include "SpokenPhrases.h"

#include <QFrame>

namespace trivel {

namespace {
// The announcer's place: the strip below the board, where nothing is drawn.
const QRect AnnouncerArea{geometry::game::BoardArea.left(), geometry::game::BoardArea.bottom() + 1,
                          geometry::game::BoardArea.width(), 10};

void SetDescription(QWidget* widget, const QString& text) {
    if (widget->accessibleDescription() != text) {
        widget->setAccessibleDescription(text);
    }
}
} // namespace

GameReading::GameReading(const ReadControls& controls, const GameState& state)
    : controls_(controls), state_(state) {
    access::SetRole(controls_.LetterBar, QAccessible::ToolBar);
    // The hanged man is read as one picture, his pieces as its name.
    for (TPictureControl* piece : controls_.GallowsStages) {
        access::KeepFromReaders(piece);
    }
    // The board is read as one line of text, not as 96 pictures.
    for (int s = 1; s <= BoardSlots; ++s) {
        access::KeepFromReaders(controls_.LetterPictures[static_cast<std::size_t>(s)]);
        access::KeepFromReaders(controls_.UnderlineTiles[static_cast<std::size_t>(s)]);
    }
    board_ = new ReadingText(controls_.Client);
    board_->setGeometry(geometry::Scaled(geometry::game::BoardArea, controls_.Scale));
    board_->show();
    announcer_ = new Announcer(controls_.Client);
    announcer_->setGeometry(AnnouncerArea);
    announcer_->SetReadingHome(board_);
    announcer_->show();
    // Read as the eye reads the window: the letters, the board and what was said of it, then the
    // hanged man and the legend. Neither the bar nor the texts overlap a picture, so nothing is
    // drawn differently.
    controls_.LetterBar->stackUnder(controls_.Gallows);
    board_->stackUnder(controls_.Gallows);
    announcer_->stackUnder(controls_.Gallows);
    SetTexts();
}

void GameReading::SetTexts() {
    controls_.LetterBar->setAccessibleName(Shown("Slova"));
    controls_.KeyLegend->setAccessibleName(art::KeyLegendText(DisplayScript()));
    Update();
}

void GameReading::Say(const std::string& text) {
    // Spoken in the script of display, as every other text of the window is read.
    announcer_->Say(Shown(text));
}

void GameReading::SayLetterPlayed(LetterIndex letter, GuessOutcome outcome) {
    QString speech = Shown(LetterPlayedSpeech(state_, letter, outcome));
    // The board's second colour is not seen: the letters never found are said with the end.
    if (outcome == GuessOutcome::Lost) {
        if (const QString missed = MissedLettersPhrase(state_.CurrentTitle, state_.UsedLetters);
            !missed.isEmpty()) {
            speech += QStringLiteral(". ") + missed;
        }
    }
    // The end of a title or a game opens a dialog at once, which would hold back what waits.
    if (outcome == GuessOutcome::Lost || outcome == GuessOutcome::Solved) {
        announcer_->SayAtOnce(speech);
    } else {
        announcer_->Say(speech);
    }
}

void GameReading::SayScore() {
    announcer_->SayAtOnce(ScorePhrase(state_.Score, state_.Misses));
}

void GameReading::SayShown(const QString& shown) {
    announcer_->SayAtOnce(shown);
}

void GameReading::SayNewTitle() {
    const GameState& state = state_;
    Say(NewTitleText(BoardText(state.CurrentTitle, state.UsedLetters, false)));
}

void GameReading::Update() {
    const GameState& state = state_;
    // After the tenth miss the board shows the whole title.
    const bool lost = state.Misses >= MaxMisses;
    // The board's letters are written as their captions, which the script shows one for one.
    board_->SetText(Shown(BoardText(state.CurrentTitle, state.UsedLetters, lost)));
    // After a loss the letters never found are drawn in a second colour; this says which.
    SetDescription(board_,
                   lost ? MissedLettersPhrase(state.CurrentTitle, state.UsedLetters) : QString());
    // An empty board between games would leave a reader with the caption alone.
    const QString hint = !state.GameActive && board_->Text().isEmpty() ? noGameHint_ : QString();
    SetDescription(controls_.Client->window(), hint);
    announcer_->SetFocusHint(hint);

    const QString misses = Shown(MissesText(state.Misses));
    if (controls_.Gallows->accessibleName() != misses) {
        controls_.Gallows->setAccessibleName(misses);
    }

    for (int i = 1; i <= LetterCount; ++i) {
        TSpeedButton* button = controls_.LetterButtons[static_cast<std::size_t>(i)];
        // A latched letter is one tried on the title shown; a released one says nothing.
        SetDescription(button, button->Down() ? Shown(TriedLetterText(state.CurrentTitle,
                                                                      static_cast<LetterIndex>(i)))
                                              : QString());
    }
}

} // namespace trivel
