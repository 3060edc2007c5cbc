// The floor for the pointer-move benchmark: what any Qt Widgets program showing the same picture
// spends on the same moves. A main window with a menu bar and the picture in a scroll area, the
// mouse tracked and nothing done with the moves. With --repaint, the one picture pixel under the
// pointer is repainted on every move: the least any program that shows a move can spend.
// Usage: floor_window [--repaint] <picture>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

class PixelRepaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            static_cast<QWidget *>(watched)->update(QRect(at, QSize(1, 1)));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool repaint = arguments.contains(u"--repaint"_s);
    if (arguments.size() != (repaint ? 2 : 1))
        return 2;
    QImageReader reader(arguments.last());
    reader.setAllocationLimit(1024);
    const QImage picture = reader.read();
    if (picture.isNull())
        return 1;

    QMainWindow window;
    window.setWindowTitle(repaint ? u"Pointer paint floor"_s : u"Pointer floor"_s);
    window.menuBar()->addMenu(u"&File"_s);
    auto *label = new QLabel;
    label->setPixmap(QPixmap::fromImage(picture));
    label->setMouseTracking(true);
    PixelRepaint pixelRepaint;
    if (repaint)
        label->installEventFilter(&pixelRepaint);
    auto *area = new QScrollArea;
    area->setWidget(label);
    area->viewport()->setMouseTracking(true);
    window.setCentralWidget(area);
    window.setGeometry(0, 0, 1200, 900);
    window.show();
    return app.exec();
}
