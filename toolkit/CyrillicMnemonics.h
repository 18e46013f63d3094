// The menus' letters on a Cyrillic layout: Alt+И opens Igra as Alt+I does, and Н chooses Nova.
#pragma once

class QMenuBar;

namespace trivel {

// Gives the menus of `bar` (already filled) the Serbian Cyrillic letters of their Latin letters:
// Alt with the Cyrillic letter opens a menu of the bar or chooses its item, and the Cyrillic
// letter alone chooses an item of an open menu, so that the Cyrillic layout reaches the menus
// without a switch to the Latin one.
void AddCyrillicMnemonics(QMenuBar* bar);

} // namespace trivel
