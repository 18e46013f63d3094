// Fonts by the names the windows ask for, with the installed metric twins as fallbacks.
#pragma once

#include <QFont>

namespace trivel::fonts {

// "Times New Roman", else Liberation Serif, else DejaVu Serif.
QFont Serif(int pointSize);
// "Verdana", else DejaVu Sans.
QFont Verdana(int pointSize);
// "MS Sans Serif", else Liberation Sans, else DejaVu Sans; sized in pixels.
QFont SansPixels(int pixelSize, bool bold = false);

} // namespace trivel::fonts
