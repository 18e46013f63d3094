// The board's pictures: the 30 glowing letters, the underline tile and the key legend.
#include "ArtCache.h"
#include "ArtKit.h"
#include "Artwork.h"
#include "Catalogue.h"
#include "Geometry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <array>
#include <cmath>
#include <tuple>

namespace trivel::art {

namespace {

using kit::Navy;

// The colours of a letter: its glow, and its face from top to bottom.
struct LetterColours {
    QColor glow;
    std::array<QColor, 3> face;
};
LetterColours ColoursOf(LetterInk ink) {
    switch (ink) {
    case LetterInk::Missed:
        // Warm orange, unlike any found letter in hue and in lightness alike.
        return {QColor(0xFF, 0x60, 0x00),
                {QColor(0xFF, 0xD0, 0x60), QColor(0xFF, 0x90, 0x20), QColor(0xE0, 0x50, 0x00)}};
    case LetterInk::Found:
        break;
    }
    return {QColor(0x80, 0xF0, 0xFF),
            {QColor(0xF0, 0xFF, 0xFF), QColor(0xA8, 0xFF, 0xFF), QColor(0x60, 0xE8, 0xFF)}};
}

QImage NavyCanvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Navy);
    return image;
}

// A design size drawn at `scale` pixels per unit.
QSize AtScale(QSize design, double scale) {
    return geometry::Scaled(design, scale);
}

QPixmap DrawLetter(const QString& text, LetterInk ink, double scale) {
    const QSize size = AtScale(geometry::game::LetterSize, scale);
    QImage image = NavyCanvas(size);
    // Drawn in design units on the scaled grid: outlines, strokes and the glow's reach all grow
    // with the tile, so a large letter has sharp edges rather than a small letter's enlarged ones.
    const QTransform units = QTransform::fromScale(
        size.width() / static_cast<qreal>(geometry::game::LetterSize.width()),
        size.height() / static_cast<qreal>(geometry::game::LetterSize.height()));
    // One baseline for every letter, low enough that the carons and acutes of Č Ć Š Ž fit above
    // the capitals and the letters of a word line up on the board.
    constexpr qreal baseline = 25;
    const QFont font = kit::MakeFont(kit::SerifFamilies(), 24, QFont::Bold);
    const QPainterPath path =
        units.map(kit::FitAlongBaseline(kit::TextPath(text, font), 17.5, 31, baseline));
    const LetterColours colours = ColoursOf(ink);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0,
                      kit::Glow(path, QRect(QPoint(), size), colours.glow, 0.0,
                                std::max(1, static_cast<int>(std::lround(2 * scale))), 3.0));
    // A thin dark edge keeps the letter crisp against its own glow.
    painter.strokePath(path, QPen(QColor(0x00, 0x10, 0x60, 200), 1.4 * scale));
    QLinearGradient fill(units.map(QPointF(0, baseline - 16)), units.map(QPointF(0, baseline)));
    fill.setColorAt(0, colours.face[0]);
    fill.setColorAt(0.5, colours.face[1]);
    fill.setColorAt(1, colours.face[2]);
    painter.fillPath(path, fill);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap DrawUnderline(double scale) {
    const QSize design = geometry::game::UnderlineSize;
    const QSize size = kit::PixelSize(design, scale);
    QImage image = NavyCanvas(size);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(3, 1.6, 29, 1.8), 0.9, 0.9);
    QLinearGradient along(2, 0, 33, 0);
    along.setColorAt(0, QColor(0x60, 0xE0, 0xFF, 0));
    along.setColorAt(0.14, QColor(0x80, 0xFF, 0xFF));
    along.setColorAt(0.5, QColor(0xE0, 0xFF, 0xFF));
    along.setColorAt(0.86, QColor(0x80, 0xFF, 0xFF));
    along.setColorAt(1, QColor(0x60, 0xE0, 0xFF, 0));
    const QTransform units = kit::DesignUnits(design, scale);
    QImage glow = kit::Canvas(size);
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(units);
        p.fillPath(bar, along);
    }
    kit::Blur(glow, std::max(1, static_cast<int>(std::lround(scale))));
    kit::Gain(glow, 1.8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, glow);
    painter.setTransform(units);
    painter.fillPath(bar, along);
    painter.end();
    return QPixmap::fromImage(image);
}

