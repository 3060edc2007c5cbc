/*
 * Checks how the map window arranges its panes, splitter, scroll bars and strips, and how
 * dragging, scrolling, hovering and activation act on them. Most tests start from openMap, which
 * gives a landscape window with a client area of fixed size, so that the expected rectangles can
 * be written as plain pixel numbers. The areas and their count and colour are globals shared with
 * the form, and the settings live in a file, so init clears both before each test. Tests that move
 * the splitter directly call SizeControls or resize the window afterwards, because the other
 * controls follow only then.
 */
#include "captionfaults.h"
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "readoutlabel.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The splitter limits in the tables follow from this size: 40 to 600 - 40 = 560 across, and 80 to
// 400 - 80 = 320 down.
constexpr QSize Client(600, 400);

// The map window shown in landscape without strips, as stored, with a client area of exactly
// Client and 17-pixel scroll bars.
frmMap &openMap()
{
    // Both settings are written before showMap, so that the form finds them when it loads.
    WriteIni(u"form"_s, u"vertical"_s, u"False"_s, ConfigPath());
    WriteIni(u"form"_s, u"statusbar"_s, u"False"_s, ConfigPath());
    frmMap &map = showMap();
    // The window is larger than its client area by whatever surrounds it, so it is resized by the
    // difference. A client area of 500 x 350 would make the window grow by 100 x 50.
    map.resize(map.size() + Client - map.client->size());
    // The size may arrive only after events have run. A wrong size would falsify every later
    // number, and this helper returns a reference, so it aborts instead of reporting a failure.
    if (!QTest::qWaitFor([&] { return map.client->size() == Client; }))
        qFatal("client area not %dx%d", Client.width(), Client.height());
    // The thickness would otherwise depend on the platform style, while the tables count on 17
    // pixels.
    map.scrH->resize(map.scrH->width(), 17);
    map.scrV->resize(17, map.scrV->height());
    return map;
}

// A key that was never written reads as empty. The drag tests use this to show that nothing has
// been saved yet.
QString stored(const QString &key)
{
    return ReadIni(u"form"_s, key, ConfigPath());
}

} // namespace

class TestFrmMapLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeControls_data();
    void sizeControls();
    void resizeLimitsSplitterAndPlacesReadout();
    void orientationSwitchLimitsSplitter_data();
    void orientationSwitchLimitsSplitter();
    void splitterDragLimits_data();
    void splitterDragLimits();
    void splitterDragWithBothStrips_data();
    void splitterDragWithBothStrips();
    void splitterDragRedrawsOutlines_data();
    void splitterDragRedrawsOutlines();
    void anyButtonOnSplitterStoresIt();
    void scrollSteps_data();
    void scrollSteps();
    void scrollingMovesPicture();
    void draggingThumbMovesPicture();
    void hoverTexts();
    void statusLabelsFitTextSetWhileHidden();
    void captionsFitTheFont();
    void codePaneShowsBothScrollBars();
    void showRectsDrawsEveryArea();
};

void TestFrmMapLayout::init()
{
    // The file goes first, so that the restarted program state cannot pick up settings from the
    // test before.
    QFile::remove(ConfigPath());
    RestartProgram();
    ResetMapData();
}

void TestFrmMapLayout::cleanup()
{
    Unload<frmMap>();
    Unload<frmMapNewArea>();
}

