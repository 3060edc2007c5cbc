#include "benchsupport.h"
#include "frmmap.h"
#include "frmmaparealist.h"
#include "mapdata.h"
#include "recovery.h"
#include "skincode.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QString Folder;

frmMap &ShownMap()
{
    frmMap &map = Form<frmMap>();
    if (!map.isVisible()) {
        map.resize(620, 560);
        map.show();
        QCoreApplication::processEvents();
        map.imgSplit->move(0, 440);
        map.SizeControls();
        map.SetScrollBars();
    }
    QCoreApplication::processEvents();
    return map;
}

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
    map.mapOpened();
    map.ShowRects();
}

// One undo or one redo of a change to the 60th area: table, pane, outlines, title, the list
// and the recovery file all follow.
void UndoRedoStep(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    const MapRecord before = map.mapRecord();
    Rects[MaxRects][Col::Hotspot] = QStringLiteral("quit");
    map.txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines());
    map.commitChange(QStringLiteral("Rename Area"), before);
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            map.undoStack->undo();
        else
            map.undoStack->redo();
        undo = !undo;
        QCoreApplication::processEvents();
    }
    state.counters["areas"] = RectCount;
    map.mapOpened();
}
BENCHMARK(UndoRedoStep)->Unit(benchmark::kMicrosecond);

void RecoveryWrite(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    const Recovery recovery{map.mapRecord(), QDateTime::currentDateTimeUtc()};
    const QString folder = QDir(Folder).filePath(QStringLiteral("recovery"));
    QString error;
    for (auto _ : state) {
        if (!WriteRecovery(recovery, folder, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["bytes"] = double(SerializeRecovery(recovery).size());
    map.mapOpened();
}
BENCHMARK(RecoveryWrite)->Unit(benchmark::kMicrosecond);

void SendMove(PictureBox *picture, QPointF pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, picture->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

// A pointer move while an area is drawn over 60 others, without the area list (0) and with
// the list open and one area chosen and marked (1).
void PointerMoveWithList(benchmark::State &state)
{
    frmMap &map = ShownMap();
    SixtyAreas(map);
    const bool withList = state.range(0) == 1;
    if (withList) {
        frmMapAreaList &list = Form<frmMapAreaList>();
        list.show();
        QCoreApplication::processEvents();
        list.lstAreas->topLevelItem(11)->setSelected(true);
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                      map.picPic->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(map.picPic, &press);
    QCoreApplication::processEvents();

    int i = 0;
    for (auto _ : state) {
        SendMove(map.picPic, QPointF(300 + (i & 7), 250 + (i & 3)));
        ++i;
        QCoreApplication::processEvents();
    }
    state.counters["marks"] = double(map.picPic->marks().size());
    map.Drawing = false;
    Unload<frmMapAreaList>();
    map.picPic->setMarks({}, 0);
    map.mapOpened();
}
BENCHMARK(PointerMoveWithList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
