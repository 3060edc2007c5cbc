/*
 * Times the reading and writing of one INI key and the building of the skin code for a full area
 * table. The INI benchmarks each work on a fresh file in a temporary folder, and two of them write
 * the same amount of text by other means, as yardsticks for WriteIni. The skin code benchmark uses
 * the global map data instead and fills it before its loop.
 */
#include "inifile.h"
#include "mapdata.h"
#include "skincode.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Five placement-sized sections of a header, six keys and a blank line: 40 lines.
QByteArray fortyLines()
{
    QByteArray text;
    const char *sections[] = {"form", "frmMappos", "frmMapNewpos", "frmMapNewAreapos",
                              "frmMapNewAreaAlignmentpos"};
    for (const char *section : sections) {
        text += "[" + QByteArray(section) + "]\r\n";
        // The value is the length of the section name times 1000, so "form" gets 4000 for each of
        // its keys.
        for (const char *key : {"WINDOWSTATE", "LEFT", "TOP", "WIDTH", "HEIGHT", "SPLITV"})
            text += QByteArray(key) + "=" + QByteArray::number(qstrlen(section) * 1000) + "\r\n";
        text += "\r\n";
    }
    return text;
}

// The members are initialised in the order declared: path needs dir, and name needs path. The
// folder and what is in it go when the fixture is destroyed.
struct IniFixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(u"mapconfig.ini"_s);
    QByteArray name = QFile::encodeName(path);

    IniFixture()
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fortyLines()) < 0)
            std::abort();
    }
};

// The last section of the file, so the lines of the four others stand before it.
const QString Section = u"frmMapNewAreaAlignmentpos"_s;

void BM_WriteIni(benchmark::State &state)
{
    IniFixture ini;
    // The two values take turns, so that each write differs from the one before; both have four
    // digits, which keeps the file size steady.
    const QString values[] = {u"6000"_s, u"6015"_s};
    int turn = 0;
    for (auto _ : state)
        WriteIni(Section, u"width"_s, values[turn++ & 1], ini.path);
}
BENCHMARK(BM_WriteIni);

// The floor for WriteIni: the same bytes written to a new file, renamed over the old one.
void BM_WriteNewFileAndRename(benchmark::State &state)
{
    IniFixture ini;
    const QByteArray bytes = fortyLines();
    // The new file lies in the same folder as the old one, since rename() cannot cross file
    // systems.
    const QByteArray temp = ini.name + ".new";
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        ::close(fd);
        std::rename(temp.constData(), ini.name.constData());
    }
}
BENCHMARK(BM_WriteNewFileAndRename);

// For comparison: QSaveFile syncs the file to disk on every commit.
void BM_WriteQSaveFile(benchmark::State &state)
{
    IniFixture ini;
    const QByteArray bytes = fortyLines();
    for (auto _ : state) {
        QSaveFile file(ini.path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_WriteQSaveFile);

void BM_ReadIni(benchmark::State &state)
{
    IniFixture ini;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIni(Section, u"height"_s, ini.path));
}
BENCHMARK(BM_ReadIni);

void BM_SkinCode60Areas(benchmark::State &state)
{
    ResetMapData();
    MapInfo[1] = u"background.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    RectCount = MaxRects;
    for (int n = 1; n <= MaxRects; ++n) {
        // For n = 1 this gives 7, 5, 47.5 and 35, so one corner has a fraction. The assignment
        // replaces the whole row, so the hotspot name must be set after it.
        Rects[n] = {QString::number(n * 7), QString::number(n * 5), u"%1.5"_s.arg(n * 7 + 40),
                    QString::number(n * 5 + 30)};
        Rects[n][Col::Hotspot] = HotspotNames()[n % HotspotNames().size()];
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(HeaderLines() + ImageLine() + AreaLines());
}
BENCHMARK(BM_SkinCode60Areas);

} // namespace

BENCHMARK_MAIN();
