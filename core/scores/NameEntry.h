// NameEntry: the name a player types into the score table's waiting row, key by key, as the table
// stores it (code page 1250, ten characters), and what the window draws and says of it.
#pragma once

#include <cstddef>
#include <string>

namespace trivel {

class NameEntry {
public:
    // The keys that type no character, given as the control characters a keyboard sends for them.
    static constexpr char32_t Backspace = 8;
    static constexpr char32_t Enter = 13;
    static constexpr char32_t Esc = 27;
    // Drawn after the name while it is typed.
    static constexpr char Cursor = '_';

    // What one key did to the name.
    enum class Outcome {
        Added,     // its characters stand at the end of the name
        Erased,    // Backspace took the last character away
        Refused,   // code page 1250 cannot hold it: left out, and told at Enter
        NoRoom,    // it would make the name longer than the table holds: left out, silently
        Confirmed, // Enter: the name is final (Name), and Warning says what was left out
        Ignored,   // nothing to do with the name: a control character, Backspace on an empty
                   // name, Esc, or any key while no name is typed
    };

    // Who makes the name final: Enter, or the session ending while it is typed (nobody is asked
    // or told then, and nothing typed takes the default name).
    enum class Confirmation { Enter, SessionEnd };

    // A name is typed from here on, from empty; nothing refused yet.
    void Start();
    // Whether a name is being typed: from Start until it is confirmed.
    bool Typing() const { return typing_; }

    // One typed Unicode character, or Backspace, Enter or Esc.
    Outcome Press(char32_t key);
    // Makes the name typed so far final. Nothing happens when no name is typed.
    void Confirm(Confirmation how);

    // The name in code page 1250: typed so far, or final once confirmed.
    const std::string& NameCp1250() const { return name_; }
    // The name in UTF-8.
    std::string NameUtf8() const;
    // What the row shows, in code page 1250: while typing the name and the cursor after it, then
    // the name alone.
    std::string ShownCp1250() const;
    // Where the cursor stands in ShownCp1250 while typing: after the last character.
    std::size_t CursorPosition() const { return name_.size(); }
    // The characters typed that code page 1250 cannot hold, in the order typed (UTF-8).
    const std::string& RefusedUtf8() const { return refused_; }
    // The warning to show once Enter has confirmed a name that left characters out (UTF-8); ""
    // when nothing was left out or the session's end confirmed it.
    const std::string& Warning() const { return warning_; }

private:
    bool typing_ = false;
    std::string name_;
    std::string refused_;
    std::string warning_;
};

} // namespace trivel
