// Drawing helpers shared by the pictures: fonts, text outlines, blur and glow, seeded noise.
#include "ArtKit.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace trivel::art::kit {

QStringList SerifFamilies() {
    return {"Liberation Serif", "DejaVu Serif", "Nimbus Roman", "Times New Roman", "serif"};
}

QStringList SansFamilies() {
    return {"Liberation Sans", "DejaVu Sans", "Nimbus Sans", "Arial", "sans-serif"};
}

QStringList VerdanaFamilies() {
    return {"Verdana", "DejaVu Sans", "Liberation Sans", "sans-serif"};
}

QFont MakeFont(const QStringList& families, qreal pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    // The size is rounded to a whole pixel and never falls below 1: 12.6 gives 13, and 0.3 gives
    // 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPainterPath TextPath(const QString& text, const QFont& font) {
    QPainterPath path;
    // FitAlongBaseline later moves the path by its bounding box, so only the vertical origin
    // matters here: the baseline stays at y = 0 until it is shifted to the target baseline.
    path.addText(0, 0, font, text);
    return path;
}

QPainterPath FitAlongBaseline(const QPainterPath& path, qreal centreX, qreal maxWidth,
                              qreal baseline) {
    const QRectF bounds = path.boundingRect();
    // The factor only ever shrinks. A 200 wide outline in a 150 wide box gets sx = 0.75, and a 100
    // wide one keeps 1.0. An empty path has width 0, so it keeps 1.0 for any box of width 0 or
    // more.
    const qreal sx = bounds.width() > maxWidth ? maxWidth / bounds.width() : 1.0;
    QTransform transform;
    // The scale applies to a point before the translation, so x maps to x * sx + centreX - cx * sx
    // and the box centre cx lands on centreX. With cx = 100, sx = 0.75 and centreX = 60, the
    // centre goes to 75 + 60 - 75 = 60. y is only shifted, so the letter height is unchanged.
    transform.translate(centreX - bounds.center().x() * sx, baseline);
    transform.scale(sx, 1.0);
    return transform.map(path);
}

namespace {

// One box pass along a line of `count` pixels spaced `stride` apart in src, into the packed dst.
// A running sum per channel; the division is a multiply by a 16-bit reciprocal.
void BoxLine(const std::uint32_t* src, std::uint32_t* dst, int count, int stride, int radius) {
    // The divisor is 2r + 1 even at the line ends, so pixels past the edge act as zeros. For r = 1
    // the reciprocal is 65536 / 3 = 21845, and (sum * 21845) >> 16 approximates sum / 3. The
    // window never holds more than 2r + 1 pixels, so sum * reciprocal stays near 255 * 65536 and
    // fits in 32 bits.
    const std::uint32_t reciprocal = (1u << 16) / static_cast<std::uint32_t>(2 * radius + 1);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](std::uint32_t p) {
        sum[0] += p & 0xFF;
        sum[1] += (p >> 8) & 0xFF;
        sum[2] += (p >> 16) & 0xFF;
        sum[3] += p >> 24;
    };
    auto remove = [&](std::uint32_t p) {
        sum[0] -= p & 0xFF;
        sum[1] -= (p >> 8) & 0xFF;
        sum[2] -= (p >> 16) & 0xFF;
        sum[3] -= p >> 24;
    };
    // Seeds the window for output 0 with src[0..radius]. The `i < count` bound keeps lines no
    // longer than the radius in range.
    for (int i = 0; i <= radius && i < count; ++i) {
        add(src[static_cast<std::ptrdiff_t>(i) * stride]);
    }
    // Each step writes dst[i] from the current window and then slides it. It adds the pixel
    // entering on the right for i + 1 and drops src[i - radius] on the left. The cost per pixel
    // therefore does not grow with the radius.
    for (int i = 0; i < count; ++i) {
        auto channel = [&](int c) { return std::min(255u, (sum[c] * reciprocal) >> 16); };
        dst[i] = channel(0) | (channel(1) << 8) | (channel(2) << 16) | (channel(3) << 24);
        if (i + radius + 1 < count) {
            add(src[static_cast<std::ptrdiff_t>(i + radius + 1) * stride]);
        }
        if (i - radius >= 0) {
            remove(src[static_cast<std::ptrdiff_t>(i - radius) * stride]);
        }
    }
}

} // namespace

