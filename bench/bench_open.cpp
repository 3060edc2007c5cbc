#include "benchsupport.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "mapdata.h"
#include "skincode.h"
#include "skincodereader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString BigJpeg;
QString SkinCodePath;
QByteArray SkinCodeBytes;

/// Sixty areas over the picture, written as Save writes them.
QByteArray SixtyAreas()
{
    ResetMapData();
    MapInfo[1] = QStringLiteral("big.jpg");
    MapInfo[2] = QStringLiteral("bench");
    for (int n = 1; n <= MaxRects; ++n) {
        const int x = 90 * ((n - 1) % 10);
        const int y = 900 * ((n - 1) / 10);
        Rects[n][Col::X1] = QString::number(x);
        Rects[n][Col::Y1] = QString::number(y);
        Rects[n][Col::X2] = QString::number(x + 80.5);
        Rects[n][Col::Y2] = QString::number(y + 850.25);
        Rects[n][Col::Hotspot] = HotspotNames()[n % HotspotNames().size()];
    }
    RectCount = MaxRects;
    return (HeaderLines() + ImageLine() + AreaLines() + NewLine()).toLatin1();
}

frmMap &ShownMapAtDefaultSize()
{
    frmMap &map = Form<frmMap>();
    if (!map.isVisible()) {
        map.show();
        QCoreApplication::processEvents();
    }
    return map;
}

double Milliseconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Both roads in turn, so that a drift of the machine falls on both alike: File > Open's
// picture (up to the New Map dialog) against the skin code with its 60 areas and that picture.
void OpenSkinCodeOverPicture(benchmark::State &state)
{
    frmMap &map = ShownMapAtDefaultSize();
    // Each road then replaces a picture of the same size, whose release costs alike.
    map.openSkinCodePath(SkinCodePath);
    double picture = 0;
    double skinCode = 0;
    for (auto _ : state) {
        picture += Milliseconds([&] { map.openPicturePath(BigJpeg); });
        state.PauseTiming();
        Unload<frmMapNew>();
        SetFormEnabled(&map, true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        skinCode += Milliseconds([&] { map.openSkinCodePath(SkinCodePath); });
        if (RectCount != MaxRects) {
            state.SkipWithError("the skin code did not open");
            return;
        }
        QCoreApplication::processEvents();
    }
    const auto n = double(state.iterations());
    state.counters["picture_ms"] = picture / n;
    state.counters["skin_code_ms"] = skinCode / n;
    state.counters["ratio"] = skinCode / picture;
    state.counters["limit"] = 1.1;
}
BENCHMARK(OpenSkinCodeOverPicture)->Iterations(5)->Unit(benchmark::kMillisecond);

// The parse alone, of the 60-area file already in memory; the goal is under 1 ms.
void ParseSixtyAreas(benchmark::State &state)
{
    for (auto _ : state) {
        SkinCode code = ParseSkinCode(SkinCodeBytes);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(ParseSixtyAreas)->Unit(benchmark::kMicrosecond);

// Reading the file as well, as every opening does.
void ReadSixtyAreas(benchmark::State &state)
{
    for (auto _ : state) {
        SkinCode code = ReadSkinCodeFile(SkinCodePath);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(ReadSixtyAreas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    return RunWidgetBenchmarks(argc, argv, [&folder] {
        BigJpeg = folder.filePath(QStringLiteral("big.jpg"));
        SkinCodePath = folder.filePath(QStringLiteral("sixty.txt"));
        SkinCodeBytes = SixtyAreas();
        QFile code(SkinCodePath);
        if (!folder.isValid() || !QImageWriter(BigJpeg, "jpg").write(Pattern(6000)) ||
            !code.open(QIODevice::WriteOnly) || code.write(SkinCodeBytes) != SkinCodeBytes.size())
            return false;
        code.close();
        ShownMapAtDefaultSize();
        return true;
    });
}
