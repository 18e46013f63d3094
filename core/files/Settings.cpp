// The settings file's text (parse, change, render), its locked read-change-save and the thread
// that makes it.
#include "Settings.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "FileError.h"
#include "LockedUpdate.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace trivel {

namespace {

// Another game holds the lock only while it reads and saves a few lines; one held far longer is
// somebody else's, and the setting then stays in memory rather than the game waiting: 200 tries,
// one every LockRetryPause.
constexpr auto SettingsLockWait = 200 * LockRetryPause;
static_assert(SettingsExitWait == SettingsLockWait, "the end waits for the lock once");

constexpr const char* TooLargeReason = "datoteka je veća od 64 KiB, pa nije datoteka podešavanja";
// A file the game would refuse at its next start is never written: the change stays in memory.
constexpr const char* WouldGrowTooLargeReason =
    "posle ove promene datoteka bi bila veća od 64 KiB, a takvu igra ne čita";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool HasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// The settings file, made empty when missing.
UniqueFd OpenOrCreate(const std::string& path) {
    return OpenOrCreateDataFile(path, 0666);
}

void MakeSettingsFolder(const SettingsPlace& place) {
    if (place.Folder.empty()) {
        throw FileError("podešavanja nemaju gde da se sačuvaju: ni XDG_CONFIG_HOME ni HOME ne "
                        "imenuju fasciklu");
    }
    if (place.FolderBase.empty()) {
        return; // the program folder, which is there
    }
    struct stat info {};
    if (::stat(place.FolderBase.c_str(), &info) != 0 && errno == ENOENT) {
        throw FileError("fascikla " + place.FolderBase + " ne postoji, pa podešavanja ne mogu da " +
                            "se sačuvaju u " + place.Folder + " (proverite HOME i XDG_CONFIG_HOME)",
                        ENOENT);
    }
    MakePlayerFolder(place.Folder, place.FolderBase);
}

} // namespace

bool SettingsText::ValidKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool SettingsText::ValidValue(std::string_view value) {
    return ValidUtf8(value) && !HasControl(value) && Trimmed(value) == value;
}

SettingsText SettingsText::Parse(std::string_view bytes) {
    SettingsText text;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        Line line;
        line.Text = std::string(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);

        std::string_view body = line.Text;
        if (!body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
        }
        const std::string_view content = Trimmed(body);
        if (!ValidUtf8(body) || HasControl(body)) {
            line.Damaged = true;
        } else if (content.empty() || content.front() == '#') {
            // a blank line or a comment
        } else if (const std::size_t equals = content.find('='); equals == std::string::npos) {
            line.Damaged = true;
        } else {
            const std::string_view key = Trimmed(content.substr(0, equals));
            if (ValidKey(key)) {
                line.Key = std::string(key);
                line.Value = std::string(Trimmed(content.substr(equals + 1)));
            } else {
                line.Damaged = true;
            }
        }
        text.lines_.push_back(std::move(line));
    }
    return text;
}

std::optional<std::string> SettingsText::Get(std::string_view key) const {
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        if (!line->Key.empty() && line->Key == key) {
            return line->Value;
        }
    }
    return std::nullopt;
}

void SettingsText::Set(std::string_view key, std::string_view value) {
    if (!ValidKey(key) || !ValidValue(value)) {
        throw std::invalid_argument("a setting that would not read back: " + std::string(key));
    }
    bool found = false;
    std::vector<Line> kept;
    kept.reserve(lines_.size() + 1);
    for (Line& line : lines_) {
        if (line.Key == key) {
            if (found) {
                continue;
            }
            found = true;
            line.Text = std::string(key) + "=" + std::string(value);
            line.Value = std::string(value);
        }
        kept.push_back(std::move(line));
    }
    if (!found) {
        Line line;
        line.Text = std::string(key) + "=" + std::string(value);
        line.Key = std::string(key);
        line.Value = std::string(value);
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

std::string SettingsText::Render() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.Text;
        bytes += '\n';
    }
    return bytes;
}

std::size_t SettingsText::DamagedLineCount() const {
    std::size_t count = 0;
    for (const Line& line : lines_) {
        count += line.Damaged ? 1 : 0;
    }
    return count;
}

std::size_t SettingsText::FirstDamagedLine() const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].Damaged) {
            return i + 1;
        }
    }
    return 0;
}

namespace {

// One key's value as it waits for the writer.
struct WaitingChange {
    std::string Key;
    std::string Value;
};

void Apply(SettingsText& text, const std::vector<WaitingChange>& changes) {
    for (const WaitingChange& change : changes) {
        text.Set(change.Key, change.Value);
    }
}

// The locked read-change-save of `changes`; the reason it failed, or nothing when it was saved.
std::optional<std::string> Save(const SettingsPlace& place,
                                const std::vector<WaitingChange>& changes, LockControl& control) {
    const std::string path = place.Path();
    try {
        MakeSettingsFolder(place);
        LockedFileKind kind;
        kind.OpenOrCreate = OpenOrCreate;
        kind.MaxBytes = MaxSettingsFileSize;
        kind.TooLarge = TooLargeReason;
        LockedUpdate(
            path, kind,
            [&changes, &path](std::string& bytes) {
                SettingsText now = SettingsText::Parse(bytes);
                Apply(now, changes);
                bytes = now.Render();
                if (bytes.size() > MaxSettingsFileSize) {
                    throw FileError::Named(path, WouldGrowTooLargeReason);
                }
                return true;
            },
            control);
        return std::nullopt;
    } catch (const FileError& error) {
        return std::string(error.what());
    }
}

} // namespace

