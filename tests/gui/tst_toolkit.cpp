/*
 * Drives the toolkit's scroll bar, picture box and form base class with simulated input and checks
 * the notifications, pixels and window states that follow. Form tests use RecordingForm, which
 * counts its callbacks and is fetched through Form, so a test works on one program-wide instance
 * until it is unloaded. The cleanup after each test or data row unloads that form and restarts the
 * program, so counters and an ended program do not carry over. Picture tests compare PictureBox's
 * own colour reading, a grab or the screen with testPicture, using vbColor to bring both to one
 * byte order. The placement rows depend on a fixed layout of two screens.
 */
#include "guitest.h"
#include "picturebox.h"
#include "toolkit.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window of the toolkit that records its notifications.
class RecordingForm : public VbForm<QMainWindow>
{
public:
    RecordingForm() : VbForm("RecordingForm") {}

    // Has run once by the time Form returns, which formIsProgramWide checks.
    void Form_Load() { ++loads; }
    // At 15 twips per pixel this is a frame of 400 x 300 at 100, 100, the one the placement rows
    // fall back to.
    QRect designFrameTwips() const override { return {1500, 1500, 6000, 4500}; }
    using VbForm::setMinimumFrameTwips;

    int loads = 0;
    int resizes = 0;
    int moves = 0;
    QSize firstResized; // the client size the first notification saw
    QList<int> unloadModes;
    int unloads = 0;

protected:
    void Form_Resize() override
    {
        // A test that sets resizes back to 0 also makes the next notification record its size
        // again.
        if (resizes++ == 0)
            firstResized = size();
    }
    void Form_Move() override { ++moves; }
    void Form_QueryUnload(int unloadMode) override { unloadModes.append(unloadMode); }
    void Form_Unload() override { ++unloads; }
};

QImage testPicture()
{
    // Differs on purpose from the RGB32 format the box is expected to hold, so setPicture has to
    // convert. The largest channel values are 39 * 6 = 234 and 29 * 8 = 232.
    QImage picture(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 6, y * 8, 100));
    return picture;
}

// Packs red into the low byte and blue into the third. Pixel 5, 7 of the test picture has red 30,
// green 56 and blue 100, which gives 0x64381e. Alpha is dropped, so grabs and pictures compare
// alike.
std::int32_t vbColor(QRgb rgb)
{
    return std::int32_t(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

} // namespace

class TestToolkit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void scrollBarNotifiesEachEventOnce_data();
    void scrollBarNotifiesEachEventOnce();
    void scrollBarDragScrollsThenChangesOnce();
    void scrollBarChangeRunsNested();

    void pictureTakesItsSizeAndReadsPixels();
    void outlineMatchesWhatIsPainted_data();
    void outlineMatchesWhatIsPainted();
    void sameCornersMoveToTheTop();
    void wipingKeepsThePicture();
    void partialRepaintKeepsDrawings();
    void screenFollowsRubberBand();
    void pictureMouseSignals();

    void formIsProgramWide();
    void closeUnloadModes();
    void disabledFormRefusesUserClose();
    void resizeNotifications();
    void moveNotifications();
    void maximizedStartReportsMaximizedSize();
    void minimumFrameAndPlacement();
    void placementKeptWithinReach_data();
    void placementKeptWithinReach();
    void endProgramSilencesEveryWindow();
    void disabledWindowIgnoresShortcuts();
};

// Also runs when a check has failed midway, so a program left ended by one test is running again
// for the next.
void TestToolkit::cleanup()
{
    Unload<RecordingForm>();
    RestartProgram();
}

void TestToolkit::scrollBarNotifiesEachEventOnce_data()
{
    QTest::addColumn<int>("start");
    // A verb and, for some verbs, an argument, which the test splits at the space.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("value");

    QTest::newRow("program sets a value") << 10 << u"set 40"_s << 1 << 40;
    QTest::newRow("program sets the same value") << 10 << u"set 10"_s << 0 << 10;
    // The range clamps 80 to 50, so the value changes without being set and must be reported once.
    // In the next row 30 still fits and nothing is reported.
    QTest::newRow("maximum lowered below the value") << 80 << u"max 50"_s << 1 << 50;
    QTest::newRow("maximum lowered above the value") << 30 << u"max 50"_s << 0 << 30;
    QTest::newRow("click on the track") << 0 << u"page"_s << 1 << 10;
    QTest::newRow("End key") << 10 << u"key End"_s << 1 << 100;
    // Horizontal bars step the way the arrow points, although QScrollBar inverts its controls.
    QTest::newRow("Right key") << 10 << u"key Right"_s << 1 << 11;
    QTest::newRow("Left key") << 10 << u"key Left"_s << 1 << 9;
    QTest::newRow("thumb pressed and released") << 0 << u"click thumb"_s << 0 << 0;
}

