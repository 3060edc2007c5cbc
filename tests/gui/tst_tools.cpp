/*
 * Drives the map window with synthesized mouse and key events and checks its pointer tools:
 * drawing areas, choosing and adjusting them, and what becomes of the focus or a running drag when
 * something else cuts in. Tests start from the fixture that init builds, three areas on a 300 by
 * 200 picture, and read results both from the globals Rects, RectCount and MapInfo and from the
 * window. The corners expected in the data rows are worked out from those three areas, so changing
 * one in init upsets rows far away. Edits are also checked against the code pane and the undo
 * history.
 */
#include "frmmap.h"
#include "frmmaparealist.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "frmmapnewareaalignment.h"
#include "inifile.h"
#include "maptest.h"
#include "pictureoverlay.h"
#include "recovery.h"
#include "skincode.h"
#include "tryskinview.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

// The texts come back as stored, in the order the corners were drawn, so X1 may be greater than
// X2. Area 2 of the fixture gives 70, 30, 40, 20.
QStringList corners(int area)
{
    return {Rects[area][Col::X1], Rects[area][Col::Y1], Rects[area][Col::X2], Rects[area][Col::Y2]};
}

// Builds the code afresh from the global map data, which lets a test notice when the code pane was
// not brought up to date. Line ends become plain newlines because toPlainText() returns them that
// way.
QString allCode()
{
    return QString(HeaderLines() + ImageLine() + AreaLines()).replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

// Qt Test runs init and cleanup around every data row, not just around every function, so no row
// sees the areas or the history of the one before. A function ending in _data fills the table for
// the test of the same name.
class tst_Tools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolsShownAndMirrored();
    void dragDrawsAsTwoPresses_data();
    void dragDrawsAsTwoPresses();
    void bandGivenUp_data();
    void bandGivenUp();
    void adjustGestures_data();
    void adjustGestures();
    void choosingFollowsList();
    void pressesStepThroughOverlaps_data();
    void pressesStepThroughOverlaps();
    void hoverNamesArea();
    void keysAreThePicturesOwn();
    void focusComesBackAfterDialogs_data();
    void focusComesBackAfterDialogs();
    void dragEndsWithTheInput_data();
    void dragEndsWithTheInput();
    void keyCommandEndsTheDrag_data();
    void keyCommandEndsTheDrag();
    void disabledMapIgnoresPointer();
    void sixtyAreasNudged_data();
    void sixtyAreasNudged();
    void cornerTextsFromFile_data();
    void cornerTextsFromFile();
    void zoomInMidDrag();

private:
    /// A widget position on the picture surface for a picture pixel at the current zoom.
    QPoint at(QPoint pixel) const;
    void adjust();

    // Set by init from the reference showMap() returns. The form is unloaded in cleanup while this
    // pointer keeps its old value, so it is good only between the two.
    frmMap *map = nullptr;
};

// The saved configuration and recovery data go before the window is shown, so that nothing left by
// an earlier run reaches the test. A failed check in here makes Qt Test skip the test function.
void tst_Tools::init()
{
    QFile::remove(ConfigPath());
    RemoveRecovery(RecoveryFolder());
    ResetMapData();
    map = &showMap();
    map->resize(900, 700);
    // The size sets the limits that the data rows count on: pixels run from 0 to 299 across and
    // from 0 to 199 down.
    showPlainPicture(map->picPic, {300, 200}, QColor(20, 40, 60));
    MapInfo[0] = u"/pictures/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    map->document().rebuildCode();
    // Comes after the data is filled in and before the areas are drawn, so that the history
    // counted by the tests holds just the three drawings.
    map->document().opened();
    map->activateWindow();
    QVERIFY(waitActive(map));
    // Spans 10 to 60 across and 10 to 40 down. It overlaps area 2 between 40,20 and 60,30, which
    // the tests for overlapping areas need.
    QVERIFY(drawNamedArea({10, 10}, {60, 40}, u"main"_s));
    QVERIFY(drawNamedArea({70, 30}, {40, 20}, u"profbox"_s));  // from its lower right
    QVERIFY(drawNamedArea({100, 100}, {100, 100}, u"play"_s)); // zero size
    QVERIFY(waitActive(map));
}

// Unloads the forms by type, whether or not the test just run has opened them, and the map itself
// last.
void tst_Tools::cleanup()
{
    Unload<frmMapAreaList>();
    Unload<frmMapNewArea>();
    Unload<frmMapNewAreaAlignment>();
    Unload<frmMap>();
}

// Aims at the middle of the block of widget pixels that shows the picture pixel, so that rounding
// at its borders cannot pick a neighbour. At zoom 1 the block is one pixel and the offset 1 / 2 is
// 0; at zoom 4 the offset is 2 each way.
QPoint tst_Tools::at(QPoint pixel) const
{
    const QRect block = map->picPic->view().toWidget(QRect(pixel, QSize(1, 1)));
    return block.topLeft() + QPoint(block.width() / 2, block.height() / 2);
}

// Switches tools by the key, which works only while the picture has the focus. A failed check
// returns from this helper alone; the calling test is marked as failed but runs on.
void tst_Tools::adjust()
{
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_A);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
}

// The tool buttons and the menu commands show one state: a click on a button must check the menu
// command, and triggering the command must check the button and clear the other one.
void tst_Tools::toolsShownAndMirrored()
{
    QVERIFY(map->picToolBar->isVisible());
    auto *draw = map->picToolBar->findChild<QToolButton *>(u"cmdDrawAreas"_s);
    auto *adjusting = map->picToolBar->findChild<QToolButton *>(u"cmdAdjustAreas"_s);
    QVERIFY(draw && adjusting);
    QCOMPARE(draw->text(), u"Draw Areas"_s);
    QVERIFY(draw->isChecked());
    QVERIFY(map->mnuEditDrawAreas->isChecked());
    QTest::mouseClick(adjusting, Qt::LeftButton);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
    QVERIFY(!draw->isChecked());
    map->mnuEditDrawAreas->trigger();
    QVERIFY(draw->isChecked() && !adjusting->isChecked());
}

