// The game's factor on its window, and fonts at a factor.
#include "TextScale.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace trivel {

namespace {
constexpr const char* ScaleProperty = "trivelGameScale";
} // namespace

void SetWindowScale(QWidget* window, double factor) {
    window->setProperty(ScaleProperty, factor);
}

double WindowScale(const QWidget* widget) {
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        const QVariant kept = at->window()->property(ScaleProperty);
        if (kept.isValid()) {
            return kept.toDouble();
        }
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
        scaled.setPointSizeF(std::max(1.0, std::round(font.pointSizeF() * factor * 4) / 4));
    } else if (font.pixelSize() > 0) {
        scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    }
    return scaled;
}

void ScaleFont(QWidget* widget, double factor) {
    if (factor == 1.0) {
        if (widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(QFont());
        }
        return;
    }
    const QFont scaled = ScaledFont(QApplication::font(widget), factor);
    if (!widget->testAttribute(Qt::WA_SetFont) || widget->font() != scaled) {
        widget->setFont(scaled);
    }
}

} // namespace trivel