void TestToolkit::scrollBarNotifiesEachEventOnce()
{
    QFETCH(int, start);
    QFETCH(QString, action);

    VbScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.resize(300, bar.sizeHint().height());
    // Set before the spies are attached, so the starting value is not counted as a change.
    bar.setValue(start);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy changes(&bar, &VbScrollBar::Change);
    QSignalSpy scrolls(&bar, &VbScrollBar::Scroll);

    // For "page" the argument is empty and the number 0, and neither is used. A verb not named
    // below ends in the last branch, the click on the thumb.
    const QString verb = action.section(u' ', 0, 0);
    const QString argument = action.section(u' ', 1, 1);
    const int number = argument.toInt();
    // The "page" click lands 40 pixels from the right end, beyond a thumb standing at 0, and so
    // moves the bar one page of 10.
    if (verb == u"set")
        bar.setValue(number);
    else if (verb == u"max")
        bar.setMaximum(number);
    else if (verb == u"page")
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 40, bar.height() / 2));
    else if (verb == u"key")
        QTest::keyClick(&bar, argument == u"End"    ? Qt::Key_End
                              : argument == u"Left" ? Qt::Key_Left
                                                    : Qt::Key_Right);
    else
        QTest::mouseClick(&bar, Qt::LeftButton, {},
                          subControlCentre(&bar, QStyle::SC_ScrollBarSlider));

    QTEST(int(changes.count()), "changes");
    // Scroll belongs to dragging the thumb. Keys, track clicks and values set by the program must
    // raise Change alone.
    QCOMPARE(scrolls.count(), 0);
    QTEST(bar.value(), "value");
}

