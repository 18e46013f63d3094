// Room for a menu item's words beside the check column its style draws at a large font.
#pragma once

class QMenu;

namespace trivel {

// Fusion draws an item's check column four fifths of the item's height wide but sizes the item
// for a column of a fixed 21 pixels; at the game's larger factors the taller items' words were
// then cut in the middle ("Otkr...lovo"). The menu's items are given the difference; under any
// other style they stay as the style sizes them.
void KeepMenuWordsWhole(QMenu& menu);

} // namespace trivel
