/*
 * Drives the real main window through synthetic mouse, wheel and key events and checks that
 * zooming changes how the picture is shown but not which picture pixels an area refers to. init()
 * builds a fresh window with a 300 x 200 picture before each test function and row, and cleanup()
 * unloads the forms again. Tests set a zoom with zoomTo(), which goes through the menu keys, or
 * with setView() on the picture box directly. They then read results from the shared area data
 * (Rects, RectCount, RectColor), from the scroll bars, or from grabbed images.
 */
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "frmmapnewareaalignment.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ViewTransform)

namespace {

const QColor Background(18, 52, 86);
// The background with each channel inverted, (237, 203, 169), packed with red in the lowest byte:
// 237 + 203 * 256 + 169 * 65536.
constexpr std::int32_t BackgroundInverse = 11127789;

// Delivers the event before returning, so callers can check results at once. The position is a
// QPointF because several tests press at fractions of a widget pixel, which QTest::mouseClick
// cannot express. Moves carry no held button, as the rubber band follows the pointer between two
// separate presses.
void SendMouse(QWidget *widget, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The turn is in eighths of a degree, x for a horizontal wheel and y for a vertical one. The pixel
// delta stays empty, so the receiver has to work from the angle.
void Wheel(QWidget *widget, QPointF pos, QPoint eighths, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), eighths, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void Wheel(QWidget *widget, QPointF pos, int eighths, Qt::KeyboardModifiers modifiers)
{
    Wheel(widget, pos, QPoint(0, eighths), modifiers);
}

// All notches arrive in a single event, so the receiver must be able to move several zoom steps at
// once. Positive notches zoom in.
void CtrlWheel(QWidget *widget, QPointF pos, int notches)
{
    Wheel(widget, pos, notches * QWheelEvent::DefaultDeltasPerStep, Qt::ControlModifier);
}

// Gives ZoomSteps.size() for a view that is not a step, so use the result as an index only for
// views known to be in the list.
int StepOf(ViewTransform view)
{
    return int(std::find(ZoomSteps.begin(), ZoomSteps.end(), view) - ZoomSteps.begin());
}

// A picture whose pixel x, y has red x, green y: a shown pixel names itself.
QImage CoordinatePicture(QSize size)
{
    // Coordinates are kept to one byte, so colours are unique only up to 256 pixels a side; tests
    // that read positions back from colours must stay below that.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, y & 0xff, 77));
    return picture;
}

// Areas are stored as text, one corner coordinate per column, and the first area is row 1.
QStringList StoredRow(int row)
{
    return {Rects[row][Col::X1], Rects[row][Col::Y1], Rects[row][Col::X2], Rects[row][Col::Y2]};
}

} // namespace

class tst_Zoom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressesGiveWholePicturePixels_data();
    void pressesGiveWholePicturePixels();
    void areaAcrossZoomChange();
    void outlinesCoverTheirPixels_data();
    void outlinesCoverTheirPixels();
    void shownPixelIsPressedPixel_data();
    void shownPixelIsPressedPixel();
    void smoothBelowActualSize();
    void repaintsFollowTheZoom_data();
    void repaintsFollowTheZoom();
    void pixelGrid();
    void alignmentPreviewFollowsZoom();
    void scrollRanges_data();
    void scrollRanges();
    void ctrlWheelKeepsPixelUnderPointer_data();
    void ctrlWheelKeepsPixelUnderPointer();
    void fineWheelAndPlainWheel();
    void plainWheelScrolls_data();
    void plainWheelScrolls();
    void fitPicture_data();
    void fitPicture();
    void titleAndLimits_data();
    void titleAndLimits();
    void openingStartsAtActualSize();
    void zoomIsNotStored();

private:
    /// Zooms with the menu keys, as the author does.
    void zoomTo(int step);

    frmMap *map = nullptr;
};

