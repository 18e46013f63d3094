// The game's factor on its window, and fonts at a factor.
#include "TextScale.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace trivel {

namespace {
// ScaleProperty is the dynamic property that holds a window's factor. GrownBarsName lets
// ScaleScrollBars find a style it installed earlier on a bar.
constexpr const char* ScaleProperty = "trivelGameScale";
constexpr const char* GrownBarsName = "trivelGrownScrollBars";

// The application's style with its scroll bars' thickness and least slider `factor` times the
// style's.
class GrownScrollBars : public QProxyStyle {
public:
    explicit GrownScrollBars(double factor)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), factor_(factor) {
        setObjectName(QLatin1String(GrownBarsName));
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
        // Only these two metrics grow: a 16-pixel bar at 1.5 becomes 24.
        if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin) {
            return static_cast<int>(std::lround(pixels * factor_));
        }
        return pixels;
    }

private:
    double factor_;
};
} // namespace

void SetWindowScale(QWidget* window, double factor) {
    window->setProperty(ScaleProperty, factor);
}

double WindowScale(const QWidget* widget) {
    // The first window on the way up that holds the property wins, so a dialog's own factor comes
    // before its parent window's factor.
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        const QVariant kept = at->window()->property(ScaleProperty);
        if (kept.isValid()) {
            return kept.toDouble();
        }
        // Jumping to the window lets the loop step go to the window's parent, passing over the
        // widgets inside it.
        at = at->window();
    }
    return 1;
}

QFont ScaledFont(const QFont& font, double factor) {
    if (factor == 1.0) {
        return font;
    }
    QFont scaled = font;
    if (font.pointSizeF() > 0) {
        // The size is rounded to quarter points: 9 pt at 1.3 gives 11.7, times 4 is 46.8, rounded
        // to 47, which is 11.75 pt, and it is never below 1.
        scaled.setPointSizeF(std::max(1.0, std::round(font.pointSizeF() * factor * 4) / 4));
    } else if (font.pixelSize() > 0) {
        // 13 px at 1.5 gives 19.5, which rounds to 20. A font with neither size positive is
        // returned unchanged.
        scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    }
    return scaled;
}

void ScaleFont(QWidget* widget, double factor) {
    if (factor == 1.0) {
        // Only a widget that was given a font of its own is touched.
        if (widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(QFont());
        }
        return;
    }
    // The base is the application's font for this widget's class, not the widget's current font,
    // so scaling again does not compound the growth.
    const QFont scaled = ScaledFont(QApplication::font(widget), factor);
    // setFont is skipped when the grown font is already set, so repeated calls at the same factor
    // leave the widget alone.
    if (!widget->testAttribute(Qt::WA_SetFont) || widget->font() != scaled) {
        widget->setFont(scaled);
    }
}

void ScaleScrollBars(QAbstractScrollArea* area, double factor) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        // A widget's own style is never its to delete: the one given before goes once replaced.
        auto* before =
            bar->findChild<QProxyStyle*>(QLatin1String(GrownBarsName), Qt::FindDirectChildrenOnly);
        if (factor == 1.0) {
            bar->setStyle(nullptr);
        } else {
            // The new proxy is parented to the bar, so the next call finds it by name and it goes
            // with the bar.
            auto* grown = new GrownScrollBars(factor);
            grown->setParent(bar);
            bar->setStyle(grown);
        }
        // The old style is deleted only after the bar has switched away from it; when none was
        // found, before is null and the delete does nothing.
        delete before;
    }
}

} // namespace trivel