// Covers each button at actual size, and one of them at 400% to show that the corners are stored
// in picture pixels and not in widget pixels.
void tst_Tools::dragDrawsAsTwoPresses_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("zoom");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 1;
    QTest::newRow("middle") << Qt::MiddleButton << 1;
    QTest::newRow("left, 400%") << Qt::LeftButton << 4;
}

// A press, a move and a release in one go must give what two separate clicks give: an area with
// its first corner at the press and its second at the release, and the naming dialog open.
void tst_Tools::dragDrawsAsTwoPresses()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, zoom);
    map->picPic->setView(ViewTransform(zoom, 1));
    const QPoint from = at({120, 60});
    const QPoint to = at({90, 80});
    QTest::mousePress(map->picPic, button, {}, from);
    // A step of the platform's drag distance comes first, so the movement counts as a drag and not
    // as a click with an unsteady hand.
    QTest::mouseMove(map->picPic, from + QPoint(QApplication::startDragDistance(), 0));
    QTest::mouseMove(map->picPic, to);
    QTest::mouseRelease(map->picPic, button, {}, to);
    auto *dialog = Loaded<frmMapNewArea>();
    QVERIFY(waitActive(dialog));
    // The new area is counted while its dialog is still open, before it has a name.
    QCOMPARE(RectCount, 4);
    // The corners stay in drawing order: 120 is stored as X1 although 90 lies further left.
    QCOMPARE(corners(4), (QStringList{u"120"_s, u"60"_s, u"90"_s, u"80"_s}));
    typeHotspot(dialog, u"quit"_s);
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_Return);
    // The map is disabled while the dialog is open, so its being enabled again tells that the name
    // was accepted. This may take some turns of the event loop, hence the waiting check.
    QTRY_VERIFY(map->isEnabled());
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QVERIFY(!map->Drawing);

    // A click on one spot keeps the two-press way.
    QTest::mouseClick(map->picPic, button, {}, at({5, 5}));
    QVERIFY(map->Drawing);
    // Dereferences the naming form without a null check, which relies on the form staying loaded,
    // merely hidden, after Return closed it.
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());
}

// The ways to leave a half-drawn area, between its first corner and its second. The test branches
// on these texts, and the last row is handled by the final else.
void tst_Tools::bandGivenUp_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape") << u"Escape"_s;
    QTest::newRow("Try Skin") << u"Try Skin"_s;
    QTest::newRow("Adjust Areas by its key") << u"A"_s;
    QTest::newRow("Adjust Areas on the tool strip") << u"tool strip"_s;
}

// A first area is drawn and named so that the read-out holds known numbers. A second one is then
// begun and given up, after which the read-out, the colour and the map must be as they were before
// it was begun.
void tst_Tools::bandGivenUp()
{
    QFETCH(QString, way);
    // The event is made by hand so that it states no button is held, as when the two corners are
    // set by separate clicks.
    const auto moveTo = [this](QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, map->picPic->mapToGlobal(to), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map->picPic, &move);
    };
    // A read-out with numbers in it: those of the area drawn last.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(150, 150));
    moveTo({170, 160});
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(170, 160));
    frmMapNewArea *naming = Loaded<frmMapNewArea>();
    QVERIFY(waitActive(naming));
    typeHotspot(naming, u"quit"_s);
    QTest::keyClick(naming->cmbMapNewArea[4], Qt::Key_Return);
    QVERIFY(waitActive(map));
    const QString readout = map->lblMap[1]->text();
    QVERIFY(readout.contains(u"150, 150 : 170, 160"_s));
    // Taken before the second band is begun, since giving the band up must leave the next colour
    // alone as well.
    const std::int32_t color = RectColor;
    const MapShot before = MapShot::now();

    map->picPic->setFocus();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(200, 150));
    moveTo({260, 190});
    // The band is drawn as one more shape although RectCount does not include it yet. With four
    // areas named, five shapes are expected here and four again once it is given up.
    QCOMPARE(map->picPic->drawingCount(), int(RectCount) + 1);
    QVERIFY(map->lblMap[1]->text() != readout);
    if (way == u"Escape") {
        QTest::keyClick(map->picPic, Qt::Key_Escape);
    } else if (way == u"Try Skin") {
        QTest::keyClick(map->picPic, Qt::Key_F5);
        QVERIFY(map->trySkin->isVisible());
        // Checked while the skin view is still showing, which proves that opening it ended the
        // band; the Escape that follows only closes the view.
        QCOMPARE(map->lblMap[1]->text(), readout);
        QTest::keyClick(map->trySkin, Qt::Key_Escape);
        QVERIFY(!map->trySkin->isVisible());
    } else if (way == u"A") {
        QTest::keyClick(map->picPic, Qt::Key_A);
        QVERIFY(map->mnuEditAdjustAreas->isChecked());
    } else {
        QTest::mouseClick(map->picToolBar->findChild<QToolButton *>(u"cmdAdjustAreas"_s),
                          Qt::LeftButton);
        QVERIFY(map->mnuEditAdjustAreas->isChecked());
    }
    QVERIFY(!map->Drawing);
    QCOMPARE(map->picPic->drawingCount(), int(RectCount));
    QCOMPARE(map->lblMap[1]->text(), readout);
    QCOMPARE(RectColor, color);
    QVERIFY(MapShot::now() == before);

    // Goes back to the drawing tool, since some of the ways switched to adjusting. The next click
    // must then count as a first corner; had the old one survived, it would complete an area and
    // open the dialog.
    map->mnuEditDrawAreas->trigger();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(210, 190));
    QVERIFY(map->Drawing); // a first corner again, no area
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());
}

