// The game's pictures, drawn in code at the sizes the windows place them. The pictures with words
// are drawn in either script: their words are written in Latin and transliterated (text/Script.h).
#pragma once

// Each picture is drawn on its first request and kept, so later calls are cheap copies: at the
// design size (scale 1) for the life of the program, at other scales for the last few scales asked
// for. `scale` is pixels per design unit: a window shown at twice its size on a screen of device
// pixel ratio 1.5 asks for scale 3, and every picture is drawn again on that finer grid rather than
// enlarged. The sizes below are at scale 1. A QGuiApplication (or QApplication) must exist before
// the first call.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "Script.h"

#include <array>
#include <cstddef>

namespace trivel::art {

// The gallows: post, beam, brace and rope end on a transparent background (81 x 140).
QPixmap Gallows(double scale = 1);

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
// How many pieces there are: one for each miss a game allows (the main window checks this
// against the rules at compile time).
inline constexpr std::size_t GallowsPieceCount = 10;
// The order in which the misses show the pieces: miss n shows MissOrder[n - 1].
inline constexpr std::array<GallowsPiece, GallowsPieceCount> MissOrder = {
    GallowsPiece::Glava, GallowsPiece::Telo,  GallowsPiece::DNoga, GallowsPiece::LNoga,
    GallowsPiece::DRuka, GallowsPiece::LRuka, GallowsPiece::DOko,  GallowsPiece::LOko,
    GallowsPiece::Nos,   GallowsPiece::Usta};
static_assert(static_cast<std::size_t>(GallowsPiece::Usta) + 1 == GallowsPieceCount);
QPixmap Piece(GallowsPiece piece, double scale = 1);

// How a letter of the board is drawn: in the script of display (Latin A B C Č Ć D DŽ Đ ...,
// Cyrillic А Б Ц Ч Ћ Д Џ Ђ ...).
using LetterScript = trivel::Script;
enum class LetterInk {
    Found,  // light cyan: a letter the player found
    Missed, // a letter the player did not find, shown when a game is lost
};
struct LetterLook {
    LetterScript script = LetterScript::Latin;
    LetterInk ink = LetterInk::Found;
    // Pixels per design unit: 1 draws the 35 x 30 tile, 2 draws it again on a 70 x 60 grid.
    double scale = 1;
};

// A letter of the board with a soft glow on navy (35 x 30 at scale 1); index 1..30 in alphabet
// order (A B C Č Ć D DŽ Đ E ... Z Ž). Any other index gives a bare navy tile of the same size.
// Each look is drawn once and kept.
QPixmap Letter(int letterIndex, const LetterLook& look = {});

// The underline tile under every letter place of the board (35 x 5).
QPixmap Underline(double scale = 1);

// The key legend: which key stands for Š Đ Č Ć Ž LJ NJ DŽ, yellow on navy (190 x 120); in
// Cyrillic its words and letters are (Ш Ђ Ч Ћ Ж Љ Њ Џ), the keys stay.
QPixmap KeyLegend(double scale = 1, Script script = Script::Latin);

// The key legend's words, for screen readers: "Posebna slova: Š – taster [, Đ – taster ], ...".
QString KeyLegendText(Script script = Script::Latin);

// The about picture: dark red texture, the title in large red letters, version, notice (365 x 217).
QPixmap AboutPicture(double scale = 1, Script script = Script::Latin);
// The words of the about picture, line by line, for screen readers.
QString AboutText(Script script = Script::Latin);

// The score notice card: yellow, darker frame, orange star, "POGODAK!" in blue (228 x 153).
QPixmap ScoreNotice(double scale = 1, Script script = Script::Latin);

// The score table background: blue texture, divider, headings, rank numbers 1. to 20. (500 x 300).
QPixmap ScoreTableBackground(double scale = 1, Script script = Script::Latin);

// The score table's close button "Zatvori" (49 x 22 each).
enum class CloseButtonLook {
    Normal,  // white with a soft glow
    Hover,   // yellow with a red glow
    Pressed, // plain yellow
};
QPixmap CloseButton(CloseButtonLook look, double scale = 1, Script script = Script::Latin);

// The window icon: 16, 32, 48 and 64 pixels.
QIcon AppIcon();
// The icon drawn for `size` x `size` pixels (16 to 256 and above): each size is drawn on its own
// pixel grid, with more detail the more room it has, rather than scaled from another size.
QPixmap AppIcon(int size);

} // namespace trivel::art
