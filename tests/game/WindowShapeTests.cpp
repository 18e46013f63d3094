// The main window's shape as the settings file gives it: known values, and mistakes that must
// give the design-size normal window with one line said.
#include "WindowShape.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace trivel;
using Value = std::optional<std::string>;

TEST(WindowShape, SettingsGiveTheModeAndTheSizeOrTheDefaultWithOneLine) {
    struct Case {
        const char* name;
        Value mode, width, height;
        WindowShape expected;
        int lines;
    };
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
        const WindowShape shape = WindowShapeBySettings(
            c.mode, c.width, c.height, [&said](const std::string& line) { said.push_back(line); });
        EXPECT_EQ(shape, c.expected) << c.name;
        EXPECT_EQ(static_cast<int>(said.size()), c.lines) << c.name;
    }
}

TEST(WindowShape, EveryModeIsWrittenAsItIsRead) {
    for (WindowMode mode : {WindowMode::Normal, WindowMode::Maximized, WindowMode::FullScreen}) {
        EXPECT_EQ(WindowShapeBySettings(std::string(WindowModeValue(mode)), {}, {}, {}).Mode, mode);
    }
    EXPECT_STREQ(WindowModeValue(WindowMode::FullScreen), "ceo-ekran");
}

} // namespace