// Runs before each row as well as each test function, so no zoom, area or setting carries over.
void tst_Zoom::init()
{
    // Removed before the window is made, so that it starts without settings stored by an earlier
    // test.
    QFile::remove(ConfigPath());
    ResetMapData();
    map = &showMap();
    map->resize(700, 500);
    // The window system may apply a resize later, and pane sizes read before that would be wrong.
    QVERIFY(QTest::qWaitFor([&] { return map->width() == 700; }));
    showPlainPicture(map->picPic, {300, 200}, Background);
}

void tst_Zoom::cleanup()
{
    Unload<frmMapNewAreaAlignment>();
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

// Presses one key per step and reads the view again each time, so it works from any starting step
// in either direction. The target must be a valid index into ZoomSteps.
void tst_Zoom::zoomTo(int step)
{
    // The guard ends the loop if a key has no effect; the comparison below then reports the
    // failure instead of the test hanging.
    for (int guard = 0; StepOf(map->picPic->view()) != step && guard < 40; ++guard) {
        if (StepOf(map->picPic->view()) < step)
            QTest::keyClick(map, Qt::Key_Equal, Qt::ControlModifier);
        else
            QTest::keyClick(map, Qt::Key_Minus, Qt::ControlModifier);
    }
    QCOMPARE(map->picPic->view(), ZoomSteps[step]);
}

// The stored column holds x1, y1, x2, y2 as text. Zoomed presses are divided by the scale and
// rounded down, so at 150% the press at (449, 299) gives 299.33 and 199.33 and is stored as 299,
// 199.
void tst_Zoom::pressesGiveWholePicturePixels_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QPointF>("press1");
    QTest::addColumn<QPointF>("press2");
    QTest::addColumn<QStringList>("stored");

    const ViewTransform x4(4, 1);
    QTest::newRow("400%, top-left and bottom-right of one pixel")
        << x4 << QPointF(8, 12) << QPointF(11, 15) << QStringList{u"2"_s, u"3"_s, u"2"_s, u"3"_s};
    QTest::newRow("400%, top-right and bottom-left of one pixel")
        << x4 << QPointF(11, 12) << QPointF(8, 15) << QStringList{u"2"_s, u"3"_s, u"2"_s, u"3"_s};
    QTest::newRow("400%, a fraction, then the last pixel")
        << x4 << QPointF(10.5, 13.75) << QPointF(1199, 799)
        << QStringList{u"2"_s, u"3"_s, u"299"_s, u"199"_s};
    QTest::newRow("1/16") << ViewTransform(1, 16) << QPointF(10, 3) << QPointF(18, 12)
                          << QStringList{u"160"_s, u"48"_s, u"288"_s, u"192"_s};
    QTest::newRow("150%") << ViewTransform(3, 2) << QPointF(1, 2) << QPointF(449, 299)
                          << QStringList{u"0"_s, u"1"_s, u"299"_s, u"199"_s};
    // At 100% nothing is rounded down: the first corner goes to the nearest whole number with
    // halves to the even one, so 12.5 gives 12 and 13.5 gives 14, while the second corner keeps
    // its fraction.
    QTest::newRow("back at 100%, fractions as reported")
        << ViewTransform() << QPointF(12.5, 13.5) << QPointF(30.25, 40.75)
        << QStringList{u"12"_s, u"14"_s, u"30.25"_s, u"40.75"_s};
}

void tst_Zoom::pressesGiveWholePicturePixels()
{
    QFETCH(ViewTransform, view);
    QFETCH(QPointF, press1);
    QFETCH(QPointF, press2);
    QFETCH(QStringList, stored);

    // Leaves 100% first, so that the 100% row really tests coming back from another zoom.
    zoomTo(ActualSizeStep + 1);
    zoomTo(StepOf(view));
    SendMouse(map->picPic, QEvent::MouseButtonPress, press1);
    QCOMPARE(QString::number(map->StartX), stored[0]);
    QCOMPARE(QString::number(map->StartY), stored[1]);
    // The outline takes the inverse of the background, which fills the whole picture here.
    QCOMPARE(RectColor, BackgroundInverse);
    SendMouse(map->picPic, QEvent::MouseMove, press2);
    // The separators on both sides make the match exact; without them 2, 3 would also be found in
    // 12, 30.
    const QString pointer = u" : "_s + stored[2] + u", "_s + stored[3] + u" : "_s;
    QVERIFY2(map->lblMap[1]->text().contains(pointer), qPrintable(map->lblMap[1]->text()));
    // The second press completes the area that the first one started.
    SendMouse(map->picPic, QEvent::MouseButtonPress, press2);
    QCOMPARE(RectCount, 1);
    QCOMPARE(StoredRow(1), stored);
}