// In portrait the picture side ends at the splitter: the vertical bar starts at 250 - 17 = 233,
// the horizontal one at 400 - 17 = 383, and the pane stops one pixel short of both, at 232 x 382.
// The code pane starts after the 4-pixel splitter at 254 and takes the remaining 600 - 254 = 346.
void TestFrmMapLayout::sizeControls_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("statusbar");
    QTest::addColumn<QRect>("split");
    QTest::addColumn<QRect>("scrollH");
    QTest::addColumn<QRect>("scrollV");
    QTest::addColumn<QRect>("pane");
    QTest::addColumn<QRect>("code");

    // Client area 600 x 400, scroll bars 17 thick, splitter at 250 (portrait), 200 (landscape).
    QTest::newRow("portrait, no strips")
        << true << false << false << QRect(250, 0, 4, 400) << QRect(0, 383, 233, 17)
        << QRect(233, 0, 17, 383) << QRect(0, 0, 232, 382) << QRect(254, 0, 346, 400);
    // The tool strip takes 25 pixels from the top of both sides: 400 - 25 = 375 for the splitter,
    // 383 - 25 = 358 for the vertical bar. The horizontal bar stays where it was.
    QTest::newRow("portrait, tool strip")
        << true << true << false << QRect(250, 25, 4, 375) << QRect(0, 383, 233, 17)
        << QRect(233, 25, 17, 358) << QRect(0, 25, 232, 357) << QRect(254, 25, 346, 375);
    // The status strip takes 18 pixels from the bottom, so the splitter ends at 382 and the
    // horizontal bar moves up to 382 - 17 = 365.
    QTest::newRow("portrait, status strip")
        << true << false << true << QRect(250, 0, 4, 382) << QRect(0, 365, 233, 17)
        << QRect(233, 0, 17, 365) << QRect(0, 0, 232, 364) << QRect(254, 0, 346, 382);
    QTest::newRow("portrait, both strips")
        << true << true << true << QRect(250, 25, 4, 357) << QRect(0, 365, 233, 17)
        << QRect(233, 25, 17, 340) << QRect(0, 25, 232, 339) << QRect(254, 25, 346, 357);
    QTest::newRow("landscape, no strips")
        << false << false << false << QRect(0, 200, 600, 4) << QRect(0, 183, 583, 17)
        << QRect(583, 0, 17, 183) << QRect(0, 0, 582, 182) << QRect(0, 204, 600, 196);
    // In landscape the tool strip shortens only the picture side above the splitter, 183 - 25 =
    // 158. The splitter position counts from the client area's top edge and does not move.
    QTest::newRow("landscape, tool strip")
        << false << true << false << QRect(0, 200, 600, 4) << QRect(0, 183, 583, 17)
        << QRect(583, 25, 17, 158) << QRect(0, 25, 582, 157) << QRect(0, 204, 600, 196);
    // Here the status strip costs only the code pane below the splitter: 196 - 18 = 178.
    QTest::newRow("landscape, status strip")
        << false << false << true << QRect(0, 200, 600, 4) << QRect(0, 183, 583, 17)
        << QRect(583, 0, 17, 183) << QRect(0, 0, 582, 182) << QRect(0, 204, 600, 178);
    QTest::newRow("landscape, both strips")
        << false << true << true << QRect(0, 200, 600, 4) << QRect(0, 183, 583, 17)
        << QRect(583, 25, 17, 158) << QRect(0, 25, 582, 157) << QRect(0, 204, 600, 178);
}

