/*
 * Checks that the map window paints and hits the same picture pixels on screens of several device
 * pixel ratios. The usual path is to show a picture whose colours tell their own coordinates, move
 * the window to a screen of the wanted ratio, set the zoom and grab the window in device pixels. A
 * picture pixel is then found in the grab by its colour, pointer events go to those device pixels,
 * and the window's state, texts or repaints are compared with what was shown. putOnScreen has to
 * run before sendAt, which divides by the ratio stored there, and blocks are looked up in a grab
 * where nothing covers them.
 */
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "mapdocument.h"
#include "pictureoverlay.h"
#include "tryskinview.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Makes the type known to Qt's meta-type system, through which the columns of the data functions
// hand a view to QFETCH.
Q_DECLARE_METATYPE(ViewTransform)

namespace {

// The same in the whole picture, so a device pixel with another blue cannot be a picture pixel.
// The pixel grid check relies on that.
constexpr int Blue = 77;
const QPoint FirstCorner(13, 7);
const QPoint SecondCorner(22, 19);

// A picture whose pixel x, y has red x, green y: a shown pixel names itself.
QImage CoordinatePicture()
{
    // Both sides stay below 256 because a coordinate has to fit in one colour byte: pixel 13, 7
    // becomes red 13, green 7, blue 77. A wider picture would repeat its colours, and BlockOf
    // would join blocks that lie apart.
    QImage picture(250, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, Blue));
    return picture;
}

QRgb Named(QPoint pixel)
{
    return qRgb(pixel.x(), pixel.y(), Blue);
}

// The device pixels of a grab that show one picture pixel, and how many they are.
std::pair<QRect, int> BlockOf(const QImage &shot, QPoint pixel)
{
    // Starts null, so the first match sets the rectangle and later ones widen it. The result is a
    // bounding box, which may have holes; it is solid just when the count equals width times
    // height. If no device pixel matches, the box stays null and the count 0.
    QRect block;
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is set to opaque before the
            // comparison with a value made by qRgb.
            if ((line[x] | 0xff000000) == Named(pixel)) {
                block |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    return {block, count};
}

int FloorDiv(int a, int b)
{
    // Plain division rounds toward zero, which would put the pixels on both sides of the origin
    // into pixel 0. Here -1 by 4 gives -((1 + 3) / 4) = -1, -4 gives -1 and -5 gives -2. The
    // divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The widget pixels of the map window that its picture and overlay repaint.
class RepaintRecorder : public QObject
{
public:
    // Watches the widgets from its construction until it goes out of scope, when Qt drops the
    // event filter by itself. A test therefore creates it after the repaints that it does not want
    // to count.
    RepaintRecorder(QWidget *map, const QList<QWidget *> &watched) : map(map)
    {
        for (QWidget *widget : watched)
            widget->installEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint event gives its region in the coordinates of the widget painted. Moving it by
        // that widget's place in the map window lets the regions of the picture and its overlay be
        // added up in one coordinate system.
        if (event->type() == QEvent::Paint) {
            const auto *widget = static_cast<QWidget *>(watched);
            painted += static_cast<QPaintEvent *>(event)->region().translated(
                widget->mapTo(map, QPoint()));
        }
        // False passes the event on, so the widget still paints; true would swallow the paint that
        // is being recorded.
        return false;
    }

private:
    QWidget *map;
};

double RatioOf(const char *name)
{
    // The row's name doubles as its number. The ratios used, such as 1.25 and 1.5, are exact in
    // binary, so putOnScreen can look for the screen with ==.
    return QByteArray(name).toDouble();
}

} // namespace

// QtTest runs init and cleanup around each data row, so a row gets a new window, while the ratio
// and the timestamp live on in the test object.
class tst_DevicePixels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressGivesPixelUnderDevicePixel_data();
    void pressGivesPixelUnderDevicePixel();
    void linesOnDevicePixelEdges_data();
    void linesOnDevicePixelEdges();
    void titleSaysZoomShown_data();
    void titleSaysZoomShown();
    void adjustChoosesAreaUnderPointer_data();
    void adjustChoosesAreaUnderPointer();
    void toolsTakeDevicePixelUnderPointer_data();
    void toolsTakeDevicePixelUnderPointer();
    void handleTakenWhereShown_data();
    void handleTakenWhereShown();
    void hoverLabelLeavesNoTrail_data();
    void hoverLabelLeavesNoTrail();
    void quickMovesShowTheLastBand_data();
    void quickMovesShowTheLastBand();

private:
    void putOnScreen(double ratio);
    void zoomTo(ViewTransform view);
    /// A press, move or release at a device pixel of the map window, handed to Qt as the
    /// window system hands it a pointer event, so that Qt maps it to the widget its own way.
    void sendAt(QEvent::Type type, QPoint device);
    QImage grabMap() const;

    frmMap *map = nullptr;
    // Set by putOnScreen and read by sendAt. The tests fetch a local variable of the same name,
    // which hides this one inside them but does not change it.
    double ratio = 1;
    // Milliseconds handed to Qt with the pointer events. init does not reset it, so the first
    // press of a row is also well apart from the last press of the row before.
    ulong timestamp = 0;
};

