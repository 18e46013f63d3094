// The named colours the windows use.
#pragma once

#include <QColor>

namespace trivel::colors {

inline const QColor Navy{0x00, 0x00, 0x80};
inline const QColor Maroon{0x80, 0x00, 0x00};
inline const QColor Lime{0x00, 0xFF, 0x00};
inline const QColor Blue{0x00, 0x00, 0xFF};
inline const QColor Yellow{0xFF, 0xFF, 0x00};
inline const QColor White{0xFF, 0xFF, 0xFF};
inline const QColor Silver{0xC0, 0xC0, 0xC0};

} // namespace trivel::colors
