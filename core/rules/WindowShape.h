// How the main window is shown, as the settings file remembers it: its mode and the size it
// has when it is neither maximised nor full screen. No Qt.
#pragma once

#include "SettingKeys.h"

#include <functional>
#include <optional>
#include <string>

namespace trivel {

enum class WindowMode { Normal, Maximized, FullScreen };
struct WindowShape {
    WindowMode Mode = WindowMode::Normal;
    // The normal window's size in the screen's logical pixels; 0 when not remembered (the window
    // opens at the size it was designed for).
    int Width = 0;
    int Height = 0;

    bool operator==(const WindowShape&) const = default;
};

// The shape the settings' values give. A missing value means its default; a value that is not
// one the game writes means its default too, with one line to `unknown` (the size is remembered
// only as a pair: one bad side drops both).
WindowShape WindowShapeBySettings(const std::optional<std::string>& mode,
                                  const std::optional<std::string>& width,
                                  const std::optional<std::string>& height,
                                  const std::function<void(const std::string&)>& unknown);

// The value the settings file holds for a mode.
const char* WindowModeValue(WindowMode mode);

} // namespace trivel
