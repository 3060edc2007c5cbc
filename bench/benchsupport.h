#pragma once

#include "frmmap.h"
#include "mapdata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QObject>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>

constexpr double MiB = 1024.0 * 1024.0;

/// The peak resident memory of this process so far.
inline double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / MiB; // ru_maxrss is in KiB on Linux
}

/// A side x side picture in which neighbouring pixels differ.
inline QImage Pattern(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    return picture;
}

/// The map window shown at one size for every run, its picture pane smaller than the pictures.
inline frmMap &ShownMap()
{
    frmMap &map = Form<frmMap>();
    if (!map.isVisible()) {
        map.resize(620, 560);
        map.show();
        QCoreApplication::processEvents();
        // The picture pane above the code pane, whatever orientation the settings left: beside
        // it, the split below would leave the picture pane no width at all.
        if (map.Vertical)
            map.mnuViewOrientation_Click(0);
        map.imgSplit->move(0, 440); // as a splitter drag leaves it
        map.SizeControls();
        map.SetScrollBars();
    }
    QCoreApplication::processEvents();
    return map;
}

inline void SendMove(PictureBox *picture, QPointF pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, picture->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

/// 60 areas of 30 x 30 pixels in rows of ten from 8, 8, and no area being drawn.
inline void PlaceSixtyAreas(frmMap &map)
{
    ResetMapData();
    for (int n = 1; n <= MaxRects; ++n) {
        const int x = 8 + 45 * ((n - 1) % 10);
        const int y = 8 + 45 * ((n - 1) / 10);
        Rects[n][Col::X1] = QString::number(x);
        Rects[n][Col::Y1] = QString::number(y);
        Rects[n][Col::X2] = QString::number(x + 30);
        Rects[n][Col::Y2] = QString::number(y + 30);
        Rects[n][Col::Hotspot] = QStringLiteral("main");
    }
    RectCount = MaxRects;
    map.Drawing = false;
}

/// Counts the paint events of a widget, to show that each step really paints it.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

/// Runs the registered benchmarks inside an application, on the offscreen platform unless
/// QT_QPA_PLATFORM names another, after setUp, which can end the run with false.
inline int RunWidgetBenchmarks(int argc, char **argv, const std::function<bool()> &setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (setUp && !setUp())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
