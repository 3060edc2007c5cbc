/*
 * Times the arranging commands, the map check and the reading of pasted area lines on one common
 * set of areas. The set comes from fixed formulas, so the runs work on the same map and their
 * times can be compared. Input is prepared before each timing loop, except in the table check,
 * where reading the table is part of what is measured.
 */
#include "arrange.h"
#include "mapcheck.h"
#include "mapdata.h"
#include "skincode.h"
#include "skincodereader.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Sixty areas spread over a 6000 x 6000 picture, a third drawn from the lower right, with
// some overlaps, some outside the picture and names repeating: a map with many findings.
QList<NamedArea> sixtyAreas()
{
    QList<NamedArea> areas;
    const QStringList &names = HotspotNames();
    for (int k = 0; k < MaxRects; ++k) {
        // The remainders scatter the corners from -50 to 6049, so some lie outside the picture: k
        // = 7 gives x = 6839 % 6100 - 50 = 689.
        const int x = (k * 977) % 6100 - 50;
        const int y = (k * 613) % 6100 - 50;
        const int w = 20 + k % 13 * 30;
        const int h = 15 + k % 7 * 40;
        // When k divides by 3, the first corner is the lower right one, so x1 > x2 and y1 > y2.
        const PixelCorners c =
            k % 3 ? PixelCorners{x, y, x + w, y + h} : PixelCorners{x + w, y + h, x, y};
        areas.append({k + 1, c, k % 11 == 5 ? u"button"_s : names[k % names.size()]});
    }
    return areas;
}

QList<PixelCorners> cornersOf(const QList<NamedArea> &areas)
{
    QList<PixelCorners> corners;
    for (const NamedArea &area : areas)
        corners.append(area.corners);
    return corners;
}

void BM_Arrange(benchmark::State &state)
{
    // The benchmark argument is cast straight to the enum, so the enumerators must run from 0
    // without gaps for the range registered below to fit.
    const auto command = ArrangeCommand(state.range(0));
    const QList<PixelCorners> areas = cornersOf(sixtyAreas());
    state.SetLabel(ArrangeCommandName(command).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(Arrange(command, areas));
}
BENCHMARK(BM_Arrange)->DenseRange(0, std::size(ArrangeCommands) - 1)->Unit(benchmark::kMicrosecond);

void BM_CheckMap(benchmark::State &state)
{
    const QList<NamedArea> areas = sixtyAreas();
    // Counted once before the loop, so the figure adds nothing to the time.
    state.counters["findings"] = double(CheckMap(areas, QSize(6000, 6000)).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMap(areas, QSize(6000, 6000)));
}
BENCHMARK(BM_CheckMap)->Unit(benchmark::kMicrosecond);

// The check as a change runs it: the areas read from the table first.
void BM_CheckTable(benchmark::State &state)
{
    ResetMapData();
    const QList<NamedArea> areas = sixtyAreas();
    for (const NamedArea &area : areas) {
        const std::array<QString, 4> texts = CornerTexts(area.corners);
        // The four corner texts go into the first columns of the row; area numbers start at 1, as
        // the table rows do.
        std::copy(texts.begin(), texts.end(), Rects[area.number].begin());
        Rects[area.number][Col::Hotspot] = area.name;
    }
    RectCount = MaxRects;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMap(TableAreas(), QSize(6000, 6000)));
}
BENCHMARK(BM_CheckTable)->Unit(benchmark::kMicrosecond);

void BM_PasteSixty(benchmark::State &state)
{
    QString text;
    for (const NamedArea &area : sixtyAreas()) {
        const PixelCorners &c = area.corners;
        // The sixth area, for example, becomes "button = (4835,3015,5005,3230)".
        text += u"%1 = (%2,%3,%4,%5)"_s.arg(area.name).arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2) +
                NewLine();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAreaLines(text));
}
BENCHMARK(BM_PasteSixty)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
