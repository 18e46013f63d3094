// What the game offers beyond the letters: Igra > Otkrij slovo and Statistika, Podešavanja >
// Zvučni efekti and Brzo obaveštenje, their texts, their remembered settings and the quick close
// of the score notice.
#pragma once

#include "GameRules.h"

#include <QObject>

#include <memory>
#include <string>

class QAction;
class QDialog;
class QMenu;

namespace trivel {

class GameSession;
class Settings;
class SoundCues;
class TForm1;

class PlayExtras : public QObject {
    Q_OBJECT
public:
    PlayExtras(TForm1& window, GameSession& session);
    ~PlayExtras() override;

    // The items in Igra (after Tabela) and at the end of Podešavanja.
    void AddGameItems(QMenu* igra);
    void AddSettingItems(QMenu* podesavanja);
    // The items' texts in the script of display.
    void SetTexts();
    // Otkrij slovo is enabled while a hint may be paid for (HintAllowed).
    void ShowState(const GameState& state);

    // The remembered choices of `settings`, which every change of them is saved to; without it
    // the defaults hold for the run. With Zvučni efekti on, the cues start loading (StartCues).
    void UseSettings(Settings& settings);

    // Before the score notice shows: with Brzo obaveštenje on it closes by itself after
    // QuickNoticeTime; off, it waits for the player as it always did.
    void ArmNotice(QDialog& notice);
    bool QuickNotice() const;

    // Igra > Statistika: the statistics window, modal.
    void Statistika1Click();
    // The title of the day is over: its share line (UTF-8, Latin) in the script of display, in a
    // window whose Kopiraj puts it on the clipboard as shown.
    void ShowDailyEnd(const std::string& share);
    // Naslov dana a second time the same day: the player is told it comes again tomorrow.
    void SayDailyPlayed();

    // The short sound of what a letter did (or of the end of a game), when Zvučni efekti is on.
    void SoundOf(GuessOutcome outcome);
    // Tests: the sounds in place of any audio output.
    void SetSoundCues(std::unique_ptr<SoundCues> cues);
    SoundCues* Cues() const { return cues_.get(); }

    QAction* OtkrijSlovo1 = nullptr;
    QAction* Statistika1 = nullptr;
    QAction* NaslovDana1 = nullptr;
    QAction* ZvucniEfekti1 = nullptr;
    QAction* BrzoObavestenje1 = nullptr;

private:
    // The cues from the player module, once: loaded on a thread of their own.
    void StartCues();

    TForm1& window_;
    GameSession& session_;
    Settings* settings_ = nullptr;
    std::unique_ptr<SoundCues> cues_;
};

} // namespace trivel
