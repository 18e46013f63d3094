// Test support for the main window: a program folder with fixture files, and modal answers.
#pragma once

#include "CellString.h"
#include "Random.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace trivel::testing {

// A title from words written with the letter bar's captions, e.g. {"NJ", "E", "G"} per word.
TCellString TitleOf(const std::vector<std::vector<std::string>>& words);

// A film list file of the given records (each 120 bytes as they are).
void WriteFilmList(const std::string& path, const std::vector<TCellString>& records);

// Always answers the same value: with one title every draw picks it.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(std::uint32_t value = 0) : value_(value) {}
    std::uint32_t Random(std::uint32_t n) override { return n == 0 ? 0 : value_ % n; }

private:
    std::uint32_t value_;
};

// Runs `answer` on the next modal window that opens (polled from the event loop).
void AnswerNextModal(std::function<void(QWidget* modal)> answer);
// Drops answers that no modal window took, so they cannot leak into the next test.
void CancelPendingAnswers();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

} // namespace trivel::testing