// What the settings and their writer share; every member after `mutex` is guarded by it.
struct Settings::Shared {
    Shared(SettingsPlace where, Report say, bool memoryOnly)
        : place(std::move(where)), report(std::move(say)), inMemoryOnly(memoryOnly) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared();

    void Say(const std::string& line) const;
    // The writer's loop: until the end, every change that waits is saved.
    void Write();
    bool Idle() const { return waiting.empty() && !writing; }

    const SettingsPlace place;
    const Report report;
    const bool inMemoryOnly;
    // Only the writer waits on it; Leave is set by the end that gives up.
    LockControl control{SettingsLockWait};

    mutable std::mutex mutex;
    std::condition_variable changed; // a change waits, or the end came
    std::condition_variable saved;   // the writer finished a save
    SettingsText text;
    std::vector<WaitingChange> waiting; // given, not yet taken by the writer
    std::vector<WaitingChange> taken;   // being saved (read by Load while the writer saves)
    bool writing = false;
    bool ending = false;
    bool failedSinceFlush = false;
    bool saveFailureReported = false;
    std::thread writer;
};

void Settings::Shared::Say(const std::string& line) const {
    if (report) {
        report(line);
    } else {
        std::cerr << "trivel: " << line << std::endl;
    }
}

void Settings::Shared::Write() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return ending || !waiting.empty(); });
        if (waiting.empty()) {
            return;
        }
        taken = std::move(waiting);
        waiting.clear();
        writing = true;
        lock.unlock();
        const std::optional<std::string> failure = Save(place, taken, control);
        lock.lock();
        if (failure) {
            failedSinceFlush = true;
            if (!saveFailureReported) {
                saveFailureReported = true;
                // Outside the lock: a report may ask the settings for something.
                lock.unlock();
                Say(*failure + "; podešavanje važi do kraja igre, ali nije sačuvano");
                lock.lock();
            }
        }
        taken.clear();
        writing = false;
        saved.notify_all();
    }
}

Settings::Shared::~Shared() {
    std::unique_lock lock(mutex);
    if (!writer.joinable()) {
        return;
    }
    ending = true;
    changed.notify_all();
    if (!saved.wait_for(lock, SettingsExitWait, [this] { return Idle(); })) {
        // The lock is still held by somebody else: the game ends without these changes rather
        // than wait on. Whatever waits then gets the lock at once or not at all.
        control.Leave = true;
    }
    lock.unlock();
    writer.join();
}

Settings::Settings(SettingsPlace place, Report report)
    : shared_(std::make_unique<Shared>(std::move(place), std::move(report), false)) {}

Settings::Settings() : shared_(std::make_unique<Shared>(SettingsPlace{}, Report{}, true)) {}

Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::~Settings() = default;

const SettingsPlace& Settings::Place() const {
    return shared_->place;
}

void Settings::Load() {
    SettingsText read;
    const SettingsPlace& place = shared_->place;
    if (!shared_->inMemoryOnly && !place.Folder.empty()) {
        const std::string path = place.Path();
        try {
            const UniqueFd file = OpenDataFile(path);
            read = SettingsText::Parse(
                ReadWholeUpTo(file.Get(), path, MaxSettingsFileSize, TooLargeReason));
            if (const std::size_t damaged = read.DamagedLineCount(); damaged != 0) {
                std::string line = path + ": red " + std::to_string(read.FirstDamagedLine()) +
                                   " nije podešavanje oblika ključ=vrednost";
                if (damaged > 1) {
                    line += " (ni još " + std::to_string(damaged - 1) + ")";
                }
                shared_->Say(line + "; ne koristi se, a ostaje u datoteci");
            }
        } catch (const FileError& error) {
            read = SettingsText();
            if (error.Code() != ENOENT) {
                shared_->Say(std::string(error.what()) + "; podešavanja su podrazumevana");
            }
        }
    }
    const std::lock_guard lock(shared_->mutex);
    Apply(read, shared_->taken);
    Apply(read, shared_->waiting);
    shared_->text = std::move(read);
}

std::optional<std::string> Settings::Get(std::string_view key) const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->text.Get(key);
}

void Settings::Set(std::string_view key, std::string_view value) {
    SetMany({{key, std::string(value)}});
}

void Settings::SetMany(const std::vector<SettingChange>& changes) {
    Shared& shared = *shared_;
    const std::lock_guard lock(shared.mutex);
    // All or none: a key that would not read back leaves memory as it was.
    SettingsText changed = shared.text;
    for (const SettingChange& change : changes) {
        changed.Set(change.Key, change.Value);
    }
    shared.text = std::move(changed);
    if (shared.inMemoryOnly || changes.empty()) {
        return;
    }
    // A key already waiting takes its new value in its place: applied in order, that is the same
    // file as applying both, and what waits never grows past the keys there are.
    for (const SettingChange& change : changes) {
        auto same = std::find_if(shared.waiting.begin(), shared.waiting.end(),
                                 [&change](const WaitingChange& w) { return w.Key == change.Key; });
        if (same != shared.waiting.end()) {
            same->Value = change.Value;
        } else {
            shared.waiting.push_back({std::string(change.Key), change.Value});
        }
    }
    if (!shared.writer.joinable()) {
        shared.writer = std::thread([&shared] { shared.Write(); });
    }
    shared.changed.notify_one();
}

bool Settings::Flush(std::chrono::milliseconds wait) {
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    if (!shared.saved.wait_for(lock, wait, [&shared] { return shared.Idle(); })) {
        return false;
    }
    const bool allSaved = !shared.failedSinceFlush;
    shared.failedSinceFlush = false;
    return allSaved;
}

} // namespace trivel
