// Tests of the drawn pictures: sizes, opacity where the windows rely on it, no two letters alike.
#include "Artwork.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace trivel::art;

struct Sized {
    std::string name;
    std::function<QPixmap(double scale)> draw;
    QSize size;
};

std::vector<Sized> EveryPicture() {
    auto piece = [](GallowsPiece p) { return [p](double scale) { return Piece(p, scale); }; };
    auto letter = [](int i) { return [i](double scale) { return Letter(i, {.scale = scale}); }; };
    auto close = [](CloseButtonLook look) {
        return [look](double scale) { return CloseButton(look, scale); };
    };
    return {
        {"gallows", Gallows, {81, 140}},
        {"Glava", piece(GallowsPiece::Glava), {19, 19}},
        {"Telo", piece(GallowsPiece::Telo), {1, 33}},
        {"LRuka", piece(GallowsPiece::LRuka), {23, 23}},
        {"DRuka", piece(GallowsPiece::DRuka), {23, 23}},
        {"LNoga", piece(GallowsPiece::LNoga), {19, 38}},
        {"DNoga", piece(GallowsPiece::DNoga), {19, 38}},
        {"DOko", piece(GallowsPiece::DOko), {3, 3}},
        {"LOko", piece(GallowsPiece::LOko), {3, 3}},
        {"Nos", piece(GallowsPiece::Nos), {1, 5}},
        {"Usta", piece(GallowsPiece::Usta), {7, 3}},
        {"letter A", letter(1), {35, 30}},
        {"letter DZ", letter(7), {35, 30}},
        {"letter ZH", letter(30), {35, 30}},
        {"underline", Underline, {35, 5}},
        {"key legend", [](double s) { return KeyLegend(s); }, {190, 120}},
        {"about", [](double s) { return AboutPicture(s); }, {365, 217}},
        {"score notice", [](double s) { return ScoreNotice(s); }, {228, 153}},
        {"score table", [](double s) { return ScoreTableBackground(s); }, {500, 300}},
        {"close normal", close(CloseButtonLook::Normal), {49, 22}},
        {"close hover", close(CloseButtonLook::Hover), {49, 22}},
        {"close pressed", close(CloseButtonLook::Pressed), {49, 22}},
    };
}

// The windows place each picture at its design size times their factor, with no stretching, so
// any other size would crop or leave a gap: at scale 1 the design size, at scale 2 twice as many
// pixels each way, at 2.7 the size rounded as the window rounds its places.
TEST(Artwork, EveryPictureHasTheSizeItsControlExpectsAtEveryScale) {
    for (const Sized& c : EveryPicture()) {
        EXPECT_EQ(c.draw(1).size(), c.size) << c.name;
        EXPECT_EQ(c.draw(2).size(), c.size * 2) << c.name;
        EXPECT_EQ(c.draw(2.7).size(), QSize(static_cast<int>(std::lround(c.size.width() * 2.7)),
                                            static_cast<int>(std::lround(c.size.height() * 2.7))))
            << c.name;
    }
    EXPECT_EQ(AppIcon().pixmap(32, 32).size(), QSize(32, 32));
}

// The pieces are laid over the gallows and must hide what lies under them, on the navy window.
TEST(Artwork, PiecesAreOpaqueWhiteOnNavy) {
    const QRgb navy = qRgb(0x00, 0x00, 0x80);
    for (int i = 0; i < 10; ++i) {
        const QImage image = Piece(static_cast<GallowsPiece>(i)).toImage();
        bool opaque = true;
        bool white = false;
        bool hasNavy = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                opaque &= qAlpha(p) == 255;
                white |= qRed(p) > 0xF0 && qGreen(p) > 0xF0 && qBlue(p) > 0xF0;
                hasNavy |= p == navy;
            }
        }
        EXPECT_TRUE(opaque) << "piece " << i;
        EXPECT_TRUE(white) << "piece " << i;
        // Only the one-pixel wide body and nose are line through and through.
        if (image.width() > 1) {
            EXPECT_TRUE(hasNavy) << "piece " << i;
        }
    }
}

// The window shows through the gallows, and the rope must reach down to the top of the head
// (window 50,221 is 5,14 in the picture) without running into it.
TEST(Artwork, GallowsIsTransparentAroundWoodAndRopeEndsAboveTheHead) {
    const QImage image = Gallows().toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 139)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 60)), 0);
    EXPECT_EQ(qAlpha(image.pixel(5, 14)), 255);
    EXPECT_EQ(qAlpha(image.pixel(5, 16)), 0);
}

