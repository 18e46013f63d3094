// The named colours the windows use.
#pragma once

#include <QColor>

namespace trivel::colors {

inline const QColor Navy{0x00, 0x00, 0x80};
inline const QColor Maroon{0x80, 0x00, 0x00};
inline const QColor Lime{0x00, 0xFF, 0x00};
inline const QColor Yellow{0xFF, 0xFF, 0x00};
inline const QColor White{0xFF, 0xFF, 0xFF};
// The face of buttons and panels.
inline const QColor ButtonFace{0xD4, 0xD0, 0xC8};

} // namespace trivel::colors
