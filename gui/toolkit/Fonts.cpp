// Font families with fallbacks, so the windows look the same whether or not the named font exists.
#include "Fonts.h"

#include <QStringList>

namespace trivel::fonts {

QFont Serif(int pointSize) {
    QFont font;
    font.setFamilies({"Times New Roman", "Liberation Serif", "DejaVu Serif"});
    font.setPointSize(pointSize);
    return font;
}

QFont Verdana(int pointSize) {
    QFont font;
    font.setFamilies({"Verdana", "DejaVu Sans", "Liberation Sans"});
    font.setPointSize(pointSize);
    return font;
}

QFont SansPixels(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace trivel::fonts