void TestFrmMapLayout::sizeControls()
{
    QFETCH(bool, vertical);
    QFETCH(bool, toolbar);
    QFETCH(bool, statusbar);

    frmMap &map = openMap();
    map.Vertical = vertical;
    map.ShowToolbar = toolbar;
    map.ShowStatusBar = statusbar;
    // One position serves both orientations: portrait uses the 250 and landscape the 200.
    // SizeControls replaces the other coordinate, so 250 becomes 0 in landscape.
    map.imgSplit->move(250, 200);
    map.SizeControls();

    QTEST(map.imgSplit->geometry(), "split");
    QTEST(map.scrH->geometry(), "scrollH");
    QTEST(map.scrV->geometry(), "scrollV");
    QTEST(map.picMap->geometry(), "pane");
    QTEST(map.txtMap->geometry(), "code");
    QCOMPARE(map.picToolBar->geometry(), QRect(0, 0, 600, toolbar ? 25 : 0));
    QCOMPARE(map.picToolBar->isVisible(), toolbar);
    QCOMPARE(map.picStatusBar->geometry(),
             statusbar ? QRect(0, 382, 600, 18) : QRect(0, 400, 600, 0));
    QCOMPARE(map.picStatusBar->isVisible(), statusbar);
    QCOMPARE(map.imgSplit->cursor().shape(), vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    // The picture's parent fills the pane inside its frame, and is what clips the picture as it
    // scrolls.
    QCOMPARE(map.picPic->parentWidget()->geometry(), map.picMap->contentsRect());
}

void TestFrmMapLayout::resizeLimitsSplitterAndPlacesReadout()
{
    frmMap &map = openMap();
    map.mnuViewToolbars[1]->trigger();
    // Outside the limits on purpose. Changing the window width by one pixel is enough to set off
    // the resize handling, which must pull y from 5 up to 80.
    map.imgSplit->move(590, 5);
    map.resize(map.size() + QSize(1, 0));
    QTRY_COMPARE(map.client->width(), 601);
    QCOMPARE(map.imgSplit->y(), 80);
    QCOMPARE(map.imgSplit->geometry(), QRect(0, 80, 601, 4)); // landscape puts x back to 0

    map.mnuViewOrientation[0]->trigger();
    map.imgSplit->move(590, 5);
    map.resize(map.size() - QSize(1, 0));
    QTRY_COMPARE(map.client->width(), 600);
    // 590 is past the right limit of 600 - 40, so the resize brings it back to 560.
    QCOMPARE(map.imgSplit->x(), 560);
    QCOMPARE(map.lblMap[1]->x(), 600 - map.lblMap[1]->width() - 4);
    QCOMPARE(map.lblMap[1]->y(), 3);
    QCOMPARE(map.lblMap[0]->pos(), QPoint(4, 3));

    // Shrinking below 6000 x 4000 twips snaps back to that size.
    map.resize(50, 50);
    QTRY_VERIFY(map.frameTwips().width() >= 6000);
    // The size can only be a whole number of pixels: 4000 twips are 266.67 pixels, so 267 pixels
    // or 4005 twips are right. Less than one pixel, 15 twips, above the minimum is accepted.
    QVERIFY(map.frameTwips().width() < 6000 + 15);
    QVERIFY(map.frameTwips().height() >= 4000);
    QVERIFY(map.frameTwips().height() < 4000 + 15);
}

void TestFrmMapLayout::orientationSwitchLimitsSplitter_data()
{
    QTest::addColumn<bool>("vertical"); // the orientation switched to
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("position");

    // Stored from a maximized window, switched to in a smaller one.
    QTest::newRow("portrait past the right limit") << true << 1100 << 560;
    QTest::newRow("portrait past the left limit") << true << 10 << 40;
    QTest::newRow("portrait inside") << true << 300 << 300;
    QTest::newRow("landscape past the bottom limit") << false << 900 << 320;
    QTest::newRow("landscape past the top limit") << false << -5 << 80;
    QTest::newRow("landscape inside") << false << 150 << 150;
}

void TestFrmMapLayout::orientationSwitchLimitsSplitter()
{
    QFETCH(bool, vertical);
    QFETCH(int, stored);
    QFETCH(int, position);

    frmMap &map = openMap();
    // The menu entries switch to the other orientation rather than each standing for one. Starting
    // landscape cases from portrait lets the same entry 0 below make the switch under test in both
    // directions.
    if (!vertical)
        map.mnuViewOrientation[1]->trigger();
    // Written after the preparing switch and right before the tested one, which has to take the
    // position from the file and limit it.
    WriteIni(u"form"_s, vertical ? u"splitv"_s : u"splith"_s, QString::number(stored),
             ConfigPath());
    map.mnuViewOrientation[0]->trigger();

    QCOMPARE(map.Vertical, vertical);
    QCOMPARE(vertical ? map.imgSplit->x() : map.imgSplit->y(), position);
    const QRect client(QPoint(), Client);
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             map.imgSplit, map.txtMap, map.picMap, map.scrH, map.scrV})
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
    QVERIFY(map.txtMap->width() > 0 && map.txtMap->height() > 0);
}

// The limits themselves are allowed, and a move beyond them is ignored rather than cut to the
// limit. With the path 300, 39, 5 the splitter stays at 300, not at 40, unlike after a resize or
// an orientation switch.
void TestFrmMapLayout::splitterDragLimits_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<int>>("path"); // cursor positions across the splitter, client pixels
    QTest::addColumn<int>("position");

    QTest::newRow("portrait inside") << true << QList<int>{300, 350} << 350;
    QTest::newRow("portrait at the left limit") << true << QList<int>{300, 40} << 40;
    QTest::newRow("portrait past the left limit") << true << QList<int>{300, 39, 5} << 300;
    QTest::newRow("portrait at the right limit") << true << QList<int>{560} << 560;
    QTest::newRow("portrait past the right limit") << true << QList<int>{500, 561} << 500;
    QTest::newRow("landscape inside") << false << QList<int>{150, 250} << 250;
    QTest::newRow("landscape at the top limit") << false << QList<int>{80} << 80;
    QTest::newRow("landscape past the top limit") << false << QList<int>{150, 79} << 150;
    QTest::newRow("landscape at the bottom limit") << false << QList<int>{320} << 320;
    QTest::newRow("landscape past the bottom limit") << false << QList<int>{300, 321} << 300;
}

