// Tests of the drawn pictures: sizes, opacity where the windows rely on it, no two letters alike.
#include "Artwork.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace trivel::art;

struct Sized {
    std::string name;
    std::function<QPixmap()> draw;
    QSize size;
};

// The windows place each picture at a fixed size with no scaling, so any other size would crop
// or leave a gap.
TEST(Artwork, EveryPictureHasTheSizeItsControlExpects) {
    const std::vector<Sized> cases = {
        {"gallows", Gallows, {81, 140}},
        {"Glava", [] { return Piece(GallowsPiece::Glava); }, {19, 19}},
        {"Telo", [] { return Piece(GallowsPiece::Telo); }, {1, 33}},
        {"LRuka", [] { return Piece(GallowsPiece::LRuka); }, {23, 23}},
        {"DRuka", [] { return Piece(GallowsPiece::DRuka); }, {23, 23}},
        {"LNoga", [] { return Piece(GallowsPiece::LNoga); }, {19, 38}},
        {"DNoga", [] { return Piece(GallowsPiece::DNoga); }, {19, 38}},
        {"DOko", [] { return Piece(GallowsPiece::DOko); }, {3, 3}},
        {"LOko", [] { return Piece(GallowsPiece::LOko); }, {3, 3}},
        {"Nos", [] { return Piece(GallowsPiece::Nos); }, {1, 5}},
        {"Usta", [] { return Piece(GallowsPiece::Usta); }, {7, 3}},
        {"letter A", [] { return Letter(1); }, {35, 30}},
        {"letter DZ", [] { return Letter(7); }, {35, 30}},
        {"letter ZH", [] { return Letter(30); }, {35, 30}},
        {"underline", Underline, {35, 5}},
        {"key legend", KeyLegend, {190, 120}},
        {"about", AboutPicture, {365, 217}},
        {"score notice", ScoreNotice, {228, 153}},
        {"score table", ScoreTableBackground, {500, 300}},
        {"close normal", [] { return CloseButton(CloseButtonLook::Normal); }, {49, 22}},
        {"close hover", [] { return CloseButton(CloseButtonLook::Hover); }, {49, 22}},
        {"close pressed", [] { return CloseButton(CloseButtonLook::Pressed); }, {49, 22}},
        {"icon", [] { return AppIcon().pixmap(32, 32); }, {32, 32}},
    };
    for (const Sized& c : cases) {
        EXPECT_EQ(c.draw().size(), c.size) << c.name;
    }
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
