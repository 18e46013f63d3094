// The factor the main window will take when it opens as the settings remember it.
#pragma once

#include "WindowShape.h"

namespace trivel {

class TForm1;

// The factor the game's area will be shown at once `window` opens in `shape` on its screen: the
// start-up messages come before the window shows and are as large as the game they open.
double OpeningScale(const TForm1& window, const WindowShape& shape);

} // namespace trivel
