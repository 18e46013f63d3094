// Test support for the main window.
#include "GameTestSupport.h"

#include "LetterCell.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace trivel::testing {

namespace {
TLetterCell CellOfCaption(const std::string& caption) {
    for (int i = 1; i <= LetterCount; ++i) {
        if (LetterCaption(static_cast<LetterIndex>(i)) == caption) {
            return AlphabetLetter(static_cast<LetterIndex>(i));
        }
    }
    throw std::invalid_argument("not a letter: " + caption);
}
} // namespace

TCellString TitleOf(const std::vector<std::vector<std::string>>& words) {
    TCellString title = TCellString::Empty();
    bool first = true;
    for (const auto& word : words) {
        if (!first) {
            Dodaj(GapCell, title);
        }
        first = false;
        for (const auto& letter : word) {
            Dodaj(CellOfCaption(letter), title);
        }
    }
    return title;
}

void WriteFilmList(const std::string& path, const std::vector<TCellString>& records) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& record : records) {
        out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
}

namespace {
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

void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer();
    PendingAnswers().push_back(timer);
    timer->setInterval(5);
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