void tst_Zoom::areaAcrossZoomChange()
{
    // Starts an area at 100% and leaves it open, so the zoom changes between its two corners.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(10, 20));
    zoomTo(StepOf(ViewTransform(4, 1)));
    // The rubber band follows at the new zoom, from the first corner pressed at 100%.
    SendMouse(map->picPic, QEvent::MouseMove, QPointF(203, 242));
    // Point() is asked in picture coordinates: 203 / 4 = 50.75 and 242 / 4 = 60.5 put the moving
    // corner on pixel (50, 60).
    QCOMPARE(map->picPic->Point(10, 20), BackgroundInverse);
    QCOMPARE(map->picPic->Point(50, 60), BackgroundInverse);
    SendMouse(map->picPic, QEvent::MouseButtonPress, QPointF(203, 242));
    QCOMPARE(StoredRow(1), (QStringList{u"10"_s, u"20"_s, u"50"_s, u"60"_s}));
}

void tst_Zoom::outlinesCoverTheirPixels_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QRect>("painted"); // in widget pixels

    // The far side is the end of the last pixel's block: (41 + 1) / 2 - 1 = 20 and (31 + 1) / 2 -
    // 1 = 15.
    QTest::newRow("50%") << ViewTransform(1, 2) << QRect(QPoint(5, 10), QPoint(20, 15));
    QTest::newRow("100%") << ViewTransform() << QRect(QPoint(10, 20), QPoint(41, 31));
    QTest::newRow("400%") << ViewTransform(4, 1) << QRect(QPoint(40, 80), QPoint(167, 127));
}

// Compares each pixel of the grabbed widget with the expected frame, which is one widget pixel
// thick at every zoom listed and not one picture pixel.
void tst_Zoom::outlinesCoverTheirPixels()
{
    QFETCH(ViewTransform, view);
    QFETCH(QRect, painted);

    RectCount = 1;
    // The corners are stored bottom right first, so drawing has to put them in order itself.
    Rects[1][Col::X1] = u"41"_s;
    Rects[1][Col::Y1] = u"31"_s;
    Rects[1][Col::X2] = u"10"_s;
    Rects[1][Col::Y2] = u"20"_s;
    RectColor = 0xffffff;
    map->picPic->setView(view);
    map->ShowRects();
    const QImage shown = map->picPic->grab().toImage();
    int white = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool onOutline = shown.pixel(x, y) == qRgb(255, 255, 255);
            const bool onBorder =
                painted.contains(x, y) && !painted.adjusted(1, 1, -1, -1).contains(x, y);
            QVERIFY2(onOutline == onBorder, qPrintable(u"at %1, %2"_s.arg(x).arg(y)));
            white += onOutline;
        }
    }
    // The four corners belong to two sides each, hence the 4: at 400% the frame is 128 x 48 and
    // has 348 pixels. The count also catches an image too small to contain the frame, which the
    // loop alone would let pass.
    QCOMPARE(white, 2 * (painted.width() + painted.height()) - 4);
}

void tst_Zoom::shownPixelIsPressedPixel_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::newRow("150%") << ViewTransform(3, 2);
    QTest::newRow("400%") << ViewTransform(4, 1);
    QTest::newRow("1200%") << ViewTransform(12, 1);
}