// Both signals write to one list, which shows their order as well as their number: three scrolls
// while the button is down, then a single change at the release.
void TestToolkit::scrollBarDragScrollsThenChangesOnce()
{
    VbScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.resize(300, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QList<QString> events;
    connect(&bar, &VbScrollBar::Change, this,
            [&] { events.append(u"change %1"_s.arg(bar.value())); });
    QList<int> scrolledTo;
    connect(&bar, &VbScrollBar::Scroll, this, [&] {
        events.append(u"scroll"_s);
        scrolledTo.append(bar.value());
    });

    const QPoint grip = subControlCentre(&bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    // Moves to 20, 40 and 60 pixels from the grip. The release happens at the last of these
    // points, so it adds no movement of its own.
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(&bar, grip + QPoint(20 * step, 0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grip + QPoint(60, 0));

    QCOMPARE(events.size(), 4);
    QCOMPARE(events.mid(0, 3), QList<QString>(3, u"scroll"_s));
    QCOMPARE(events.last(), u"change %1"_s.arg(bar.value()));
    // Each Scroll already sees the value the thumb was dragged to.
    QVERIFY(scrolledTo[0] > 0 && scrolledTo[0] < scrolledTo[1] && scrolledTo[1] < scrolledTo[2]);
    QCOMPARE(scrolledTo[2], bar.value());
}

// The flag is true only while setValue runs. A notification that was posted or queued would arrive
// after it is cleared and leave ranInside false.
void TestToolkit::scrollBarChangeRunsNested()
{
    VbScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bool assigning = false;
    bool ranInside = false;
    connect(&bar, &VbScrollBar::Change, this, [&] { ranInside = assigning; });
    assigning = true;
    bar.setValue(7);
    assigning = false;
    QVERIFY(ranInside);
}

void TestToolkit::pictureTakesItsSizeAndReadsPixels()
{
    PictureBox box;
    // Without a picture there is no pixel to read, and the answer is -1, the same as for a point
    // outside one.
    QCOMPARE(box.Point(0, 0), -1);
    const QImage picture = testPicture();
    box.setPicture(picture);
    QCOMPARE(box.size(), picture.size());
    QCOMPARE(box.Point(5, 7), vbColor(picture.pixel(5, 7)));
    // The last pixel of a 40 x 30 picture; one column further, at x = 40, is already outside.
    QCOMPARE(box.Point(39, 29), vbColor(picture.pixel(39, 29)));
    QCOMPARE(box.Point(40, 0), -1);
    QCOMPARE(box.Point(0, -1), -1);
    QCOMPARE(box.picture().format(), QImage::Format_RGB32);
}

void TestToolkit::outlineMatchesWhatIsPainted_data()
{
    QTest::addColumn<QPointF>("corner1");
    QTest::addColumn<QPointF>("corner2");
    QTest::addColumn<QRect>("outline"); // both corners inside

    QTest::newRow("drawn down-right") << QPointF(3, 4) << QPointF(20, 15) << QRect(3, 4, 18, 12);
    QTest::newRow("drawn up-left") << QPointF(20, 15) << QPointF(3, 4) << QRect(3, 4, 18, 12);
    // Each coordinate is rounded by itself: 2.4 to 2, 3.6 to 4, 9.5 to 10 and 9.49 to 9. Counting
    // both corners, the width is 10 - 2 + 1 = 9 and the height 9 - 4 + 1 = 6.
    QTest::newRow("fractions rounded")
        << QPointF(2.4, 3.6) << QPointF(9.5, 9.49) << QRect(2, 4, 9, 6);
    QTest::newRow("one pixel") << QPointF(8, 8) << QPointF(8, 8) << QRect(8, 8, 1, 1);
    QTest::newRow("flat line") << QPointF(1, 10) << QPointF(30, 10) << QRect(1, 10, 30, 1);
    // The picture ends at column 39 and row 29, so only parts of the left and top sides can be
    // checked.
    QTest::newRow("past the picture's edge")
        << QPointF(30, 20) << QPointF(60, 50) << QRect(30, 20, 31, 31);
}

// Checks each pixel twice, through Point and in a grab, so what the box reports and what it paints
// cannot drift apart.
void TestToolkit::outlineMatchesWhatIsPainted()
{
    QFETCH(QPointF, corner1);
    QFETCH(QPointF, corner2);
    QFETCH(QRect, outline);

    PictureBox box;
    const QImage picture = testPicture();
    box.setPicture(picture);
    const std::int32_t red = 0x0000ff;
    box.DrawRect(corner1, corner2, red);
    const QImage shown = box.grab().toImage();

    int outlinePixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // True on the four border lines only. Pixels inside the rectangle must keep the
            // picture's colour, as an outline is not filled.
            const bool onSide =
                outline.contains(x, y) && (x == outline.left() || x == outline.right() ||
                                           y == outline.top() || y == outline.bottom());
            const std::int32_t expected = onSide ? red : vbColor(picture.pixel(x, y));
            QCOMPARE(box.Point(x, y), expected);
            QCOMPARE(vbColor(shown.pixel(x, y)), expected);
            outlinePixels += onSide;
        }
    }
    // Guards against a row whose outline misses the picture, which would otherwise pass by
    // comparing the picture with itself.
    QVERIFY(outlinePixels > 0);
}

void TestToolkit::sameCornersMoveToTheTop()
{
    PictureBox box;
    box.setPicture(testPicture());
    box.DrawRect({2, 2}, {20, 20}, 0x0000ff);
    box.DrawRect({10, 2}, {30, 20}, 0x00ff00); // crosses the first at (20, 2)
    QCOMPARE(box.Point(20, 2), 0x00ff00);

    box.DrawRect({20, 20}, {2, 2}, 0xff0000); // the first again, corners swapped
    // The repeated outline replaces its earlier entry, whichever corner comes first, and takes the
    // new colour. The count stays at 2, so redrawing the same outlines does not make the list
    // grow.
    QCOMPARE(box.drawingCount(), 2);
    QCOMPARE(box.Point(20, 2), 0xff0000);
    QCOMPARE(box.Point(2, 2), 0xff0000);
    QCOMPARE(vbColor(box.grab().toImage().pixel(20, 2)), 0xff0000);

    for (int i = 0; i < 10; ++i)
        box.DrawRect({10, 2}, {30, 20}, 0x00ff00);
    QCOMPARE(box.drawingCount(), 2);
    QCOMPARE(box.Point(20, 2), 0x00ff00);
}

// PaintPicture and Cls must have the same effect here: the drawings are dropped and the picture
// shows again.
void TestToolkit::wipingKeepsThePicture()
{
    const QImage picture = testPicture();
    for (const bool paintPicture : {true, false}) {
        PictureBox box;
        box.setPicture(picture);
        box.DrawRect({1, 1}, {10, 10}, 0xffffff);
        if (paintPicture)
            box.PaintPicture();
        else
            box.Cls();
        QCOMPARE(box.drawingCount(), 0);
        QCOMPARE(box.Point(1, 1), vbColor(picture.pixel(1, 1)));
        // Both sides are converted because QImage's comparison also takes the format into account,
        // and the test picture is RGB888.
        QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));
    }
}

