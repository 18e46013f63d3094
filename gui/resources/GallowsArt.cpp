// The gallows, the ten pieces of the hanged man and the window icon.
#include "ArtCache.h"
#include "ArtKit.h"
#include "Artwork.h"
#include "Geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPointF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace trivel::art {

namespace {

using kit::Mix;
using kit::Navy;

// Light falls from the upper left: each member is bright on its upper/left face and dark on the
// other, with a near-black rim so the wood stands out against the navy window.
QColor WoodAcross(qreal u) {
    static const QColor rim(0x3A, 0x20, 0x0C);
    static const QColor light(0xF4, 0xD0, 0x96);
    static const QColor mid(0xCE, 0x98, 0x58);
    static const QColor dark(0x8C, 0x58, 0x28);
    if (u < 0.12) {
        return Mix(rim, light, u / 0.12);
    }
    if (u < 0.35) {
        return Mix(light, mid, (u - 0.12) / 0.23);
    }
    if (u < 0.85) {
        return Mix(mid, dark, (u - 0.35) / 0.5);
    }
    return Mix(dark, rim, (u - 0.85) / 0.15);
}

// A squared timber from a to b, `thickness` pixels across, with grain along its length. The
// coverage of each pixel is sampled 4 x 4 so slanted members have smooth edges. `unit` is the
// pixels of one design unit: the grain keeps its size in design units at any scale.
void Timber(QImage& image, QPointF a, QPointF b, qreal thickness, std::uint32_t seed,
            qreal unit = 1) {
    const QPointF axis = b - a;
    const qreal length = std::hypot(axis.x(), axis.y());
    if (length <= 0) {
        return;
    }
    const QPointF dir = axis / length;
    const QPointF normal(-dir.y(), dir.x());
    const qreal half = thickness / 2;
    const QRectF box = QRectF(a, b).normalized().adjusted(-half - 1, -half - 1, half + 1, half + 1);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.left())));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.top())));
    const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(box.right())));
    const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(box.bottom())));
    // The across coordinate runs from the lit face (u = 0) to the shaded one (u = 1) whichever
    // way the member points.
    const bool flip = normal.x() + normal.y() < 0;
    QPainter painter(&image);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const QPointF p(x + (sx + 0.5) / 4.0 - a.x(), y + (sy + 0.5) / 4.0 - a.y());
                    const qreal along = p.x() * dir.x() + p.y() * dir.y();
                    const qreal across = p.x() * normal.x() + p.y() * normal.y();
                    if (along >= 0 && along <= length && std::abs(across) <= half) {
                        ++inside;
                    }
                }
            }
            if (inside == 0) {
                continue;
            }
            const QPointF p(x + 0.5 - a.x(), y + 0.5 - a.y());
            const qreal along = p.x() * dir.x() + p.y() * dir.y();
            qreal u = (p.x() * normal.x() + p.y() * normal.y() + half) / thickness;
            if (flip) {
                u = 1 - u;
            }
            QColor colour = WoodAcross(std::clamp(u, 0.0, 1.0));
            // Grain: long streaks (noise stretched along the member) and a faint fine ripple.
            const float streak =
                kit::Fractal(static_cast<float>(along / unit) * 0.07f,
                             static_cast<float>(u * thickness / unit) * 0.9f, 3, seed);
            qreal shade = 0.80 + 0.34 * streak;
            // End grain is darker, so the cut ends of each member read as ends.
            const qreal toEnd = std::min(along, length - along);
            if (toEnd < 1.2 * unit) {
                shade *= 0.55;
            }
            colour = QColor(std::min(255, static_cast<int>(colour.red() * shade)),
                            std::min(255, static_cast<int>(colour.green() * shade)),
                            std::min(255, static_cast<int>(colour.blue() * shade)));
            colour.setAlpha(inside * 255 / 16);
            painter.setPen(Qt::NoPen);
            painter.fillRect(QRect(x, y, 1, 1), colour);
        }
    }
}