// The colour seen at a widget pixel must name the picture pixel that a press there reports, so
// drawing and hit testing have to round alike.
void tst_Zoom::shownPixelIsPressedPixel()
{
    QFETCH(ViewTransform, view);
    map->picPic->setPicture(CoordinatePicture({90, 70}));
    // Grid lines are blended over the picture and could change the colours that are read back as
    // coordinates.
    map->mnuViewPixelGrid->setChecked(false);
    map->picPic->setView(view);
    // Taken once before the presses, so no outline started by them gets into the image.
    const QImage shown = map->picPic->grab().toImage();
    QCOMPARE(shown.size(), view.toWidget(QSize(90, 70)));
    // The strides 5 and 7 share no factor with block sizes 4 and 12, so the samples fall on
    // changing places within the blocks.
    for (int y = 0; y < shown.height(); y += 5) {
        for (int x = 0; x < shown.width(); x += 7) {
            SendMouse(map->picPic, QEvent::MouseButtonPress, QPointF(x, y));
            // Abandons the area just started. Otherwise the next press would complete it and leave
            // StartX and StartY as they were.
            map->Drawing = false;
            QCOMPARE(shown.pixel(x, y), qRgb(map->StartX, map->StartY, 77));
        }
    }
}

// At 1/2 each widget pixel covers two white and two black picture pixels, so averaging gives a
// middle grey. Picking a single pixel would give pure black or white, which the wide limits still
// rule out.
void tst_Zoom::smoothBelowActualSize()
{
    QImage checks(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    map->picPic->setPicture(checks);
    map->picPic->setView(ViewTransform(1, 2));
    const QImage shown = map->picPic->grab().toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    const int grey = qGray(shown.pixel(16, 16));
    QVERIFY2(grey > 64 && grey < 192, qPrintable(QString::number(grey)));
}

void tst_Zoom::repaintsFollowTheZoom_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::newRow("1/2") << ViewTransform(1, 2);
    QTest::newRow("150%") << ViewTransform(3, 2);
    QTest::newRow("400%") << ViewTransform(4, 1);
}

