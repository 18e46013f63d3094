// Menu items read with what a screen reader needs to say about them: a choice's state when it is
// not chosen, and why an item cannot be used.
#pragma once

class QMenu;

namespace trivel::access {

// The items of `menu` and of its submenus (those it has now and those added later) are told to
// assistive tools as their own kind: an item of an exclusive group as a radio button, another
// checkable one as a check box, so that a reader says "not checked" as well as "checked" (a plain
// menu item is only ever said to be checked). An item's status tip is its description: the reason
// it cannot be used, heard after its name.
void ReadMenuItems(QMenu* menu);

} // namespace trivel::access
