/*
 * Times one step of a slider in the alignment dialog, driven through the real map window and its
 * picture control. The area table is filled directly, the menu handler opens the dialog, and each
 * pass moves the slider and then forces a repaint, so that both costs are in the measured time.
 */
#include "benchsupport.h"
#include "frmmap.h"
#include "frmmapnewareaalignment.h"
#include "mapdata.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// One step of the Group Left slider with every area on a large picture: the apply step writes
// the column, repaints the picture and draws all outlines, then the visible part is painted.
void GroupSliderStep(benchmark::State &state)
{
    ResetMapData();
    frmMap &map = Form<frmMap>();
    map.show();
    QImage picture(6000, 6000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    map.picPic->setPicture(picture);
    map.picPic->show();
    // Rows count from 1. Area 1 runs from (90,80) to (690,580), and each later one lies 90 further
    // right and 80 further down, so neighbours overlap.
    for (int n = 1; n <= MaxRects; ++n) {
        Rects[n][Col::X1] = QString::number(90 * n);
        Rects[n][Col::Y1] = QString::number(80 * n);
        Rects[n][Col::X2] = QString::number(90 * n + 600);
        Rects[n][Col::Y2] = QString::number(80 * n + 500);
    }
    RectCount = MaxRects;
    RectColor = 0x0000FF;

    map.mnuEditSelection_Click();
    frmMapNewAreaAlignment &dialog = *Loaded<frmMapNewAreaAlignment>();
    dialog.optMapNewAreaAlignment[1]->click();
    VbScrollBar *left = dialog.scrMapNewAreaAlignment[0];
    left->setValue(100);
    QCoreApplication::processEvents();
    PaintCounter counter;
    map.picPic->installEventFilter(&counter);

    bool forward = true;
    for (auto _ : state) {
        // Steps alternate up and down, so the value stays near its start however many passes are
        // run.
        left->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                    : QAbstractSlider::SliderSingleStepSub);
        forward = !forward;
        // repaint() paints before it returns; update() would leave the painting to the event loop,
        // outside the measured pass.
        map.picPic->repaint();
    }
    state.counters["outlines"] = map.picPic->drawingCount();
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    state.counters["visible"] = map.picPic->visibleRegion().boundingRect().width();
    map.picPic->removeEventFilter(&counter);

    dialog.cmdMapNewAreaAlignment[1]->click();
    QCoreApplication::processEvents();
}
BENCHMARK(GroupSliderStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