void TestToolkit::partialRepaintKeepsDrawings()
{
    PictureBox box;
    box.setPicture(testPicture());
    box.DrawRect({4, 4}, {30, 25}, 0x00ffff);
    // A window passing over exposes part of the surface only.
    QImage shown(box.size(), QImage::Format_RGB32);
    // Black, which vbColor turns into 0, marks the pixels that render leaves alone.
    shown.fill(Qt::black);
    const QRect exposed(0, 0, 12, 12);
    box.render(&shown, {}, QRegion(exposed));
    for (int y = 0; y < exposed.height(); ++y)
        for (int x = 0; x < exposed.width(); ++x)
            QCOMPARE(vbColor(shown.pixel(x, y)), box.Point(x, y));
    // On the outline's left side, x = 4, and within the exposed 12 x 12 pixels.
    QCOMPARE(vbColor(shown.pixel(4, 8)), 0x00ffff);
    QCOMPARE(vbColor(shown.pixel(20, 20)), 0); // outside the exposed part: not painted
}

void TestToolkit::screenFollowsRubberBand()
{
    PictureBox box;
    const QImage picture = testPicture();
    box.setPicture(picture);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Takes a fresh picture of the screen at each call, so the retrying checks see a repaint as
    // soon as it arrives.
    const auto onScreen = [&box](int x, int y) {
        const QImage shown = box.screen()->grabWindow(box.winId()).toImage();
        return vbColor(shown.pixel(x, y));
    };

    // Each pointer move of a rubber band: the picture again, then the new outline.
    box.DrawRect({2, 2}, {20, 20}, 0x0000ff);
    QTRY_COMPARE(onScreen(20, 10), 0x0000ff);
    box.PaintPicture();
    box.DrawRect({2, 2}, {25, 24}, 0x0000ff);
    // Waits for the new right side. The same repaint must have restored 20, 10 and 10, 20, which
    // lay on the old outline's right and bottom sides, so those are compared without waiting.
    QTRY_COMPARE(onScreen(25, 10), 0x0000ff);
    QCOMPARE(onScreen(20, 10), vbColor(picture.pixel(20, 10)));
    QCOMPARE(onScreen(10, 20), vbColor(picture.pixel(10, 20)));
    QCOMPARE(onScreen(10, 24), 0x0000ff);

    box.Cls();
    QTRY_COMPARE(onScreen(25, 10), vbColor(picture.pixel(25, 10)));
    QCOMPARE(onScreen(2, 2), vbColor(picture.pixel(2, 2)));
}

