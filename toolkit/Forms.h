// Helpers for the windows: centring, the window a dialog belongs to, and the borderless modal
// window the picture windows share.
#pragma once

#include <QDialog>

namespace trivel {

// Moves a top-level window so that it is centred on the screen it is on.
void CenterOnScreen(QWidget* window);

// True under a Wayland compositor, which places the windows itself and decides the keyboard focus.
bool OnWayland();

// The window a dialog belongs to: the window of `parent`, else the active window, else the first
// visible main window; nullptr before any window shows (a message at start-up).
QWidget* OwnerWindow(QWidget* parent);

// Makes a top-level dialog a transient of `owner`'s window, so that a compositor keeps it over the
// game and a window manager treats it as the game's dialog. Call before the dialog shows.
void TieToOwner(QWidget* dialog, QWidget* owner);

// A modal window without border or title bar, with a fixed client size, shown over the window it
// belongs to: centred over that window where the program places its windows (X11), or on the
// screen when it has none; under Wayland a popup of the main window, centred over it, so that the
// compositor keeps it there, and the main window keeps the keyboard, handing the dialog its keys.
// It opens at the factor the main window is shown at (SetScale).
class TBorderlessForm : public QDialog {
    Q_OBJECT
public:
    TBorderlessForm(QSize clientSize, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // Shows the window at `factor` times its design size, its controls in proportion.
    void SetScale(double factor);
    double Scale() const { return scale_; }
    // The design size, at factor 1.
    QSize DesignSize() const { return designSize_; }

protected:
    // Places the controls for `factor` (the window's size is set already); pictures are drawn
    // at `pictureScale`, the factor times the screen's device pixel ratio.
    virtual void ApplyScale(double factor, double pictureScale);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSize designSize_;
    double scale_ = 1;
};

} // namespace trivel
