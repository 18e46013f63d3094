// The game's pictures, drawn in code at the sizes the windows place them.
#pragma once

// Each picture is drawn on its first request and kept for the life of the program, so later calls
// are cheap copies. A QGuiApplication (or QApplication) must exist before the first call.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace trivel::art {

// The gallows: post, beam, brace and rope end on a transparent background (81 x 140).
QPixmap Gallows();

// The ten pieces of the hanged man, white lines on opaque navy, each at its own size.
enum class GallowsPiece {
    Glava, // head, 19 x 19
    Telo,  // body, 1 x 33
    LRuka, // left arm (viewer's right), 23 x 23
    DRuka, // right arm (viewer's left), 23 x 23
    LNoga, // left leg (viewer's right), 19 x 38
    DNoga, // right leg (viewer's left), 19 x 38
    DOko,  // right eye (viewer's left), 3 x 3 cross
    LOko,  // left eye (viewer's right), 3 x 3 cross
    Nos,   // nose, 1 x 5
    Usta,  // mouth turned down, 7 x 3
};
QPixmap Piece(GallowsPiece piece);

// A letter of the board, light cyan with a soft glow on navy (35 x 30); index 1..30 in alphabet
// order (A B C Č Ć D DŽ Đ E ... Z Ž). Any other index gives a bare navy tile of the same size.
QPixmap Letter(int letterIndex);
// The same letter in orange, for the letters a lost game's player never found.
QPixmap MissedLetter(int letterIndex);

// The underline tile under every letter place of the board (35 x 5).
QPixmap Underline();

// The key legend: which key stands for Š Đ Č Ć Ž LJ NJ DŽ, yellow on navy (190 x 120).
QPixmap KeyLegend();

// The key legend's words, for screen readers: "Posebna slova: Š – taster [, Đ – taster ], ...".
QString KeyLegendText();

// The about picture: dark red texture, the title in large red letters, version, notice (365 x 217).
QPixmap AboutPicture();
// The words of the about picture, line by line, for screen readers.
QString AboutText();

// The score notice card: yellow, darker frame, orange star, "POGODAK!" in blue (228 x 153).
QPixmap ScoreNotice();

// The score table background: blue texture, divider, headings, rank numbers 1. to 20. (500 x 300).
QPixmap ScoreTableBackground();

// The score table's close button "Zatvori" (49 x 22 each).
enum class CloseButtonLook {
    Normal,  // white with a soft glow
    Hover,   // yellow with a red glow
    Pressed, // plain yellow
};
QPixmap CloseButton(CloseButtonLook look);

// The window icon: 16, 32, 48 and 64 pixels.
QIcon AppIcon();
// The icon drawn for `size` x `size` pixels (16 to 256 and above): each size is drawn on its own
// pixel grid, with more detail the more room it has, rather than scaled from another size.
QPixmap AppIcon(int size);

} // namespace trivel::art
