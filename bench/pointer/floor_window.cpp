// The floor for the pointer-move benchmark: what any Qt Widgets program showing the same picture
// spends on the same moves. A main window with a menu bar and the picture in a scroll area, the
// mouse tracked and nothing done with the moves. Usage: floor_window <picture>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setAllocationLimit(1024);
    const QImage picture = reader.read();
    if (picture.isNull())
        return 1;

    QMainWindow window;
    window.setWindowTitle(u"Pointer floor"_s);
    window.menuBar()->addMenu(u"&File"_s);
    auto *label = new QLabel;
    label->setPixmap(QPixmap::fromImage(picture));
    label->setMouseTracking(true);
    auto *area = new QScrollArea;
    area->setWidget(label);
    area->viewport()->setMouseTracking(true);
    window.setCentralWidget(area);
    window.setGeometry(0, 0, 1200, 900);
    window.show();
    return app.exec();
}
