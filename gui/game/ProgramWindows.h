// The owner of the program's five windows and of the game session they show: the one start-up,
// which decides the folders, opens the data files and creates the windows in their order.
#pragma once

#include "GameSession.h"
#include "MainWindowOwner.h"
#include "ScoreFlow.h"
#include "Script.h"
#include "Settings.h"
#include "TMuzika.h"
#include "WindowShape.h"

#include <memory>
#include <string>

namespace trivel {

class TAboutBox;
class TForm1;
class TForm4;
class TForm6;
class RulesWindow;
struct DataFolders;

class ProgramWindows final : public MainWindowOwner {
public:
    struct Options {
        // The folder of the data files, ending in "/"; empty: the folders the rule in
        // DataFolders.h gives for the running executable (its own folder when portable).
        std::string ProgramFolder;
        // The draws of titles; empty: a generator seeded from the clock.
        std::shared_ptr<RandomSource> Random;
        // The locale that picks the script when the settings remember none ("sr_RS.UTF-8");
        // empty: the locale of messages of this process (LC_ALL, LC_MESSAGES, LANG).
        std::string Locale;
    };

    explicit ProgramWindows(Options options = {});
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    // Stops the music first, then destroys the other windows before the main window; last, a
    // game in progress is kept for Igra > Nastavi and the scores still waiting are saved
    // (SaveScoresAtExit).
    ~ProgramWindows();

    // The start-up: decides the folders, opens the film list, the score table and the music
    // setting through the session, reporting what went wrong in a message box; then finishes the
    // main window, shows it and creates the music form. The about box, the score table window and
    // the score notice are created hidden on their first use, so they cost the first window
    // nothing. False when the program must end at once (a message box has been shown, no window
    // is visible); the exit code is then StartupExitCode().
    bool Create();
    int StartupExitCode() const { return startupExitCode_; }
    // The music's player, before Create; by default FluidSynth's, from the player module.
    void SetMusicPlayer(MakeMusicPlayer makePlayer) { makePlayer_ = std::move(makePlayer); }

    GameSession& Session() { return session_; }
    // The player's settings (trivel.conf), read at the start.
    trivel::Settings& Settings() { return settings_; }
    TForm1& Form1() const { return *form1_; }
    // Nothing once the main window's close has freed the music.
    TMuzika* Muzika() const override { return muzika_.get(); }
    // The dialogs, children of the main window, each created on the first call.
    TAboutBox& AboutBox() override;
    TForm4& Form4() override;
    TForm6& Form6() override;
    RulesWindow& Rules() override;

    // Remembers the player's Muzika choice for the next start.
    void RememberMusic(bool on) override;

    // Podešavanja > Pismo: every window shows `script` at once, the game going on as it was, and
    // the choice is remembered for the next start.
    void ChooseScript(Script script) override;

    // Frees the music form, stopping the music; a second call finds it gone.
    void FreeMuzika() override;

    // The session is ending (a logout, Ctrl+C): a game in progress is kept for the next start
    // (when it cannot be, its points above 0 are entered in the table with the default name), a row
    // waiting for its name takes the name typed so far (the default one when nothing was typed),
    // and the game ends the way Igra > Kraj ends it, the music stopping. Every loop of a modal
    // window ends too, so nothing waits for a click, not even a save waiting for the table's lock:
    // the scores are saved at the end of the program. From the event loop only, never from a signal
    // handler.
    void EndSession();
    bool Ending() const override { return ending_; }

    ScoreFlow& Scores() override { return scores_; }
    ScoreSaver& Saver() { return scores_.Saver(); }
    // The end of the program: the scores still waiting are saved (ScoreFlow::SaveAtExit).
    bool SaveScoresAtExit();

private:
    // Shows the main window as the settings remember it: its size, maximised or full screen.
    void ShowAsRemembered();
    // Saves the main window's mode and normal size where they differ from what is remembered.
    void RememberWindowShape();

    // The end of the program during a game: kept for the next start (GameSession::
    // LeaveRunningGame), what could not be kept said on the standard error.
    void KeepGameAtExit();
    // Opens the data files; false when the start must end (the box has been shown).
    bool OpenSession(const DataFolders& folders);

    std::string programFolder_;
    std::string locale_;
    MakeMusicPlayer makePlayer_;
    GameSession session_;
    ScoreFlow scores_{session_, *this};
    bool ending_ = false;
    trivel::Settings settings_;
    WindowShape remembered_;
    bool windowShown_ = false;
    int startupExitCode_ = 0;
    // Before the main window, which asks for the music form while it is being built.
    std::unique_ptr<TMuzika> muzika_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<RulesWindow> rules_;
};

} // namespace trivel