void TestFrmMapLayout::splitterDragLimits()
{
    QFETCH(bool, vertical);
    QFETCH(QList<int>, path);
    QFETCH(int, position);

    frmMap &map = openMap();
    if (vertical)
        map.mnuViewOrientation[1]->trigger();
    map.mnuViewToolbars[1]->trigger();
    map.imgSplit->move(vertical ? 250 : 0, vertical ? 0 : 200);
    map.SizeControls();

    // Builds a client position that varies along the drag direction and stays at 100 in the other.
    const auto along = [&](int at) { return vertical ? QPoint(at, 100) : QPoint(100, at); };
    QTest::mousePress(map.imgSplit, Qt::LeftButton, {}, QPoint(2, 2));
    // The splitter moves under the cursor, so each client position is converted with the
    // splitter's place at that moment. Converting the whole path beforehand would send wrong
    // positions after the first step.
    for (int at : path)
        QTest::mouseMove(map.imgSplit, map.imgSplit->mapFrom(map.client, along(at)));
    const int now = vertical ? map.imgSplit->x() : map.imgSplit->y();
    // The splitter's edge lands on the cursor position itself; the 2 pixels between edge and press
    // point are not subtracted.
    QCOMPARE(now, position);
    QCOMPARE(map.lblMap[0]->text(), u"Resize windows according to Map Image size."_s);
    QCOMPARE(vertical ? map.txtMap->x() : map.txtMap->y(), position + 4);
    // During the drag the code pane already follows, but the position reaches the file only on
    // release.
    QCOMPARE(stored(vertical ? u"splitv"_s : u"splith"_s), QString());

    // This point lies 2 pixels past the splitter's edge, yet the stored value must be the
    // splitter's position and not the cursor's.
    QTest::mouseRelease(map.imgSplit, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(stored(vertical ? u"splitv"_s : u"splith"_s), QString::number(position));
}

void TestFrmMapLayout::splitterDragWithBothStrips_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QRect>("split");

    QTest::newRow("portrait, below the tool strip")
        << true << QList<int>{350} << QRect(350, 25, 4, 382 - 25);
    // The landscape limits count from the client area's edges, strips included.
    QTest::newRow("landscape, over the tool strip's limit")
        << false << QList<int>{90} << QRect(0, 90, 600, 4);
    QTest::newRow("landscape, past the top limit")
        << false << QList<int>{150, 79} << QRect(0, 150, 600, 4);
    QTest::newRow("landscape, at the bottom limit")
        << false << QList<int>{320} << QRect(0, 320, 600, 4);
}

void TestFrmMapLayout::splitterDragWithBothStrips()
{
    QFETCH(bool, vertical);
    QFETCH(QList<int>, path);

    frmMap &map = openMap();
    if (vertical)
        map.mnuViewOrientation[1]->trigger();
    // openMap stores a setting for the status strip but none for the tool strip, so the click is
    // made only if the strip is not showing yet.
    if (!map.ShowToolbar)
        map.mnuViewToolbars_Click(0);
    map.mnuViewToolbars_Click(1);
    map.imgSplit->move(250, 200);
    map.SizeControls();

    const auto along = [&](int at) { return vertical ? QPoint(at, 100) : QPoint(100, at); };
    QTest::mousePress(map.imgSplit, Qt::LeftButton, {}, QPoint(2, 2));
    for (int at : path)
        QTest::mouseMove(map.imgSplit, map.imgSplit->mapFrom(map.client, along(at)));
    QTEST(map.imgSplit->geometry(), "split");
    QTest::mouseRelease(map.imgSplit, Qt::LeftButton, {}, QPoint(2, 2));
}

