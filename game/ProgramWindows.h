// The owner of the program's five windows: it creates them in their order and hands them out.
#pragma once

#include <memory>
#include <string>

namespace trivel {

class RandomSource;
class TAboutBox;
class TForm1;
class TForm4;
class TForm6;
class TMuzika;

class ProgramWindows {
public:
    struct Options {
        // The folder of the data files, ending in "/"; empty: the folders the rule in
        // DataFolders.h gives for the running executable (its own folder when portable).
        std::string ProgramFolder;
        // The draws of titles; empty: a generator seeded from the clock.
        std::shared_ptr<RandomSource> Random;
    };

    explicit ProgramWindows(Options options = {});
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    // Stops the music first, then destroys the other windows before the main window.
    ~ProgramWindows();

    // Creates the main window and runs its start-up; then, unless start-up failed, shows it and
    // creates the music form. The about box, the score table window and the score notice are
    // created hidden on their first use, so they cost the first window nothing. False
    // when the program must end at once (a message box has been shown, no window is visible);
    // the exit code is then StartupExitCode().
    bool Create();
    int StartupExitCode() const;

    TForm1& Form1() const { return *form1_; }
    // Nothing once the main window's close has freed the music.
    TMuzika* Muzika() const { return muzika_.get(); }
    // The dialogs, children of the main window, each created on the first call.
    TAboutBox& AboutBox();
    TForm4& Form4();
    TForm6& Form6();

    // Frees the music form, stopping the music; a second call finds it gone.
    void FreeMuzika();

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TMuzika> muzika_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm6> form6_;
};

} // namespace trivel
