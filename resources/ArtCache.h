// Keeps each picture once it has been drawn, for the life of the program.
#pragma once

#include <QPixmap>

#include <array>
#include <cstddef>

namespace trivel::art::cache {

// Pictures are held in storage that is never destroyed: a pixmap freed during static destruction
// would outlive the application object that owns the paint system.
template <std::size_t N> struct Shelf { std::array<QPixmap, N> pictures; };

template <std::size_t N, typename Draw>
QPixmap Keep(Shelf<N>& shelf, std::size_t index, Draw&& draw) {
    QPixmap& slot = shelf.pictures[index];
    if (slot.isNull()) {
        slot = draw();
    }
    return slot;
}

} // namespace trivel::art::cache