// Gestures are small texts that the test takes apart: "drag" has the start and the end in picture
// pixels, "handle" a start and a distance, "keys" a list of key names. Area 2 starts at 70, 30,
// 40, 20, so the drag from 50,25 to 57,22 adds 7 and -3 and gives 77, 27, 47, 17.
void tst_Tools::adjustGestures_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("result"); // area 2's corners afterwards
    QTest::addColumn<QString>("step");

    // Both zooms expect the same corners, because the gestures are given in picture pixels.
    for (const int zoom : {1, 4}) {
        const QByteArray z = zoom == 1 ? "" : ", 400%";
        QTest::newRow("move" + z) << zoom << u"drag 50,25 57,22"_s
                                  << QStringList{u"77"_s, u"27"_s, u"47"_s, u"17"_s}
                                  << u"Move Areas"_s;
        // The drag asks for -70 and -30, but the left side is at 40 and the top at 20, so the move
        // stops at -40 and -20. The area keeps its size: 70 becomes 30, and 30 becomes 10.
        QTest::newRow("move past the edge" + z)
            << zoom << u"drag 50,25 -20,-5"_s << QStringList{u"30"_s, u"10"_s, u"0"_s, u"0"_s}
            << u"Move Areas"_s;
        // Area 2 was drawn from its lower right: its right side is in X1.
        QTest::newRow("resize right side" + z)
            << zoom << u"handle 71,25 +8,+40"_s << QStringList{u"78"_s, u"30"_s, u"40"_s, u"20"_s}
            << u"Resize Area"_s;
        // The handle belongs to the upper left corner, 40,20. Moved by 90 and 50 it would end at
        // 130,70, but it stops at the opposite corner, 70,30: an area may shrink to zero size and
        // does not turn inside out.
        QTest::newRow("resize to zero" + z)
            << zoom << u"handle 39,19 +90,+50"_s << QStringList{u"70"_s, u"30"_s, u"70"_s, u"30"_s}
            << u"Resize Area"_s;
    }
    // The limits are the last pixels, 299 and 199. For the move, the right side goes from 70 to
    // 299, which is 229, and the left side follows from 40 to 269; down, 30 to 199 is 169, so 20
    // becomes 189.
    for (const int zoom : {1, 4}) {
        const QByteArray z = zoom == 1 ? "" : ", 400%";
        // Far outside the window, the pointer is still followed, up to the picture's edge.
        QTest::newRow("move out of the window" + z)
            << zoom << u"drag 50,25 1000,900"_s
            << QStringList{u"299"_s, u"199"_s, u"269"_s, u"189"_s} << u"Move Areas"_s;
        QTest::newRow("resize out of the window" + z)
            << zoom << u"handle 71,25 +600,+500"_s
            << QStringList{u"299"_s, u"30"_s, u"40"_s, u"20"_s} << u"Resize Area"_s;
        QTest::newRow("resize out of the window, up left" + z)
            << zoom << u"handle 39,19 -600,-500"_s << QStringList{u"70"_s, u"30"_s, u"0"_s, u"0"_s}
            << u"Resize Area"_s;
    }
    QTest::newRow("nudges") << 1 << u"keys Right Right Down"_s
                            << QStringList{u"72"_s, u"31"_s, u"42"_s, u"21"_s} << u"Move Areas"_s;
    // Shift makes a nudge ten pixels instead of one, so both X values drop by 10.
    QTest::newRow("Shift nudge") << 1 << u"keys Shift+Left"_s
                                 << QStringList{u"60"_s, u"30"_s, u"30"_s, u"20"_s}
                                 << u"Move Areas"_s;
    // Alt moves the right and the bottom side and leaves the other two. Here these are X1 and Y1,
    // as the area was drawn from its lower right: 70 becomes 71 and 30 becomes 29, also at 400%.
    QTest::newRow("Alt nudge resizes")
        << 4 << u"keys Alt+Right Alt+Up"_s << QStringList{u"71"_s, u"29"_s, u"40"_s, u"20"_s}
        << u"Resize Area"_s;
    // The bottom side goes from 30 up to 20 and meets the top, which leaves an area of zero
    // height.
    QTest::newRow("Shift+Alt nudge resizes by 10")
        << 1 << u"keys Shift+Alt+Right Shift+Alt+Up"_s
        << QStringList{u"80"_s, u"20"_s, u"40"_s, u"20"_s} << u"Resize Area"_s;
    // Key by key: Right gives 71 and 41, Alt+Right 72, Shift+Alt+Down takes the bottom to 40, and
    // Left gives 71 and 40. The whole run is one history step, named after both kinds of change.
    QTest::newRow("a run of nudges and Alt nudges")
        << 1 << u"keys Right Alt+Right Shift+Alt+Down Left"_s
        << QStringList{u"71"_s, u"40"_s, u"40"_s, u"20"_s} << u"Move and Resize Area"_s;
    // With area 2 gone, the third area moves up into its place, so the corners found there are
    // those of the zero-size area.
    QTest::newRow("delete") << 1 << u"keys Delete"_s
                            << QStringList{u"100"_s, u"100"_s, u"100"_s, u"100"_s}
                            << u"Delete Area"_s;
}