void TestToolkit::pictureMouseSignals()
{
    PictureBox box;
    box.setPicture(testPicture());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.hasMouseTracking());
    QList<QList<QVariant>> events;
    // Builds a handler that tags each signal with its kind. The tag is a pointer to a string
    // literal, so it stays valid after record returns.
    const auto record = [&](const char *kind) {
        return [&events, kind](int button, int shift, float x, float y) {
            events.append({QString::fromLatin1(kind), button, shift, x, y});
        };
    };
    connect(&box, &PictureBox::MouseDown, this, record("down"));
    connect(&box, &PictureBox::MouseMove, this, record("move"));
    connect(&box, &PictureBox::MouseUp, this, record("up"));

    QTest::mousePress(&box, Qt::LeftButton, Qt::ShiftModifier, {5, 6});
    QTest::mouseMove(&box, {8, 9});
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::ShiftModifier, {8, 9});
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(&box, Qt::RightButton, Qt::ControlModifier, {3, 4});
    QTest::mouseDClick(&box, Qt::RightButton, Qt::ControlModifier, {3, 4});
    QTest::mouseRelease(&box, Qt::RightButton, Qt::ControlModifier, {3, 4});

    // The left button is reported as 1 and the Shift key as 1. The right button, checked last, is
    // 2.
    QCOMPARE(events.value(0), (QList<QVariant>{u"down"_s, 1, 1, 5.0f, 6.0f}));
    QCOMPARE(events.value(1).value(0), u"move"_s);
    QCOMPARE(events.value(1).value(3), QVariant(8.0f));
    QCOMPARE(events.value(2), (QList<QVariant>{u"up"_s, 1, 1, 8.0f, 9.0f}));
    QList<QString> kinds;
    // The first three events belong to the left button, so the right button's start at index 3.
    // Two downs are expected: the press of the click and the double click itself.
    for (const QList<QVariant> &event : events.mid(3))
        kinds.append(event.value(0).toString());
    QCOMPARE(kinds.count(u"down"_s), 2);
    QCOMPARE(events.last().value(1), QVariant(2));
}

void TestToolkit::formIsProgramWide()
{
    // Loaded only looks for the form, while Form creates and loads it on first use and returns the
    // same object afterwards.
    QCOMPARE(Loaded<RecordingForm>(), nullptr);
    RecordingForm &form = Form<RecordingForm>();
    QCOMPARE(&Form<RecordingForm>(), &form);
    QCOMPARE(form.loads, 1);
    QCOMPARE(form.font().pointSizeF(), 8.25);
    form.unloadModes.clear();
    // The reference obtained above must not be used after this. The next call to Form makes a new
    // object, whose own load count is again 1.
    Unload<RecordingForm>();
    QCOMPARE(Loaded<RecordingForm>(), nullptr);
    QCOMPARE(Form<RecordingForm>().loads, 1);
}

// The mode tells who asked for the close: vbFormControlMenu for the user, vbFormCode for a call to
// close.
void TestToolkit::closeUnloadModes()
{
    RecordingForm &form = Form<RecordingForm>();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    userCloseEvent(&form);
    QCOMPARE(form.unloadModes, QList<int>{vbFormControlMenu});
    QCOMPARE(form.unloads, 1);

    QPointer<RecordingForm> closing = &form;
    form.close();
    // Read straight after close, before events run again. The wait that follows lets the form's
    // destruction happen, which clears the QPointer.
    QCOMPARE(form.unloadModes, (QList<int>{vbFormControlMenu, vbFormCode}));
    QTRY_VERIFY(closing.isNull()); // destroyed, so its state is forgotten
    QCOMPARE(Loaded<RecordingForm>(), nullptr);
}

// A refused close must not even ask the form: no query is recorded while it is disabled. After
// enabling, the same gesture records exactly one, so the refused attempt is not made up for.
void TestToolkit::disabledFormRefusesUserClose()
{
    RecordingForm &form = Form<RecordingForm>();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetFormEnabled(&form, false);
    userClose(&form);
    QVERIFY(form.isVisible());
    QVERIFY(form.unloadModes.isEmpty());

    SetFormEnabled(&form, true);
    userClose(&form);
    QCOMPARE(form.unloadModes, QList<int>{vbFormControlMenu});
}

void TestToolkit::resizeNotifications()
{
    RecordingForm &form = Form<RecordingForm>();
    form.resize(500, 400);
    form.setFormState(FormPlacement::Minimized);
    form.setFormState(FormPlacement::Normal);
    QCOMPARE(form.resizes, 0); // hidden: reported by the first showing
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At least one rather than exactly one, since the window system may send several size events
    // for one change.
    QVERIFY(form.resizes >= 1);

    form.resizes = 0;
    form.resize(520, 410);
    QTRY_VERIFY(form.resizes >= 1);
    form.resizes = 0;
    form.setFormState(FormPlacement::Minimized);
    // Checked without waiting, so minimizing has to notify before setFormState returns.
    QVERIFY(form.resizes >= 1);
    QCOMPARE(form.formState(), int(FormPlacement::Minimized));

    form.resizes = 0;
    form.setFormState(FormPlacement::Normal);
    form.hide();
    form.show();
    QCOMPARE(form.formState(), int(FormPlacement::Normal));
    // Taken once the restore and one hide and show are over, so the next pair is measured alone.
    const int afterRestore = form.resizes;
    form.hide();
    form.show();
    QCOMPARE(form.resizes, afterRestore); // only the first showing counts
}

