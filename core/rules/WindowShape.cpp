// The main window's remembered shape, read from the settings' values.
#include "WindowShape.h"

#include <algorithm>
#include <charconv>

namespace trivel {

namespace {

// A side of 1..MaxWindowSide pixels written as plain decimal digits; nothing else.
std::optional<int> Side(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars reads an optional minus and digits only, so "12px" stops early and "+5" fails;
    // leading zeros pass, "0800" giving 800.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || text.front() == '-' ||
        text.front() == '+' || value < 1 || value > MaxWindowSide) {
        // Empty text, trailing characters, a sign, 0 or more than MaxWindowSide all give nothing;
        // the caller treats that as no remembered size.
        return std::nullopt;
    }
    return value;
}

} // namespace

WindowShape WindowShapeBySettings(const std::optional<std::string>& mode,
                                  const std::optional<std::string>& width,
                                  const std::optional<std::string>& height,
                                  const std::function<void(const std::string&)>& unknown) {
    // The caller may pass an empty function, which leaves unknown values unreported.
    auto say = [&unknown](const std::string& line) {
        if (unknown) {
            unknown(line);
        }
    };
    WindowShape shape;
    if (mode) {
        if (*mode == WindowMaximizedValue) {
            shape.Mode = WindowMode::Maximized;
        } else if (*mode == WindowFullScreenValue) {
            shape.Mode = WindowMode::FullScreen;
        } else if (*mode != WindowNormalValue) {
            say("the setting " + std::string(WindowModeKey.Name) + "=" + *mode + " is none of " +
                WindowNormalValue + ", " + WindowMaximizedValue + ", " + WindowFullScreenValue +
                "; the window opens as a normal window");
        }
    }
    // A lone width or height is a bad pair: the missing side reads as nothing, both are dropped
    // and the message shows it as empty.
    if (width || height) {
        const std::optional<int> w = width ? Side(*width) : std::nullopt;
        const std::optional<int> h = height ? Side(*height) : std::nullopt;
        if (w && h) {
            shape.Width = *w;
            shape.Height = *h;
        } else {
            say("the settings " + std::string(WindowWidthKey.Name) + "=" + width.value_or("") +
                " and " + std::string(WindowHeightKey.Name) + "=" + height.value_or("") +
                " are not a window size (" + RangeText(WindowWidthKey) +
                " pixels each); the window opens at its first size");
        }
    }
    return shape;
}

const char* WindowModeValue(WindowMode mode) {
    switch (mode) {
    case WindowMode::Maximized:
        return WindowMaximizedValue;
    case WindowMode::FullScreen:
        return WindowFullScreenValue;
    // Normal leaves the switch, so a value outside the enumerators also gets the normal value.
    case WindowMode::Normal:
        break;
    }
    return WindowNormalValue;
}

DesktopArea FitToScreen(const WindowFit& fit) {
    // One side of zero counts as nothing remembered, and the window's own size is used instead.
    const bool remembered = fit.Remembered.Width > 0 && fit.Remembered.Height > 0;
    const WindowSize wanted = remembered ? fit.Remembered : fit.First;
    const int acrossFrame = fit.Frame.Left + fit.Frame.Right;
    const int downFrame = fit.Frame.Top + fit.Frame.Bottom;
    // The least size wins over the screen: below it the game has no room for its letters.
    auto side = [](int want, int room, int least) { return std::max(std::min(want, room), least); };
    // For example, a remembered 2500 by 900 on an available 1920 by 1040 with frame sides 1, 1, 30
    // and 1 and least 640 by 480 gives width min(2500, 1918) = 1918 and height 900.
    const int width = side(wanted.Width, fit.Available.Width - acrossFrame, fit.Least.Width);
    const int height = side(wanted.Height, fit.Available.Height - downFrame, fit.Least.Height);
    // The centre the toolkit gives a rectangle (its middle pixel, rounded down), as the other
    // windows are centred.
    auto place = [](int start, int length, int frameLength) {
        // Continuing the example, x is 0 + 959 - 960 = -1, held to 0, and y is 0 + 519 - 465 = 54.
        const int centred = start + (length - 1) / 2 - frameLength / 2;
        return std::max(start, centred);
    };
    return {place(fit.Available.X, fit.Available.Width, width + acrossFrame),
            place(fit.Available.Y, fit.Available.Height, height + downFrame), width, height};
}

} // namespace trivel