// Chooses area 2, plays the gesture and expects one history step whose undo and redo restore the
// map exactly. The code pane, the title's change mark, the recovery data and the number of shapes
// must all have followed the edit.
void tst_Tools::adjustGestures()
{
    QFETCH(int, zoom);
    QFETCH(QString, gesture);
    QFETCH(QString, step);
    map->picPic->setView(ViewTransform(zoom, 1));
    adjust();
    const MapShot before = MapShot::now();
    const QString beforeTitle = map->windowTitle();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    QCOMPARE(map->document().chosen(), QList<int>{2});

    const QStringList words = gesture.split(u' ');
    const auto point = [](const QString &text) {
        const QStringList xy = text.split(u',');
        return QPoint(xy[0].toInt(), xy[1].toInt());
    };
    // The corners are expected to count from the press to the last position, so the small first
    // move must not add to the result.
    if (words[0] == u"drag") {
        QTest::mousePress(map->picPic, Qt::LeftButton, {}, at(point(words[1])));
        QTest::mouseMove(map->picPic, at(point(words[1]) + QPoint(1, 1)));
        QTest::mouseMove(map->picPic, at(point(words[2])));
        QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, at(point(words[2])));
    } else if (words[0] == u"handle") {
        // Pressed just beyond the side, on its handle, then moved by whole picture pixels.
        const QPoint from = at(point(words[1]));
        // The distance is scaled to widget pixels, so +8 at 400% moves the pointer by 32. A plain
        // multiple of the zoom keeps the pointer at the same spot within its pixel.
        const QPoint by = point(words[2]) * zoom;
        QTest::mousePress(map->picPic, Qt::LeftButton, {}, from);
        QTest::mouseMove(map->picPic, from + by / 2);
        QTest::mouseMove(map->picPic, from + by);
        QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, from + by);
    } else {
        // The names are parsed by QKeySequence, one sequence for each word, so "Shift+Alt+Right"
        // gives the key together with both modifiers.
        for (const QString &key : words.mid(1)) {
            const QKeySequence sequence(key);
            QTest::keyClick(map->picPic, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }

    QTEST(corners(2), "result");
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QCOMPARE(map->document().undoStack()->undoText(), step);
    QCOMPARE(map->document().undoStack()->count(), 4); // three areas, then this one step
    QVERIFY(map->windowTitle().endsWith(u'*') || map->windowTitle().contains(u"*"_s));
    QVERIFY(HasRecovery(RecoveryFolder()));
    const MapShot after = MapShot::now();
    QCOMPARE(map->picPic->drawingCount(), int(RectCount));

    // The title is compared too: undoing the gesture must also bring back the title from before
    // it.
    map->document().undoStack()->undo();
    QVERIFY(MapShot::now() == before);
    QCOMPARE(map->windowTitle(), beforeTitle);
    map->document().undoStack()->redo();
    QVERIFY(MapShot::now() == after);
}

// The choice is one shared state: presses on the picture must show in the list, and selecting in
// the list must reach the document. Ctrl+press adds an area or takes it out, while a press on no
// area, or Escape, clears the choice.
void tst_Tools::choosingFollowsList()
{
    adjust();
    QTest::keyClick(map, Qt::Key_F4);
    frmMapAreaList *list = Loaded<frmMapAreaList>();
    QVERIFY(list && QTest::qWaitForWindowExposed(list));
    map->activateWindow();
    QVERIFY(waitActive(map));

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(20, 15));
    QCOMPARE(list->chosenAreas(), QList<int>{1});
    // The point is the zero-size area 3, which can therefore still be hit by a press on its exact
    // pixel.
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QCOMPARE(list->chosenAreas(), (QList<int>{1, 3}));
    QCOMPARE(map->document().chosen(), (QList<int>{1, 3}));
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 15));
    QCOMPARE(list->chosenAreas(), QList<int>{3});

    // Rows count from 0 and areas from 1, so this is area 2. Selecting it adds to the choice,
    // which held area 3.
    list->lstAreas->topLevelItem(1)->setSelected(true);
    QCOMPARE(map->document().chosen(), (QList<int>{2, 3}));
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(250, 150)); // on no area
    QCOMPARE(map->document().chosen(), QList<int>{});
    QCOMPARE(list->chosenAreas(), QList<int>{});

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(20, 15));
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_Escape);
    QCOMPARE(map->document().chosen(), QList<int>{});
}

// The same steps are expected with and without Alt, so both rows share one test.
void tst_Tools::pressesStepThroughOverlaps_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Most window managers take Alt+press for moving the window: a second press is the way.
    QTest::newRow("second press") << Qt::KeyboardModifiers();
    QTest::newRow("Alt+press") << Qt::KeyboardModifiers(Qt::AltModifier);
}

// At 50,25 both area 1, which is 50 by 30, and area 2, which is 30 by 10, lie under the pointer.
// Repeated presses go 2, 1, 2 and so on round; choosing alone must change neither the map nor the
// history.
void tst_Tools::pressesStepThroughOverlaps()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    adjust();
    const MapShot before = MapShot::now();
    // Area 2 lies inside area 1 from 40,20 to 60,30: the smaller one first.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{2});
    QCOMPARE(map->lblMap[0]->text(),
             u"2 areas lie under the pointer: press again to choose the next."_s);
    QTest::mouseClick(map->picPic, Qt::LeftButton, modifiers, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QTest::mouseClick(map->picPic, Qt::LeftButton, modifiers, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{2});
    // Where only one lies, a press keeps it.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(15, 35));
    QTest::mouseClick(map->picPic, Qt::LeftButton, modifiers, QPoint(15, 35));
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QVERIFY(MapShot::now() == before);
    QCOMPARE(map->document().undoStack()->count(), 3);

    // A drag moves the chosen area and keeps it chosen.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(50, 25));
    // This is again a press on the spot of the last one, and without movement it would step on to
    // area 1. Since the pointer moves, area 2 stays chosen and goes by 3 and 2, from 70, 30 to 73,
    // 32.
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, QPoint(50, 25));
    QTest::mouseMove(map->picPic, QPoint(53, 27));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, QPoint(53, 27));
    QCOMPARE(map->document().chosen(), QList<int>{2});
    QCOMPARE(corners(2), (QStringList{u"73"_s, u"32"_s, u"43"_s, u"22"_s}));
}

