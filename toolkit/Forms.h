// Helpers for the windows: centring, and the borderless modal window the picture windows share.
#pragma once

#include <QDialog>

namespace trivel {

// Moves a top-level window so that it is centred on the screen it is on.
void CenterOnScreen(QWidget* window);

// A modal window without border or title bar, with a fixed client size, centred when shown.
class TBorderlessForm : public QDialog {
    Q_OBJECT
public:
    TBorderlessForm(QSize clientSize, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace trivel
