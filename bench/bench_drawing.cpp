#include "benchsupport.h"
#include "frmmap.h"
#include "mapdata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

double IdleMiB = 0;
QString BigJpeg;

// Written by a child process, so that the encoder's copy never counts in this one's peak.
bool WriteBigJpeg(const QString &path)
{
    const pid_t child = fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "bench_drawing";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        std::_Exit(QImageWriter(path, "jpg").write(Pattern(6000)) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// 60 areas in the part of the picture on show, and the first corner of the next one.
void StartDrawingOverSixtyAreas(frmMap &map)
{
    PlaceSixtyAreas(map);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                      map.picPic->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(map.picPic, &press);
    QCoreApplication::processEvents();
}

// The peak with the 6000 x 6000 JPEG open, read as File > Open reads it, shown, painted and
// drawn on, over the figure of the idle program before any picture was opened.
void PeakMemoryOpen6000(benchmark::State &state)
{
    frmMap &map = ShownMap();
    for (auto _ : state) {
        QImageReader reader(BigJpeg);
        reader.setAllocationLimit(1024);
        QImage picture = reader.read();
        if (picture.isNull()) {
            state.SkipWithError(qPrintable(reader.errorString()));
            return;
        }
        map.picPic->setPicture(std::move(picture));
        map.picPic->show();
        StartDrawingOverSixtyAreas(map);
        for (int i = 0; i < 10; ++i) {
            SendMove(map.picPic, QPointF(300 + i, 250 + i));
            QCoreApplication::processEvents();
        }
    }
    const double decoded = 6000.0 * 6000.0 * 4.0 / MiB;
    state.counters["idle_MiB"] = IdleMiB;
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["over_idle_MiB"] = PeakMiB() - IdleMiB;
    state.counters["limit_MiB"] = decoded * 1.2;
    map.picPic->setPicture(QImage());
}
// Registered first: the move benchmarks below raise the peak with pictures of their own.
BENCHMARK(PeakMemoryOpen6000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One pointer move while an area is drawn: the handler redraws the picture, the rubber band
// and the 60 outlines, then the event loop repaints what changed, the read-out included, before
// the next move. The pointer bounces across the part of the picture on show, so the band grows
// and shrinks over the outlines as a real drag makes it. (The offscreen platform flushes to no
// window system: bench_pointer_moves measures that under Xvfb.)
void PointerMove(benchmark::State &state)
{
    frmMap &map = ShownMap();
    map.picPic->setPicture(Pattern(int(state.range(0))));
    map.picPic->show();
    StartDrawingOverSixtyAreas(map);

    PaintCounter counter;
    map.picPic->installEventFilter(&counter);
    int x = 300;
    int y = 150;
    int dx = 7;
    int dy = 5;
    for (auto _ : state) {
        x += dx;
        y += dy;
        if (x < 40 || x > 440) {
            dx = -dx;
            x += 2 * dx;
        }
        if (y < 40 || y > 220) {
            dy = -dy;
            y += 2 * dy;
        }
        const int painted = counter.paints;
        SendMove(map.picPic, QPointF(x, y));
        for (int round = 0; counter.paints == painted && round < 10; ++round)
            QCoreApplication::processEvents();
        if (counter.paints == painted) {
            state.SkipWithError("a move repainted nothing");
            break;
        }
    }
    map.picPic->removeEventFilter(&counter);
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    state.counters["outlines"] = map.picPic->drawingCount();
    const QRect visible = map.picPic->visibleRegion().boundingRect();
    state.counters["visible_w"] = visible.width();
    state.counters["visible_h"] = visible.height();
    map.picPic->setPicture(QImage());
}
BENCHMARK(PointerMove)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    char folder[] = "/tmp/bench_drawing.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    BigJpeg = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("big.jpg"));
    if (!WriteBigJpeg(BigJpeg))
        return 1;

    const int result = RunWidgetBenchmarks(argc, argv, [] {
        ShownMap();
        IdleMiB = PeakMiB();
        return true;
    });
    QFile::remove(BigJpeg);
    QDir().rmdir(QString::fromLocal8Bit(folder));
    return result;
}
