// Test support for the main window: titles and film lists to play, and answers to modal windows.
#pragma once

#include "CellString.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace trivel {
class ProgramWindows;
}

namespace trivel::testing {

// A title from words written with the letter bar's captions, e.g. {"NJ", "E", "G"} per word.
TCellString TitleOf(const std::vector<std::vector<std::string>>& words);

// A film list file of the given records (each 120 bytes as they are).
void WriteFilmList(const std::string& path, const std::vector<TCellString>& records);

// Runs `answer` on the next modal window that opens (polled from the event loop).
void AnswerNextModal(std::function<void(QWidget* modal)> answer);
// Runs the event loop until no step of the score flow waits for a save: the save reports back
// from its thread, and the flow goes on from there (the table, the retry question, the close).
void SettleScores(trivel::ProgramWindows& windows);
// Drops answers that no modal window took, so they cannot leak into the next test.
void CancelPendingAnswers();

} // namespace trivel::testing