// A small key cap with the key's character, light so it reads as a key on the dark panel.
void KeyCap(QPainter& painter, QRectF cap, const QString& key) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0x30, 160));
    painter.drawRoundedRect(cap.translated(1, 1.5), 3, 3);
    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    face.setColorAt(0, QColor(0xFF, 0xF8, 0xD0));
    face.setColorAt(1, QColor(0xD8, 0xC0, 0x60));
    painter.setPen(QPen(QColor(0x70, 0x58, 0x10), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(cap, 3, 3);
    painter.setPen(QColor(0x00, 0x00, 0x70));
    painter.setFont(kit::MakeFont(kit::SerifFamilies(), 12, QFont::Bold));
    painter.drawText(cap.translated(0, -0.5), Qt::AlignCenter, key);
}

// The legend's heading and its two columns of letters and the keys that type them; drawn, and
// read out to screen readers.
const char* const LegendHeading = "Posebna slova";
struct LegendEntry {
    const char* letter;
    const char* key;
};
constexpr std::array<std::array<LegendEntry, 4>, 2> LegendColumns = {{
    {{{"Š", "["}, {"Đ", "]"}, {"Č", ";"}, {"Ć", "'"}}},
    {{{"Ž", "/"}, {"LJ", "W"}, {"NJ", "Y"}, {"DŽ", "X"}}},
}};
const char* const LegendKeyWord = "– taster";

// A legend text in the script: the letters and the words change, the keys stay.
QString InLegendScript(const char* latin, Script script) {
    return QString::fromStdString(TextInScript(latin, script));
}

QPixmap DrawKeyLegend(double scale, Script script) {
    const QSize design = geometry::game::KeyLegend.size();
    QImage image = NavyCanvas(kit::PixelSize(design, scale));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(kit::DesignUnits(design, scale));

    const QRectF panel(1.5, 1.5, 187, 117);
    QLinearGradient back(0, 0, 0, 120);
    back.setColorAt(0, QColor(0x10, 0x14, 0xA8));
    back.setColorAt(1, QColor(0x00, 0x00, 0x68));
    painter.setPen(QPen(QColor(0xD8, 0xB0, 0x30, 190), 1));
    painter.setBrush(back);
    painter.drawRoundedRect(panel, 8, 8);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(1, 1, -1, -1), 7, 7);

    // Heading with a warm glow, then a rule that fades at both ends.
    // The same bold serif as the board letters, so the legend costs no extra font at start-up.
    const QFont headingFont = kit::MakeFont(kit::SerifFamilies(), 16, QFont::Bold);
    const QPainterPath heading = kit::FitAlongBaseline(
        kit::TextPath(InLegendScript(LegendHeading, script), headingFont), 95, 170, 20);
    kit::DrawGlow(painter, heading, QRectF(0, 0, design.width(), 32), QColor(0xFF, 0xB0, 0x00), 0,
                  2, 2.2);
    painter.fillPath(heading, QColor(0xFF, 0xF0, 0x40));
    QLinearGradient rule(12, 0, 178, 0);
    rule.setColorAt(0, QColor(0xFF, 0xD0, 0x40, 0));
    rule.setColorAt(0.5, QColor(0xFF, 0xD0, 0x40, 220));
    rule.setColorAt(1, QColor(0xFF, 0xD0, 0x40, 0));
    painter.fillRect(QRectF(12, 27, 166, 1), rule);

    QLinearGradient split(0, 34, 0, 112);
    split.setColorAt(0, QColor(0xFF, 0xD0, 0x40, 0));
    split.setColorAt(0.5, QColor(0xFF, 0xD0, 0x40, 110));
    split.setColorAt(1, QColor(0xFF, 0xD0, 0x40, 0));
    painter.fillRect(QRectF(95, 34, 1, 78), split);

    const auto& columns = LegendColumns;
    // Letters are right-aligned so the dashes line up whether the letter has one character or two.
    const QFont letterFont = kit::MakeFont(kit::SerifFamilies(), 15, QFont::Bold);
    const QFont wordFont = kit::MakeFont(kit::SerifFamilies(), 12, QFont::Normal);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const qreal left = c == 0 ? 8 : 100;
        for (std::size_t r = 0; r < columns[c].size(); ++r) {
            const qreal baseline = 48 + 20.0 * static_cast<qreal>(r);
            const LegendEntry& entry = columns[c][r];
            QPainterPath letter = kit::TextPath(InLegendScript(entry.letter, script), letterFont);
            letter.translate(left + 21 - letter.boundingRect().right(), baseline);
            painter.fillPath(letter.translated(1, 1), QColor(0, 0, 0x30, 200));
            painter.fillPath(letter, QColor(0xFF, 0xF0, 0x20));
            // "– тастер" is wider than "– taster": the word is narrowed to keep its gap before the
            // key cap, as the Latin has.
            const QString word = InLegendScript(LegendKeyWord, script);
            QFont fitted = wordFont;
            const qreal room = 40;
            const qreal width = QFontMetricsF(wordFont, painter.device()).horizontalAdvance(word);
            if (width > room) {
                fitted.setStretch(static_cast<int>(100 * room / width));
            }
            painter.setFont(fitted);
            painter.setPen(QColor(0xF8, 0xE8, 0x90));
            painter.drawText(QPointF(left + 26, baseline), word);
            KeyCap(painter, QRectF(left + 68.5, baseline - 12.5, 15, 15),
                   QString::fromUtf8(entry.key));
        }
    }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap Letter(int letterIndex, const LetterLook& look) {
    static auto* shelf = new cache::ScaledShelf<std::tuple<int, LetterScript, LetterInk>>;
    // Any index outside 1..30 gets the bare navy tile (index 0), never a read past the table.
    const bool known = letterIndex >= 1 && letterIndex <= LetterCount;
    const int index = known ? letterIndex : 0;
    const double scale = look.scale > 0 ? look.scale : 1.0;
    return cache::Keep(
        *shelf, scale, std::tuple{index, look.script, look.ink}, [index, look, scale] {
            return index == 0
                       ? QPixmap::fromImage(NavyCanvas(AtScale(geometry::game::LetterSize, scale)))
                       : DrawLetter(QString::fromStdString(LetterCaption(
                                        static_cast<LetterIndex>(index), look.script)),
                                    look.ink, scale);
        });
}

QPixmap Underline(double scale) {
    static auto* shelf = new cache::ScaledShelf<int>;
    return cache::Keep(*shelf, scale, 0, [scale] { return DrawUnderline(scale); });
}

QString KeyLegendText(Script script) {
    QStringList entries;
    for (const auto& column : LegendColumns) {
        for (const LegendEntry& entry : column) {
            entries << InLegendScript(entry.letter, script) + ' ' +
                           InLegendScript(LegendKeyWord, script) + ' ' +
                           QString::fromUtf8(entry.key);
        }
    }
    return InLegendScript(LegendHeading, script) + QStringLiteral(": ") +
           entries.join(QStringLiteral(", "));
}

QPixmap KeyLegend(double scale, Script script) {
    static auto* shelf = new cache::ScaledShelf<int>;
    return cache::Keep(*shelf, scale, static_cast<int>(script),
                       [scale, script] { return DrawKeyLegend(scale, script); });
}

} // namespace trivel::art
