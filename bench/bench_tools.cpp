#include "benchsupport.h"
#include "frmmap.h"
#include "mapdata.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void SendMouse(PictureBox *picture, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, picture->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
}

/// The pointer bouncing across the part of the picture on show, as in the drawing figure.
class Bounce
{
public:
    QPointF next()
    {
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
        return QPointF(x, y);
    }

private:
    int x = 300, y = 150, dx = 7, dy = 5;
};

frmMap &MapWithSixtyAreas(bool adjusting)
{
    frmMap &map = ShownMap();
    map.picPic->setPicture(Pattern(6000));
    map.picPic->show();
    PlaceSixtyAreas(map);
    map.document().areasEdited();
    (adjusting ? map.mnuEditAdjustAreas : map.mnuEditDrawAreas)->trigger();
    QCoreApplication::processEvents();
    return map;
}

// Each step a pointer move and the repaint it causes, as the drawing figure counts it.
void Steps(benchmark::State &state, frmMap &map, Qt::MouseButtons buttons, Bounce path = {})
{
    for (auto _ : state) {
        SendMouse(map.picPic, QEvent::MouseMove, path.next(), buttons);
        QCoreApplication::processEvents();
    }
}

void DrawBand(benchmark::State &state)
{
    frmMap &map = MapWithSixtyAreas(false);
    SendMouse(map.picPic, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
    SendMouse(map.picPic, QEvent::MouseButtonRelease, QPointF(20, 20), Qt::NoButton);
    Steps(state, map, Qt::NoButton);
    map.Drawing = false;
}
BENCHMARK(DrawBand)->Unit(benchmark::kMicrosecond);

void DragChosenArea(benchmark::State &state)
{
    frmMap &map = MapWithSixtyAreas(true);
    // An area lies under the pointer's first position; the drag moves it with the pointer.
    SendMouse(map.picPic, QEvent::MouseButtonPress, QPointF(300, 150), Qt::LeftButton);
    Steps(state, map, Qt::LeftButton);
    SendMouse(map.picPic, QEvent::MouseButtonRelease, QPointF(300, 150), Qt::NoButton);
    state.counters["chosen"] = double(map.document().chosen().size());
}
BENCHMARK(DragChosenArea)->Unit(benchmark::kMicrosecond);

/// The pointer touring the areas on show, a few moves inside each before it goes on to the
/// next, as an author looks for one: the label changes once in every MovesInArea moves.
class AreaTour
{
public:
    static constexpr int MovesInArea = 5;

    QPointF next()
    {
        // PlaceSixtyAreas: 30-pixel squares every 45 pixels from 8,8; 9 by 4 of them on show.
        const int area = step / MovesInArea % 36;
        const int inside = step % MovesInArea;
        ++step;
        const int column = area % 9;
        const int row = area / 9;
        return {8.0 + 45 * column + 3 + 5 * inside, 8.0 + 45 * row + 4 + 4 * inside};
    }

private:
    int step = 0;
};

void Hover(benchmark::State &state, frmMap &map)
{
    AreaTour path;
    for (auto _ : state) {
        SendMouse(map.picPic, QEvent::MouseMove, path.next(), Qt::NoButton);
        QCoreApplication::processEvents();
    }
}

// The same tour over the areas and, with the areas moved off it, over none.
void HoverOverAreas(benchmark::State &state)
{
    Hover(state, MapWithSixtyAreas(true));
}
BENCHMARK(HoverOverAreas)->Unit(benchmark::kMicrosecond);

void HoverOverNone(benchmark::State &state)
{
    frmMap &map = MapWithSixtyAreas(true);
    for (int n = 1; n <= MaxRects; ++n) {
        Rects[n][Col::X1] = QString::number(Rects[n][Col::X1].toInt() + 3000);
        Rects[n][Col::X2] = QString::number(Rects[n][Col::X2].toInt() + 3000);
    }
    map.document().areasEdited();
    Hover(state, map);
}
BENCHMARK(HoverOverNone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
