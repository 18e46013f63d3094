// A speed button: a caption button that latches down, never takes the focus, and whose group index
// makes the buttons of one parent with the same index a radio group.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace trivel {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    // 0: an ordinary push button. Otherwise the siblings with the same index form a radio group:
    // a button that goes down releases the others, and a down button cannot be released by a
    // click (the click still reaches the click handlers).
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }

    bool Down() const { return down_; }
    void SetDown(bool down);

    // Flat: no frame, the look between games; raised otherwise.
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);

    QSize sizeHint() const override { return {21, 21}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int groupIndex_ = 0;
    bool down_ = false;
    bool flat_ = false;
    QColor fontColor_{Qt::black};
};

} // namespace trivel
