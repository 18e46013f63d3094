// The about box: the title picture, closed by a click, Enter or Esc.
#pragma once

#include "Forms.h"

namespace trivel {

class TPictureControl;

class TAboutBox : public BorderlessForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void GIFImage1Click();

protected:
    void ApplyScale(double factor, double pictureScale) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption, the picture's words and what a screen reader reads, in the script of display.
    void SetTexts();

    TPictureControl* GIFImage1;
};

} // namespace trivel
