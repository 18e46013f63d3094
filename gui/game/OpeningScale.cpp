// The factor the main window will take when it opens as the settings remember it.
#include "OpeningScale.h"

#include "TForm1.h"
#include "TextScale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>

namespace trivel {

double OpeningScale(const TForm1& window, const WindowShape& shape) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return 1;
    }
    QSize size;
    switch (shape.Mode) {
    case WindowMode::FullScreen:
        size = screen->geometry().size();
        break;
    case WindowMode::Maximized:
        // The frame the window manager adds is unknown until the window shows: a few pixels of
        // the factor at most.
        size = screen->availableGeometry().size();
        break;
    case WindowMode::Normal:
        if (shape.Width <= 0 || shape.Height <= 0) {
            return 1;
        }
        size = QSize(shape.Width, shape.Height).boundedTo(screen->availableGeometry().size());
        break;
    }
    // The menu bar's line stands above the game's area and grows with the game; the main
    // window's own bar has no items yet.
    QMenuBar bar;
    bar.addAction(QStringLiteral("Igra"));
    const int barAtOne = bar.sizeHint().height();
    const QFont base = QApplication::font(&bar);
    const double first = TForm1::FactorFor(size - QSize(0, barAtOne));
    const int grown = QFontMetrics(ScaledFont(base, first)).height() - QFontMetrics(base).height();
    return TForm1::FactorFor(size - QSize(0, barAtOne + grown));
}

} // namespace trivel