// Runs with the drawing tool on, as adjust() is not called. The label is the area's number and its
// name, the smaller area wins where two overlap, and it is empty over bare picture.
void tst_Tools::hoverNamesArea()
{
    const auto *overlay = map->picPic->findChild<PictureOverlay *>();
    QVERIFY(overlay);
    QTest::mouseMove(map->picPic, QPoint(50, 25));
    QCOMPARE(overlay->label(), u"2 profbox"_s);
    QTest::mouseMove(map->picPic, QPoint(15, 35));
    QCOMPARE(overlay->label(), u"1 main"_s);
    QTest::mouseMove(map->picPic, QPoint(250, 150));
    QCOMPARE(overlay->label(), QString());
}

// The letters A and D choose tools only while the picture has the focus; in the code pane they
// must be typed as text and leave the tool alone.
void tst_Tools::keysAreThePicturesOwn()
{
    map->txtMap->setFocus();
    QTest::keyClicks(map->txtMap, u"ad"_s);
    QVERIFY(map->txtMap->toPlainText().endsWith(u"ad"_s));
    QVERIFY(map->mnuEditDrawAreas->isChecked());
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_A);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
    QTest::keyClick(map->picPic, Qt::Key_D);
    QVERIFY(map->mnuEditDrawAreas->isChecked());
}

void tst_Tools::focusComesBackAfterDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("onPicture"); // else in the code pane
    // New Area follows presses on the picture, which take the focus there.
    QTest::newRow("New Area") << u"New Area"_s << true;
    // Each name gives two rows, one for either place the focus can be in. The test picks its
    // branch by the exact text, so a new name here needs a branch there.
    for (const QString &dialog : {u"New Map"_s, u"Area Properties"_s, u"Area Alignment"_s,
                                  u"Open chooser"_s, u"Open Skin Code chooser"_s, u"Save chooser"_s,
                                  u"area list"_s, u"Area Properties from the list"_s}) {
        QTest::addRow("%s, picture", qPrintable(dialog)) << dialog << true;
        QTest::addRow("%s, pane", qPrintable(dialog)) << dialog << false;
    }
}

// Opens and closes one dialog from the given widget, then checks that the map is enabled and
// active and that the same widget has the focus again.
void tst_Tools::focusComesBackAfterDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(bool, onPicture);
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"skin.bmp"_s);
    QImage plain(300, 200, QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    QVERIFY(plain.save(picture));

    QWidget *focus = onPicture ? static_cast<QWidget *>(map->picPic) : map->txtMap;
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
    ModalAnswers answers;
    // Sends Return to whatever has the focus, which is a widget of the dialog only once that is
    // active, hence the wait. A failed check leaves just this lambda.
    const auto answerDialog = [](QWidget *window) {
        QVERIFY(waitActive(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    if (dialog == u"New Area") {
        QVERIFY(drawNamedArea({150, 20}, {190, 60}, u"quit"_s));
    } else if (dialog == u"New Map") {
        // The answers are queued before the command is triggered, in the order the questions come:
        // first whether to discard the areas drawn by init, then which picture to open.
        answers.press(QMessageBox::Discard);
        answers.choose(picture);
        map->mnuFileNew->trigger();
        QTRY_VERIFY(Loaded<frmMapNew>());
        QTest::keyClicks(Loaded<frmMapNew>()->txtMapNew[0], u"Ann"_s);
        answerDialog(Loaded<frmMapNew>());
    } else if (dialog == u"Area Properties") {
        map->mnuEditAreaProperties->trigger();
        answerDialog(Loaded<frmMapNewArea>());
    } else if (dialog == u"Area Alignment") {
        map->mnuEditSelection->trigger();
        QVERIFY(waitActive(Loaded<frmMapNewAreaAlignment>()));
        QTest::mouseClick(Loaded<frmMapNewAreaAlignment>()->cmdMapNewAreaAlignment[1],
                          Qt::LeftButton);
    } else if (dialog.endsWith(u"chooser"_s)) {
        // Saving does not ask about discarding changes, so an answer queued for it would stay
        // pending and fail the check further down.
        if (dialog != u"Save chooser")
            answers.press(QMessageBox::Discard);
        answers.cancelChooser();
        QAction *command = dialog == u"Save chooser"   ? map->mnuSave
                           : dialog == u"Open chooser" ? map->mnuFileNew
                                                       : map->mnuFileOpenSkinCode;
        command->trigger();
    } else {
        QTest::keyClick(map, Qt::Key_F4);
        frmMapAreaList *list = Loaded<frmMapAreaList>();
        QVERIFY(waitActive(list));
        if (dialog == u"area list") {
            QTest::keyClick(list->lstAreas, Qt::Key_Escape);
            QVERIFY(!list->isVisible());
        } else {
            // Row 1 is area 2. The properties are opened from the list here, yet it is the map
            // that must be active afterwards, with the focus where it was before F4.
            list->lstAreas->setCurrentItem(list->lstAreas->topLevelItem(1));
            QTest::keyClick(list->lstAreas, Qt::Key_Return);
            answerDialog(Loaded<frmMapNewArea>());
        }
    }
    // An answer left over means that an expected question never came; the next check catches
    // questions nobody had prepared an answer for.
    QTRY_VERIFY(!answers.pending());
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u"; "_s)));
    QVERIFY(map->isEnabled());
    QVERIFY(waitActive(map));
    QCOMPARE(QApplication::focusWidget(), focus);

    // The next key goes where the author left off: a tool key on the picture, text in the pane.
    const QString code = map->txtMap->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QCOMPARE(map->mnuEditAdjustAreas->isChecked(), onPicture);
    QCOMPARE(map->txtMap->toPlainText().size(), code.size() + (onPicture ? 0 : 1));
}

