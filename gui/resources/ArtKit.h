// Drawing helpers shared by the pictures: fonts, text outlines, blur and glow, seeded noise.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <vector>

namespace trivel::art::kit {

inline const QColor Navy{0x00, 0x00, 0x80};

// Font families tried in order; the first installed one wins, the generic name catches the rest.
QStringList SerifFamilies();
QStringList SansFamilies();
QStringList VerdanaFamilies();

// A font of the families above at a pixel size, antialiased and unhinted so outlines are smooth.
QFont MakeFont(const QStringList& families, qreal pixelSize, QFont::Weight weight);

// The outline of a text with its baseline at y = 0 and its pen start at x = 0.
QPainterPath TextPath(const QString& text, const QFont& font);

// Places an outline inside a box: scaled down along x only when it is wider than the box (a
// condensed look that keeps the letter height), centred horizontally, baseline at `baseline`.
QPainterPath FitAlongBaseline(const QPainterPath& path, qreal centreX, qreal maxWidth,
                              qreal baseline);

// Three passes of a box blur, close to a gaussian of about radius * 1.7. Works in place on a
// premultiplied picture; pixels beyond the edge count as transparent.
void Blur(QImage& image, int radius);

// Multiplies every pixel of a premultiplied picture, clamped so it stays valid premultiplied.
void Gain(QImage& image, qreal factor);

// A soft halo of an outline: the shape filled (and widened by `spread`), blurred and brightened.
// Only `area` is worked on; draw the result at area.topLeft().
QImage Glow(const QPainterPath& path, const QRect& area, const QColor& colour, qreal spread,
            int radius, qreal gain);

// A blank transparent premultiplied canvas.
QImage Canvas(QSize size);

// The pixels of a picture designed at `design` units and drawn at `scale` pixels per unit, and the
// transform a painter takes to draw on them in design units. Pictures are drawn this way at any
// scale, so that a large one has edges as sharp as a small one.
QSize PixelSize(QSize design, double scale);
QTransform DesignUnits(QSize design, double scale);

// Draws Glow() of a path given in the painter's (design) units, worked out on the device's own
// pixels: the glow's reach grows with the scale, and its blur stays as smooth. `area` is in design
// units too.
void DrawGlow(QPainter& painter, const QPainterPath& path, const QRectF& area, const QColor& colour,
              qreal spread, int radius, qreal gain);

// Draws a soft shadow of `path` (design units) offset by `offset`, blurred by `radius` units.
void DrawShadow(QPainter& painter, const QPainterPath& path, const QRectF& area, QPointF offset,
                const QColor& colour, int radius);

// Deterministic value noise in 0..1: the same arguments give the same value on every run.
float Noise(float x, float y, std::uint32_t seed);
// Several octaves of Noise, each twice as fine and half as strong, in 0..1.
float Fractal(float x, float y, int octaves, std::uint32_t seed);
// A well mixed 32-bit hash of a lattice point, for sparse speckles.
std::uint32_t Hash(int x, int y, std::uint32_t seed);

// Samples a smooth field every `step` pixels and fills in between by linear interpolation, which
// is indistinguishable for fields that change slowly and many times cheaper. Row-major, w * h.
std::vector<float> SmoothField(QSize size, int step, const std::function<float(float, float)>& f);

// Mixes two colours; t = 0 gives a, t = 1 gives b.
QColor Mix(const QColor& a, const QColor& b, qreal t);

} // namespace trivel::art::kit
