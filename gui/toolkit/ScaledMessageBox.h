// A message box shown at the game's factor: the box of the design size with every part grown.
#pragma once

#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QString>

class QLabel;

namespace trivel {

// A QMessageBox whose words, icon, margins, spacing and buttons are its factor times those of the
// same box at 1, its lines broken where they break at 1. Qt lays a message box out in pixels of its
// own (a text width of about 500, at most 1000, a 32-pixel icon): with only its font grown, a large
// game would get a narrow box of long wrapped lines and a small icon. At 1 it is a plain
// QMessageBox.
class ScaledMessageBox : public QMessageBox {
public:
    ScaledMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                     QWidget* parent, double factor);

    double Factor() const { return factor_; }

    // Shows `text` in place of the box's text, grown as the first was: QMessageBox::setText would
    // size a grown box again by Qt's own pixel limits.
    void SetText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Grows the box Qt has just laid out at 1 by the factor.
    void Grow();
    // Sizes the box around its grown parts.
    void Fit();
    // Lays the grown label out in the lines `starts` its text has at 1, or on its line breaks only.
    void LayLines(QLabel* label, bool wraps, const QList<int>& starts);

    double factor_;
    bool grown_ = false;
    // The box's width at 1 times the factor: the room its lines had at 1.
    int width_ = 0;
    // At 1: the label's font, and the box's width beside its label.
    QFont fontAtOne_;
    int besideLabelAtOne_ = 0;
};

// Where each line of `text` starts when it is laid out in `font` as a label lays out its text:
// each paragraph wrapped at word boundaries at `width`, or only at its line breaks when `width` is
// negative.
QList<int> LineStarts(const QString& text, const QFont& font, double width);

} // namespace trivel
