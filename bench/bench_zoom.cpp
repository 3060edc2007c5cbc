#include "benchsupport.h"
#include "frmmap.h"
#include "mapdata.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Side = 6000;

void SendMouse(PictureBox *picture, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, picture->mapToGlobal(pos), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
}

// The widget position of a picture pixel at the zoom shown.
QPointF WidgetPos(const frmMap &map, QPoint pixel)
{
    const ViewTransform view = map.picPic->view();
    return QPointF(view.edge(pixel.x()), view.edge(pixel.y()));
}

// The zoom set with the window's own command, the view then centred on picture pixel 300, 250.
void ZoomTo(frmMap &map, int step)
{
    while (map.picPic->view() != ZoomSteps[step]) {
        const auto at = std::find(ZoomSteps.begin(), ZoomSteps.end(), map.picPic->view());
        (at - ZoomSteps.begin() < step ? map.mnuViewZoomIn : map.mnuViewZoomOut)->trigger();
    }
    const QPointF centre = WidgetPos(map, QPoint(300, 250));
    map.scrH->setValue(int(centre.x()) - map.picMapInside->width() / 2);
    map.scrV->setValue(int(centre.y()) - map.picMapInside->height() / 2);
    QCoreApplication::processEvents();
}

// 60 areas around the part of the picture on show, and the first corner of the next one.
void StartDrawingOverSixtyAreas(frmMap &map)
{
    PlaceSixtyAreas(map);
    SendMouse(map.picPic, QEvent::MouseButtonPress, WidgetPos(map, QPoint(280, 230)));
    map.ShowRects();
    QCoreApplication::processEvents();
}

void MoveAbout(frmMap &map, int i)
{
    SendMouse(map.picPic, QEvent::MouseMove, WidgetPos(map, QPoint(300 + (i & 7), 250 + (i & 3))));
    QCoreApplication::processEvents();
}

double PeakAtActualSize = 0;

// The peak with the 6000 x 6000 picture drawn on at 100%, then after painting and drawing at
// every step: no step may hold a scaled copy of the picture.
void PeakMemoryZoomed6000(benchmark::State &state)
{
    frmMap &map = ShownMap();
    for (auto _ : state) {
        map.picPic->setPicture(Pattern(Side));
        map.picPic->show();
        map.SetScrollBars();
        StartDrawingOverSixtyAreas(map);
        for (int i = 0; i < 10; ++i)
            MoveAbout(map, i);
        PeakAtActualSize = PeakMiB();
        for (int step = 0; step < int(ZoomSteps.size()); ++step) {
            ZoomTo(map, step);
            for (int i = 0; i < 10; ++i)
                MoveAbout(map, i);
        }
    }
    state.counters["peak_100_MiB"] = PeakAtActualSize;
    state.counters["peak_zoomed_MiB"] = PeakMiB();
    state.counters["zoomed_vs_100"] = PeakMiB() / PeakAtActualSize;
}
// Registered first: its figures are peaks of the whole process.
BENCHMARK(PeakMemoryZoomed6000)->Iterations(1)->Unit(benchmark::kMillisecond);

double MoveAtActualSize = 0;

// One pointer move while an area is drawn over 60 areas on the 6000 x 6000 picture, at a zoom
// step, repainted before the next move. The pointer bounces across the pane as the same hand
// would at any zoom, at least a picture pixel a move at 8x. 100% runs first, so the others
// report their ratio to it.
void PointerMoveZoomed(benchmark::State &state)
{
    frmMap &map = ShownMap();
    if (map.picPic->picture().size() != QSize(Side, Side)) {
        map.picPic->setPicture(Pattern(Side));
        map.picPic->show();
        map.SetScrollBars();
    }
    const int step = int(state.range(0));
    ZoomTo(map, step);
    StartDrawingOverSixtyAreas(map);

    PaintCounter counter;
    map.picPic->installEventFilter(&counter);
    const QSize pane = map.picMapInside->size();
    QPoint at(pane.width() / 2, pane.height() / 2);
    QPoint bounce(9, 8);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        at += bounce;
        if (at.x() < 40 || at.x() > pane.width() - 40) {
            bounce.rx() = -bounce.x();
            at.rx() += 2 * bounce.x();
        }
        if (at.y() < 40 || at.y() > pane.height() - 40) {
            bounce.ry() = -bounce.y();
            at.ry() += 2 * bounce.y();
        }
        const int painted = counter.paints;
        SendMouse(map.picPic, QEvent::MouseMove, QPointF(at - map.picPic->pos()));
        for (int round = 0; counter.paints == painted && round < 10; ++round)
            QCoreApplication::processEvents();
        if (counter.paints == painted) {
            state.SkipWithError("a move repainted nothing");
            break;
        }
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        double(state.iterations());
    map.picPic->removeEventFilter(&counter);
    if (step == ActualSizeStep)
        MoveAtActualSize = us;
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    state.counters["zoom_pct"] = 100 * ZoomSteps[step].scale();
    if (MoveAtActualSize > 0)
        state.counters["vs_100"] = us / MoveAtActualSize;
}
BENCHMARK(PointerMoveZoomed)
    ->Arg(ActualSizeStep)
    ->Arg(1)  // 1/8
    ->Arg(13) // 8x
    ->Unit(benchmark::kMicrosecond);

// One zoom step in or out by the menu command with the repaint of the pane, 60 areas drawn.
void ZoomStep(benchmark::State &state)
{
    frmMap &map = ShownMap();
    const int step = int(state.range(0));
    ZoomTo(map, step);
    StartDrawingOverSixtyAreas(map);
    bool in = true;
    for (auto _ : state) {
        (in ? map.mnuViewZoomIn : map.mnuViewZoomOut)->trigger();
        QCoreApplication::processEvents();
        in = !in;
    }
    state.counters["zoom_pct"] = 100 * ZoomSteps[step].scale();
}
BENCHMARK(ZoomStep)
    ->Arg(0) // 1/16 and 1/8
    ->Arg(1) // 1/8 and 1/6
    ->Arg(ActualSizeStep)
    ->Arg(13) // 8x and 12x
    ->Arg(16) // 24x and 32x
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
