// The menu bar's words at the game's factor, without the feedback of a menu bar that grows.
#include "MenuBarScale.h"

#include "MenuItemRoom.h"
#include "TextScale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace trivel {

MenuBarScale::MenuBarScale(QMainWindow& window, QSize area, QWidget& corner)
    : window_(window), area_(area), corner_(corner), cornerMargins_(corner.contentsMargins()) {}

int MenuBarScale::DesignHeight() const {
    if (factor_ == 1.0) {
        designHeight_ = window_.menuBar()->sizeHint().height();
    }
    return designHeight_;
}

double MenuBarScale::FactorFor(QSize size) const {
    const int designHeight = DesignHeight();
    const double upper =
        std::min(size.width() / static_cast<double>(area_.width()),
                 (size.height() - designHeight) / static_cast<double>(area_.height()));
    if (upper <= 1) {
        return 1;
    }
    // The menu bar is as tall as its words plus the style's fixed margins: it grows by what its
    // font's line grows.
    const QFont base = QApplication::font(window_.menuBar());
    const int designLine = QFontMetrics(base).height();
    const int grown = QFontMetrics(ScaledFont(base, upper)).height() - designLine;
    if (area_.height() * upper + designHeight + grown <= size.height()) {
        return upper;
    }
    // A smaller factor has a line no taller, so the menu bar fits at it.
    return std::max(1.0,
                    (size.height() - designHeight - grown) / static_cast<double>(area_.height()));
}

bool MenuBarScale::Fit() {
    const double factor = FactorFor(window_.size());
    const QFont before = window_.menuBar()->font();
    Apply(factor);
    return window_.menuBar()->font() != before;
}

void MenuBarScale::Apply(double factor) {
    if (factor == factor_) {
        return;
    }
    if (factor_ == 1.0) {
        // The least size stays the one of the design size: with its menu bar at 1 again the
        // window fits it, and a grown menu bar must not keep a window from getting smaller.
        window_.setMinimumSize(window_.minimumSize());
        if (QLayout* layout = window_.layout()) {
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        }
    }
    factor_ = factor;
    QMenuBar* bar = window_.menuBar();
    ScaleFont(bar, factor);
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        KeepMenuWordsWhole(*menu);
        ScaleFont(menu, factor);
    }
    const auto at = [factor](int pixels) { return static_cast<int>(std::lround(pixels * factor)); };
    corner_.setContentsMargins(at(cornerMargins_.left()), at(cornerMargins_.top()),
                               at(cornerMargins_.right()), at(cornerMargins_.bottom()));
}

} // namespace trivel
