// What the main window asks of the program that owns it: the other windows, the music and the
// player's choices, without the main window knowing how the program is put together.
#pragma once

#include "Script.h"

namespace trivel {

class TAboutBox;
class TForm4;
class TForm6;
class TMuzika;
class RulesWindow;

class ScoreFlow;

class MainWindowOwner {
public:
    // Every window shows `script` at once and the choice is remembered.
    virtual void ChooseScript(Script script) = 0;
    // Nothing once the main window's close has freed the music.
    virtual TMuzika* Muzika() const = 0;
    // Remembers the player's Muzika choice for the next start.
    virtual void RememberMusic(bool on) = 0;
    // Stops the music and frees it; a second call finds it gone.
    virtual void FreeMuzika() = 0;
    // The dialogs, each created on its first use.
    virtual TAboutBox& AboutBox() = 0;
    virtual TForm4& Form4() = 0;
    virtual TForm6& Form6() = 0;
    virtual RulesWindow& Rules() = 0;

    // The scores' way from a finished game into the table, and their saves.
    virtual ScoreFlow& Scores() = 0;
    // The session is ending: nobody is there to answer.
    virtual bool Ending() const = 0;

protected:
    MainWindowOwner() = default;
    MainWindowOwner(const MainWindowOwner&) = default;
    MainWindowOwner& operator=(const MainWindowOwner&) = default;
    // Never destroyed through this interface.
    ~MainWindowOwner() = default;
};

} // namespace trivel