void TestToolkit::moveNotifications()
{
    RecordingForm &form = Form<RecordingForm>();
    form.move(40, 30);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.resizes >= 1);
    QCOMPARE(form.moves, 0); // placed while hidden: reported by the first showing

    form.move(form.x() + 20, form.y() + 10);
    QTRY_VERIFY(form.moves >= 1);

    // Maximizing moves the window to the screen's corner; the restore moves it back.
    form.moves = 0;
    form.setFormState(FormPlacement::Maximized);
    // Waits for the position to change first. Otherwise the check for no Move notification could
    // pass simply because the move had not yet arrived.
    QTRY_COMPARE(form.pos(), form.screen()->availableGeometry().topLeft());
    QCOMPARE(form.moves, 0);
    form.setFormState(FormPlacement::Normal);
    // Unlike maximizing, going back to the normal position is reported as a move.
    QTRY_VERIFY(form.moves >= 1);
}

// Placement and maximized state are both set while the form is hidden. The first size reported
// must already be the maximized one, and restoring must still find the placement given here.
void TestToolkit::maximizedStartReportsMaximizedSize()
{
    RecordingForm &form = Form<RecordingForm>();
    form.moveFrameTwips({1500, 1500, 6000, 4500});
    form.setFormState(FormPlacement::Maximized);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.resizes >= 1);
    QCOMPARE(form.firstResized, form.size());
    // The frame of 6000 twips is 400 pixels wide at 15 twips per pixel, so a larger width shows
    // that the form really was maximized.
    QVERIFY(form.width() > 400);

    form.setFormState(FormPlacement::Normal);
    QTRY_COMPARE(form.frameTwips(), QRect(1500, 1500, 6000, 4500));
}

void TestToolkit::minimumFrameAndPlacement()
{
    RecordingForm &form = Form<RecordingForm>();
    form.setMinimumFrameTwips(6000, 4000);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // An inch has 1440 twips, so a screen of 96 dots per inch gives 15 twips per pixel.
    QCOMPARE(TwipsPerPixelX(&form), 1440.0 / form.screen()->logicalDotsPerInchX());

    form.moveFrameTwips({1500, 1200, 9000, 6000});
    QTRY_COMPARE(form.frameTwips(), QRect(1500, 1200, 9000, 6000));
    // 9000 / 15 = 600 and 6000 / 15 = 400, measured with the window's frame included.
    QCOMPARE(form.frameGeometry().size(), QSize(600, 400));

    form.resize(100, 100);
    QTRY_VERIFY(form.frameTwips().width() >= 6000);
    QVERIFY(form.frameTwips().height() >= 4000);
    // The minimum is met in whole pixels: 4000 / 15 is about 266.7, so 267 pixels or 4005 twips,
    // less than one pixel above the limit.
    QVERIFY(form.frameTwips().height() < 4000 + 15);
}

