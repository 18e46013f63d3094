// What every test program shares: temporary folders, file bytes and fixed random draws (no Qt).
#pragma once

#include "CellString.h"
#include "LetterCell.h"
#include "Random.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace trivel::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it. The path is
// resolved, so it compares equal to what getcwd reports once it is the current directory.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // The folder without a trailing "/".
    const std::string& Path() const { return path_; }
    // The folder, "/" and `name`.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted, so a test can see that nothing was left behind.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// Puts the current directory back when the test ends, should the code under test have changed it.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
    ~CurrentDirectoryGuard();

private:
    std::filesystem::path saved_;
};

// Whole-file bytes; both throw std::runtime_error naming the file when they fail.
void WriteFile(const std::string& path, const std::string& bytes);
void WriteFile(const std::string& path, const Bytes& bytes);
std::string ReadFile(const std::string& path);
// True for anything at `path`, a dangling symlink included.
bool FileExists(const std::string& path);

// Waits until `done` holds, giving up after a bound far above any normal run so that a fault
// shows as a failure rather than a hung test. Not a measure of speed.
bool EventuallyTrue(const std::function<bool()>& done,
                    std::chrono::seconds bound = std::chrono::seconds(60));

// The letter index (1..30) of a letter bar caption such as "A" or "DŽ"; throws for anything else.
LetterIndex LetterOfCaption(const std::string& caption);

// A title from letter bar captions, "|" for a gap: {"NJ", "E", "|", "A"}.
TCellString TitleOfCaptions(const std::vector<std::string>& letters);

// Always the same answer (reduced modulo n): with one title every draw picks it.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(std::uint32_t value = 0) : value_(value) {}
    std::uint32_t Random(std::uint32_t n) override { return n == 0 ? 0 : value_ % n; }

private:
    std::uint32_t value_;
};

// The game's kind of generator with a fixed seed, so a run is repeatable.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t Random(std::uint32_t n) override;

private:
    std::mt19937 engine_;
};

// Answers from a script, as written (not reduced modulo n, so a test can hand out a bad draw);
// once the script runs out the last answer repeats, 0 for an empty script. Records each n asked.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> answers) : answers_(std::move(answers)) {}
    std::uint32_t Random(std::uint32_t n) override;

    std::vector<std::uint32_t> asked;

private:
    std::vector<std::uint32_t> answers_;
    std::size_t next_ = 0;
};

} // namespace trivel::test