// Covers both ways for the window to lose the input, each with a drag that has moved the area and
// with a mere press.
void tst_Tools::dragEndsWithTheInput_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("moved"); // before the window lost the input
    QTest::newRow("Alt+Tab after moving") << u"activation"_s << true;
    QTest::newRow("Alt+Tab before moving") << u"activation"_s << false;
    QTest::newRow("a dialog after moving") << u"dialog"_s << true;
    QTest::newRow("a dialog before moving") << u"dialog"_s << false;
}

// A drag cut short must be closed at once at the place it has reached, and not wait for a release
// that may go elsewhere. From 50,25 to 55,27 the area goes by 5 and 2, so 70, 30 becomes 75, 32; a
// press without movement leaves no step.
void tst_Tools::dragEndsWithTheInput()
{
    QFETCH(QString, cause);
    QFETCH(bool, moved);
    adjust();
    const MapShot before = MapShot::now();
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    if (moved)
        QTest::mouseMove(map->picPic, at({55, 27}));

    QWidget other;
    if (cause == u"activation") {
        other.show();
        other.activateWindow();
        QVERIFY(waitActive(&other));
    } else {
        // Opening the alignment dialog disables the map, and that must end the drag just as losing
        // the activation does.
        map->mnuEditSelection->trigger();
        QVERIFY(!map->isEnabled());
    }
    // The drag ended where it was: one whole step, or none.
    const MapShot ended = MapShot::now();
    QCOMPARE(corners(2), moved ? (QStringList{u"75"_s, u"32"_s, u"45"_s, u"22"_s})
                               : (QStringList{u"70"_s, u"30"_s, u"40"_s, u"20"_s}));
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QCOMPARE(map->document().undoStack()->count(), moved ? 4 : 3);

    // The pointer goes on and is let go: nothing more moves.
    QTest::mouseMove(map->picPic, at({80, 60}));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, at({80, 60}));
    QVERIFY(MapShot::now() == ended);
    QCOMPARE(map->document().undoStack()->count(), moved ? 4 : 3);
    if (moved) {
        QCOMPARE(map->document().undoStack()->undoText(), u"Move Areas"_s);
        map->document().undoStack()->undo();
    }
    QVERIFY(MapShot::now() == before);
}

// The index is 3 after init and 4 once the drag is recorded. Undo then goes back to 3, Redo finds
// nothing to redo and stays at 4, and commands that edit the map add a step of their own, making
// 5.
void tst_Tools::keyCommandEndsTheDrag_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("steps"); // the history's index afterwards: the drag's step is the 4th
    QTest::newRow("Undo") << (Qt::ALT | Qt::Key_Backspace) << 3;
    QTest::newRow("Redo") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << 4;
    QTest::newRow("Delete") << QKeyCombination(Qt::Key_Delete) << 5;
    QTest::newRow("Duplicate") << (Qt::CTRL | Qt::Key_D) << 5;
    QTest::newRow("Paste") << (Qt::CTRL | Qt::Key_V) << 5;
    QTest::newRow("Draw Areas") << QKeyCombination(Qt::Key_D) << 4;
    QTest::newRow("Adjust Areas") << QKeyCombination(Qt::Key_A) << 4;
    // The nudge counts as a step of its own and does not join the drag before it.
    QTest::newRow("an arrow") << QKeyCombination(Qt::Key_Right) << 5;
    QTest::newRow("Area List") << QKeyCombination(Qt::Key_F4) << 4;
    QTest::newRow("Try Skin") << QKeyCombination(Qt::Key_F5) << 4;
}

// Presses a key while the mouse button is still down. The drag must be recorded first and the
// command run after it, which leaves two separate steps that can be undone in turn.
void tst_Tools::keyCommandEndsTheDrag()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, steps);
    // Gives the Paste row one area to paste; the other rows do not use it.
    QGuiApplication::clipboard()->setText(u"quit = (1,1,5,5)"_s);
    adjust();
    const MapShot before = MapShot::now();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    QTest::mouseMove(map->picPic, at({55, 27}));
    QTest::keyClick(map->picPic, key.key(), key.keyboardModifiers());

    // The drag was recorded as its release would have, before the key's command.
    QUndoStack *history = map->document().undoStack();
    QCOMPARE(history->index(), steps);
    // Steps count from 0, so 3 is the fourth. It is still there after Undo, because an undone step
    // stays in the history until a new one replaces it.
    QCOMPARE(history->text(3), u"Move Areas"_s);
    const MapShot ended = MapShot::now();
    QTest::mouseMove(map->picPic, at({80, 60}));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, at({80, 60}));
    QVERIFY(MapShot::now() == ended);
    QCOMPARE(history->index(), steps);

    // One history: back to the map before the drag, and forward again.
    while (history->index() > 3)
        history->undo();
    QVERIFY(MapShot::now() == before);
    while (history->index() < steps)
        history->redo();
    QVERIFY(MapShot::now() == ended);
}

// The events are sent directly to the picture, past the window system that would hold them back
// from a disabled window. The gesture would move area 2 and the arrow would nudge area 1, so an
// unchanged map shows that both were ignored.
void tst_Tools::disabledMapIgnoresPointer()
{
    adjust();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({20, 15}));
    QCOMPARE(map->document().chosen(), QList<int>{1});
    map->mnuEditSelection->trigger();
    QVERIFY(!map->isEnabled());
    const MapShot before = MapShot::now();
    const QPoint from = at({50, 25});
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, from);
    QTest::mouseMove(map->picPic, from + QPoint(10, 10));
    QTest::mouseMove(map->picPic, from + QPoint(40, 30));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, from + QPoint(40, 30));
    QTest::keyClick(map->picPic, Qt::Key_Right);
    QVERIFY(MapShot::now() == before);
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QCOMPARE(map->document().undoStack()->count(), 3);
}