// Share of the design pixels of `area` (design units) whose square of `scale` x `scale` device
// pixels is one flat colour: pixel art enlarged is all such squares, a smooth drawing has its
// edges running through them.
double FlatSquares(const QImage& image, const QRect& area, int scale) {
    int flat = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb first = image.pixel(x * scale, y * scale);
            bool same = true;
            for (int j = 0; j < scale && same; ++j) {
                for (int i = 0; i < scale && same; ++i) {
                    same = image.pixel(x * scale + i, y * scale + j) == first;
                }
            }
            flat += same ? 1 : 0;
        }
    }
    return flat / static_cast<double>(area.width() * area.height());
}

// Up to twice the size the rope and the face are the pixel art they were drawn as, every design
// pixel a flat square; larger they are drawn smooth, their slanted edges antialiased rather than
// stairs of blocks beside the smooth letters.
TEST(Artwork, RopeAndFaceAreSmoothAboveTwiceTheSizeAndPixelArtUpToIt) {
    struct Case {
        const char* name;
        std::function<QPixmap(double)> draw;
        QRect area; // design units
    };
    const std::vector<Case> cases = {
        {"rope", [](double scale) { return Gallows(scale); }, QRect(4, 8, 3, 3)},
        {"knot", [](double scale) { return Gallows(scale); }, QRect(3, 11, 5, 4)},
        {"eye", [](double scale) { return Piece(GallowsPiece::DOko, scale); }, QRect(0, 0, 3, 3)},
        {"mouth", [](double scale) { return Piece(GallowsPiece::Usta, scale); }, QRect(0, 0, 7, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlatSquares(c.draw(2).toImage(), c.area, 2), 1.0) << c.name << " at 2";
        EXPECT_LT(FlatSquares(c.draw(4).toImage(), c.area, 4), 0.6) << c.name << " at 4";
    }
    // The rope still hangs to just above the head, and the eye stays a cross: white at its
    // centre and corners, navy between them.
    const QImage gallows = Gallows(4).toImage();
    EXPECT_EQ(qAlpha(gallows.pixel(5 * 4 + 2, 13 * 4 + 2)), 255);
    EXPECT_EQ(qAlpha(gallows.pixel(5 * 4 + 2, 16 * 4 + 2)), 0);
    const QImage eye = Piece(GallowsPiece::DOko, 4).toImage();
    EXPECT_EQ(eye.pixel(6, 6), qRgb(255, 255, 255));
    EXPECT_EQ(eye.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_NE(eye.pixel(6, 1), qRgb(255, 255, 255));
}

// Each letter index must show its own letter: a table slip would repeat or drop one.
TEST(Artwork, NoTwoLettersLookAlikeAndBadIndexesGetABlankTile) {
    std::vector<QImage> seen;
    for (int i = 1; i <= 30; ++i) {
        const QImage image = Letter(i).toImage();
        for (std::size_t j = 0; j < seen.size(); ++j) {
            EXPECT_NE(image, seen[j]) << "letters " << j + 1 << " and " << i;
        }
        seen.push_back(image);
    }
    for (int bad : {0, 31, -5}) {
        const QImage blank = Letter(bad).toImage();
        EXPECT_EQ(blank.size(), QSize(35, 30)) << bad;
        EXPECT_EQ(blank.pixel(17, 15), qRgb(0x00, 0x00, 0x80)) << bad;
    }
    const QImage normal = CloseButton(CloseButtonLook::Normal).toImage();
    const QImage hover = CloseButton(CloseButtonLook::Hover).toImage();
    const QImage pressed = CloseButton(CloseButtonLook::Pressed).toImage();
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
    EXPECT_NE(normal, pressed);
}

// Edges that differ between a picture drawn for its size and the small one blown up: the drawn one
// is sharp where the blown-up one is soft. Counts pixels whose colours differ noticeably.
int PixelsApart(const QImage& a, const QImage& b) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            apart += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                 std::abs(qBlue(p) - qBlue(q)) >
                             48
                         ? 1
                         : 0;
        }
    }
    return apart;
}

// A letter for a larger window is drawn again on the larger grid: twice the pixels each way at
// scale 2, and not the small letter stretched (which would blur every edge).
TEST(Artwork, LetterAtTwiceTheScaleIsDrawnAgainNotStretched) {
    const QImage small = Letter(4).toImage();
    const QImage large = Letter(4, {.scale = 2}).toImage();
    ASSERT_EQ(large.size(), QSize(70, 60));
    EXPECT_EQ(Letter(4, {.scale = 2.7}).size(), QSize(95, 81));
    const QImage stretched =
        small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(PixelsApart(large.convertToFormat(QImage::Format_RGB32),
                          stretched.convertToFormat(QImage::Format_RGB32)),
              40);
    // Drawn once per scale: asking again hands out the same picture.
    EXPECT_EQ(Letter(4, {.scale = 2}).cacheKey(), Letter(4, {.scale = 2}).cacheKey());
}