void tst_DevicePixels::init()
{
    // Removed before the window is shown, so that a file left there by an earlier row or run is
    // gone by then.
    QFile::remove(ConfigPath());
    ResetMapData();
    map = &showMap();
    map->resize(700, 600);
    // The window system may apply a new size later than the call, so the test waits until the
    // window has it.
    QVERIFY(QTest::qWaitFor([&] { return map->width() == 700; }));
    map->picPic->setPicture(CoordinatePicture());
    map->picPic->show();
    // Grid lines would cover part of each magnified picture pixel, and the blocks counted in the
    // grab would come out too small. The test of the lines switches the grid on itself.
    map->mnuViewPixelGrid->setChecked(false);
}

void tst_DevicePixels::cleanup()
{
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

// Needs a screen with exactly this ratio among those of the platform, and fails when there is
// none. Must precede zooming, grabbing and sendAt, because the blocks and the event positions
// depend on the ratio.
void tst_DevicePixels::putOnScreen(double wanted)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto screen = std::find_if(screens.cbegin(), screens.cend(),
                                     [&](QScreen *s) { return s->devicePixelRatio() == wanted; });
    QVERIFY(screen != screens.cend());
    map->move((*screen)->geometry().topLeft() + QPoint(40, 40));
    // The change of screen arrives through events, so both the window's screen and the ratio that
    // the picture box sees are awaited. A grab taken sooner could still have the former ratio.
    QVERIFY(QTest::qWaitFor(
        [&] { return map->screen() == *screen && map->picPic->devicePixelRatioF() == wanted; }));
    ratio = wanted;
}

// Reaches a view as a user does: Ctrl+0 first, then Ctrl+= or Ctrl+- step by step until the
// picture box reports it. If Ctrl+0 already gives the view, no further key is pressed. The guard
// ends the loop after 20 steps for a view that is not among the zoom steps, and the comparison
// then fails.
void tst_DevicePixels::zoomTo(ViewTransform view)
{
    QTest::keyClick(map, Qt::Key_0, Qt::ControlModifier);
    const Qt::Key key = view.magnifies() ? Qt::Key_Equal : Qt::Key_Minus;
    for (int guard = 0; map->picPic->view() != view && guard < 20; ++guard)
        QTest::keyClick(map, key, Qt::ControlModifier);
    QCOMPARE(map->picPic->view(), view);
}

void tst_DevicePixels::sendAt(QEvent::Type type, QPoint device)
{
    QWindow *window = map->windowHandle();
    // The window system reports whole device pixels; Qt divides them by the ratio.
    const QPointF local = QPointF(device) / ratio;
    // Qt expects the buttons held after the event, so a press reports the left button and a
    // release none. Moves are sent with no button held, which suits a window where an area is
    // drawn by two separate presses.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    timestamp += 1000; // never a double click
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), buttons, button, type,
                        Qt::NoModifier, int(timestamp));
}

