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

// A width and height in the screen's logical pixels.
struct WindowSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const WindowSize&) const = default;
};

// A rectangle of the desktop: the part of a screen that windows may use (without its panels),
// or a window's place and size.
struct DesktopArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const DesktopArea&) const = default;
};

// What the window manager adds around the window: the title bar and the borders; 0 while unknown.
struct FrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct WindowFit {
    // The normal size the settings remember; 0 when none is.
    WindowSize Remembered;
    // The size the window has of its own, used when none is remembered.
    WindowSize First;
    // The window's least size: the game cannot be shown smaller.
    WindowSize Least;
    // The available area of the screen the window opens on.
    DesktopArea Available;
    FrameMargins Frame;
};

// Where a normal window opens and at what size. A size that the screen cannot hold (a file from a
// larger screen, or written by hand) is cut down side by side to the available area, frame
// included: the game scales by one factor and centres itself, so the two sides need not keep their
// proportion. Never below the least size, even on a smaller screen. The frame is centred in the
// available area as every window of the game is, but never left of or above it, so that the title
// bar stays within reach. Gives the frame's top-left corner and the window's own size.
DesktopArea FitToScreen(const WindowFit& fit);

} // namespace trivel
