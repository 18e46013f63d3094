// The menus' letters in both scripts: Alt+И opens Igra as Alt+I does, and Н chooses Nova as N does,
// whichever script the menus are shown in.
#pragma once

class QMenuBar;

namespace trivel {

// Gives the menus of `bar` the letters of the other script too: Alt with the other script's letter
// of a menu's mnemonic opens it (or chooses an item of the bar), and in an open menu, at any
// depth, the other script's letter chooses the item, so that the Cyrillic layout reaches Latin
// menus and a Latin layout Cyrillic ones without a switch. The letters follow the menus' texts as
// they change.
void AddCyrillicMnemonics(QMenuBar* bar);

} // namespace trivel
