// Pictures of the secondary windows: about box, score notice, score table and its close button.
#include "ArtCache.h"
#include "ArtKit.h"
#include "Artwork.h"
#include "Catalogue.h"
#include "Geometry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#ifndef TRIVEL_VERSION
#define TRIVEL_VERSION "0.0.0"
#endif

namespace trivel::art {

namespace {

using kit::Mix;
namespace table = geometry::table;

// Mixes two opaque colours and adds grain, without QColor's overhead in the per-pixel loops.
QRgb Shade(QRgb a, QRgb b, float t, int grainRed, int grainRest) {
    auto lerp = [t](int u, int v, int grain) {
        return std::clamp(static_cast<int>(static_cast<float>(u) + static_cast<float>(v - u) * t +
                                           static_cast<float>(grain) + 0.5f),
                          0, 255);
    };
    return qRgb(lerp(qRed(a), qRed(b), grainRed), lerp(qGreen(a), qGreen(b), grainRest),
                lerp(qBlue(a), qBlue(b), grainRest));
}

// The marbled blue of the score table. The close button is cut from the same texture at its own
// place, so it sits on the background without a seam.
QImage DrawBlueTexture(double scale) {
    const QSize design = table::Client;
    QImage image(kit::PixelSize(design, scale), QImage::Format_ARGB32_Premultiplied);
    const QRgb deep = qRgb(0x04, 0x16, 0x6A);
    const QRgb bright = qRgb(0x22, 0x4C, 0xC4);
    // The marble is a field over design units, so a larger table shows the same pattern, finer.
    const auto k = static_cast<float>(image.width()) / static_cast<float>(design.width());
    const std::vector<float> marble = kit::SmoothField(image.size(), 3, [k](float x, float y) {
        const float ux = x / k;
        const float uy = y / k;
        const float warp = kit::Fractal(ux / 70.0f, uy / 70.0f, 3, 401);
        return kit::Fractal(ux / 38.0f + 2.6f * warp, uy / 110.0f, 4, 402);
    });
    const float cx = static_cast<float>(image.width()) / 2.0f;
    const float cy = static_cast<float>(image.height()) / 2.0f;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Darker towards the rim, so the middle where the names stand is the lightest.
            const float dx = (static_cast<float>(x) - cx) / cx;
            const float dy = (static_cast<float>(y) - cy) / cy;
            const float vignette = 1.0f - 0.28f * (dx * dx * 0.6f + dy * dy);
            const float m = marble[static_cast<std::size_t>(y * image.width() + x)];
            const float t = std::clamp(0.15f + 0.85f * m, 0.0f, 1.0f) * vignette;
            const int grain = static_cast<int>(kit::Hash(x, y, 403) % 7) - 3;
            row[x] = Shade(deep, bright, t, grain, grain);
        }
    }
    return image;
}

// The marbled blue of the score table. The close button is cut from the same texture at its own
// place, so it sits on the background without a seam. The texture of the last scale is kept: the
// background and the button's three looks are cut from it one after the other.
QImage BlueTexture(double scale) {
    struct Kept {
        double scale = 0;
        QImage image;
    };
    static auto* kept = new Kept;
    if (kept->scale != scale || kept->image.isNull()) {
        kept->image = DrawBlueTexture(scale);
        kept->scale = scale;
    }
    return kept->image;
}

// A word of a picture, written in Latin here, in the script it is drawn for.
QString Word(const char* latin, Script script) {
    return QString::fromStdString(TextInScript(latin, script));
}

// Draws text centred, left- or right-aligned on a point of its baseline.
enum class Align { Left, Centre, Right };
void Text(QPainter& painter, const QFont& font, const QColor& colour, QPointF at, Align align,
          const QString& text) {
    const QFontMetricsF metrics(font, painter.device());
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = at.x();
    if (align == Align::Centre) {
        x -= width / 2;
    } else if (align == Align::Right) {
        x -= width;
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, at.y()), text);
}

