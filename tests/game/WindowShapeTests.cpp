// The main window's shape as the settings file gives it: known values, and mistakes that must
// give the design-size normal window with one line said; and the size and place it opens at on a
// given screen.
#include "WindowShape.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace trivel;
using Value = std::optional<std::string>;

// One table covers mode and size together; a bad mode keeps a good size, and "both wrong" expects
// two lines, one for the mode and one for the size.
TEST(WindowShape, SettingsGiveTheModeAndTheSizeOrTheDefaultWithOneLine) {
    // Each case holds the three raw values as they stand in the settings file, where an absent
    // value is nullopt; the shape it must give; and how many lines must be said.
    struct Case {
        const char* name;
        Value mode, width, height;
        WindowShape expected;
        int lines;
    };
    // An expected {} is the design-size normal window; sides must be plain decimals from 1 to
    // 16384, and a lone width is refused.
    const std::vector<Case> cases = {
        {"nothing set", {}, {}, {}, {}, 0},
        {"normal with a size", "normalan", "1280", "720", {WindowMode::Normal, 1280, 720}, 0},
        {"maximised", "uvecan", "900", "500", {WindowMode::Maximized, 900, 500}, 0},
        {"full screen, no size", "ceo-ekran", {}, {}, {WindowMode::FullScreen, 0, 0}, 0},
        {"unknown mode", "huge", "800", "600", {WindowMode::Normal, 800, 600}, 1},
        {"mode in another case", "Uvecan", {}, {}, {}, 1},
        {"width alone", {}, "800", {}, {}, 1},
        {"negative side", {}, "-800", "600", {}, 1},
        {"plus sign", {}, "+800", "600", {}, 1},
        {"zero side", {}, "0", "600", {}, 1},
        {"side beyond any screen", {}, "16385", "600", {}, 1},
        {"largest side", {}, "16384", "16384", {WindowMode::Normal, 16384, 16384}, 0},
        {"trailing text", {}, "800px", "600", {}, 1},
        {"number past int", {}, "99999999999999999999", "600", {}, 1},
        {"both wrong", "x", "a", "b", {}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> said;
        // The callback only collects lines, so the count shows each mistake is said exactly once.
        const WindowShape shape = WindowShapeBySettings(
            c.mode, c.width, c.height, [&said](const std::string& line) { said.push_back(line); });
        EXPECT_EQ(shape, c.expected) << c.name;
        EXPECT_EQ(static_cast<int>(said.size()), c.lines) << c.name;
    }
}

// WindowModeValue writes what WindowShapeBySettings reads back; the empty callback relies on a
// written value raising no line.
TEST(WindowShape, EveryModeIsWrittenAsItIsRead) {
    for (WindowMode mode : {WindowMode::Normal, WindowMode::Maximized, WindowMode::FullScreen}) {
        EXPECT_EQ(WindowShapeBySettings(std::string(WindowModeValue(mode)), {}, {}, {}).Mode, mode);
    }
    // Pins one spelling, so a renamed value would break settings files already written.
    EXPECT_STREQ(WindowModeValue(WindowMode::FullScreen), "ceo-ekran");
}

// A remembered size opens as it is where the screen holds it, centred; a larger one is cut down to
// the screen's available area, side by side, the frame included, with its top-left corner on the
// screen; never below the game's least size.
TEST(WindowShape, RememberedSizeIsFittedToTheScreenItOpensOn) {
    // A missing remembered size falls back to `first`; `least` is a floor even above the available
    // area.
    struct Case {
        const char* name;
        WindowSize remembered;
        DesktopArea available;
        // The second and fourth margins come off the height: {2, 30, 2, 2} leaves 1024x600 as
        // 1020x568.
        FrameMargins frame;
        // X and Y are the framed window's corner; Width and Height exclude the frame, as "a framed
        // size that fits" shows with 455,172 for 1000x700.
        DesktopArea expected;
    };
    const WindowSize first{640, 400};
    const WindowSize least{636, 373};
    const DesktopArea fullHd{0, 0, 1920, 1080};
    // Centred corners put (spare - 1) / 2 pixels before the window: 1000x700 on 1920x1080 gives
    // (920 - 1) / 2 = 459 and (380 - 1) / 2 = 189.
    const std::vector<Case> cases = {
        {"large size on a small screen", {1920, 1080}, {0, 0, 1024, 600}, {}, {0, 0, 1024, 600}},
        {"with a frame the frame fits",
         {1920, 1080},
         {0, 0, 1024, 600},
         {2, 30, 2, 2},
         {0, 0, 1020, 568}},
        {"largest remembered size", {16384, 16384}, {0, 0, 1280, 1024}, {}, {0, 0, 1280, 1024}},
        {"one side too wide", {2000, 500}, {0, 0, 1280, 1024}, {}, {0, 261, 1280, 500}},
        {"a size that fits, centred", {1000, 700}, fullHd, {}, {459, 189, 1000, 700}},
        {"a framed size that fits", {1000, 700}, fullHd, {4, 30, 4, 4}, {455, 172, 1000, 700}},
        {"exactly the screen", {1920, 1080}, fullHd, {}, {0, 0, 1920, 1080}},
        {"none remembered: the first size", {}, fullHd, {}, {639, 339, 640, 400}},
        {"smaller than the least size", {100, 100}, fullHd, {}, {641, 353, 636, 373}},
        {"panel at the top", {1920, 1080}, {0, 32, 1920, 1048}, {}, {0, 32, 1920, 1048}},
        {"panel at the left", {800, 600}, {64, 0, 1856, 1080}, {}, {591, 239, 800, 600}},
        {"second screen, too large", {1920, 1080}, {1920, 0, 1024, 600}, {}, {1920, 0, 1024, 600}},
        {"second screen, fits", {800, 500}, {1920, 0, 1024, 600}, {}, {2031, 49, 800, 500}},
        {"screen below the least size", {1920, 1080}, {0, 0, 600, 300}, {}, {0, 0, 636, 373}},
        {"screen above another", {1920, 1080}, {0, -768, 1024, 768}, {}, {0, -768, 1024, 768}},
    };
    for (const Case& c : cases) {
        // Printing the four fields shows the actual area when a case fails.
        const DesktopArea opened = FitToScreen({c.remembered, first, least, c.available, c.frame});
        EXPECT_EQ(opened, c.expected) << c.name << ": " << opened.X << "," << opened.Y << " "
                                      << opened.Width << "x" << opened.Height;
    }
}

} // namespace