void Blur(QImage& image, int radius) {
    if (radius <= 0 || image.isNull()) {
        return;
    }
    // In this format each pixel is one 32-bit 0xAARRGGBB word with its colour premultiplied by
    // alpha, which is what BoxLine's byte shifts assume.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const int w = image.width();
    const int h = image.height();
    // The row pitch in pixels can exceed the width, so the column passes step by it rather than by
    // w.
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    // This is a scratch line long enough for a row or a column. BoxLine cannot write in place,
    // because it still removes src[i - radius] after dst[i] has been written.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
    // Each pass blurs every row and then every column. The column pass starts at bits + x and
    // walks down with the row pitch.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
            BoxLine(row, line.data(), w, 1, radius);
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            BoxLine(bits + x, line.data(), h, stride, radius);
            for (int y = 0; y < h; ++y) {
                bits[static_cast<std::ptrdiff_t>(y) * stride + x] =
                    line[static_cast<std::size_t>(y)];
            }
        }
    }
}

void Gain(QImage& image, qreal factor) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = row[x];
            // Alpha is scaled and clamped, so factor 1.5 turns alpha 200 into 255 rather than 300.
            const int a = std::min(255, static_cast<int>(std::lround((p >> 24) * factor)));
            auto channel = [&](int shift) {
                const int v = static_cast<int>(std::lround(((p >> shift) & 0xFF) * factor));
                // Each colour is capped at the new alpha, which keeps the premultiplied rule
                // colour <= alpha. Red 200 under factor 1.5 with alpha 255 becomes 255.
                return static_cast<std::uint32_t>(std::min(a, v));
            };
            row[x] = channel(0) | (channel(8) << 8) | (channel(16) << 16) |
                     (static_cast<std::uint32_t>(a) << 24);
        }
    }
}

QImage Canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so the canvas must be filled before anything is
    // drawn on it.
    image.fill(Qt::transparent);
    return image;
}

