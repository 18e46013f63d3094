// Temporary folders, file bytes and fixed random draws for the tests.
#include "TestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace trivel::test {

// mkdtemp fills in the trailing XXXXXX in place. That is why the pattern is kept in a writable
// std::string and pattern.data() is passed. On failure the constructor throws, so no TempFolder
// exists and the destructor never runs.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trivel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    // canonical resolves any symlink in the temporary-directory path, so Path() is the same string
    // a chdir into the folder would report.
    path_ = std::filesystem::canonical(pattern).string();
}

// Both filesystem calls take an error_code, so the destructor never throws, even when the folder
// is already gone.
TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have left a folder without write or search permission behind.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// directory_iterator skips "." and ".." and gives no fixed order; sorting lets a test compare
// against a written-out vector. A missing folder makes the iterator throw filesystem_error.
std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Failure is ignored, so a test that deleted the saved directory does not throw from a destructor.
CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // trunc makes a shorter write replace all earlier content, and binary stops any newline
    // translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check means a failed flush also sets failbit and is reported.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Each uint8_t is copied into a char and the string overload does the writing.
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // istreambuf_iterator reads every byte unformatted, zero bytes and whitespace included, up to
    // end of file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    // lstat looks at the link itself rather than its target.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool EventuallyTrue(const std::function<bool()>& done, std::chrono::seconds bound) {
    // done is tested before the deadline, so a true condition returns at once, and even a zero
    // bound calls done once.
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

LetterIndex LetterOfCaption(const std::string& caption) {
    // Captions are compared exactly, so "a" or a misspelled two-letter caption reaches the throw.
    for (int i = 1; i <= LetterCount; ++i) {
        if (LetterCaption(static_cast<LetterIndex>(i)) == caption) {
            return static_cast<LetterIndex>(i);
        }
    }
    throw std::invalid_argument("not a letter: " + caption);
}

TCellString TitleOfCaptions(const std::vector<std::string>& letters) {
    TCellString title = TCellString::Empty();
    for (const std::string& letter : letters) {
        // "|" is the only gap token; any other string must be a letter caption, or LetterOfCaption
        // throws.
        Dodaj(letter == "|" ? GapCell : AlphabetLetter(LetterOfCaption(letter)), title);
    }
    return title;
}

std::uint32_t SeededRandom::Random(std::uint32_t n) {
    // n - 1 would wrap to the largest uint32 value. Returning 0 avoids a draw from the whole range
    // and leaves the engine untouched.
    if (n == 0) {
        return 0;
    }
    // The draw lies in 0..n-1. The mapping from engine output is left to the standard library, so
    // a seed repeats its run within one build.
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
}

std::uint32_t ScriptedRandom::Random(std::uint32_t n) {
    // n is recorded before the script is looked at, so calls on an empty script are counted too.
    asked.push_back(n);
    if (answers_.empty()) {
        return 0;
    }
    // next_ keeps counting past the end and min clamps the index: answers {4, 7} give 4, 7, 7, 7.
    return answers_[std::min(next_++, answers_.size() - 1)];
}

} // namespace trivel::test
