// The yardstick for start-up: a bare Qt window of the game window's size, with a menu bar.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Igra"));
    auto* client = new QWidget(&window);
    client->setFixedSize(636, 353);
    window.setCentralWidget(client);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.show();
    return application.exec();
}