// The areas are nudged as a group, and the last one's right side decides how much room is left: at
// 280 there are 19 pixels up to the edge at 299, and at 299 there are none.
void tst_Tools::sixtyAreasNudged_data()
{
    QTest::addColumn<int>("lastRight"); // where the last area's right side lies
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("moved"); // every area, or none
    // Each run of keys is expected to make one history step, and a null distance stands for no
    // step at all.
    QTest::newRow("right") << 280 << u"Right Right Right"_s << QPoint(3, 0);
    QTest::newRow("Shift up") << 280 << u"Shift+Up"_s << QPoint(0, -10);
    // One area at the picture's edge holds them all, as a drag does.
    QTest::newRow("one at the edge") << 299 << u"Right Shift+Right"_s << QPoint();
    QTest::newRow("one at the edge, away") << 299 << u"Left Down"_s << QPoint(-1, 1);
}

// Fills the table to its limit, nudges all areas together and compares each corner with the
// expected shift, so an area that lags behind or changes size is found.
void tst_Tools::sixtyAreasNudged()
{
    QFETCH(int, lastRight);
    QFETCH(QString, keys);
    QFETCH(QPoint, moved);
    ResetMapData();
    // Lays the areas out in rows of ten, 26 apart across and 30 down, each 20 by 20. Number 12
    // gets x = 12 + 26 = 38 and y = 12 + 30 = 42 and, being even, is stored as 58, 62, 38, 42. The
    // top row at 12 leaves room for the nudge of 10 upwards.
    for (int n = 1; n <= MaxRects; ++n) {
        const int x = 12 + 26 * ((n - 1) % 10);
        const int y = 12 + 30 * ((n - 1) / 10);
        // Every other one drawn from its lower right.
        const bool reversed = n % 2 == 0;
        Rects[n][Col::X1] = QString::number(reversed ? x + 20 : x);
        Rects[n][Col::Y1] = QString::number(reversed ? y + 20 : y);
        Rects[n][Col::X2] = QString::number(reversed ? x : x + 20);
        Rects[n][Col::Y2] = QString::number(reversed ? y : y + 20);
        Rects[n][Col::Hotspot] = u"main"_s;
    }
    // X1 is the right side only for an even number, which was stored from its lower right, so this
    // line relies on MaxRects being even.
    Rects[MaxRects][Col::X1] = QString::number(lastRight);
    RectCount = MaxRects;
    // The table was written directly, so the code has to be rebuilt from it before the document
    // starts anew. The history counts below begin at 0, without the three areas of init.
    map->document().rebuildCode();
    map->document().opened();
    adjust();
    QList<int> all;
    for (int n = 1; n <= MaxRects; ++n)
        all.append(n);
    map->document().setChosen(all);
    QCOMPARE(map->document().chosen().size(), MaxRects);

    const MapShot before = MapShot::now();
    // The expected table is worked out before any key is sent, while Rects still holds the
    // starting corners.
    RectTable expected = Rects;
    for (int n = 1; n <= MaxRects; ++n) {
        for (int k = Col::X1; k <= Col::Y2; ++k) {
            const int by = k == Col::X1 || k == Col::X2 ? moved.x() : moved.y();
            expected[n][k] = QString::number(Rects[n][k].toInt() + by);
        }
    }
    for (const QString &key : keys.split(u' ')) {
        const QKeySequence sequence(key);
        QTest::keyClick(map->picPic, sequence[0].key(), sequence[0].keyboardModifiers());
    }
    QVERIFY(Rects == expected);
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QCOMPARE(map->picPic->drawingCount(), MaxRects);
    QCOMPARE(map->picPic->findChild<PictureOverlay *>()->handles().size(), MaxRects);
    // A group that cannot move must leave no empty step behind; otherwise the whole run of keys is
    // a single one.
    QCOMPARE(map->document().undoStack()->count(), moved.isNull() ? 0 : 1);
    if (!moved.isNull()) {
        map->document().undoStack()->undo();
        QVERIFY(MapShot::now() == before);
    }
}

// Files may hold corners that are not whole numbers or lie outside the picture. An edit works on
// rounded values, and an empty result means that the texts must stay exactly as they were read.
void tst_Tools::cornerTextsFromFile_data()
{
    QTest::addColumn<QStringList>("texts"); // area 2's corners in the file
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("result"); // empty: the texts as they were

    const QStringList decimal{u"70.4"_s, u"30.2"_s, u"40.6"_s, u"19.8"_s};
    const QStringList negative{u"-5"_s, u"-3"_s, u"20"_s, u"10"_s};
    // The pointer goes away and comes back to where it was pressed, so nothing has moved in the
    // end and 70.4 must not turn into 70.
    QTest::newRow("decimal, chosen and dragged back")
        << decimal << u"drag 55,25 55,25"_s << QStringList();
    // All four texts are rounded and not only those that move: 70.4 and 40.6 become 70 and 41 and
    // then 71 and 42, while 30.2 and 19.8 become 30 and 20.
    QTest::newRow("decimal, nudged")
        << decimal << u"keys Right"_s << QStringList{u"71"_s, u"30"_s, u"42"_s, u"20"_s};
    QTest::newRow("decimal, dragged")
        << decimal << u"drag 55,25 58,29"_s << QStringList{u"73"_s, u"34"_s, u"44"_s, u"24"_s};
    // An area that already reaches past the edge may not go further out, but it is not pulled back
    // inside either. The row after this one shows that it can be nudged back a pixel at a time.
    QTest::newRow("negative, nudged further out") << negative << u"keys Left Up"_s << QStringList();
    QTest::newRow("negative, nudged in")
        << negative << u"keys Right Down"_s << QStringList{u"-4"_s, u"-2"_s, u"21"_s, u"11"_s};
    // Rounding goes to the nearest whole number, below zero as well: -2.4 gives -2 and -7.6 gives
    // -8. The half in 10.5 goes up to 11, and 20 becomes 21 by the nudge.
    QTest::newRow("negative decimal, resized")
        << QStringList{u"-2.4"_s, u"-7.6"_s, u"20"_s, u"10.5"_s} << u"keys Alt+Right"_s
        << QStringList{u"-2"_s, u"-8"_s, u"21"_s, u"11"_s};
    QTest::newRow("equal, moved") << QStringList{u"50"_s, u"25"_s, u"50"_s, u"25"_s}
                                  << u"drag 50,25 53,20"_s
                                  << QStringList{u"53"_s, u"20"_s, u"53"_s, u"20"_s};
    // With both corners on one spot nothing tells which is the right or the bottom one; the second
    // corner is taken, so X2 and Y2 grow and X1 and Y1 stay.
    QTest::newRow("equal, resized")
        << QStringList{u"50"_s, u"25"_s, u"50"_s, u"25"_s} << u"keys Alt+Down Alt+Right"_s
        << QStringList{u"50"_s, u"25"_s, u"51"_s, u"26"_s};
}