// A round nail head with a glint.
void Nail(QPainter& painter, QPointF centre) {
    QRadialGradient gradient(centre + QPointF(-0.4, -0.4), 1.6);
    gradient.setColorAt(0, QColor(0xE8, 0xE8, 0xF0));
    gradient.setColorAt(0.5, QColor(0x80, 0x80, 0x90));
    gradient.setColorAt(1, QColor(0x30, 0x28, 0x28));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, 1.3, 1.3);
}

// Pixel art drawn at any scale: each design pixel becomes a square of the scaled grid, with no
// smoothing, so the drawing stays as crisp as at its own size.
class Dots {
public:
    Dots(QImage& image, QTransform units) : image_(image), units_(units) {}
    void setPixelColor(int x, int y, const QColor& colour) {
        if (units_.isIdentity()) {
            image_.setPixelColor(x, y, colour);
            return;
        }
        const QRect square = units_.mapRect(QRectF(x, y, 1, 1)).toRect();
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(square, colour);
    }
    void setPixelColor(QPoint p, const QColor& colour) { setPixelColor(p.x(), p.y(), colour); }

private:
    QImage& image_;
    QTransform units_;
};

// The hemp rope: three strands seen as a diagonal twist, lighter on the lit side.
void RopeColumn(Dots& image, int left, int top, int bottom) {
    static const QColor light(0xF2, 0xE4, 0xB8);
    static const QColor mid(0xD2, 0xBC, 0x84);
    static const QColor dark(0x7A, 0x62, 0x34);
    for (int y = top; y <= bottom; ++y) {
        for (int i = 0; i < 3; ++i) {
            const bool groove = (y + i) % 3 == 0;
            QColor colour = i == 0 ? light : (i == 1 ? mid : Mix(mid, dark, 0.5));
            if (groove) {
                colour = dark;
            }
            image.setPixelColor(left + i, y, colour);
        }
    }
}

// Above this scale a design pixel is a block the eye sees beside smooth letters: the rope and the
// face are drawn as shapes on the device's own pixels instead, antialiased. At or below it they
// stay the pixel art they were drawn as.
constexpr double SmoothAbove = 2;

// The rope, its turns round the beam and its knot as shapes, in design units, the same colours
// and places as the pixel art.
void SmoothRope(QImage& image, const QTransform& units) {
    static const QColor light(0xF2, 0xE4, 0xB8);
    static const QColor mid(0xD2, 0xBC, 0x84);
    static const QColor dark(0x7A, 0x62, 0x34);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(units);
    painter.setPen(Qt::NoPen);
    // The strands, lit from the left, with the twist's grooves running up to the right.
    const QRectF rope(4, 7, 3, 7);
    QLinearGradient across(rope.topLeft(), rope.topRight());
    across.setColorAt(0, light);
    across.setColorAt(0.5, mid);
    across.setColorAt(1, Mix(mid, dark, 0.5));
    painter.setBrush(across);
    painter.drawRect(rope);
    painter.save();
    painter.setClipRect(rope);
    painter.setPen(QPen(dark, 0.75, Qt::SolidLine, Qt::FlatCap));
    for (qreal y = 6; y <= 17; y += 3) {
        painter.drawLine(QPointF(4, y + 0.5), QPointF(7, y - 2.5));
    }
    painter.restore();
    // Two turns round the beam: slanted bands across it.
    painter.save();
    painter.setClipRect(QRectF(3, 0, 5, 8));
    for (int start = -8; start <= 8; start += 4) {
        const QPointF band[] = {
            {3.0 + start, 8}, {4.0 + start, 8}, {12.0 + start, 0}, {11.0 + start, 0}};
        const QPointF shade[] = {
            {4.0 + start, 8}, {5.0 + start, 8}, {13.0 + start, 0}, {12.0 + start, 0}};
        painter.setBrush(QColor(0xF2, 0xE4, 0xB8));
        painter.drawPolygon(band, 4);
        painter.setBrush(QColor(0xC8, 0xB0, 0x78));
        painter.drawPolygon(shade, 4);
    }
    painter.restore();
    // The knot, a little wider than the rope, rounded, with its wraps across it.
    const QRectF knot(3.4, 11, 4.2, 3.6);
    painter.setPen(QPen(QColor(0x8A, 0x70, 0x3C), 0.8));
    QLinearGradient lit(knot.topLeft(), knot.bottomRight());
    lit.setColorAt(0, QColor(0xE6, 0xD4, 0xA0));
    lit.setColorAt(1, QColor(0xC0, 0xA6, 0x6C));
    painter.setBrush(lit);
    painter.drawRoundedRect(knot, 1.2, 1.2);
    painter.setPen(QPen(QColor(0x8A, 0x70, 0x3C), 0.5));
    painter.drawLine(QPointF(3.8, 12.6), QPointF(7.2, 12.0));
    painter.drawLine(QPointF(3.8, 13.8), QPointF(7.2, 13.2));
}