QImage tst_DevicePixels::grabMap() const
{
    // The grab has one image pixel for each device pixel, so its coordinates can go straight to
    // sendAt. RGB32 is needed because BlockOf reads the scan lines as QRgb values.
    return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void tst_DevicePixels::pressGivesPixelUnderDevicePixel_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<int>("scrolled");  // widget pixels, so that the picture's origin moves
    QTest::addColumn<int>("inside");    // which device pixel of the picture pixel's block
    QTest::addColumn<int>("blockSide"); // device pixels of one picture pixel

    // Block sides at 100% and at 400%. A picture pixel covers a whole number of device pixels: at
    // ratio 1.5 the 100% block would be 1.5 wide and is shown as 2, at 1.25 it is shown as 1,
    // while 400% gives exactly 6 and 5.
    const std::array<std::pair<const char *, std::array<int, 2>>, 5> ratios{{
        {"1", {1, 4}},
        {"1.25", {1, 5}},
        {"1.5", {2, 6}},
        {"2", {2, 8}},
        {"3", {3, 12}},
    }};
    const std::array<const char *, 3> places{"first", "middle", "last"};
    for (const auto &[ratioName, ratioSides] : ratios) {
        // Copied: clang 14 lets no lambda capture a structured binding.
        const char *name = ratioName;
        const std::array<int, 2> sides = ratioSides;
        for (int place = 0; place < 3; ++place) {
            const auto row = [&](const char *zoom, ViewTransform view, int scrolled, int side) {
                QTest::addRow("%s, %s, %s device pixel", name, zoom, places[place])
                    << RatioOf(name) << view << scrolled << place << side;
            };
            row("100%", ViewTransform(), 0, sides[0]);
            row("400%", ViewTransform(4, 1), 0, sides[1]);
            // One widget pixel is 1.25 device pixels at ratio 1.25, so scrolling by one puts the
            // picture's origin between device pixels. A press must still find the pixel that was
            // painted there.
            row("400% scrolled by one", ViewTransform(4, 1), 1, sides[1]);
        }
    }
}

void tst_DevicePixels::pressGivesPixelUnderDevicePixel()
{
    QFETCH(double, ratio);
    QFETCH(ViewTransform, view);
    QFETCH(int, scrolled);
    QFETCH(int, inside);
    QFETCH(int, blockSide);

    putOnScreen(ratio);
    zoomTo(view);
    map->scrH->setValue(scrolled);
    map->scrV->setValue(scrolled);
    // The picture box moves against the scroll bars. This makes sure that the scroll took effect
    // before the window is grabbed.
    QCOMPARE(map->picPic->pos(), QPoint(-scrolled, -scrolled));
    const QImage shot = grabMap();
    // For a block of 5 the offsets are 0, 2 and 4. For a block of 1 they are all 0, and the three
    // places become the same device pixel.
    const int offset = std::array<int, 3>{0, blockSide / 2, blockSide - 1}[inside];
    QPoint at[2];
    for (int corner = 0; corner < 2; ++corner) {
        const auto [block, count] = BlockOf(shot, corner ? SecondCorner : FirstCorner);
        // The size alone would allow gaps or strange colours inside the bounding box. With the
        // count equal to the square of the side, each device pixel of the block shows this picture
        // pixel.
        QCOMPARE(block.size(), QSize(blockSide, blockSide));
        QCOMPARE(count, blockSide * blockSide);
        at[corner] = block.topLeft() + QPoint(offset, offset);
    }

    sendAt(QEvent::MouseButtonPress, at[0]);
    sendAt(QEvent::MouseButtonRelease, at[0]);
    QCOMPARE(QPoint(map->StartX, map->StartY), FirstCorner);
    sendAt(QEvent::MouseMove, at[1]);
    // The read-out gives the first corner, the pointer, and the difference: 22 - 13 = 9 and 19 - 7
    // = 12. The button is up during the move, so the gesture goes on after the release.
    QCOMPARE(map->lblMap[1]->text(), u"(13, 7 : 22, 19 : 9, 12)"_s);
    sendAt(QEvent::MouseButtonPress, at[1]);
    // The second press stores the area by itself, with no release needed.
    QCOMPARE(RectCount, 1);
    QCOMPARE(
        (QStringList{Rects[1][Col::X1], Rects[1][Col::Y1], Rects[1][Col::X2], Rects[1][Col::Y2]}),
        (QStringList{u"13"_s, u"7"_s, u"22"_s, u"19"_s}));
}

void tst_DevicePixels::linesOnDevicePixelEdges_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<int>("blockSide");
    QTest::addColumn<int>("lineWidth"); // device pixels of a widget pixel, whole
    QTest::addColumn<bool>("gridShown");

    // Block sides at 100%, 400% and 800%, then the width of a line. A line is one widget pixel
    // brought to whole device pixels: 1 at ratio 1.25 and 2 at ratio 1.5.
    const std::array<std::pair<const char *, std::array<int, 4>>, 5> ratios{{
        {"1", {1, 4, 8, 1}},
        {"1.25", {1, 5, 10, 1}},
        {"1.5", {2, 6, 12, 2}},
        {"2", {2, 8, 16, 2}},
        {"3", {3, 12, 24, 3}},
    }};
    for (const auto &[name, sides] : ratios) {
        const double r = RatioOf(name);
        QTest::addRow("%s, 100%%", name) << r << ViewTransform() << sides[0] << sides[3] << false;
        QTest::addRow("%s, 400%%", name)
            << r << ViewTransform(4, 1) << sides[1] << sides[3] << false;
        QTest::addRow("%s, 800%%, pixel grid", name)
            << r << ViewTransform(8, 1) << sides[2] << sides[3] << true;
    }
}

