// trivel-artwork: writes every picture of the game as PNG (1x and 4x) plus a few mock-ups.
#include "Artwork.h"
#include "Geometry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace {

using namespace trivel::art;
namespace game = trivel::geometry::game;
namespace table = trivel::geometry::table;

// Names used in the letter file names for indices 1..30 in alphabet order, looked up with i - 1.
// They are plain ASCII, so the file names carry no diacritics.
constexpr std::array<const char*, 30> kLetterNames = {
    "A", "B",  "C", "CH", "CJ", "D", "DZ", "DJ", "E", "F",  "G", "H", "I", "J", "K",
    "L", "LJ", "M", "N",  "NJ", "O", "P",  "R",  "S", "SH", "T", "U", "V", "Z", "ZH"};

// Every piece with its enum name, in declaration order rather than miss order. It drives both the
// timing loop and the piece file names.
constexpr std::array<std::pair<GallowsPiece, const char*>, GallowsPieceCount> kPieces = {{
    {GallowsPiece::Glava, "Glava"},
    {GallowsPiece::Telo, "Telo"},
    {GallowsPiece::LRuka, "LRuka"},
    {GallowsPiece::DRuka, "DRuka"},
    {GallowsPiece::LNoga, "LNoga"},
    {GallowsPiece::DNoga, "DNoga"},
    {GallowsPiece::DOko, "DOko"},
    {GallowsPiece::LOko, "LOko"},
    {GallowsPiece::Nos, "Nos"},
    {GallowsPiece::Usta, "Usta"},
}};

bool Save(const QDir& dir, const QString& name, const QImage& image) {
    // The 4x copy enlarges the 1x picture by nearest neighbour, so each pixel becomes a 4 x 4
    // block; it is not drawn again at scale 4.
    const QImage big =
        image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // && skips the 4x file once the 1x write fails, and one message covers both files.
    const bool ok =
        image.save(dir.filePath(name + ".png")) && big.save(dir.filePath(name + "@4x.png"));
    if (!ok) {
        std::fprintf(stderr, "trivel-artwork: cannot write %s in %s\n", qPrintable(name),
                     qPrintable(dir.absolutePath()));
    }
    return ok;
}

// The icon at every size the desktop's theme asks for, as <folder>/<N>x<N>/apps/<name>.png.
int WriteThemeIcons(const QString& folder, const QString& name) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // Both %1 take the same size, giving folders such as 16x16/apps. The first size that fails
        // stops the loop with exit code 1, and the folders already written stay.
        QDir dir(folder + QStringLiteral("/%1x%1/apps").arg(size));
        const QString file = dir.filePath(name + QStringLiteral(".png"));
        if (!dir.mkpath(".") || !AppIcon(size).save(file)) {
            std::fprintf(stderr, "trivel-artwork: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

QImage Navy(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x00, 0x00, 0x80));
    return image;
}

// The lower left of the main window: the gallows with the pieces of the first `misses` misses.
void DrawGallowsScene(QPainter& painter, std::size_t misses) {
    painter.drawPixmap(game::Gallows.topLeft(), Gallows());
    // The bound on MissOrder makes any count above ten draw all ten pieces in miss order.
    for (std::size_t i = 0; i < misses && i < MissOrder.size(); ++i) {
        painter.drawPixmap(game::GallowsPiecePlace(MissOrder[i]).topLeft(), Piece(MissOrder[i]));
    }
}

// A main window after a few letters: a title on the board, the legend and a part of the figure.
QImage BoardMockup() {
    QImage image = Navy(game::Client);
    QPainter painter(&image);
    painter.fillRect(game::LetterBar, QColor(0xF0, 0xF0, 0xF0));
    // NJEGOVA DOMOVINA, with E, O, A, D, N, NJ, V revealed; M and I still hidden.
    const std::vector<std::pair<int, int>> cells = {
        {1, 20}, {2, 9},   {3, 0},   {4, 21},  {5, 28},  {6, 1},   {13, 6},  {14, 21},
        {15, 0}, {16, 21}, {17, 28}, {18, 13}, {19, 19}, {20, 1},  {25, 7},  {26, 8},
        {27, 4}, {28, 5},  {29, 25}, {30, 30}, {31, 17}, {32, 10}, {33, 11}, {34, 12}};
    // Each pair is a board slot and a letter index. Index 0 leaves only the underline of a hidden
    // place, and slots not listed stay empty.
    for (const auto& [slot, letter] : cells) {
        painter.drawPixmap(game::BoardUnderline(slot).topLeft(), Underline());
        if (letter > 0) {
            painter.drawPixmap(game::BoardLetter(slot).topLeft(), Letter(letter));
        }
    }
    painter.drawPixmap(game::KeyLegend.topLeft(), KeyLegend());
    DrawGallowsScene(painter, 6);
    painter.end();
    return image;
}