QPixmap DrawGallows(double scale) {
    const QSize design = geometry::game::Gallows.size();
    QImage image = kit::Canvas(kit::PixelSize(design, scale));
    const QTransform units = kit::DesignUnits(design, scale);
    const qreal k = units.m11();
    auto timber = [&](QPointF a, QPointF b, qreal thickness, std::uint32_t seed) {
        Timber(image, units.map(a), units.map(b), thickness * k, seed, k);
    };
    // Base plank, the brace (its ends tucked under post and beam), the post, then the beam laid
    // over the post top.
    timber({3, 135}, {81, 135}, 7, 11);
    timber({37, 6}, {65, 37}, 6, 13);
    timber({68.5, 2}, {68.5, 132}, 9, 12);
    timber({0, 3.5}, {78, 3.5}, 7, 14);
    // A foot block at the base of the post, so the upright does not stand on a bare edge.
    timber({58, 129.5}, {79, 129.5}, 4, 15);
    Dots dots(image, units);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(units);
        Nail(painter, {66, 3.5});
        Nail(painter, {71, 3.5});
        Nail(painter, {62.5, 34});
        Nail(painter, {40.5, 9});
        Nail(painter, {68.5, 135});
    }
    if (scale > SmoothAbove) {
        SmoothRope(image, units);
        return QPixmap::fromImage(image);
    }
    // The rope wraps the beam above the head and hangs down to just above it (window y 221).
    RopeColumn(dots, 4, 7, 13);
    for (int y = 0; y <= 7; ++y) {
        // Two turns around the beam, drawn as bands across it.
        for (int x = 3; x <= 7; ++x) {
            const int band = (x + y) % 4;
            if (band == 0 || band == 1) {
                dots.setPixelColor(x, y,
                                   band == 0 ? QColor(0xF2, 0xE4, 0xB8) : QColor(0xC8, 0xB0, 0x78));
            }
        }
    }
    // The knot at the rope's end, a little wider than the rope.
    for (int y = 11; y <= 14; ++y) {
        for (int x = 3; x <= 7; ++x) {
            const bool edge = x == 3 || x == 7 || y == 14;
            const bool corner = (x == 3 || x == 7) && (y == 11 || y == 14);
            if (corner) {
                continue;
            }
            dots.setPixelColor(
                x, y,
                edge ? QColor(0x8A, 0x70, 0x3C)
                     : ((x + y) % 2 ? QColor(0xE6, 0xD4, 0xA0) : QColor(0xC0, 0xA6, 0x6C)));
        }
    }
    return QPixmap::fromImage(image);
}

QImage NavyTile(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Navy);
    return image;
}

// A one-pixel wide antialiased white stroke between pixel centres.
void WhiteLine(QImage& image, const QTransform& units, QPointF from, QPointF to,
               qreal width = 1.3) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(units);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

void Pixels(Dots& image, std::initializer_list<QPoint> points, const QColor& colour) {
    for (const QPoint& p : points) {
        image.setPixelColor(p, colour);
    }
}