void tst_DevicePixels::linesOnDevicePixelEdges()
{
    QFETCH(double, ratio);
    QFETCH(ViewTransform, view);
    QFETCH(int, blockSide);
    QFETCH(int, lineWidth);
    QFETCH(bool, gridShown);

    putOnScreen(ratio);
    // Switched on in the rows without a visible grid too, so that these check that 100% and 400%
    // show no grid lines.
    map->mnuViewPixelGrid->setChecked(true);
    zoomTo(view);
    map->scrH->setValue(0);
    map->scrV->setValue(0);
    // The corners are stored from bottom right to top left on purpose: the outline has to appear
    // from 6, 5 to 14, 10 all the same.
    RectCount = 1;
    Rects[1][Col::X1] = u"14"_s;
    Rects[1][Col::Y1] = u"10"_s;
    Rects[1][Col::X2] = u"6"_s;
    Rects[1][Col::Y2] = u"5"_s;
    RectColor = 0xffffff;
    map->ShowRects();
    // The mark's magenta and the outline's white have equal red and blue, so they read the same
    // whichever of the two comes first in a colour value.
    const QRgb markColor = qRgb(255, 0, 255);
    map->picPic->setMarks({{QPointF(8, 6), QPointF(11, 9)}}, 0xff00ff);
    QCoreApplication::sendPostedEvents();
    const QImage shot = grabMap();

    // Where picture pixel 0, 0 begins, from a pixel clear of every line.
    const QPoint clear(2, 2);
    const QRect block = BlockOf(shot, clear).first;
    // Reckoned from the block's far corner because grid lines take the first columns and rows of a
    // block, so its near corner may not show the picture's colour. With blocks of 5 and the
    // picture beginning at 0, pixel 2 ends at 14, and 14 + 1 - 3 * 5 = 0.
    const QPoint origin = block.bottomRight() + QPoint(1, 1) - (clear + QPoint(1, 1)) * blockSide;
    // Both picture pixels are included, and QRect's second corner is inclusive too, hence the one
    // taken off. With blocks of 4, columns 6 to 14 become device columns 24 to 59 from the origin.
    const auto onDevice = [&](QPoint first, QPoint last) {
        return QRect(origin + first * blockSide,
                     origin + (last + QPoint(1, 1)) * blockSide - QPoint(1, 1));
    };
    const QRect outline = onDevice({6, 5}, {14, 10});
    // The mark begins one line width outside its picture pixels and its band is three line widths
    // thick, so two of them lie inside. At 100% the band leaves no hole: at ratio 1 the mark spans
    // columns 7 to 12, and three from either side meet.
    const QRect mark =
        onDevice({8, 6}, {11, 9}).adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth);
    const auto band = [](const QRect &r, int width) {
        return QRegion(r) - QRegion(r.adjusted(width, width, -width, -width));
    };
    const QRegion outlineShown = band(outline, lineWidth);
    const QRegion markShown = band(mark, 3 * lineWidth);

    const QRect scanned = onDevice({1, 1}, {17, 12});
    // The pane's place and size are in widget pixels and are scaled to device pixels. Were part of
    // the scanned range clipped, the comparisons below would look at something other than the
    // picture.
    const QRect pane(map->picMapInside->mapTo(map, QPoint()) * ratio,
                     map->picMapInside->size() * ratio);
    QVERIFY2(pane.contains(scanned), "the picture pane shows every pixel looked at");
    for (int y = scanned.top(); y <= scanned.bottom(); ++y) {
        for (int x = scanned.left(); x <= scanned.right(); ++x) {
            const QPoint device(x, y);
            // The scan begins at picture pixel 1, 1, so the differences are positive and the
            // remainder is the place inside the block.
            const QPoint within((x - origin.x()) % blockSide, (y - origin.y()) % blockSide);
            const QPoint pixel(FloorDiv(x - origin.x(), blockSide),
                               FloorDiv(y - origin.y(), blockSide));
            const QRgb seen = shot.pixel(device) | 0xff000000;
            const auto where = [&] {
                return qPrintable(u"device pixel %1, %2 of picture pixel %3, %4"_s.arg(x)
                                      .arg(y)
                                      .arg(pixel.x())
                                      .arg(pixel.y()));
            };
            // The order follows what covers what: the mark lies over the outline, the outline over
            // the grid, and the grid over the picture. At 100% the mark also covers part of the
            // outline's top and bottom rows, so asking for the outline first would expect white
            // there.
            if (markShown.contains(device)) {
                QVERIFY2(seen == markColor, where());
            } else if (outlineShown.contains(device)) {
                QVERIFY2(seen == qRgb(255, 255, 255), where());
            } else if (gridShown && (within.x() < lineWidth || within.y() < lineWidth)) {
                // The grid's colour is left open; it just has to differ from the picture pixel and
                // from the picture's blue.
                QVERIFY2(seen != Named(pixel) && qBlue(seen) != Blue, where());
            } else {
                QVERIFY2(seen == Named(pixel), where());
            }
        }
    }
}