// Moves one outline around while another stays put, and checks two things after each move: the
// display equals a full repaint, and the region painted covers the pixels that changed. Too small
// a repaint leaves stale lines behind; too large a one is wasted work.
void tst_Zoom::repaintsFollowTheZoom()
{
    QFETCH(ViewTransform, view);

    // A viewport smaller than the zoomed picture, as the picture pane is.
    QWidget viewport;
    viewport.resize(150, 110);
    // Declared after its parent, so it is destroyed first and leaves the parent's child list; in
    // the other order the parent would delete an object on the stack.
    PictureBox box(&viewport);
    box.setPicture(CoordinatePicture({120, 90}));
    box.setView(view);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    QRegion painted;
    // Adds up the regions of the box's paint events. Returning false lets each event go on to the
    // box, so watching does not alter the painting.
    struct Recorder : QObject
    {
        QRegion *painted = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } recorder;
    recorder.painted = &painted;
    // Handling a posted event may post another, such as an update that leads to a paint, so one
    // round might not reach the painting.
    const auto settle = [&] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
    };
    const auto shown = [&] {
        return viewport.screen()
            ->grabWindow(viewport.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    settle();
    QImage before = shown();
    // Installed after the first painting has settled, so that only repaints caused by the drawing
    // below are collected.
    box.installEventFilter(&recorder);
    // Against the fixed corner (10, 8) the outline appears, grows, shrinks and finally flips to
    // the other side. The second outline is erased and redrawn unchanged, so above 100% it must
    // cause no repaint after the first pass.
    for (const QPoint corner : {QPoint(30, 25), QPoint(33, 27), QPoint(20, 12), QPoint(2, 1)}) {
        box.Cls();
        box.DrawRect(QPointF(10, 8), QPointF(corner), 0x00ffff);
        box.DrawRect(QPointF(15, 10), QPointF(25, 20), 0xff00ff);
        settle();
        const QImage after = shown();
        // The display is what a full repaint at this zoom shows, and only changes were painted.
        box.removeEventFilter(&recorder);
        // The box may be larger or smaller than the viewport: 480 x 360 at 400% but 60 x 45 at
        // 1/2.
        const QRect visible = box.rect() & viewport.rect();
        // grab() makes the box paint itself, which the recorder would count; that is why the
        // filter is off around it.
        const QImage full = box.grab(visible).toImage().convertToFormat(QImage::Format_RGB32);
        box.installEventFilter(&recorder);
        QCOMPARE(after.copy(visible), full);
        QRegion changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    changed += QRect(x, y, 1, 1);
        // The box lies at the viewport's origin, so both regions use the same coordinates; what
        // falls outside the viewport never reaches the screen image.
        painted &= QRect(QPoint(), viewport.size());
        // Without a visible change the next check would pass on an empty region.
        QVERIFY(!changed.isEmpty());
        QVERIFY((changed - painted).isEmpty());
        // Below 100% neighbouring picture pixels share a widget pixel, so a side that moves by
        // one picture pixel may repaint a pixel that looks the same.
        if (view.magnifies())
            QVERIFY((painted ^ changed).isEmpty());
        painted = QRegion();
        before = after;
    }
}

// Reads two widget pixels in the same row. At 800% column 16 is the left edge of picture column 2,
// and column 19 with row 20 lies inside a block, so only the first may differ from the background.
void tst_Zoom::pixelGrid()
{
    const auto edgeAndInside = [&] {
        const QImage shown = map->picPic->grab(QRect(0, 0, 40, 40)).toImage();
        return std::pair(shown.pixelColor(16, 20), shown.pixelColor(19, 20));
    };
    map->picPic->setView(ViewTransform(6, 1));
    QCOMPARE(edgeAndInside(), std::pair(Background, Background));
    zoomTo(StepOf(ViewTransform(8, 1)));
    auto [edge, inside] = edgeAndInside();
    QCOMPARE(inside, Background);
    QVERIFY(edge != Background);
    // The line must be visible yet stay within 48 grey levels of the picture.
    QVERIFY2(std::abs(qGray(edge.rgb()) - qGray(Background.rgb())) < 48, "a faint grid");
    // The grid is on to begin with, so one trigger turns it off.
    map->mnuViewPixelGrid->trigger();
    QVERIFY(!map->mnuViewPixelGrid->isChecked());
    QCOMPARE(edgeAndInside(), std::pair(Background, Background));
}

void tst_Zoom::alignmentPreviewFollowsZoom()
{
    RectCount = 1;
    const QStringList corners{u"10"_s, u"20"_s, u"41"_s, u"31"_s};
    // Filling by index relies on the columns being numbered X1, Y1, X2, Y2 from 0.
    for (int k = 0; k < 4; ++k)
        Rects[1][k] = corners[k];
    RectColor = 0xffffff;
    zoomTo(StepOf(ViewTransform(4, 1)));
    map->mnuEditSelection_Click();
    frmMapNewAreaAlignment *dialog = Loaded<frmMapNewAreaAlignment>();
    QVERIFY(dialog);
    // Moving the scroll bar must change the stored corner at once and redraw the outline, before
    // the dialog is closed.
    dialog->scrMapNewAreaAlignment[Col::X1]->setValue(12);
    QCOMPARE(Rects[1][Col::X1], u"12"_s);
    // The area's left side now runs down widget column 48, the block of picture column 12.
    const QImage shown = map->picPic->grab(QRect(40, 80, 20, 48)).toImage();
    // The grab starts at widget (40, 80), so x 8 is column 48 = 12 * 4 and x 0 is column 40, where
    // the side was before and must be gone. Row 100 shows picture row 25, well between the area's
    // top and bottom sides.
    QCOMPARE(shown.pixel(8, 20), qRgb(255, 255, 255));
    QCOMPARE(shown.pixelColor(0, 20), Background);
    dialog->cmdMapNewAreaAlignment_Click(0);
}

void tst_Zoom::scrollRanges_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QSize>("zoomed");

    // 2000/16 is 125 and 1500/16 is 93.75, rounded up to 94.
    QTest::newRow("1/16") << ViewTransform(1, 16) << QSize(125, 94);
    QTest::newRow("1/2") << ViewTransform(1, 2) << QSize(1000, 750);
    QTest::newRow("100%") << ViewTransform() << QSize(2000, 1500);
    QTest::newRow("150%") << ViewTransform(3, 2) << QSize(3000, 2250);
    QTest::newRow("400%") << ViewTransform(4, 1) << QSize(8000, 6000);
    QTest::newRow("3200%") << ViewTransform(32, 1) << QSize(64000, 48000);
}

