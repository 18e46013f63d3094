// The factor the game is shown at, kept on its window, so that the words of the boxes and windows
// it opens grow with it.
#pragma once

#include <QFont>

class QAbstractScrollArea;
class QWidget;

namespace trivel {

// Keeps `factor` on `window` (the main window, at each change of its factor).
void SetWindowScale(QWidget* window, double factor);
// The factor kept on `widget`'s window or the nearest window above it; 1 when none was kept.
double WindowScale(const QWidget* widget);

// `font` at `factor` times its size. The size moves in quarter points (whole pixels for a font
// sized in pixels): a corner dragged a pixel at a time lays the words out again only when their
// size changes. `font` as it is at 1.
QFont ScaledFont(const QFont& font, double factor);
// Gives `widget` its usual font at `factor`; at 1 it goes back to the font it would have without
// one of its own, so that a window at the design size is exactly as it always was.
void ScaleFont(QWidget* widget, double factor);

// Gives `area`'s scroll bars `factor` times their thickness, a sliver beside words several times
// larger otherwise; at 1 they are the style's own again.
void ScaleScrollBars(QAbstractScrollArea* area, double factor);

} // namespace trivel
