// Test support for the main window.
#include "GameTestSupport.h"

#include "ProgramWindows.h"
#include "ScoreFlow.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace trivel::testing {

// Joins the words' captions into one list with "|" only between words, e.g. {{"A"},{"B","C"}}
// gives A | B C, then builds the title from it.
TCellString TitleOf(const std::vector<std::vector<std::string>>& words) {
    std::vector<std::string> letters;
    for (const auto& word : words) {
        if (!letters.empty()) {
            letters.push_back("|");
        }
        letters.insert(letters.end(), word.begin(), word.end());
    }
    return test::TitleOfCaptions(letters);
}

// Truncates the file, then writes each record's raw bytes in order; an empty list leaves an empty
// file.
void WriteFilmList(const std::string& path, const std::vector<TCellString>& records) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& record : records) {
        out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
}

namespace {
// Holds the timers of answers no modal has taken yet, shared by AnswerNextModal and
// CancelPendingAnswers.
std::vector<QTimer*>& PendingAnswers() {
    static std::vector<QTimer*> timers;
    return timers;
}
} // namespace

void CancelPendingAnswers() {
    for (QTimer* timer : PendingAnswers()) {
        delete timer;
    }
    PendingAnswers().clear();
}

void SettleScores(ProgramWindows& windows) {
    QApplication::processEvents();
    while (windows.Scores().Waiting()) {
        // WaitForMoreEvents sleeps until the save's thread reports back instead of spinning.
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // The input held during the save is played now.
    QApplication::processEvents();
}

void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer();
    PendingAnswers().push_back(timer);
    timer->setInterval(5);
    // Stops and unlists the timer before running answer, so a modal that answer opens is not taken
    // again; deleteLater because this slot runs inside the timer.
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            timer->stop();
            std::erase(PendingAnswers(), timer);
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

} // namespace trivel::testing