void tst_Zoom::scrollRanges()
{
    QFETCH(ViewTransform, view);
    QFETCH(QSize, zoomed);

    // The pixels are left unset, as only the size matters here.
    map->picPic->setPicture(QImage(2000, 1500, QImage::Format_RGB32));
    map->SetScrollBars(); // as the next resize does
    zoomTo(StepOf(view));
    QCOMPARE(map->picPic->size(), zoomed);
    const QSize pane = map->picMap->contentsRect().size();
    // Ensures that from 1/2 up, where the picture is at least 1000 x 750, both bars have something
    // to scroll.
    QVERIFY(pane.width() < 1000 && pane.height() < 750);
    for (auto [bar, beyond] : {std::pair(map->scrH, zoomed.width() - pane.width()),
                               std::pair(map->scrV, zoomed.height() - pane.height())}) {
        // A picture that fits in this direction leaves the bar disabled at 0.
        if (beyond <= 0) {
            QVERIFY(!bar->isEnabled());
            QCOMPARE(bar->value(), 0);
            continue;
        }
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->maximum(), beyond);
        // Whole-number division, with 1 added so that a step is never 0: 1500 pixels beyond the
        // pane give a page step of 61 and a single step of 8.
        QCOMPARE(bar->pageStep(), beyond / 25 + 1);
        QCOMPARE(bar->singleStep(), beyond / 200 + 1);
    }
    QCOMPARE(map->picPic->pos(), QPoint(-map->scrH->value(), -map->scrV->value()));
}

// Each notch is one zoom step, so seven lead from 100% to 1200%. The 0 row stands for two notches
// in and two out.
void tst_Zoom::ctrlWheelKeepsPixelUnderPointer_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPoint>("pointer"); // in the pane
    QTest::addColumn<ViewTransform>("after");

    QTest::newRow("one notch in") << 1 << QPoint(131, 57) << ViewTransform(3, 2);
    QTest::newRow("three notches in") << 3 << QPoint(200, 90) << ViewTransform(3, 1);
    QTest::newRow("in, then out again") << 0 << QPoint(17, 101) << ViewTransform();
    QTest::newRow("seven notches in") << 7 << QPoint(307, 33) << ViewTransform(12, 1);
}

void tst_Zoom::ctrlWheelKeepsPixelUnderPointer()
{
    QFETCH(int, notches);
    QFETCH(QPoint, pointer);

    map->picPic->setPicture(QImage(2000, 1500, QImage::Format_RGB32));
    map->SetScrollBars();
    // Away from the ends of both bars, so that the limits of scrolling do not decide where the
    // picture goes.
    map->scrH->setValue(700);
    map->scrV->setValue(500);
    // From pane to picture box coordinates: pointer (131, 57) with the box at (-700, -500) is
    // (831, 557). At 100% this is also the picture pixel, which the press at the end must report
    // again.
    const QPoint before = pointer - map->picPic->pos();
    if (notches == 0) {
        CtrlWheel(map->picPic, before, 2);
        // The box has moved and grown, so the same place in the pane is a new position within it.
        CtrlWheel(map->picPic, pointer - map->picPic->pos(), -2);
    } else {
        CtrlWheel(map->picPic, before, notches);
    }
    QTEST(map->picPic->view(), "after");
    SendMouse(map->picPic, QEvent::MouseButtonPress, pointer - map->picPic->pos());
    QCOMPARE(QPoint(map->StartX, map->StartY), before);
}