void TestFrmMapLayout::splitterDragRedrawsOutlines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("drawings");

    QTest::newRow("areas") << 2 << 2;
    QTest::newRow("no areas") << 0 << 0;
}

void TestFrmMapLayout::splitterDragRedrawsOutlines()
{
    QFETCH(int, count);
    frmMap &map = openMap();
    showPlainPicture(map.picPic, {300, 200});
    // Both areas are filled in even when count is 0, so the empty case shows that RectCount
    // decides what is drawn and not the contents of Rects. Entries count from 1.
    for (int i = 1; i <= 2; ++i) {
        Rects[i][Col::X1] = QString::number(10 * i);
        Rects[i][Col::Y1] = u"10"_s;
        Rects[i][Col::X2] = QString::number(10 * i + 40);
        Rects[i][Col::Y2] = u"50"_s;
    }
    RectCount = count;
    RectColor = 0x0000ff;
    map.imgSplit->move(0, 200);
    map.SizeControls();

    QTest::mousePress(map.imgSplit, Qt::LeftButton, {}, QPoint(2, 2));
    // The position is relative to the splitter at y 200, so -20 puts the cursor at 180 in the
    // client area.
    QTest::mouseMove(map.imgSplit, QPoint(2, -20));
    QCOMPARE(map.imgSplit->y(), 180);
    QTEST(map.picPic->drawingCount(), "drawings");
    // The point 20, 10 lies on the top edge of the first area, which runs from 10 to 50, and on
    // the corner of the second.
    QCOMPARE(map.picPic->Point(20, 10) == 0x0000ff, count > 0);
    QTest::mouseRelease(map.imgSplit, Qt::LeftButton, {}, QPoint(2, -20));
}

void TestFrmMapLayout::anyButtonOnSplitterStoresIt()
{
    frmMap &map = openMap();
    map.imgSplit->move(0, 150);
    map.SizeControls();
    QTest::mousePress(map.imgSplit, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseMove(map.imgSplit, QPoint(2, 60)); // not the left button: no drag
    QCOMPARE(map.imgSplit->y(), 150);
    // Releasing the right button saves the position although nothing was dragged, and only under
    // the key of the current orientation.
    QTest::mouseRelease(map.imgSplit, Qt::RightButton, {}, QPoint(2, 60));
    QCOMPARE(stored(u"splith"_s), u"150"_s);
    QCOMPARE(stored(u"splitv"_s), QString());
}

// The expected steps agree with 1 + maximum / 25 and 1 + maximum / 200 in whole numbers: 500 gives
// 21 and 3. A maximum of 24 still gives 1 for both, so a small overhang can be scrolled.
void TestFrmMapLayout::scrollSteps_data()
{
    QTest::addColumn<int>("beyond"); // picture size beyond the pane
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");

    QTest::newRow("maximum 24") << 24 << 1 << 1;
    QTest::newRow("maximum 500") << 500 << 21 << 3;
    QTest::newRow("maximum 800") << 800 << 33 << 5;
}

void TestFrmMapLayout::scrollSteps()
{
    QFETCH(int, beyond);
    frmMap &map = openMap();
    // Measured inside the frame, so a picture larger by beyond in both directions gives each bar
    // exactly that maximum.
    const QSize pane = map.picMap->contentsRect().size();
    map.picPic->setPicture(QImage(pane + QSize(beyond, beyond), QImage::Format_RGB32));
    map.SetScrollBars();
    for (VbScrollBar *bar : {map.scrH, map.scrV}) {
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), beyond);
        QTEST(bar->pageStep(), "large");
        QTEST(bar->singleStep(), "small");
    }
}