// The script and the ink each give their own letter; a look that fell back to the plain Latin
// letter would pass every size check.
TEST(Artwork, ScriptAndInkEachDrawTheirOwnLetter) {
    struct Case {
        const char* name;
        LetterLook look;
    };
    const std::vector<Case> cases = {
        {"Cyrillic", {.script = LetterScript::Cyrillic}},
        {"missed", {.ink = LetterInk::Missed}},
        {"Cyrillic missed", {.script = LetterScript::Cyrillic, .ink = LetterInk::Missed}},
    };
    // Б is no B; A and А look alike, and only the ink may tell them apart.
    const QImage latinB = Letter(2).toImage();
    for (const Case& c : cases) {
        const QImage b = Letter(2, c.look).toImage();
        EXPECT_EQ(b.size(), latinB.size()) << c.name;
        EXPECT_NE(b, latinB) << c.name;
    }
    EXPECT_NE(Letter(1, {.ink = LetterInk::Missed}).toImage(), Letter(1).toImage());
}

// The Cyrillic set is drawn with the same fonts as the Latin one: every glyph the pictures and the
// windows need must be in the families the package depends on, or Qt would fall back to some other
// font (or a box) on a machine without it.
TEST(Artwork, TheFontsWeDependOnHoldEveryCyrillicLetter) {
    const QString azbuka =
        QString::fromUtf8("АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШабвгдђежзијклљмнњопрстћуфхцчџш");
    for (const char* family :
         {"Liberation Serif", "Liberation Sans", "DejaVu Serif", "DejaVu Sans"}) {
        const QFont font(QString::fromUtf8(family));
        const QFontInfo info(font);
        if (info.family() != QString::fromUtf8(family)) {
            ADD_FAILURE() << family << " is not installed (fonts-liberation2, fonts-dejavu-core)";
            continue;
        }
        const QFontMetrics metrics(font);
        for (const QChar letter : azbuka) {
            EXPECT_TRUE(metrics.inFont(letter))
                << family << " lacks U+" << std::hex << static_cast<int>(letter.unicode());
        }
    }
}

// Every picture with words has its Cyrillic drawing, not the Latin one again.
TEST(Artwork, PicturesWithWordsAreDrawnAgainInCyrillic) {
    const std::vector<std::pair<std::string, std::function<QPixmap(trivel::Script)>>> cases = {
        {"key legend", [](trivel::Script s) { return KeyLegend(1, s); }},
        {"about", [](trivel::Script s) { return AboutPicture(1, s); }},
        {"score notice", [](trivel::Script s) { return ScoreNotice(1, s); }},
        {"score table", [](trivel::Script s) { return ScoreTableBackground(1, s); }},
        {"close", [](trivel::Script s) { return CloseButton(CloseButtonLook::Normal, 1, s); }},
    };
    for (const auto& [name, draw] : cases) {
        const QImage latin = draw(trivel::Script::Latin).toImage();
        const QImage cyrillic = draw(trivel::Script::Cyrillic).toImage();
        EXPECT_EQ(cyrillic.size(), latin.size()) << name;
        EXPECT_NE(cyrillic, latin) << name;
    }
    EXPECT_EQ(KeyLegendText(trivel::Script::Cyrillic),
              QString::fromUtf8("Посебна слова: Ш – тастер [, Ђ – тастер ], Ч – тастер ;, "
                                "Ћ – тастер ', Ж – тастер /, Љ – тастер W, Њ – тастер Y, "
                                "Џ – тастер X"));
}

// The desktop's theme takes each size as it is; a drawing that ignored the size, or filled the
// rounded corners, would show as a cropped or boxed icon in menus and software centres.
TEST(Artwork, IconIsDrawnAtEveryThemeSizeWithTransparentCornersAndAFigure) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage image = AppIcon(size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 16) << size;
        EXPECT_LT(qAlpha(image.pixel(size - 1, size - 1)), 16) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        // The head of the hanged man, white, left of the middle at about 5/16 of the width.
        bool white = false;
        for (int y = size * 5 / 16; y < size * 8 / 16; ++y) {
            for (int x = size * 3 / 16; x < size * 7 / 16; ++x) {
                const QRgb p = image.pixel(x, y);
                white |= qRed(p) > 0xF0 && qGreen(p) > 0xF0 && qBlue(p) > 0xF0;
            }
        }
        EXPECT_TRUE(white) << size;
    }
}

} // namespace