QPixmap DrawScoreTableBackground(double scale, Script script) {
    QImage image = BlueTexture(scale).copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(kit::DesignUnits(table::Client, scale));

    // A raised rim: the window has no frame of its own.
    painter.setPen(QPen(QColor(0x00, 0x00, 0x38), 1));
    painter.setBrush(Qt::NoBrush);
    const qreal w = table::Client.width();
    const qreal h = table::Client.height();
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    painter.setPen(QPen(QColor(0x90, 0xB0, 0xFF, 150), 1));
    painter.drawLine(QPointF(1.5, 1.5), QPointF(w - 1.5, 1.5));
    painter.drawLine(QPointF(1.5, 1.5), QPointF(1.5, h - 1.5));
    painter.setPen(QPen(QColor(0x00, 0x00, 0x40, 170), 1));
    painter.drawLine(QPointF(1.5, h - 1.5), QPointF(w - 1.5, h - 1.5));
    painter.drawLine(QPointF(w - 1.5, 1.5), QPointF(w - 1.5, h - 1.5));

    // Faint bands on every other row help the eye from a name to its points.
    for (int rank = 1; rank <= table::RowsPerColumn; rank += 2) {
        const qreal top = table::RowTop(rank) - 3;
        for (const qreal left : {10.0, 10.0 + table::HalfWidth}) {
            painter.fillRect(QRectF(left, top, table::HalfWidth - 20, 20),
                             QColor(0xFF, 0xFF, 0xFF, 16));
        }
    }

    // The divider: a light line with a dark one beside it, fading out at both ends.
    const qreal middle = table::HalfWidth;
    for (const auto& [x, colour] : {std::pair{middle - 1, QColor(0x00, 0x00, 0x30)},
                                    std::pair{middle, QColor(0xB0, 0xC8, 0xFF)}}) {
        QLinearGradient fade(0, 8, 0, h - 8);
        QColor clear = colour;
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(0.08, colour);
        fade.setColorAt(0.92, colour);
        fade.setColorAt(1, clear);
        painter.fillRect(QRectF(x, 8, 1, h - 16), fade);
    }

    const QFont heading = kit::MakeFont(kit::VerdanaFamilies(), 12, QFont::Bold);
    QFont rank;
    rank.setFamilies(kit::VerdanaFamilies());
    rank.setPointSize(8);
    rank.setBold(true);
    // The ranks share the baseline of the rows' labels, whose top edge is the row's top.
    const qreal ascent = QFontMetricsF(rank, &image).ascent();
    const QColor gold(0xFF, 0xE0, 0x70);
    const QColor rule(0xFF, 0xE0, 0x70, 150);
    const qreal headingY = table::HeadingBaseline;
    for (int half = 0; half < 2; ++half) {
        const qreal dx = table::HalfWidth * half;
        const qreal name = table::NameLeft + dx;
        const qreal points = table::PointsCentre + dx;
        // The heading over the rank numbers starts near the half's left edge.
        const qreal place = 14 + dx;
        const QColor shade(0, 0, 0x30, 180);
        Text(painter, heading, shade, {place + 1, headingY + 1}, Align::Left,
             Word("Mesto", script));
        Text(painter, heading, shade, {name + 1, headingY + 1}, Align::Left, Word("Ime", script));
        Text(painter, heading, shade, {points + 1, headingY + 1}, Align::Centre,
             Word("Poena", script));
        Text(painter, heading, gold, {place, headingY}, Align::Left, Word("Mesto", script));
        Text(painter, heading, gold, {name, headingY}, Align::Left, Word("Ime", script));
        Text(painter, heading, gold, {points, headingY}, Align::Centre, Word("Poena", script));
        painter.fillRect(QRectF(12 + dx, headingY + 6, table::HalfWidth - 24, 1), rule);
        for (int row = 1; row <= table::RowsPerColumn; ++row) {
            const int number = half * table::RowsPerColumn + row;
            const qreal baseline = table::RowTop(row) + ascent;
            Text(painter, rank, QColor(0xC8, 0xD8, 0xFF), {table::RankRight + dx, baseline},
                 Align::Right, QString::number(number) + '.');
        }
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap DrawCloseButton(CloseButtonLook look, double scale, Script script) {
    const QSize size = table::CloseButton.size();
    // Cut where the button sits on the scaled table, at the size the window gives it there.
    QImage image = BlueTexture(scale).copy(geometry::Scaled(table::CloseButton, scale));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(QTransform::fromScale(image.width() / static_cast<qreal>(size.width()),
                                               image.height() / static_cast<qreal>(size.height())));
    const bool pressed = look == CloseButtonLook::Pressed;
    const QRectF frame(0.5, 0.5, 48, 21);
    QColor border;
    QColor tint;
    switch (look) {
    case CloseButtonLook::Normal:
        border = QColor(0xD0, 0xE0, 0xFF, 120);
        tint = QColor(0x00, 0x00, 0x40, 50);
        break;
    case CloseButtonLook::Hover:
        border = QColor(0xFF, 0xE0, 0x40, 220);
        tint = QColor(0x60, 0x00, 0x20, 60);
        break;
    case CloseButtonLook::Pressed:
        border = QColor(0xFF, 0xE0, 0x40, 255);
        tint = QColor(0x00, 0x00, 0x30, 110);
        break;
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(tint);
    painter.drawRoundedRect(frame, 5, 5);

    const QFont font = kit::MakeFont(kit::SansFamilies(), 12, QFont::Bold);
    const qreal shift = pressed ? 1 : 0;
    const QPainterPath word = kit::FitAlongBaseline(kit::TextPath(Word("Zatvori", script), font),
                                                    24.5 + shift, 40, 15.5 + shift);
    switch (look) {
    case CloseButtonLook::Normal:
        kit::DrawGlow(painter, word, QRectF(QPoint(), size), QColor(0xC0, 0xE0, 0xFF), 1.5, 2, 1.3);
        painter.fillPath(word, Qt::white);
        break;
    case CloseButtonLook::Hover:
        kit::DrawGlow(painter, word, QRectF(QPoint(), size), QColor(0xFF, 0x28, 0x00), 1.0, 2, 1.5);
        painter.fillPath(word, QColor(0xFF, 0xFF, 0x00));
        break;
    case CloseButtonLook::Pressed:
        painter.fillPath(word, QColor(0xFF, 0xFF, 0x00));
        break;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// A dark red texture with strips of film along the top and bottom edges, `size` and `strip` in
// design units, drawn at `scale` pixels per unit.
QImage RedTexture(QSize size, int strip, double scale) {
    QImage image(kit::PixelSize(size, scale), QImage::Format_ARGB32_Premultiplied);
    const QTransform units = kit::DesignUnits(size, scale);
    const auto k = static_cast<float>(units.m11());
    const int stripPixels = static_cast<int>(std::lround(strip * units.m22()));
    const QRgb deep = qRgb(0x24, 0x02, 0x06);
    const QRgb warm = qRgb(0x70, 0x0E, 0x18);
    const QRgb film = qRgb(0x0C, 0x02, 0x02);
    const float cx = static_cast<float>(image.width()) / 2.0f;
    const float cy = static_cast<float>(image.height()) / 2.0f;
    const std::vector<float> cloth = kit::SmoothField(image.size(), 3, [k](float x, float y) {
        const float warp = kit::Fractal(x / k / 60.0f, y / k / 60.0f, 3, 501);
        return kit::Fractal(x / k / 45.0f + 2.0f * warp, y / k / 45.0f, 4, 502);
    });
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const float dx = (static_cast<float>(x) - cx) / cx;
            const float dy = (static_cast<float>(y) - cy) / cy;
            const float light = 1.0f - 0.45f * (dx * dx * 0.7f + dy * dy);
            const int grain = static_cast<int>(kit::Hash(x, y, 503) % 9) - 4;
            const float v = cloth[static_cast<std::size_t>(y * image.width() + x)];
            const float t = std::clamp((0.1f + 0.9f * v) * light, 0.0f, 1.0f);
            row[x] = Shade(deep, warm, t, grain, grain / 2);
            if (y < stripPixels || y >= image.height() - stripPixels) {
                // The film strips: the same cloth, mostly in shadow.
                row[x] = Shade(film, row[x], 0.25f, 0, 0);
            }
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(units);
    for (const int top : {0, size.height() - strip}) {
        // Sprocket holes, lit from above so they look punched through.
        for (int x = 6; x + 9 < size.width(); x += 16) {
            const QRectF hole(x + 0.5, top + (strip - 8) / 2.0 + 0.5, 9, 7);
            QLinearGradient inside(hole.topLeft(), hole.bottomLeft());
            inside.setColorAt(0, QColor(0x10, 0x00, 0x00));
            inside.setColorAt(1, QColor(0x5A, 0x26, 0x20));
            painter.setPen(QPen(QColor(0x90, 0x40, 0x30, 120), 1));
            painter.setBrush(inside);
            painter.drawRoundedRect(hole, 2, 2);
        }
        const qreal edge = top == 0 ? strip - 0.5 : top + 0.5;
        painter.setPen(QPen(QColor(0xC0, 0x70, 0x40, 110), 1));
        painter.drawLine(QPointF(0, edge), QPointF(size.width(), edge));
    }
    painter.end();
    return image;
}

// The words of the about picture: drawn, and read out to screen readers.
struct AboutWords {
    explicit AboutWords(Script script)
        : maker(Word("SOLVARO", script)), title(Word("TRIVEL", script)),
          tagline(Word("Igra pogađanja naslova filmova", script)),
          version(Word("Verzija %1", script).arg(QStringLiteral(TRIVEL_VERSION))),
          // The licences: the game's own, and that of the music it ships, whose full text lies
          // beside the pieces.
          notice(Word("© 2026 Autori igre Trivel · licenca GPL-3.0 ili novija", script)),
          musicNotice(Word("Muzika: GPL-2.0 (Muzika/COPYRIGHT-openmsx.txt)", script)) {}
    QString maker;
    QString title;
    QString tagline;
    QString version;
    QString notice;
    QString musicNotice;
};
const AboutWords& AboutLines(Script script) {
    static const AboutWords latin(Script::Latin);
    static const AboutWords cyrillic(Script::Cyrillic);
    return script == Script::Cyrillic ? cyrillic : latin;
}

QPixmap DrawAboutPicture(double scale, Script script) {
    const QSize size = geometry::about::Picture;
    constexpr int strip = 18;
    QImage image = RedTexture(size, strip, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(kit::DesignUnits(size, scale));

    // The maker's name above the title, spaced out in old gold.
    QFont small = kit::MakeFont(kit::SerifFamilies(), 15, QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    const QPainterPath maker =
        kit::FitAlongBaseline(kit::TextPath(AboutLines(script).maker, small), 182.5, 200, 45);
    painter.fillPath(maker.translated(1, 1), QColor(0, 0, 0, 150));
    painter.fillPath(maker, QColor(0xE8, 0xC0, 0x70));

    // The title: a soft black shadow, a red halo, a red face lit from above and a pale rim.
    const QFont big = kit::MakeFont(kit::SerifFamilies(), 70, QFont::Bold);
    const QPainterPath title =
        kit::FitAlongBaseline(kit::TextPath(AboutLines(script).title, big), 182.5, 320, 108);
    const QRectF box = title.boundingRect();
    // Shadow and halo are worked out only around the title, where they can reach.
    const QRect halo = box.toAlignedRect().adjusted(-20, -20, 20, 20) & QRect(QPoint(), size);
    kit::DrawShadow(painter, title, halo, {3, 4}, QColor(0, 0, 0, 230), 3);
    kit::DrawGlow(painter, title, halo, QColor(0xFF, 0x30, 0x10), 4, 5, 1.1);
    QLinearGradient face(0, box.top(), 0, box.bottom());
    face.setColorAt(0, QColor(0xFF, 0x80, 0x70));
    face.setColorAt(0.45, QColor(0xFF, 0x20, 0x18));
    face.setColorAt(0.55, QColor(0xD8, 0x08, 0x10));
    face.setColorAt(1, QColor(0x8C, 0x00, 0x08));
    painter.fillPath(title, face);
    painter.strokePath(title, QPen(QColor(0xFF, 0xD0, 0xB0, 150), 1));

    const QFont tagline = kit::MakeFont(kit::SerifFamilies(), 16, QFont::Normal);
    QFont italic = tagline;
    italic.setItalic(true);
    Text(painter, italic, QColor(0xF8, 0xE0, 0xC8), {182.5, 138}, Align::Centre,
         AboutLines(script).tagline);
    const QFont plain = kit::MakeFont(kit::SansFamilies(), 12, QFont::Normal);
    Text(painter, plain, QColor(0xE8, 0xB8, 0xA0), {182.5, 158}, Align::Centre,
         AboutLines(script).version);
    const QFont fine = kit::MakeFont(kit::SansFamilies(), 11, QFont::Normal);
    Text(painter, fine, QColor(0xC8, 0x98, 0x88), {182.5, 180}, Align::Centre,
         AboutLines(script).notice);
    Text(painter, fine, QColor(0xC8, 0x98, 0x88), {182.5, 194}, Align::Centre,
         AboutLines(script).musicNotice);
    painter.end();
    return QPixmap::fromImage(image);
}

QPolygonF StarPoints(QPointF centre, qreal outer, qreal inner) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal r = i % 2 == 0 ? outer : inner;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return star;
}

// A four-pointed glint.
void Twinkle(QPainter& painter, QPointF at, qreal r) {
    QPainterPath spark;
    spark.moveTo(at + QPointF(0, -r));
    spark.quadTo(at, at + QPointF(r, 0));
    spark.quadTo(at, at + QPointF(0, r));
    spark.quadTo(at, at + QPointF(-r, 0));
    spark.quadTo(at, at + QPointF(0, -r));
    painter.fillPath(spark, QColor(0xFF, 0xFF, 0xF0, 230));
}

QPixmap DrawScoreNotice(double scale, Script script) {
    const QSize size = geometry::notice::Client;
    QImage image(kit::PixelSize(size, scale), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(kit::DesignUnits(size, scale));

    // Frame: a dark gold band with a bevel, then the card inside it.
    QLinearGradient frame(0, 0, 228, 153);
    frame.setColorAt(0, QColor(0xE8, 0xA8, 0x10));
    frame.setColorAt(1, QColor(0x98, 0x60, 0x00));
    painter.fillRect(QRect(QPoint(), size), frame);
    painter.setPen(QPen(QColor(0x50, 0x30, 0x00), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, 227, 152));
    const QRectF card(5.5, 5.5, 217, 142);
    const QPointF centre(114, 84);
    QRadialGradient glow(centre, 130);
    glow.setColorAt(0, QColor(0xFF, 0xFC, 0xC0));
    glow.setColorAt(0.55, QColor(0xFF, 0xEC, 0x50));
    glow.setColorAt(1, QColor(0xFF, 0xD0, 0x10));
    painter.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
    painter.setBrush(glow);
    painter.drawRoundedRect(card, 5, 5);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xE0, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), 4, 4);

    // Rays from the star, alternately a shade lighter, clipped to the card.
    painter.save();
    painter.setClipRect(card.adjusted(1, 1, -1, -1));
    for (int i = 0; i < 24; i += 2) {
        const qreal a0 = i * std::numbers::pi / 12;
        const qreal a1 = (i + 1) * std::numbers::pi / 12;
        QPolygonF wedge;
        wedge << centre << centre + QPointF(200 * std::cos(a0), 200 * std::sin(a0))
              << centre + QPointF(200 * std::cos(a1), 200 * std::sin(a1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 60));
        painter.drawPolygon(wedge);
    }
    painter.restore();

    // The star: a soft shadow, then ten facets, each point lit on one side and shaded on the other.
    const QPolygonF star = StarPoints(centre, 47, 20);
    QPainterPath starPath;
    starPath.addPolygon(star);
    starPath.closeSubpath();
    kit::DrawShadow(painter, starPath, QRectF(QPoint(), size), {2, 3},
                    QColor(0x90, 0x40, 0x00, 170), 3);
    for (int i = 0; i < 10; ++i) {
        QPolygonF facet;
        facet << centre << star[i] << star[(i + 1) % 10];
        QLinearGradient shade(centre, star[i % 2 == 0 ? i : (i + 1) % 10]);
        const bool lit = i % 2 == 0;
        shade.setColorAt(0, lit ? QColor(0xFF, 0xC8, 0x40) : QColor(0xFF, 0x9A, 0x10));
        shade.setColorAt(1, lit ? QColor(0xFF, 0xA8, 0x20) : QColor(0xE8, 0x68, 0x00));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(facet);
    }
    painter.strokePath(
        starPath, QPen(QColor(0xB0, 0x40, 0x00), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

    Twinkle(painter, {40, 62}, 6);
    Twinkle(painter, {188, 58}, 7);
    Twinkle(painter, {176, 128}, 5);
    Twinkle(painter, {52, 128}, 4);

    // The band where the game writes the score: a pale ribbon across the star keeps the text
    // readable.
    const QRectF band = geometry::notice::Ribbon;
    QPainterPath ribbon;
    ribbon.addRoundedRect(band, 4, 4);
    painter.fillPath(ribbon.translated(0, 1.5), QColor(0x90, 0x50, 0x00, 90));
    QLinearGradient paper(0, band.top(), 0, band.bottom());
    paper.setColorAt(0, QColor(0xFF, 0xFF, 0xF0, 235));
    paper.setColorAt(1, QColor(0xFF, 0xF0, 0xC0, 235));
    painter.fillPath(ribbon, paper);
    painter.strokePath(ribbon, QPen(QColor(0xD0, 0x80, 0x10), 1));

    // The heading: blue capitals on a white outline, like a sticker.
    const QFont font = kit::MakeFont(kit::SansFamilies(), 27, QFont::Black);
    const QPainterPath word =
        kit::FitAlongBaseline(kit::TextPath(Word("POGODAK!", script), font), 114, 196, 36);
    painter.fillPath(word.translated(1.5, 2), QColor(0x80, 0x50, 0x00, 120));
    painter.strokePath(word, QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF box = word.boundingRect();
    QLinearGradient blue(0, box.top(), 0, box.bottom());
    blue.setColorAt(0, QColor(0x40, 0x80, 0xFF));
    blue.setColorAt(1, QColor(0x00, 0x20, 0xB8));
    painter.fillPath(word, blue);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QString AboutText(Script script) {
    const AboutWords& w = AboutLines(script);
    return w.maker + ' ' + w.title + '\n' + w.tagline + '\n' + w.version + '\n' + w.notice + '\n' +
           w.musicNotice;
}

// Each picture with words is kept for each script.
QPixmap AboutPicture(double scale, Script script) {
    static auto* shelf = new cache::ScaledShelf<Script>;
    return cache::Keep(*shelf, scale, script,
                       [scale, script] { return DrawAboutPicture(scale, script); });
}

QPixmap ScoreNotice(double scale, Script script) {
    static auto* shelf = new cache::ScaledShelf<Script>;
    return cache::Keep(*shelf, scale, script,
                       [scale, script] { return DrawScoreNotice(scale, script); });
}

QPixmap ScoreTableBackground(double scale, Script script) {
    static auto* shelf = new cache::ScaledShelf<Script>;
    return cache::Keep(*shelf, scale, script,
                       [scale, script] { return DrawScoreTableBackground(scale, script); });
}

QPixmap CloseButton(CloseButtonLook look, double scale, Script script) {
    static auto* shelf = new cache::ScaledShelf<std::pair<CloseButtonLook, Script>>;
    if (look != CloseButtonLook::Normal && look != CloseButtonLook::Hover &&
        look != CloseButtonLook::Pressed) {
        return {};
    }
    return cache::Keep(*shelf, scale, std::pair{look, script},
                       [look, scale, script] { return DrawCloseButton(look, scale, script); });
}

} // namespace trivel::art
