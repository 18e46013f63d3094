// Keeps each picture once it has been drawn: for the life of the program at one size, and for the
// last few sizes a window was shown at when the picture is drawn at any size.
#pragma once

#include <QPixmap>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <utility>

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

// Pictures drawn at many scales. Dragging a window's corner asks for a new scale at every step, so
// only the pictures of the most recently used scales are kept; the design size (scale 1), which
// every window starts at, is never dropped.
template <typename Key> struct ScaledShelf {
    static constexpr std::size_t KeptScales = 3;
    std::map<std::pair<double, Key>, QPixmap> pictures;
    std::deque<double> recent; // most recent first, scale 1 not counted
};

template <typename Key, typename Draw>
QPixmap Keep(ScaledShelf<Key>& shelf, double scale, const Key& key, Draw&& draw) {
    if (scale != 1.0) {
        auto& recent = shelf.recent;
        const auto at = std::find(recent.begin(), recent.end(), scale);
        if (at != recent.end()) {
            recent.erase(at);
        }
        recent.push_front(scale);
        while (recent.size() > ScaledShelf<Key>::KeptScales) {
            const double dropped = recent.back();
            recent.pop_back();
            std::erase_if(shelf.pictures,
                          [dropped](const auto& entry) { return entry.first.first == dropped; });
        }
    }
    QPixmap& slot = shelf.pictures[{scale, key}];
    if (slot.isNull()) {
        slot = draw();
    }
    return slot;
}

} // namespace trivel::art::cache