// Without Ctrl the wheel must leave the zoom alone. With Ctrl, turns add up with their sign until
// they reach 120: 50 + 70 zooms in one step and leaves no remainder, so -119 is still too little
// and the further -1 zooms back out.
void tst_Zoom::fineWheelAndPlainWheel()
{
    Wheel(map->picPic, QPointF(50, 50), 3 * QWheelEvent::DefaultDeltasPerStep, Qt::NoModifier);
    QCOMPARE(map->picPic->view(), ViewTransform());
    // A wheel that turns in fractions of a notch zooms once the fractions make a notch.
    Wheel(map->picPic, QPointF(50, 50), 50, Qt::ControlModifier);
    QCOMPARE(map->picPic->view(), ViewTransform());
    Wheel(map->picPic, QPointF(50, 50), 70, Qt::ControlModifier);
    QCOMPARE(map->picPic->view(), ViewTransform(3, 2));
    Wheel(map->picPic, QPointF(50, 50), -119, Qt::ControlModifier);
    QCOMPARE(map->picPic->view(), ViewTransform(3, 2));
    Wheel(map->picPic, QPointF(50, 50), -1, Qt::ControlModifier);
    QCOMPARE(map->picPic->view(), ViewTransform());
}

// The turn is sent ten times, and notches is the total: -120 each time makes 10 notches, -12 makes
// 1. A negative turn scrolls right or down, so the signs are opposite.
void tst_Zoom::plainWheelScrolls_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("turn");    // eighths of a degree, ten times
    QTest::addColumn<QPoint>("notches"); // scrolled right and down

    const Qt::KeyboardModifiers none;
    QTest::newRow("down") << u"picture"_s << none << QPoint(0, -120) << QPoint(0, 10);
    QTest::newRow("up") << u"picture"_s << none << QPoint(0, 120) << QPoint(0, -10);
    QTest::newRow("Shift, across") << u"picture"_s << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                   << QPoint(0, -120) << QPoint(10, 0);
    QTest::newRow("horizontal wheel") << u"picture"_s << none << QPoint(-120, 0) << QPoint(10, 0);
    QTest::newRow("fractions of a notch") << u"picture"_s << none << QPoint(0, -12) << QPoint(0, 1);
    QTest::newRow("over the right bar") << u"scrV"_s << none << QPoint(0, -120) << QPoint(0, 10);
    // The bar under the pointer decides the direction, so a vertical wheel scrolls across here.
    QTest::newRow("over the bottom bar") << u"scrH"_s << none << QPoint(0, -120) << QPoint(10, 0);
}

void tst_Zoom::plainWheelScrolls()
{
    QFETCH(QString, over);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, turn);
    QFETCH(QPoint, notches);
    // At 400% this is 3200 x 3200, which leaves room for ten notches; with three lines a notch
    // they cover 600 pixels.
    map->picPic->setPicture(CoordinatePicture({800, 800}));
    zoomTo(StepOf(ViewTransform(4, 1)));
    QWidget *target = over == u"picture"_s ? static_cast<QWidget *>(map->picPic)
                      : over == u"scrH"_s  ? static_cast<QWidget *>(map->scrH)
                                           : map->scrV;
    const QPoint start(map->scrH->value(), map->scrV->value());
    for (int i = 0; i < 10; ++i)
        Wheel(target, QPointF(target->rect().center()), turn, modifiers);

    // A notch scrolls three lines of 20 screen pixels, as scroll areas do, at every zoom.
    const QPoint scrolled = QPoint(map->scrH->value(), map->scrV->value()) - start;
    // Uses the application's own lines per notch, so the test holds where that setting is not
    // three.
    QCOMPARE(scrolled, notches * QApplication::wheelScrollLines() * 20);
    QCOMPARE(map->picPic->pos(), QPoint(-map->scrH->value(), -map->scrV->value()));
    QCOMPARE(map->picPic->view(), ViewTransform(4, 1));
}

void tst_Zoom::fitPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("large") << QSize(3000, 2000);
    QTest::newRow("small") << QSize(40, 30);
    // 40000/16 is 2500, still wider than the pane, so the smallest step has to do.
    QTest::newRow("too large even at 1/16") << QSize(40000, 100);
}