void tst_DevicePixels::titleSaysZoomShown_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("steps"); // in (positive) or out from Actual Size
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size"); // of the picture in widget pixels

    // The percentage is the device pixels of a picture pixel divided by the ratio: 1 / 1.25 = 80%,
    // 2 / 1.5 = 133.33%. At 100% the title carries no number. The sizes at fractional ratios have
    // room for one more device pixel, rounded up: 251 / 1.25 = 200.8 gives 201. At ratio 3 it is
    // 500 / 3 = 166.67, giving 167.
    const QString title = u"Varnok Plindar Maker"_s;
    QTest::newRow("1, actual size") << 1.0 << 0 << title << QSize(250, 200);
    QTest::newRow("1.25, actual size: one device pixel each")
        << 1.25 << 0 << title + u" - 80%"_s << QSize(201, 161);
    QTest::newRow("1.25, one in") << 1.25 << 1 << title + u" - 160%"_s << QSize(401, 321);
    QTest::newRow("1.5, actual size: two device pixels each")
        << 1.5 << 0 << title + u" - 133.33%"_s << QSize(334, 268);
    // The 150% step, where ratio 2 stops, would make 2.25 device pixels here and show as 2 again,
    // like actual size. One key press therefore goes on to 200%, which makes 3.
    QTest::newRow("1.5, one in, past the step that shows alike")
        << 1.5 << 1 << title + u" - 200%"_s << QSize(501, 401);
    QTest::newRow("1.5, one out") << 1.5 << -1 << title + u" - 66.67%"_s << QSize(168, 134);
    QTest::newRow("2, actual size") << 2.0 << 0 << title << QSize(250, 200);
    QTest::newRow("2, one in") << 2.0 << 1 << title + u" - 150%"_s << QSize(375, 300);
    QTest::newRow("3, actual size") << 3.0 << 0 << title << QSize(250, 200);
    QTest::newRow("3, one out") << 3.0 << -1 << title + u" - 66.67%"_s << QSize(167, 134);
}

void tst_DevicePixels::titleSaysZoomShown()
{
    QFETCH(double, ratio);
    QFETCH(int, steps);

    putOnScreen(ratio);
    QTest::keyClick(map, Qt::Key_0, Qt::ControlModifier);
    for (int n = 0; n < std::abs(steps); ++n)
        QTest::keyClick(map, steps > 0 ? Qt::Key_Equal : Qt::Key_Minus, Qt::ControlModifier);
    // QTEST compares with the column of that name in the current row, which is why title and size
    // are not fetched above.
    QTEST(map->windowTitle(), "title");
    QTEST(map->picPic->size(), "size");
}

void tst_DevicePixels::adjustChoosesAreaUnderPointer_data()
{
    QTest::addColumn<double>("ratio");
    for (const char *name : {"1", "1.25", "1.5", "2", "3"})
        QTest::newRow(name) << RatioOf(name);
}

void tst_DevicePixels::adjustChoosesAreaUnderPointer()
{
    QFETCH(double, ratio);
    putOnScreen(ratio);
    zoomTo(ViewTransform());
    // Far from the picture's origin, where a fractional ratio moves the pixels most.
    Rects[1] = {u"120"_s, u"100"_s, u"240"_s, u"190"_s, {}, {}, u"main"_s, {}, {}};
    RectCount = 1;
    // The area table was written directly, so the document is told of the edit before the tool
    // that works on it starts.
    map->document().areasEdited();
    map->mnuEditAdjustAreas->trigger();

    const QImage shot = grabMap();
    const auto pressAt = [&](QPoint pixel) {
        const QPoint device = BlockOf(shot, pixel).first.center();
        sendAt(QEvent::MouseButtonPress, device);
        sendAt(QEvent::MouseButtonRelease, device);
    };
    // The first point lies 5 pixels inside the area's corner at 120, 100, the second 10 pixels
    // outside it. A press that hits no area has to clear the choice.
    pressAt({125, 105});
    QCOMPARE(map->document().chosen(), QList<int>{1});
    pressAt({110, 90});
    QVERIFY(map->document().chosen().isEmpty());
}