QPixmap DrawPiece(GallowsPiece piece, double scale) {
    const QSize design = geometry::game::GallowsPiecePlace(piece).size();
    const QSize size = kit::PixelSize(design, scale);
    const QTransform units = kit::DesignUnits(design, scale);
    const QColor white(Qt::white);
    const QColor soft(0xB8, 0xB8, 0xE0);
    switch (piece) {
    case GallowsPiece::Glava: {
        QImage image = NavyTile(size);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(units);
        painter.setPen(QPen(white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(9.5, 9.5), 8.6, 8.6);
        painter.end();
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::Telo: {
        QImage image = NavyTile(size);
        image.fill(white);
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::LRuka: {
        QImage image = NavyTile(size);
        WhiteLine(image, units, {0.5, 0.5}, {22.3, 22.3});
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::DRuka: {
        QImage image = NavyTile(size);
        WhiteLine(image, units, {22.5, 0.5}, {0.7, 22.3});
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::LNoga: {
        QImage image = NavyTile(size);
        WhiteLine(image, units, {0.5, 0.5}, {18.3, 37.2});
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::DNoga: {
        QImage image = NavyTile(size);
        WhiteLine(image, units, {18.5, 0.5}, {0.7, 37.2});
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::DOko:
    case GallowsPiece::LOko:
        if (scale > SmoothAbove) {
            // The cross as two strokes, as wide as the pixels it was drawn with.
            QImage image = NavyTile(size);
            WhiteLine(image, units, {0.5, 0.5}, {2.5, 2.5}, 1.1);
            WhiteLine(image, units, {2.5, 0.5}, {0.5, 2.5}, 1.1);
            return QPixmap::fromImage(image);
        }
        {
            // Crossed-out eyes, pixel by pixel at their own size and twice it: smoothing would only
            // blur them there.
            QImage image = NavyTile(size);
            Dots dots(image, units);
            Pixels(dots, {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}}, white);
            return QPixmap::fromImage(image);
        }
    case GallowsPiece::Nos: {
        QImage image = NavyTile(size);
        image.fill(white);
        Dots(image, units).setPixelColor(0, 0, soft);
        return QPixmap::fromImage(image);
    }
    case GallowsPiece::Usta: {
        QImage image = NavyTile(size);
        if (scale > SmoothAbove) {
            // The turned-down mouth as one smooth curve through the pixels' centres.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(units);
            painter.setPen(QPen(white, 1.0, Qt::SolidLine, Qt::RoundCap));
            QPainterPath curve(QPointF(0.5, 2.6));
            curve.cubicTo(QPointF(1.6, 0.2), QPointF(5.4, 0.2), QPointF(6.5, 2.6));
            painter.drawPath(curve);
            painter.end();
            return QPixmap::fromImage(image);
        }
        Dots dots(image, units);
        Pixels(dots, {{2, 0}, {3, 0}, {4, 0}, {1, 1}, {5, 1}, {0, 2}, {6, 2}}, white);
        Pixels(dots, {{1, 0}, {5, 0}, {0, 1}, {6, 1}}, Mix(Navy, white, 0.35));
        return QPixmap::fromImage(image);
    }
    }
    return {};
}

// The icon's navy tile with a dark rim and a faint inner highlight, in 32-unit space.
void IconTile(QPainter& p) {
    QLinearGradient tile(0, 0, 0, 32);
    tile.setColorAt(0, QColor(0x24, 0x34, 0xC0));
    tile.setColorAt(1, QColor(0x00, 0x00, 0x60));
    p.setPen(QPen(QColor(0x0A, 0x0A, 0x30), 1));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
}

// The hanged man's outline in 32-unit space: head, body, arms and legs.
QPainterPath IconFigure() {
    QPainterPath figure;
    figure.addEllipse(QPointF(9.5, 12.6), 2.4, 2.4);
    figure.moveTo(9.5, 15);
    figure.lineTo(9.5, 20.5);
    figure.moveTo(6.2, 19.3);
    figure.lineTo(9.5, 16.3);
    figure.lineTo(12.8, 19.3);
    figure.moveTo(7, 24.5);
    figure.lineTo(9.5, 20.5);
    figure.lineTo(12, 24.5);
    return figure;
}

// 16 pixels: every piece on whole pixels, since smoothing at this size only blurs it.
QImage DrawIconPixels() {
    QImage image = kit::Canvas({16, 16});
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.5, 0.5);
        IconTile(p);
    }
    const QColor light(0xF4, 0xD0, 0x96);
    const QColor dark(0xA0, 0x68, 0x30);
    auto fill = [&](int x, int y, int w, int h, const QColor& colour) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                image.setPixelColor(i, j, colour);
            }
        }
    };
    fill(3, 2, 11, 1, light); // beam
    fill(3, 3, 11, 1, dark);
    fill(11, 4, 1, 8, light); // post
    fill(12, 4, 1, 8, dark);
    fill(8, 12, 6, 1, light); // base, clear of the feet
    fill(8, 13, 6, 1, dark);
    image.setPixelColor(9, 4, dark); // brace
    image.setPixelColor(10, 5, dark);
    const QColor rope(0xE6, 0xD4, 0xA0);
    image.setPixelColor(5, 4, rope);
    // Head, body, one pixel of each arm and two of each leg: more would run together.
    const QColor white(Qt::white);
    Dots dots(image, QTransform());
    Pixels(dots, {{4, 5}, {5, 5}, {6, 5}, {4, 6}, {6, 6}, {4, 7}, {5, 7}, {6, 7}}, white);
    Pixels(dots, {{5, 8}, {5, 9}, {5, 10}, {4, 9}, {6, 9}}, white);
    Pixels(dots, {{4, 11}, {6, 11}, {3, 12}, {7, 12}}, white);
    return image;
}

// 24 to 63 pixels: the plain outline drawn smoothly in 32-unit space.
QImage DrawIconPlain(int size) {
    QImage image = kit::Canvas({size, size});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    IconTile(p);

    const QColor rim(0x3A, 0x20, 0x0C);
    auto wood = [&](QRectF r) {
        QLinearGradient g(r.topLeft(), r.width() > r.height() ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, QColor(0xF4, 0xD0, 0x96));
        g.setColorAt(1, QColor(0xA0, 0x68, 0x30));
        p.setPen(QPen(rim, 0.8));
        p.setBrush(g);
        p.drawRect(r);
    };
    wood(QRectF(9, 26, 19, 3));   // base
    wood(QRectF(22, 4, 3.5, 22)); // post
    {
        QLinearGradient g(0, 0, 4, 4);
        g.setColorAt(0, QColor(0xF4, 0xD0, 0x96));
        g.setColorAt(1, QColor(0xA0, 0x68, 0x30));
        p.setPen(QPen(rim, 0.8));
        p.setBrush(g);
        const QPointF brace[] = {{15.5, 7}, {18.5, 7}, {22, 10.5}, {22, 13.5}};
        p.drawPolygon(brace, 4);
    }
    wood(QRectF(6, 4, 21.5, 3)); // beam
    p.setPen(QPen(QColor(0xE6, 0xD4, 0xA0), 1.2));
    p.drawLine(QPointF(9.5, 7), QPointF(9.5, 10.2));
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(IconFigure());
    return image;
}

// 64 pixels and up, what software centres show: the tile becomes a strip of film, and the
// gallows is built from the same grained timbers as the game's own, over a soft shadow, with a
// twisted rope and a figure that glows like the board's letters.
QImage DrawIconDetailed(int size) {
    const qreal k = size / 32.0;
    QImage image = kit::Canvas({size, size});
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k, k);
        IconTile(p);
        // Sprocket holes down both edges.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            const qreal y = 4.2 + i * 4.4;
            for (qreal x : {2.6, 27.9}) {
                p.setBrush(QColor(0x00, 0x00, 0x38));
                p.drawRoundedRect(QRectF(x, y, 1.5, 2.2), 0.4, 0.4);
                p.setBrush(QColor(255, 255, 255, 40));
                p.drawRoundedRect(QRectF(x, y + 2.0, 1.5, 0.35), 0.1, 0.1);
            }
        }
    }

    // The members in 32-unit space: base, brace, post, beam, laid in that order.
    struct Member {
        QPointF a, b;
        qreal thickness;
        std::uint32_t seed;
    };
    const Member members[] = {
        {{8.5, 27.5}, {27.5, 27.5}, 3, 21},
        {{15.5, 5.5}, {23, 13}, 2.2, 23},
        {{23.75, 4}, {23.75, 26}, 3.5, 22},
        {{5.5, 5.5}, {27, 5.5}, 3, 24},
    };
    {
        QImage shadow = kit::Canvas({size, size});
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(k, k);
        s.translate(0.7, 0.9);
        for (const Member& m : members) {
            s.setPen(QPen(QColor(0, 0, 0, 170), m.thickness, Qt::SolidLine, Qt::FlatCap));
            s.drawLine(m.a, m.b);
        }
        s.setPen(QPen(QColor(0, 0, 0, 170), 1.4, Qt::SolidLine, Qt::RoundCap));
        s.setBrush(Qt::NoBrush);
        s.drawPath(IconFigure());
        s.end();
        kit::Blur(shadow, std::max(1, static_cast<int>(k * 0.6)));
        QPainter p(&image);
        p.drawImage(0, 0, shadow);
    }
    for (const Member& m : members) {
        Timber(image, m.a * k, m.b * k, m.thickness * k, m.seed);
    }
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k / 4, k / 4);
        for (QPointF nail : {QPointF(22.6, 5.5), QPointF(24.9, 5.5), QPointF(23.75, 27.5),
                             QPointF(22.5, 12), QPointF(16.6, 6.4)}) {
            Nail(p, nail * 4);
        }
    }
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(k, k);
        // The rope, with a strand crossing every 0.8 units, and its turns around the beam.
        p.setPen(QPen(QColor(0xC8, 0xB0, 0x78), 1.3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(9.5, 6.8), QPointF(9.5, 10.4));
        p.setPen(QPen(QColor(0x7A, 0x62, 0x34), 0.22));
        for (qreal y = 7.0; y < 10.2; y += 0.8) {
            p.drawLine(QPointF(8.85, y), QPointF(10.15, y + 0.45));
        }
        p.setPen(QPen(QColor(0xF2, 0xE4, 0xB8), 0.7, Qt::SolidLine, Qt::FlatCap));
        for (qreal x : {8.7, 10.1}) {
            p.drawLine(QPointF(x, 3.9), QPointF(x + 0.6, 7.1));
        }
    }
    {
        // The figure over a light cyan glow.
        QPainterPathStroker stroker;
        stroker.setWidth(1.4 * k);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath outline =
            stroker.createStroke(QTransform::fromScale(k, k).map(IconFigure()));
        const QRect area(0, 0, size, size);
        const QImage glow = kit::Glow(outline, area, QColor(0x80, 0xE0, 0xFF), 0.4 * k,
                                      std::max(1, static_cast<int>(k * 0.7)), 0.9);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(area.topLeft(), glow);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(outline);
    }
    return image;
}

QPixmap DrawIcon(int size) {
    if (size <= 20) {
        return QPixmap::fromImage(DrawIconPixels().scaled(size, size));
    }
    return QPixmap::fromImage(size < 64 ? DrawIconPlain(size) : DrawIconDetailed(size));
}

} // namespace

QPixmap Gallows(double scale) {
    static auto* shelf = new cache::ScaledShelf<int>;
    return cache::Keep(*shelf, scale, 0, [scale] { return DrawGallows(scale); });
}

QPixmap Piece(GallowsPiece piece, double scale) {
    static auto* shelf = new cache::ScaledShelf<GallowsPiece>;
    if (static_cast<std::size_t>(piece) >= GallowsPieceCount) {
        return {};
    }
    return cache::Keep(*shelf, scale, piece, [piece, scale] { return DrawPiece(piece, scale); });
}

QIcon AppIcon() {
    static auto* icon = new QIcon;
    if (icon->isNull()) {
        for (int size : {16, 32, 48, 64}) {
            icon->addPixmap(DrawIcon(size));
        }
    }
    return *icon;
}

QPixmap AppIcon(int size) {
    return DrawIcon(std::max(size, 1));
}

} // namespace trivel::art
