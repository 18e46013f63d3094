// Fuzz target: the settings file's bytes through the reader, a change of one key and the load of
// the file from disk.
#include "FuzzSupport.h"
#include "Settings.h"

using namespace trivel;

namespace {

const char* const Keys[] = {"script", "music", "window.size", "a"};

} // namespace

// Input: the bytes of trivel.conf.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const SettingsText text = SettingsText::Parse(bytes);

    // Nothing anybody wrote is lost: the text renders back as read, each line ending in "\n".
    const std::string rendered = text.Render();
    if (bytes.empty() || bytes.back() == '\n') {
        FUZZ_CHECK(rendered == bytes);
    } else {
        FUZZ_CHECK(rendered == bytes + "\n");
    }
    FUZZ_CHECK((text.DamagedLineCount() == 0) == (text.FirstDamagedLine() == 0));

    // A value read is one a save could write back, and reads back the same.
    for (const char* key : Keys) {
        if (const auto value = text.Get(key)) {
            FUZZ_CHECK(SettingsText::ValidValue(*value));
        }
    }

    // Changing one key changes only it, and the change reads back.
    SettingsText changed = text;
    changed.Set("script", "cirilica");
    const SettingsText reread = SettingsText::Parse(changed.Render());
    FUZZ_CHECK(reread.Get("script") == std::optional<std::string>("cirilica"));
    for (const char* key : Keys) {
        if (std::string_view(key) != "script") {
            FUZZ_CHECK(reread.Get(key) == text.Get(key));
        }
    }
    FUZZ_CHECK(reread.DamagedLineCount() == text.DamagedLineCount());

    // From disk: at most one line about it, and the same values.
    fuzz::WriteScratchFile(SettingsFileName, bytes);
    int reports = 0;
    Settings settings(SettingsPlace{fuzz::ScratchFolder() + "/", ""},
                      [&reports](const std::string&) { ++reports; });
    settings.Load();
    FUZZ_CHECK(reports <= 1);
    if (bytes.size() <= MaxSettingsFileSize) {
        for (const char* key : Keys) {
            FUZZ_CHECK(settings.Get(key) == text.Get(key));
        }
    }
    return 0;
}
