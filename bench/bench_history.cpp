#include "benchsupport.h"
#include "frmmap.h"
#include "frmmaparealist.h"
#include "mapdata.h"
#include "recovery.h"
#include "skincode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString Folder;

// 60 areas with names, their skin code in the pane, on a 600 x 600 picture.
void SixtyAreas(frmMap &map)
{
    QImage picture(600, 600, QImage::Format_RGB32);
    picture.fill(QColor(18, 52, 86));
    map.picPic->setPicture(std::move(picture));
    map.picPic->show();
    ResetMapData();
    MapInfo = {QDir(Folder).filePath(QStringLiteral("bg.jpg")), QStringLiteral("bg.jpg"),
               QStringLiteral("skinner")};
    for (int n = 1; n <= MaxRects; ++n) {
        const int x = 8 + 45 * ((n - 1) % 10);
        const int y = 8 + 45 * ((n - 1) / 10);
        Rects[n] = {QString::number(x),
                    QString::number(y),
                    QString::number(x + 30),
                    QString::number(y + 30),
                    {},
                    {},
                    QStringLiteral("ship%1").arg(n % 8 + 1)};
    }
    RectCount = MaxRects;
    map.Drawing = false;
    map.txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines());
    map.document().opened();
    map.ShowRects();
}

// One undo or one redo of a change to the 60th area: table, pane, outlines, title, the list
// and the recovery file all follow.
void UndoRedoStep(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    map.document().renameArea(MaxRects, {{Col::Hotspot, QStringLiteral("quit")}});
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            map.document().undoStack()->undo();
        else
            map.document().undoStack()->redo();
        undo = !undo;
        QCoreApplication::processEvents();
    }
    state.counters["areas"] = RectCount;
    map.document().opened();
}
BENCHMARK(UndoRedoStep)->Unit(benchmark::kMicrosecond);

void RecoveryWrite(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    const Recovery recovery{map.document().record(), QDateTime::currentDateTimeUtc()};
    const QString folder = QDir(Folder).filePath(QStringLiteral("recovery"));
    QString error;
    for (auto _ : state) {
        if (!WriteRecovery(recovery, folder, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["bytes"] = double(SerializeRecovery(recovery).size());
    map.document().opened();
}
BENCHMARK(RecoveryWrite)->Unit(benchmark::kMicrosecond);

// A pointer move while an area is drawn over 60 others, without the area list and with the
// list open and one area chosen and marked, in rounds that take turns so that the machine's
// load falls on both alike: the medians, and the median of the per-round ratios.
void PointerMoveListRatio(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                      map.picPic->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(map.picPic, &press);
    QCoreApplication::processEvents();
    const auto moves = [&map] {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 400; ++i) {
            SendMove(map.picPic, QPointF(300 + (i & 7), 250 + (i & 3)));
            QCoreApplication::processEvents();
        }
        return double(timer.nsecsElapsed()) / 400e3;
    };
    QList<double> ratios, without, with;
    for (auto _ : state) {
        for (int round = 0; round < 9; ++round) {
            Unload<frmMapAreaList>();
            QCoreApplication::processEvents();
            without.append(moves());
            frmMapAreaList &list = Form<frmMapAreaList>();
            list.show();
            list.lstAreas->topLevelItem(11)->setSelected(true);
            QCoreApplication::processEvents();
            with.append(moves());
            ratios.append(with.last() / without.last());
        }
    }
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["without_us"] = median(without);
    state.counters["with_us"] = median(with);
    state.counters["ratio"] = median(ratios);
    state.counters["limit"] = 1.1;
    map.Drawing = false;
    Unload<frmMapAreaList>();
    map.picPic->setMarks({}, 0);
    map.document().opened();
}
BENCHMARK(PointerMoveListRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The recovery file goes to a folder of the run's own, never the user's.
    char folder[] = "/tmp/bench_history.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    Folder = QString::fromLocal8Bit(folder);
    qputenv("XDG_DATA_HOME", folder);
    const int result = RunWidgetBenchmarks(argc, argv);
    QDir(Folder).removeRecursively();
    return result;
}