void TestToolkit::placementKeptWithinReach_data()
{
    // On the screens of screens.json (also at scale factor 2, in logical pixels): main at
    // 0, 0, 800 x 600 and side at 800, 100, 640 x 480. Frames in pixels; the design frame
    // is 100, 100, 400 x 300.
    QTest::addColumn<QRect>("placement");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("titleAtBottom"); // expected y less the title bar's height

    QTest::newRow("on the screen")
        << QRect(150, 120, 400, 300) << QRect(150, 120, 400, 300) << false;
    // The size is cut to the screen the frame lies on, here the main one.
    QTest::newRow("larger than every screen")
        << QRect(0, 0, 40000, 40000) << QRect(0, 0, 800, 600) << false;
    QTest::newRow("title bar above the screen")
        << QRect(200, -200, 400, 300) << QRect(200, 0, 400, 300) << false;
    // The side screen ends at 800 + 640 = 1440, so only 10 pixels would show. Moving the frame to
    // 1306 brings 134 pixels into view.
    QTest::newRow("a sliver at the right")
        << QRect(1430, 200, 400, 300) << QRect(1306, 200, 400, 300) << false;
    // At y = 599 one row of the frame is visible. It moves up until the title bar ends at the
    // screen's bottom: with a title bar of 30 pixels the top would be 570.
    QTest::newRow("a sliver at the bottom")
        << QRect(100, 599, 400, 300) << QRect(100, 600, 400, 300) << true;
    // Only the size is limited, to 640 x 480. The position stays, so the frame still reaches past
    // the screen's right side.
    QTest::newRow("larger than the side screen")
        << QRect(900, 150, 2000, 2000) << QRect(900, 150, 640, 480) << false;
    QTest::newRow("title bar above the side screen")
        << QRect(1000, 50, 400, 300) << QRect(1000, 100, 400, 300) << false;
    QTest::newRow("off every screen")
        << QRect(-6000, -6000, 400, 300) << QRect(100, 100, 400, 300) << false;
    // The frame covers rows 0 to 59 right of the main screen, while the side screen starts at row
    // 100. It touches neither, so the design frame is used.
    QTest::newRow("in the gap above the side screen")
        << QRect(1000, 0, 400, 60) << QRect(100, 100, 400, 300) << false;
}

void TestToolkit::placementKeptWithinReach()
{
    QFETCH(QRect, placement);
    QFETCH(QRect, expected);
    QFETCH(bool, titleAtBottom);
    // The expected frames hold only for this layout and scale, so a run with other screens stops
    // here instead of failing row by row.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(TwipsPerPixelX(nullptr), 15.0);
    const auto twips = [](const QRect &pixels) {
        return QRect(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15, pixels.height() * 15);
    };

    // Placed before the first showing, as at start-up, and again once shown.
    for (const bool shown : {false, true}) {
        RecordingForm &form = Form<RecordingForm>();
        if (shown) {
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        form.moveFrameTwips(twips(placement));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QRect frame = expected;
        // The title bar's height, client top less frame top, is known only once the window is
        // shown, so the expected value is worked out here.
        if (titleAtBottom)
            frame.moveTop(expected.top() - (form.geometry().top() - form.frameGeometry().top()));
        QTRY_COMPARE(form.frameGeometry(), frame);
        // Gives the second pass a new form, not one already moved to the expected place.
        Unload<RecordingForm>();
    }
}

void TestToolkit::endProgramSilencesEveryWindow()
{
    RecordingForm &form = Form<RecordingForm>();
    form.show();
    // An ordinary widget, not a form of the toolkit: ending the program has to hide it too.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resizes = 0;

    EndProgram();
    QVERIFY(ProgramEnded());
    QVERIFY(!form.isVisible());
    QVERIFY(!other.isVisible());
    // Showing, resizing and both kinds of close would normally notify the form. With the program
    // ended, none may reach its callbacks.
    form.show();
    form.resize(700, 500);
    userCloseEvent(&form);
    form.close();
    QCOMPARE(form.resizes, 0);
    QVERIFY(form.unloadModes.isEmpty());
    QCOMPARE(form.unloads, 0);

    RestartProgram();
    QVERIFY(!ProgramEnded());
}

void TestToolkit::disabledWindowIgnoresShortcuts()
{
    RecordingForm &form = Form<RecordingForm>();
    QAction *action = form.menuBar()->addMenu(u"&File"_s)->addAction(u"&Save"_s);
    action->setShortcut(Qt::CTRL | Qt::Key_S);
    QSignalSpy triggered(action, &QAction::triggered);
    form.show();
    // A shortcut fires only in the active window. Without this wait, the check that a disabled
    // form ignores the key could pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    SetFormEnabled(&form, false);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(!form.menuBar()->isEnabled());

    // Stands in for a dialog that takes the activation while the form is disabled. Once it is
    // hidden and the form enabled, the form must become active again by itself.
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    SetFormEnabled(&form, true);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    // One, not two: the key pressed while the form was disabled is lost rather than delivered
    // late.
    QCOMPARE(triggered.count(), 1);
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
