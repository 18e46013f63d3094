// A read-only text with a caret, as screen readers read it: line by line as it is laid out, and
// never asked of past its end (Qt's own reading of a text asks the character after the last one,
// printing "QTextCursor::setPosition: Position out of range" at every step of a reader's say-all).
#pragma once

#include <QTextBrowser>

namespace trivel {

class ReadOnlyText : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReadOnlyText(QWidget* parent = nullptr);
};

} // namespace trivel
