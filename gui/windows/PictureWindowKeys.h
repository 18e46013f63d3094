// The keys that close the picture windows.
#pragma once

#include <QKeyEvent>

namespace trivel {

// Enter and Esc close a picture window; every other key is ignored.
inline bool ClosesPictureWindow(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace trivel