// Ctrl+9 must choose the largest step at which the whole picture fits the pane, enlarging a small
// picture too. The chosen step fits while the next one up does not; at either end of the list one
// of these conditions is waived, which also keeps step + 1 within the list.
void tst_Zoom::fitPicture()
{
    QFETCH(QSize, picture);
    map->picPic->setPicture(QImage(picture, QImage::Format_RGB32));
    QTest::keyClick(map, Qt::Key_9, Qt::ControlModifier);
    const QSize pane = map->picMap->contentsRect().size();
    const int step = StepOf(map->picPic->view());
    const auto fits = [&](int at) {
        const QSize shown = ZoomSteps[at].toWidget(picture);
        return shown.width() <= pane.width() && shown.height() <= pane.height();
    };
    QVERIFY(fits(step) || step == 0);
    QVERIFY(step == int(ZoomSteps.size()) - 1 || !fits(step + 1));
    QCOMPARE(map->picPic->pos(), QPoint(0, 0));
}

// The percentage has at most two decimals and no trailing zeros, so 1/6 reads 16.67% and 3/2 reads
// 150%. At 100% the title carries no percentage.
void tst_Zoom::titleAndLimits_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QString>("title");

    QTest::newRow("1/16") << ViewTransform(1, 16) << u"Varnok Plindar Maker - 6.25%"_s;
    QTest::newRow("1/6") << ViewTransform(1, 6) << u"Varnok Plindar Maker - 16.67%"_s;
    QTest::newRow("2/3") << ViewTransform(2, 3) << u"Varnok Plindar Maker - 66.67%"_s;
    QTest::newRow("100%") << ViewTransform() << u"Varnok Plindar Maker"_s;
    QTest::newRow("3/2") << ViewTransform(3, 2) << u"Varnok Plindar Maker - 150%"_s;
    QTest::newRow("32") << ViewTransform(32, 1) << u"Varnok Plindar Maker - 3200%"_s;
}

void tst_Zoom::titleAndLimits()
{
    QFETCH(ViewTransform, view);
    zoomTo(StepOf(view));
    QTEST(map->windowTitle(), "title");
    // Each zoom command is disabled just at its own end of the list.
    QCOMPARE(map->mnuViewZoomOut->isEnabled(), view != ZoomSteps.front());
    QCOMPARE(map->mnuViewZoomIn->isEnabled(), view != ZoomSteps.back());
    QTest::keyClick(map, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker"_s);
    QCOMPARE(map->picPic->size(), QSize(300, 200));
}

// Showing another picture must reset the view, the widget size and the title together, whatever
// the zoom was before.
void tst_Zoom::openingStartsAtActualSize()
{
    zoomTo(StepOf(ViewTransform(4, 1)));
    QTest::keyClick(map, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); // keypad +
    QCOMPARE(map->picPic->view(), ViewTransform(6, 1));
    showPlainPicture(map->picPic, {120, 80});
    QCOMPARE(map->picPic->view(), ViewTransform());
    QCOMPARE(map->picPic->size(), QSize(120, 80));
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker"_s);
}

void tst_Zoom::zoomIsNotStored()
{
    zoomTo(StepOf(ViewTransform(4, 1)));
    // Removed while zoomed, so that what is read below was written by closing the window.
    QFile::remove(ConfigPath());
    userCloseEvent(map);
    RestartProgram();
    QFile file(ConfigPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList keys;
    // Keeps the part before the equals sign; section lines have none and stay whole.
    for (const QByteArray &line : file.readAll().split('\n'))
        keys.append(QString::fromLatin1(line.trimmed().split('=').at(0)));
    // The full list is compared in order, so any added key fails the test, a zoom setting
    // included. The last, empty entry comes from the line break that ends the file.
    QCOMPARE(keys, (QStringList{u"[form]"_s, u"VERTICAL"_s, u"TOOLBAR"_s, u"STATUSBAR"_s,
                                u"SPLITV"_s, u"[frmMappos]"_s, u"WINDOWSTATE"_s, u"LEFT"_s,
                                u"TOP"_s, u"WIDTH"_s, u"HEIGHT"_s, u""_s}));
}

// These tests show widgets, so unlike plain arithmetic tests they need an application object.
QTEST_MAIN(tst_Zoom)
#include "tst_zoom.moc"
