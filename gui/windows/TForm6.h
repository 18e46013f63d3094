// The score notice shown after each solved title: a card with the running score.
#pragma once

#include "Forms.h"

class QLabel;

namespace trivel {

class TPictureControl;

class TForm6 : public BorderlessForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    // The game writes the score text here before each showing.
    QLabel* Label1;

    void GIFImage1Click();
    void Label1Click();

protected:
    void ApplyScale(double factor, double pictureScale) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The card's word and the window's name in the script of display (the score text is the
    // main window's to set).
    void SetTexts();

    TPictureControl* GIFImage1;
};

} // namespace trivel
