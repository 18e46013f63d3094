// The main window's menu bar, its menus and its score corner at the factor the game is shown at.
#pragma once

#include <QMargins>
#include <QSize>

class QMainWindow;
class QWidget;

namespace trivel {

class MenuBarScale {
public:
    // `area`: the game's area at the design size, shown below the menu bar; `corner`: the menu
    // bar's corner widget, whose side margins grow with its words.
    MenuBarScale(QMainWindow& window, QSize area, QWidget& corner);

    // Brings the menu bar to the window's present size: the largest factor at which the game's
    // area and the menu bar, both at that factor, fit the window. The factor comes from the
    // window's size alone, never from the menu bar's height, so that a grown menu bar cannot
    // shrink itself again in turn. True when its words changed size: the window's layout is then
    // out of date.
    bool Fit();
    double Factor() const { return factor_; }
    // The factor that Fit gives a window of `size`.
    double FactorFor(QSize size) const;

private:
    void Apply(double factor);
    int DesignHeight() const;

    QMainWindow& window_;
    QSize area_;
    QWidget& corner_;
    QMargins cornerMargins_;
    double factor_ = 1;
    mutable int designHeight_ = 0;
};

} // namespace trivel