// Writes a map file with the given texts, opens it, makes one gesture on area 2 and checks that
// the edit touched that area alone, and touched it only if something really changed.
void tst_Tools::cornerTextsFromFile()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, gesture);
    QFETCH(QStringList, result);
    // Saved by another program or by hand: area 1's texts are decimal too.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The map's image line will name this file, so it has to exist beside the map when that is
    // opened.
    QVERIFY(map->picPic->picture().save(folder.filePath(u"bg.png"_s)));
    MapInfo[1] = u"bg.png"_s;
    for (int k = Col::X1; k <= Col::Y2; ++k)
        Rects[2][k] = texts[k - Col::X1];
    Rects[1][Col::X2] = u"60.25"_s;
    const QString path = folder.filePath(u"map.txt"_s);
    {
        // The braces around this end the life of the file object, which closes it and writes out
        // its buffer before openPath() reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((HeaderLines() + ImageLine() + AreaLines()).toLatin1());
    }
    // Clears the table after the file is written, so the corners compared below can have come only
    // from the file.
    ResetMapData();
    map->document().opened();
    map->openPath(path);
    QCOMPARE(int(RectCount), 3);
    QCOMPARE(corners(2), texts);
    adjust();

    const RectTable before = Rects;
    const QString code = map->txtMap->toPlainText();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({100, 100})); // chooses area 3
    const auto point = [this](const QString &text) {
        const QStringList xy = text.split(u',');
        return at(QPoint(xy[0].toInt(), xy[1].toInt()));
    };
    const QStringList words = gesture.split(u' ');
    if (words[0] == u"drag") {
        QTest::mousePress(map->picPic, Qt::LeftButton, {}, point(words[1]));
        // Three widget pixels to the side first, so that even the drag that ends where it began
        // has really been under way.
        QTest::mouseMove(map->picPic, point(words[1]) + QPoint(3, 0));
        QTest::mouseMove(map->picPic, point(words[2]));
        QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, point(words[2]));
    } else {
        // Area 3 was chosen by the click above and the keys act on the chosen areas, so area 2 is
        // chosen here. In a drag the press itself does that.
        map->document().setChosen({2});
        for (const QString &key : words.mid(1)) {
            const QKeySequence sequence(key);
            QTest::keyClick(map->picPic, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
    QCOMPARE(map->document().chosen(), QList<int>{2});

    RectTable expected = before;
    // Without an expected result the loop does not run, and the whole table must equal the one
    // that was read.
    for (int k = Col::X1; k <= Col::Y2 && !result.isEmpty(); ++k)
        expected[2][k] = result[k - Col::X1];
    QCOMPARE(corners(2), result.isEmpty() ? texts : result);
    QVERIFY(Rects == expected); // the others keep their texts
    // If nothing changed, the pane must still show the very text it had after opening; otherwise
    // it must match code built from the new corners.
    QCOMPARE(map->txtMap->toPlainText(), result.isEmpty() ? code : allCode());
    QCOMPARE(map->document().undoStack()->count(), result.isEmpty() ? 0 : 1);
}

// The zoom changes while the button is down. The drag must carry on in picture pixels, without a
// jump and without being split into two history steps.
void tst_Tools::zoomInMidDrag()
{
    adjust();
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    QTest::mouseMove(map->picPic, at({53, 27}));
    QCOMPARE(corners(2), (QStringList{u"73"_s, u"32"_s, u"43"_s, u"22"_s}));
    QTest::keyClick(map, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(map->picPic->view() != ViewTransform());
    // The drag goes on at the new zoom from the pixel it was pressed on.
    QTest::mouseMove(map->picPic, at({60, 31}));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, at({60, 31}));
    const QStringList moved{u"80"_s, u"36"_s, u"50"_s, u"26"_s};
    QCOMPARE(corners(2), moved);
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    // The handles follow the area's upper left and lower right whatever order it was drawn in.
    // This QRect constructor takes both corners as lying inside, so the right side is 80 itself.
    QCOMPARE(map->picPic->findChild<PictureOverlay *>()->handles(),
             QList<QRect>{QRect(QPoint(50, 26), QPoint(80, 36))});
    QCOMPARE(map->picPic->drawingCount(), 3);
    QCOMPARE(map->document().undoStack()->count(), 4);
    QCOMPARE(map->document().undoStack()->undoText(), u"Move Areas"_s);
}

QTEST_MAIN(tst_Tools)
#include "tst_tools.moc"