void tst_DevicePixels::toolsTakeDevicePixelUnderPointer_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<bool>("last"); // the last device pixel of a block, else the first
    for (const char *name : {"1", "1.25", "1.5", "2", "3"}) {
        for (const bool last : {false, true}) {
            const char *place = last ? "last" : "first";
            QTest::addRow("%s, 100%%, %s device pixel", name, place)
                << RatioOf(name) << ViewTransform() << last;
            QTest::addRow("%s, 200%%, %s device pixel", name, place)
                << RatioOf(name) << ViewTransform(2, 1) << last;
        }
    }
}

// Tests the border between two touching areas, where an error of one device pixel picks the wrong
// one. The last device pixel of column 100 must belong to area 1, and the first of column 101 to
// area 2, for the hover label, the press and the skin trial alike.
void tst_DevicePixels::toolsTakeDevicePixelUnderPointer()
{
    QFETCH(double, ratio);
    QFETCH(ViewTransform, view);
    QFETCH(bool, last);
    putOnScreen(ratio);
    zoomTo(view);
    map->scrH->setValue(0);
    map->scrV->setValue(0);
    // Two areas side by side: area 2 starts at the column after area 1's last.
    Rects[1] = {u"60"_s, u"40"_s, u"100"_s, u"90"_s, {}, {}, u"main"_s, {}, {}};
    Rects[2] = {u"101"_s, u"40"_s, u"140"_s, u"90"_s, {}, {}, u"quit"_s, {}, {}};
    RectCount = 2;
    map->document().areasEdited();
    map->mnuEditAdjustAreas->trigger();
    auto *overlay = map->picPic->findChild<PictureOverlay *>();

    const QImage shot = grabMap();
    // Area 1's last column and area 2's first lie under their outlines: their blocks are found
    // beside them, on a row clear of the outlines.
    const int area = last ? 1 : 2;
    // Column 99 or 102 is found by its colour, then one block width leads to the column under the
    // outline. For area 1 that ends on the last device pixel of column 100, for area 2 on the
    // first of column 101.
    const QRect beside = BlockOf(shot, {last ? 99 : 102, 60}).first;
    const QPoint step(beside.width(), 0);
    const QPoint at = last ? beside.bottomRight() + step : beside.topLeft() - step;
    const QString label = last ? u"1 main"_s : u"2 quit"_s;

    sendAt(QEvent::MouseMove, at);
    QCOMPARE(overlay->label(), label);
    sendAt(QEvent::MouseButtonPress, at);
    QCOMPARE(map->document().chosen(), QList<int>{area});
    // A drag by one picture pixel down moves the area chosen, and only it.
    const QPoint down(0, beside.height());
    sendAt(QEvent::MouseMove, at + down);
    sendAt(QEvent::MouseButtonRelease, at + down);
    QCOMPARE(Rects[area][Col::Y1], u"41"_s);
    // With areas 1 and 2, 3 - area is the other one.
    QCOMPARE(Rects[3 - area][Col::Y1], u"40"_s);

    map->mnuViewTrySkin->trigger();
    const auto *trying = map->picPic->findChild<TrySkinView *>();
    QVERIFY(trying->isVisible());
    sendAt(QEvent::MouseMove, at + 2 * down);
    QCOMPARE(trying->area(), area);
    map->mnuViewTrySkin->trigger();
}

void tst_DevicePixels::handleTakenWhereShown_data()
{
    QTest::addColumn<double>("ratio");
    for (const char *name : {"1", "1.25", "1.5", "2", "3"})
        QTest::newRow(name) << RatioOf(name);
}