QImage AlphabetSheet() {
    const QSize pitch = game::BoardPitch;
    // Ten columns and three rows of the board pitch, plus a margin. Letters start 10 pixels in and
    // 5 down.
    QImage image = Navy({10 * pitch.width() + 10, 3 * pitch.height() + 10});
    QPainter painter(&image);
    // i % 10 picks the column and i / 10 the row, so i = 12, the letter at index 13, sits in
    // column 2 of row 1.
    for (int i = 0; i < 30; ++i) {
        const int x = 10 + pitch.width() * (i % 10);
        const int y = 5 + pitch.height() * (i / 10);
        painter.drawPixmap(x, y, Letter(i + 1));
        painter.drawPixmap(x, y + game::UnderlineDrop, Underline());
    }
    painter.end();
    return image;
}

// A font of the windows: the first of `families` installed, sized in pixels as the windows size
// the text drawn over their pictures.
QFont PixelFont(const QStringList& families, int pixels, bool bold = false) {
    // Pixel sizes here are integers, and QFont's default hinting and style strategy are kept,
    // unlike kit::MakeFont.
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A window's picture with the text the window writes over it, drawn by `drawText` in `font`.
template <typename DrawText>
QImage TextOverPicture(const QPixmap& picture, const QFont& font, DrawText drawText) {
    // Painting on the image leaves the pixmap that was passed in unchanged.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setFont(font);
    // The metrics take the image as their device, so they match the resolution the text is drawn
    // at.
    drawText(painter, QFontMetrics(font, &image));
    painter.end();
    return image;
}

QImage TableMockup() {
    const QFont font = PixelFont({"Verdana", "DejaVu Sans", "Liberation Sans"}, table::LabelPixels);
    return TextOverPicture(
        ScoreTableBackground(), font, [](QPainter& painter, const QFontMetrics& metrics) {
            for (int i = 1; i <= trivel::ScoreRows; ++i) {
                const int x = table::Name(i).x();
                const int centre = table::Points(i).x();
                const int top = table::RowTop(i);
                const QString name =
                    i == 3 ? QStringLiteral("_") : QString::fromUtf8("Igrač %1").arg(i);
                // Row 1 shows 65535, the largest 16-bit value; the others show 100 - 4i, so row 2
                // shows 92.
                const QString points = QString::number(i == 1 ? 65535 : 100 - 4 * i);
                painter.setPen(i == 3 ? QColor(0, 255, 0) : QColor(Qt::white));
                // drawText places the baseline at y, so adding the ascent puts the top of the text
                // on the row top.
                painter.drawText(x, top + metrics.ascent(), name);
                // The points are centred on the column's x. A 14 pixel wide "92" starts 7 pixels
                // to its left.
                painter.drawText(centre - metrics.horizontalAdvance(points) / 2,
                                 top + metrics.ascent(), points);
            }
            painter.drawPixmap(table::CloseButton.topLeft(), CloseButton(CloseButtonLook::Hover));
        });
}

QImage NoticeMockup() {
    namespace notice = trivel::geometry::notice;
    const QFont font =
        PixelFont({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}, notice::ScorePixels, true);
    return TextOverPicture(ScoreNotice(), font, [](QPainter& painter, const QFontMetrics& metrics) {
        painter.setPen(QColor(0, 0, 0x80));
        painter.drawText(notice::Score + QPoint(0, metrics.ascent()),
                         QStringLiteral("Trenutni skor: 65535 poena"));
    });
}

} // namespace

