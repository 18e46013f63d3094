// A modal yes/no question (Da / Ne) whose default is the safe answer, with a seam for tests.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace trivel {

// The texts of a question box, in Latin; the box shows them in the script of display.
struct QuestionTexts {
    QString Caption = QStringLiteral("Pitanje");
    QString Yes = QStringLiteral("&Da");
    QString No = QStringLiteral("&Ne");
};

// Asks `text` (shown in the script of display, as the hook gets it too) in a modal box with the
// question icon and the buttons Da and Ne. Ne is the default button and Escape and the close box
// answer Ne as well, so a hasty Enter or a slip of the hand never chooses the answer that throws
// something away. True only for Da.
bool AskQuestion(QWidget* parent, const QString& text, const QuestionTexts& texts = {});

// While set, AskQuestion hands the question to the hook and returns its answer instead of showing a
// box (tests answer questions this way). Returns the previous hook.
using QuestionBoxHook = std::function<bool(const QString& text)>;
QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook);

} // namespace trivel