void tst_DevicePixels::handleTakenWhereShown()
{
    QFETCH(double, ratio);
    putOnScreen(ratio);
    zoomTo(ViewTransform());
    Rects[1] = {u"60"_s, u"40"_s, u"100"_s, u"90"_s, {}, {}, u"main"_s, {}, {}};
    RectCount = 1;
    // Neither black nor white, because the handle is found below by just these two colours.
    // Picture pixels cannot be mistaken for it either, as their blue is 77.
    RectColor = 0xff00ff;
    map->document().areasEdited();
    map->mnuEditAdjustAreas->trigger();
    // Taken before the area is chosen, so that no handle hides the picture pixels whose blocks are
    // looked up in it.
    const QImage plain = grabMap();
    const QPoint inside = BlockOf(plain, {80, 65}).first.center();
    sendAt(QEvent::MouseButtonPress, inside);
    sendAt(QEvent::MouseButtonRelease, inside);
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QCoreApplication::sendPostedEvents();
    const QImage shot = grabMap();

    // The handle on the right side, as painted: its white and black pixels beside the middle.
    const QRect beside = BlockOf(plain, {101, 65}).first;
    QRect handle;
    // Row 65 is halfway between 40 and 90. The search goes 20 picture pixels up and down and 8 to
    // either side, so it covers rows 45 to 85 and stays clear of the area's corners.
    for (int y = beside.top() - 20 * beside.height(); y <= beside.bottom() + 20 * beside.height();
         ++y) {
        for (int x = beside.left() - 8 * beside.width(); x <= beside.right() + 8 * beside.width();
             ++x) {
            const QRgb seen = shot.pixel(x, y) | 0xff000000;
            if (seen == qRgb(0, 0, 0) || seen == qRgb(255, 255, 255))
                handle |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!handle.isEmpty());
    QCOMPARE(handle.width(), handle.height());
    const auto cursorAt = [&](QPoint device) {
        sendAt(QEvent::MouseMove, device);
        return map->picPic->cursor().shape();
    };
    const int middle = handle.center().y();
    // The whole painted square takes the pointer, its outer corners included. One device pixel
    // further right or up is outside the area and shows the cross; one to the left of the handle
    // is inside the area and shows the move cursor.
    QCOMPARE(cursorAt({handle.right(), middle}), Qt::SizeHorCursor);
    QCOMPARE(cursorAt({handle.right(), handle.top()}), Qt::SizeHorCursor);
    QCOMPARE(cursorAt({handle.right(), handle.bottom()}), Qt::SizeHorCursor);
    QCOMPARE(cursorAt({handle.right() + 1, middle}), Qt::CrossCursor);
    QCOMPARE(cursorAt({handle.right(), handle.top() - 1}), Qt::CrossCursor);
    QCOMPARE(cursorAt({handle.left() - 1, middle}), Qt::SizeAllCursor);

    // A press on its last device pixel sizes the area.
    sendAt(QEvent::MouseButtonPress, {handle.right(), middle});
    sendAt(QEvent::MouseMove, QPoint(handle.right(), middle) + QPoint(beside.width(), 0));
    sendAt(QEvent::MouseButtonRelease, QPoint(handle.right(), middle) + QPoint(beside.width(), 0));
    // The pointer went one picture pixel to the right, so the side goes from 100 to 101. It moves
    // by the distance dragged and does not jump to the pointer, which started at the handle's
    // outer edge.
    QCOMPARE(Rects[1][Col::X2], u"101"_s);
    QCOMPARE(Rects[1][Col::X1], u"60"_s);
}

void tst_DevicePixels::hoverLabelLeavesNoTrail_data()
{
    QTest::addColumn<double>("ratio");
    for (const char *name : {"1", "1.25", "1.5", "2", "3"})
        QTest::newRow(name) << RatioOf(name);
}

void tst_DevicePixels::hoverLabelLeavesNoTrail()
{
    QFETCH(double, ratio);
    putOnScreen(ratio);
    zoomTo(ViewTransform());
    Rects[1] = {u"60"_s, u"60"_s, u"120"_s, u"100"_s, {}, {}, u"main"_s, {}, {}};
    Rects[2] = {u"150"_s, u"130"_s, u"230"_s, u"180"_s, {}, {}, u"quit"_s, {}, {}};
    RectCount = 2;
    map->document().areasEdited();
    map->mnuEditAdjustAreas->trigger();

    auto *overlay = map->picPic->findChild<PictureOverlay *>();
    // Taken before a label appears. It serves to find the blocks and, compared with the second
    // grab, to tell which device pixels the label painted.
    const QImage before = grabMap();
    const auto deviceOf = [&](QPoint pixel) { return BlockOf(before, pixel).first.center(); };
    sendAt(QEvent::MouseMove, deviceOf({80, 80}));
    QCOMPARE(overlay->label(), u"1 main"_s);
    const QImage labelled = grabMap();

    // The window repaints what is due at once, or at the display frame it holds it to while
    // the pointer moves.
    const auto flush = [&] {
        // The request makes the window carry out its pending repaint now. If the pacer holds that
        // repaint back, its timer is running, and the wait lasts until the timer has stopped.
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(map->windowHandle(), &request);
        const QObject *pacer = map->findChild<QObject *>(u"framePacer"_s);
        QVERIFY(pacer);
        const auto *frame = pacer->findChild<QTimer *>();
        QVERIFY(QTest::qWaitFor([&] { return !frame->isActive(); }));
    };
    sendAt(QEvent::MouseButtonPress, deviceOf({80, 80}));
    sendAt(QEvent::MouseButtonRelease, deviceOf({80, 80}));
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QCOMPARE(overlay->label(), u"1 main"_s);
    flush();
    // Created after the flush, so the repaint caused by the press is not counted and what is
    // recorded comes from the move to the second area.
    RepaintRecorder recorder(map, {map->picPic, overlay});
    sendAt(QEvent::MouseMove, deviceOf({200, 150}));
    QCOMPARE(overlay->label(), u"2 quit"_s);
    flush();

    // Every device pixel that the first label painted, above the handles that the press
    // brought, is painted again: none is left behind.
    const QRect clear = BlockOf(before, {70, 55}).first;
    int left = 0;
    for (int y = 0; y < clear.top(); ++y) {
        for (int x = 0; x < labelled.width(); ++x) {
            // The centre of the device pixel decides which widget pixel holds it: at ratio 1.5
            // device column 3 gives 3.5 / 1.5 = 2.33, so widget column 2, and column 4 gives 3.
            const QPoint widget(int(std::floor((x + 0.5) / ratio)),
                                int(std::floor((y + 0.5) / ratio)));
            if (labelled.pixel(x, y) != before.pixel(x, y) && !recorder.painted.contains(widget))
                ++left;
        }
    }
    QCOMPARE(left, 0);
}

void tst_DevicePixels::quickMovesShowTheLastBand_data()
{
    QTest::addColumn<double>("ratio");
    for (const char *name : {"1", "1.5", "2"})
        QTest::newRow(name) << RatioOf(name);
}

// Moves faster than the display's frames are painted together at a frame: the last one's band
// is on the screen in the end, and the read-out says where it is at every move.
void tst_DevicePixels::quickMovesShowTheLastBand()
{
    QFETCH(double, ratio);
    putOnScreen(ratio);
    zoomTo(ViewTransform());
    const QImage before = grabMap();
    const auto deviceOf = [&](QPoint pixel) { return BlockOf(before, pixel).first.center(); };
    sendAt(QEvent::MouseButtonPress, deviceOf({40, 40}));
    sendAt(QEvent::MouseButtonRelease, deviceOf({40, 40}));
    QVERIFY(map->Drawing);
    QCoreApplication::processEvents(); // the press's repaint

    // Begins after the first press has been painted; otherwise that repaint could already cover
    // the corner awaited at the end.
    RepaintRecorder recorder(map, {map->picPic});
    const QList<QPoint> corners{{100, 90}, {140, 120}, {180, 150}};
    for (const QPoint &corner : corners) {
        sendAt(QEvent::MouseMove, deviceOf(corner));
        QCOMPARE(map->lblMap[1]->text(), u"(40, 40 : %1, %2 : %3, %4)"_s.arg(corner.x())
                                             .arg(corner.y())
                                             .arg(corner.x() - 40)
                                             .arg(corner.y() - 40));
        // What the window does between two moves of a fast mouse.
        QCoreApplication::processEvents();
    }
    const PictureBox *box = map->picPic;
    // The widget pixels that show the last corner, moved into the map window's coordinates because
    // the recorder keeps its region in those.
    const QRegion last =
        box->widgetRegion(QRect(box->deviceZoom().toWidget(QRect(corners.last(), QSize(1, 1)))))
            .translated(box->mapTo(map, QPoint()));
    // The last repaint may be held until the next frame, so it is awaited: the difference becomes
    // empty once the whole corner has been painted.
    QVERIFY(QTest::qWaitFor([&] { return (last - recorder.painted).isEmpty(); }));
}

// The class is declared in this source file, so the meta-object code that moc makes for it has to
// be included here too.
QTEST_MAIN(tst_DevicePixels)
#include "tst_devicepixels.moc"