void TestFrmMapLayout::scrollingMovesPicture()
{
    frmMap &map = openMap();
    const QSize pane = map.picMap->contentsRect().size();
    map.picPic->setPicture(QImage(pane + QSize(300, 300), QImage::Format_RGB32));
    map.picPic->show();
    map.SetScrollBars();
    map.scrH->setValue(250);
    map.scrV->setValue(40);
    QCOMPARE(map.picPic->pos(), QPoint(-250, -40));
    // One key press is one small step, which is 2 for a maximum of 300: the picture goes from -40
    // to -42.
    QTest::keyClick(map.scrV, Qt::Key_Down);
    QCOMPARE(map.picPic->y(), -42);

    // A lower maximum pulls the value and the picture back.
    map.picPic->setPicture(QImage(pane + QSize(100, 30), QImage::Format_RGB32));
    map.SetScrollBars();
    QCOMPARE(map.picPic->pos(), QPoint(-100, -30));

    // A picture narrower than the pane only disables the bar; the picture stays shifted.
    map.picPic->setPicture(QImage(pane - QSize(10, 10), QImage::Format_RGB32));
    map.SetScrollBars();
    QVERIFY(!map.scrH->isEnabled());
    QVERIFY(!map.scrV->isEnabled());
    QCOMPARE(map.scrH->maximum(), 100);
    QCOMPARE(map.picPic->pos(), QPoint(-100, -30));
}

void TestFrmMapLayout::draggingThumbMovesPicture()
{
    frmMap &map = openMap();
    const QSize pane = map.picMap->contentsRect().size();
    showPlainPicture(map.picPic, pane + QSize(600, 600));
    map.SetScrollBars();

    for (VbScrollBar *bar : {map.scrH, map.scrV}) {
        const bool across = bar == map.scrH;
        const QPoint thumb = subControlCentre(bar, QStyle::SC_ScrollBarSlider);
        const QPoint along = across ? QPoint(40, 0) : QPoint(0, 40);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(bar, thumb + along);
        // How far 40 pixels of thumb travel scroll depends on the length the style gives the
        // slider, so the value is read from the bar instead of being fixed here.
        const int value = bar->value();
        QVERIFY(value > 0);
        // Checked with the button still down, so the picture has to follow the thumb during the
        // drag; the release must then leave it in place.
        QCOMPARE(across ? map.picPic->x() : map.picPic->y(), -value);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + along);
        QCOMPARE(across ? map.picPic->x() : map.picPic->y(), -value);
    }
    QCOMPARE(map.picPic->pos(), QPoint(-map.scrH->value(), -map.scrV->value()));
}

void TestFrmMapLayout::hoverTexts()
{
    frmMap &map = openMap();
    QCOMPARE(map.lblMap[0]->text(), QString());
    QCOMPARE(map.lblMap[1]->text(), u"(X, Y : X, Y : X, Y)"_s);
    QCOMPARE(map.picMap->cursor().shape(), Qt::CrossCursor);

    QTest::mouseMove(map.picPic->parentWidget(), QPoint(30, 30));
    QCOMPARE(map.lblMap[0]->text(), u"Varnok Plindar Maker By:Quessel."_s);
    // A text edit gets its mouse events through its viewport, so the move is sent there and not to
    // txtMap.
    QTest::mouseMove(map.txtMap->viewport(), QPoint(30, 30));
    QCOMPARE(map.lblMap[0]->text(), u"Displays the code that has been generated."_s);
    QTest::mouseMove(map.imgSplit, QPoint(1, 1));
    QCOMPARE(map.lblMap[0]->text(), u"Resize windows according to Map Image size."_s);
    QTest::mouseMove(map.picMap, QPoint(1, 1));
    QCOMPARE(map.lblMap[0]->text(), u"Varnok Plindar Maker By:Quessel."_s);

    const QList<std::pair<QWidget *, QString>> tips{{map.lblMap[0], u"Status"_s},
                                                    {map.lblMap[1], u"Coordinates"_s},
                                                    {map.picMap, u"Map Window"_s},
                                                    {map.imgSplit, u"Resize Windows"_s},
                                                    {map.txtMap, u"Skin Code Window"_s}};
    for (const auto &[widget, tip] : tips)
        QCOMPARE(widget->toolTip(), tip);
}

