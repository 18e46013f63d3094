// Key presses that are commands rather than typing: Ctrl, Alt or Meta held, told apart from AltGr.
#pragma once

class QKeyEvent;

namespace trivel {

// True when the key is held with Ctrl, Alt or Meta as a command (the menu's Alt+N, a desktop's
// Ctrl+Alt shortcut) and must type nothing. AltGr, which types the third-level letters of a
// layout (a Serbian letter on some layouts), is not a command.
bool IsCommandChord(const QKeyEvent& event);

} // namespace trivel
