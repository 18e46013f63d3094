// The yardstick for start-up: a bare Qt window as the game's main window is built, from Qt's own
// widgets only: the same menus, a raised panel with a bar of 30 flat letter buttons, and a client
// area of the same size.
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>
#include <QToolButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* igra = window.menuBar()->addMenu(QStringLiteral("&Igra"));
    igra->addAction(QStringLiteral("&Nova"));
    igra->addAction(QStringLiteral("&Tabela"));
    igra->addSeparator();
    igra->addAction(QStringLiteral("&Kraj"));
    window.menuBar()->addAction(QStringLiteral("&O programu"));

    auto* client = new QWidget(&window);
    // --resizable: a client area that follows the window, for the resize benchmark.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--resizable")) {
        client->setMinimumSize(636, 353);
        client->setAutoFillBackground(true);
        QPalette navy = client->palette();
        navy.setColor(QPalette::Window, QColor(0, 0, 0x80));
        client->setPalette(navy);
    } else {
        client->setFixedSize(636, 353);
    }
    auto* panel = new QFrame(client);
    panel->setGeometry(0, 0, 636, 27);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const QStringList letters =
        QString::fromUtf8("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R "
                          "S Š T U V Z Ž")
            .split(QLatin1Char(' '));
    for (int i = 0; i < letters.size(); ++i) {
        auto* button = new QToolButton(panel);
        button->setGeometry(21 * i + 3, 3, 21, 21);
        button->setText(letters[i]);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setEnabled(false);
    }
    window.setCentralWidget(client);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.show();
    return application.exec();
}
