// The yardstick for the map window's start-up: the least a Qt Widgets program does to show
// a window, built with the same compiler, flags and Qt as the program. With the argument
// "label" the window shows one line of text, so that the fonts are set up as well.
#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Bare window"_s);
    window.resize(503, 253);
    if (argc > 1 && argv[1] == "label"_L1)
        (new QLabel(u"Varnok Plindar Maker"_s, &window))->move(4, 3);
    window.show();
    return app.exec();
}
