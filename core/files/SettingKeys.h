// The one table of the settings file's keys: each key's name, the values it takes and what a
// missing key means. docs/settings.md is checked against it (tests/files/SettingKeysTests.cpp).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trivel {

struct SettingKey {
    std::string_view Name;
    // The words the key takes (unused places empty); none for a number.
    std::array<std::string_view, 3> Words{};
    // A number's least and greatest value, when the key takes no words.
    int Least = 0;
    int Most = 0;
    // What a missing key means: one of Words, or, when the game works it out, how it does.
    std::string_view Default;
};

// The values are C strings, so that the messages naming them are added up as they always were.
inline constexpr const char* ScriptLatinValue = "latinica";
inline constexpr const char* ScriptCyrillicValue = "cirilica";
inline constexpr SettingKey ScriptKey{
    "script", {ScriptLatinValue, ScriptCyrillicValue}, 0, 0, "decided by the locale"};

// Podešavanja > Muzika: whether the music plays. Muzika.dir still names the folder.
inline constexpr const char* MusicOnValue = "da";
inline constexpr const char* MusicOffValue = "ne";
inline constexpr SettingKey MusicKey{"music", {MusicOnValue, MusicOffValue}, 0, 0, MusicOnValue};

inline constexpr const char* WindowNormalValue = "normalan";
inline constexpr const char* WindowMaximizedValue = "uvecan";
inline constexpr const char* WindowFullScreenValue = "ceo-ekran";
inline constexpr SettingKey WindowModeKey{
    "window",
    {WindowNormalValue, WindowMaximizedValue, WindowFullScreenValue},
    0,
    0,
    WindowNormalValue};

// A size no screen has: a larger number in the file is a mistake, not a window. The two sides
// are remembered as a pair.
inline constexpr int MaxWindowSide = 16384;
inline constexpr std::string_view DesignSizeDefault = "the size the game was designed at";
inline constexpr SettingKey WindowWidthKey{"window-width", {}, 1, MaxWindowSide, DesignSizeDefault};
inline constexpr SettingKey WindowHeightKey{
    "window-height", {}, 1, MaxWindowSide, DesignSizeDefault};

// Podešavanja > Zvučni efekti: a short sound for a hit, a miss, a solved title and the end.
inline constexpr SettingKey SoundEffectsKey{
    "sound-effects", {MusicOnValue, MusicOffValue}, 0, 0, MusicOnValue};
// Podešavanja > Brzo obaveštenje: the score notice closes by itself.
inline constexpr SettingKey QuickNoticeKey{
    "quick-notice", {MusicOnValue, MusicOffValue}, 0, 0, MusicOffValue};

inline constexpr std::array<SettingKey, 7> SettingKeys{
    ScriptKey,       MusicKey,        WindowModeKey, WindowWidthKey,
    WindowHeightKey, SoundEffectsKey, QuickNoticeKey};

// A number key's range as the messages and docs say it: "1 to 16384".
inline std::string RangeText(const SettingKey& key) {
    return std::to_string(key.Least) + " to " + std::to_string(key.Most);
}

} // namespace trivel