void TestFrmMapLayout::statusLabelsFitTextSetWhileHidden()
{
    frmMap &map = openMap();
    QVERIFY(!map.picStatusBar->isVisible());
    QTest::mouseMove(map.txtMap->viewport(), QPoint(30, 30));
    // As a drawing writes it: the label is held at the width of its text.
    static_cast<ReadoutLabel *>(map.lblMap[1])->setReadout(u"(100, 200 : 300, 400 : 200, 200)"_s);

    // Ctrl+Z shows the status strip. Both labels got their texts while it was hidden, so they have
    // to be sized and placed as it appears.
    QTest::keyClick(&map, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(map.picStatusBar->isVisible());
    for (const QLabel *label : map.lblMap)
        QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(map.lblMap[0]->pos(), QPoint(4, 3));
    // Placed against the right end as the strip shows, not cut at the width it had before.
    QCOMPARE(map.lblMap[1]->x(), map.client->width() - map.lblMap[1]->width() - 4);

    // Shown, a new text sizes the label as well.
    map.lblMap[0]->setText(u"Varnok Plindar Maker By:Quessel."_s);
    // The label may take its new size only once events have run, hence the retry.
    QTRY_COMPARE(map.lblMap[0]->size(), map.lblMap[0]->sizeHint());
}

// Run once more with a larger font: the status strip grows until its texts show whole.
void TestFrmMapLayout::captionsFitTheFont()
{
    // Uses showMap without openMap's settings, because the status strip has to be visible and free
    // to take the height that the font needs.
    frmMap &map = showMap();
    QVERIFY(map.picStatusBar->isVisible());
    QTest::mouseMove(map.picMap, QPoint(1, 1));
    map.showReadout(u"(100, 200 : 300, 400 : 200, 200)"_s);
    QTRY_COMPARE(map.lblMap[0]->size(), map.lblMap[0]->sizeHint());
    const QStringList faults = CaptionFaults(map.picStatusBar);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
    // However tall the strip becomes, its lower edge must stay at the bottom of the client area.
    QCOMPARE(map.picStatusBar->geometry().bottom(), map.client->rect().bottom());
}

void TestFrmMapLayout::codePaneShowsBothScrollBars()
{
    frmMap &map = openMap();
    QScrollBar *across = map.txtMap->horizontalScrollBar();
    QScrollBar *down = map.txtMap->verticalScrollBar();
    // Checked while nothing needs scrolling, so the bars have to show regardless of the text's
    // size.
    QVERIFY(across->isVisible());
    QVERIFY(down->isVisible());

    // Lines do not wrap: a long one scrolls sideways.
    map.txtMap->setPlainText(QString(400, u'x'));
    QTRY_VERIFY(across->maximum() > 0);
    // A wrapped text would be laid out in several lines, so a count of 1 confirms that the 400
    // characters stay on one.
    QCOMPARE(map.txtMap->document()->lineCount(), 1);
    QVERIFY(down->isVisible());
}

void TestFrmMapLayout::showRectsDrawsEveryArea()
{
    frmMap &map = openMap();
    map.picPic->setPicture(QImage(200, 150, QImage::Format_RGB32));
    Rects[1][Col::X1] = u"10"_s;
    Rects[1][Col::Y1] = u"12"_s;
    Rects[1][Col::X2] = u"50"_s;
    // Coordinates are texts and may have fractions: 40.6 is drawn at 41, which the point 50, 41
    // checks below.
    Rects[1][Col::Y2] = u"40.6"_s;
    // The corners are given in reverse, 100, 90 to 60, 70. The outline must still reach 60, 70.
    Rects[2][Col::X1] = u"100"_s;
    Rects[2][Col::Y1] = u"90"_s;
    Rects[2][Col::X2] = u"60"_s;
    Rects[2][Col::Y2] = u"70"_s;
    Rects[3][Col::X1] = u"5"_s; // beyond RectCount: not drawn
    Rects[3][Col::Y1] = u"5"_s;
    RectCount = 2;
    RectColor = 0x123456;

    map.ShowRects();
    // The second call must replace the first outlines, so the count stays at 2 instead of growing
    // to 4.
    map.ShowRects();
    QCOMPARE(map.picPic->drawingCount(), 2);
    QCOMPARE(map.picPic->Point(10, 12), 0x123456);
    QCOMPARE(map.picPic->Point(50, 41), 0x123456);
    QCOMPARE(map.picPic->Point(60, 70), 0x123456);
    QVERIFY(map.picPic->Point(5, 5) != 0x123456);

    // The window getting the focus draws them again.
    map.picPic->Cls();
    // Another window has to become active first; otherwise the map would already have the focus
    // and activating it would change nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    map.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&map));
    QCOMPARE(map.picPic->drawingCount(), 2);
}

QTEST_MAIN(TestFrmMapLayout)
#include "tst_frmmap_layout.moc"
