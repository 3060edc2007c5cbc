// One resize event of the map window: the splitter limits, the placement written to the
// settings file, the layout of every control and the ranging of the scroll bars.

#include "benchsupport.h"
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "inifile.h"

#include <QFile>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

void BM_MapWindowResize(benchmark::State &state)
{
    QFile::remove(ConfigPath());
    frmMap &map = Form<frmMap>();
    map.picPic->setPicture(QImage(1200, 900, QImage::Format_RGB32));
    map.show();
    while (!map.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QSize sizes[2] = {map.size() + QSize(100, 80), map.size() + QSize(140, 110)};
    int next = 0;
    for (auto _ : state) {
        map.resize(sizes[next]);
        next = 1 - next;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Each event stored the new placement.
    const int width = ReadIni(u"frmMappos"_s, u"width"_s, ConfigPath()).toInt();
    if (width != map.frameTwips().width())
        state.SkipWithError("the placement was not stored");
    Unload<frmMap>();
    Unload<frmMapNewArea>();
    QFile::remove(ConfigPath());
}

} // namespace

BENCHMARK(BM_MapWindowResize)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