int main(int argc, char** argv) {
    // The tool shows no window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The --icons form is checked first. Otherwise exactly one argument is required, and the exit
    // codes are 2 for usage, 1 for a write failure and 0 for success.
    if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
        return WriteThemeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: trivel-artwork <output folder>\n"
                             "       trivel-artwork --icons <theme folder> <icon name>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "trivel-artwork: cannot create folder %s\n", argv[1]);
        return 1;
    }

    // Wall time and this thread's processor time: on a busy machine the second is the fairer one.
    struct Clock {
        QElapsedTimer wall;
        double cpuStart = 0;
        static double Cpu() {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            // The thread's processor time, converted to milliseconds.
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        }
        void Start() {
            wall.start();
            cpuStart = Cpu();
        }
        std::pair<double, double> Read() const {
            return {static_cast<double>(wall.nsecsElapsed()) / 1e6, Cpu() - cpuStart};
        }
    };
    auto print = [](const char* name, std::pair<double, double> t) {
        std::printf("%-22s %8.2f ms wall %8.2f ms cpu\n", name, t.first, t.second);
    };

    // The font system starts on the first text anywhere (the window's menu would start it too), so
    // it is timed apart from the drawing.
    Clock step;
    step.Start();
    // Measuring a word forces the font system to load; the width itself is discarded.
    QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Igra"));
    print("font system start", step.Read());

    // What the main window draws at start-up.
    Clock total;
    total.Start();
    // Each lap prints the time since the last Start and restarts the clock, so every line covers
    // only the calls made since the previous line.
    auto lap = [&](const char* name) {
        print(name, step.Read());
        step.Start();
    };
    // The clock restarts after total starts, so the font start-up line is kept out of the total.
    step.Start();
    Gallows();
    lap("gallows");
    for (const auto& piece : kPieces) {
        Piece(piece.first);
    }
    lap("10 pieces");
    Underline();
    lap("underline");
    Letter(1);
    lap("first letter");
    for (int i = 2; i <= 30; ++i) {
        Letter(i);
    }
    lap("29 more letters");
    KeyLegend();
    lap("key legend");
    AppIcon();
    lap("icon");
    print("= main window, total", total.Read());
    // The clock restarts so that the about lap does not include printing the total.
    step.Start();
    AboutPicture();
    lap("about");
    ScoreNotice();
    lap("score notice");
    ScoreTableBackground();
    lap("score table");
    CloseButton(CloseButtonLook::Normal);
    CloseButton(CloseButtonLook::Hover);
    CloseButton(CloseButtonLook::Pressed);
    lap("3 close buttons");

    // Per Artwork.h each picture is kept after its first request, so these calls reuse the ones
    // timed above. `ok &=` goes on after a failure, so every file is attempted and any failure
    // makes the exit code 1.
    bool ok = Save(dir, "gallows", Gallows().toImage());
    for (const auto& [piece, name] : kPieces) {
        ok &= Save(dir, QStringLiteral("piece-%1").arg(name), Piece(piece).toImage());
    }
    for (int i = 1; i <= 30; ++i) {
        ok &= Save(dir,
                   QStringLiteral("letter-%1-%2")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(kLetterNames[static_cast<std::size_t>(i - 1)]),
                   Letter(i).toImage());
    }
    ok &= Save(dir, "underline", Underline().toImage());
    ok &= Save(dir, "key-legend", KeyLegend().toImage());
    ok &= Save(dir, "about", AboutPicture().toImage());
    ok &= Save(dir, "score-notice", ScoreNotice().toImage());
    ok &= Save(dir, "score-table", ScoreTableBackground().toImage());
    ok &= Save(dir, "close-normal", CloseButton(CloseButtonLook::Normal).toImage());
    ok &= Save(dir, "close-hover", CloseButton(CloseButtonLook::Hover).toImage());
    ok &= Save(dir, "close-pressed", CloseButton(CloseButtonLook::Pressed).toImage());
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // Each icon size is drawn on its own grid, then written at 1x and, through Save, at 4x.
        ok &= Save(dir, QStringLiteral("icon-%1").arg(size), AppIcon(size).toImage());
    }

    QImage scene = Navy(game::Client);
    {
        QPainter painter(&scene);
        // All ten pieces. The painter ends with its scope, before the scene is saved.
        DrawGallowsScene(painter, MissOrder.size());
    }
    ok &= Save(dir, "check-gallows", scene);
    ok &= Save(dir, "check-board", BoardMockup());
    ok &= Save(dir, "check-alphabet", AlphabetSheet());
    ok &= Save(dir, "check-table", TableMockup());
    ok &= Save(dir, "check-notice", NoticeMockup());
    return ok ? 0 : 1;
}