QImage Glow(const QPainterPath& path, const QRect& area, const QColor& colour, qreal spread,
            int radius, qreal gain) {
    QImage glow = Canvas(area.size());
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        // The canvas covers only `area`, so the painter is shifted back by its corner. With the
        // area at (10, 20), a path point at (15, 25) lands on pixel (5, 5).
        p.translate(-area.topLeft());
        p.fillPath(path, colour);
        if (spread > 0) {
            // The pen is centred on the outline, so the shape grows by spread / 2 on every side,
            // with rounded corners.
            p.strokePath(path, QPen(colour, spread, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    Blur(glow, radius);
    if (gain != 1.0) {
        Gain(glow, gain);
    }
    return glow;
}

QSize PixelSize(QSize design, double scale) {
    // Each side is rounded and never falls below 1. A 35 x 30 design at scale 1.5 gives 52.5,
    // rounded to 53, by 45.
    return QSize(std::max(1, static_cast<int>(std::lround(design.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(design.height() * scale))));
}

QTransform DesignUnits(QSize design, double scale) {
    const QSize pixels = PixelSize(design, scale);
    // The factors come from the rounded pixel size rather than from `scale` itself, so the design
    // edges fall exactly on the pixel edges. 35 units map to 53 pixels (about 1.514 per unit)
    // across and 30 to 45 (1.5) down.
    return QTransform::fromScale(pixels.width() / static_cast<qreal>(design.width()),
                                 pixels.height() / static_cast<qreal>(design.height()));
}

namespace {
// The device pixels of a design area under the painter's transform, and the blur radius in them.
QRect DeviceArea(const QPainter& painter, const QRectF& area) {
    // toAlignedRect grows the mapped rectangle to whole pixels so that the area is fully covered.
    return painter.transform().mapRect(area).toAlignedRect();
}
int DeviceRadius(const QPainter& painter, int radius) {
    // The radius follows the x scale only. A nonzero radius never rounds to 0: radius 2 at scale
    // 0.2 gives 0.4, kept at 1, while radius 3 at scale 1.5 gives 4.5, rounded to 5.
    return std::max(radius > 0 ? 1 : 0,
                    static_cast<int>(std::lround(radius * painter.transform().m11())));
}
} // namespace

void DrawGlow(QPainter& painter, const QPainterPath& path, const QRectF& area, const QColor& colour,
              qreal spread, int radius, qreal gain) {
    const QTransform units = painter.transform();
    const QRect device = DeviceArea(painter, area);
    // The path and the spread are converted into device pixels up front, so Glow works entirely on
    // the device grid.
    const QImage glow = Glow(units.map(path), device, colour, spread * units.m11(),
                             DeviceRadius(painter, radius), gain);
    painter.save();
    // The glow is already in device pixels, so it is drawn with no transform. save/restore give
    // the caller back its own transform.
    painter.resetTransform();
    painter.drawImage(device.topLeft(), glow);
    painter.restore();
}

void DrawShadow(QPainter& painter, const QPainterPath& path, const QRectF& area, QPointF offset,
                const QColor& colour, int radius) {
    const QTransform units = painter.transform();
    const QRect device = DeviceArea(painter, area);
    QImage shadow = Canvas(device.size());
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-device.topLeft());
        // The canvas transform becomes the design-to-device transform followed by the shift to the
        // canvas corner. The offset is added before that, so it is in design units.
        p.setTransform(units, true);
        p.fillPath(path.translated(offset), colour);
    }
    Blur(shadow, DeviceRadius(painter, radius));
    painter.save();
    painter.resetTransform();
    painter.drawImage(device.topLeft(), shadow);
    painter.restore();
}

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed ^ 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    // A 13-bit rotation. x and y enter at different steps, so Hash(x, y) and Hash(y, x) generally
    // differ.
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

namespace {

float Lattice(int x, int y, std::uint32_t seed) {
    // The top 24 bits are divided by 2^24, giving values in [0, 1) in steps of 2^-24; 24 bits are
    // exactly representable in a float.
    return static_cast<float>(Hash(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

float Smooth(float t) {
    // This is 3t² − 2t³: 0 maps to 0, 0.5 to 0.5 and 1 to 1. The slope is zero at both ends, so
    // neighbouring cells join without creases.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float Noise(float x, float y, std::uint32_t seed) {
    // floor, not truncation, keeps negative coordinates correct: x = -0.25 falls in cell -1 with
    // fraction 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    // The bilinear blend of the four corners never leaves the range of those corners, so the
    // result stays in [0, 1).
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave shifts the seed by 101 * i so it reads a different lattice. The weights run
        // 1, 0.5, 0.25 ..., and with three octaves total = 1.75 divides the sum back into 0..1.
        // Zero or negative octaves give 0.
        sum += Noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

std::vector<float> SmoothField(QSize size, int step, const std::function<float(float, float)>& f) {
    const int w = std::max(0, size.width());
    const int h = std::max(0, size.height());
    step = std::max(1, step);
    // The two extra samples give the last pixels a right and a lower neighbour. For w = 10 and
    // step 4 there are samples at 0, 4, 8 and 12, and pixel 9 blends the ones at 8 and 12.
    const int gw = w / step + 2;
    const int gh = h / step + 2;
    std::vector<float> grid(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            grid[static_cast<std::size_t>(gy * gw + gx)] =
                f(static_cast<float>(gx * step), static_cast<float>(gy * step));
        }
    }
    std::vector<float> field(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const float inv = 1.0f / static_cast<float>(step);
    for (int y = 0; y < h; ++y) {
        const int gy = y / step;
        // For step 4 and y = 6: gy = 1 and ty = 0.5, halfway between the samples at 4 and 8.
        const float ty = static_cast<float>(y % step) * inv;
        const float* top = &grid[static_cast<std::size_t>(gy * gw)];
        const float* bottom = top + gw;
        for (int x = 0; x < w; ++x) {
            const int gx = x / step;
            const float tx = static_cast<float>(x % step) * inv;
            const float upper = top[gx] + (top[gx + 1] - top[gx]) * tx;
            const float lower = bottom[gx] + (bottom[gx + 1] - bottom[gx]) * tx;
            field[static_cast<std::size_t>(y * w + x)] = upper + (lower - upper) * ty;
        }
    }
    return field;
}

QColor Mix(const QColor& a, const QColor& b, qreal t) {
    // t is clamped, and each channel, alpha included, is rounded. For t = 0.5, 0 and 255 give
    // 127.5, rounded to 128.
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace trivel::art::kit
