/*
 * Drives the skin map editor's window through its menu actions, keys, mouse and clipboard, and
 * checks what a user would see after each step. The areas live in the global Rects table, counted
 * from 1 by RectCount, and the code pane is a second view of them, so many tests compare both
 * against expected text. init() shows a fresh map holding the areas of Three, and startMap() swaps
 * in others where a test needs them. Further checks read the undo stack, the status labels, the
 * findings shown in the Area List, and the Try Skin view. cleanup() unloads the forms, so that a
 * test begins without those of the last.
 */
#include "frmmap.h"
#include "frmmaparealist.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "inifile.h"
#include "maptest.h"
#include "recovery.h"
#include "skincode.h"
#include "tryskinview.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using Row = std::array<QString, RectColumns>;

// Corners stay text, as the table keeps them, so a decimal such as 150.4 survives until something
// moves the area. The name goes into the seventh slot, which the tests read back as Col::Hotspot.
Row area(const QString &x1, const QString &y1, const QString &x2, const QString &y2,
         const QString &name)
{
    return {x1, y1, x2, y2, {}, {}, name, {}, {}};
}

// Three areas: one as drawn, one drawn from its lower right, one with a decimal corner from a
// reopened file (150.4 is pixel 150, where its outline shows).
const QList<Row> Three{
    area(u"10"_s, u"20"_s, u"50"_s, u"40"_s, u"main"_s),
    area(u"130"_s, u"70"_s, u"90"_s, u"30"_s, u"play"_s),
    area(u"150.4"_s, u"15"_s, u"210"_s, u"45"_s, u"quit"_s),
};

// n counts from 1, like the area numbers shown to the user. The corners come back in the order
// they were drawn, so X1 may be larger than X2.
QStringList cornersOf(int n)
{
    return {Rects[n][Col::X1], Rects[n][Col::Y1], Rects[n][Col::X2], Rects[n][Col::Y2]};
}

/// Every area's corners, "x1,y1,x2,y2", in area order.
QStringList table()
{
    QStringList rows;
    // startMap() increments RectCount before it stores a row, so the first area is Rects[1] and
    // the last is Rects[RectCount]. The list returned counts from 0: area 5 is its element 4.
    for (int n = 1; n <= RectCount; ++n)
        rows << cornersOf(n).join(u',');
    return rows;
}

// Builds the text the pane should show for these corners. The header and image lines come from the
// program's own functions, so just the area lines are spelled out here. There must be at least as
// many names as rows, since both are indexed by the same i.
QString paneOf(const QStringList &rows, const QStringList &names)
{
    QString code = HeaderLines() + ImageLine();
    for (qsizetype i = 0; i < rows.size(); ++i)
        code += names[i] + u" = ("_s + rows[i] + u")\r\n"_s;
    // The code is made with CR LF endings, but a text widget's toPlainText() hands back plain LF,
    // so the expected text is brought to the same form.
    return code.replace(u"\r\n"_s, u"\n"_s);
}

QString pane()
{
    return Form<frmMap>().txtMap->toPlainText();
}

} // namespace

// Qt Test runs init() before and cleanup() after each data row as well as each plain test, so two
// rows of one test share no map. A slot whose name ends in _data fills the table for the slot of
// the same name without it.
class tst_Arranging : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arrangeThroughMenu_data();
    void arrangeThroughMenu();
    void enabledForEnoughChosen();
    void duplicateChoosesCopies();
    void copyAndPasteBetweenMaps();
    void codePaneKeepsItsKeys();
    void pasteOfProseIgnored();
    void pasteTakesOnlyWhatReopens();
    void limitRefusesWholePaste_data();
    void limitRefusesWholePaste();
    void checkMarksListAndCounts();
    void dragCheckedAsItEnds();
    void saveSaysFindings_data();
    void saveSaysFindings();
    void saveNamesLineThatWouldNotReopen_data();
    void saveNamesLineThatWouldNotReopen();
    void trySkinTakesFirstInList_data();
    void trySkinTakesFirstInList();

private:
    /// A new map on a 300 x 200 picture with these areas, none chosen, nothing to undo.
    void startMap(const QList<Row> &rows);
    void mapKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    // Set again by each init(), because cleanup() unloads the form this points to.
    frmMap *map = nullptr;
};

// Settings and recovery files go before the map is shown, so that what an earlier test left on
// disk cannot shape this one; some tests count on the settings of a first start. The window must
// be active before keys are sent, as focus and shortcuts depend on it.
void tst_Arranging::init()
{
    QFile::remove(ConfigPath());
    RemoveRecovery(RecoveryFolder());
    ResetMapData();
    map = &showMap();
    map->resize(900, 700);
    map->activateWindow();
    QVERIFY(waitActive(map));
    startMap(Three);
}

// The clipboard outlives the forms, so it is emptied here, or areas copied by one test could be
// pasted by the next. The map goes last, after the forms that were opened from it.
void tst_Arranging::cleanup()
{
    QApplication::clipboard()->clear();
    Unload<frmMapAreaList>();
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

// Also called in the middle of a test to stand for opening another map: the old areas go, but the
// clipboard and the windows already open stay.
void tst_Arranging::startMap(const QList<Row> &rows)
{
    ResetMapData();
    showPlainPicture(map->picPic, {300, 200}, QColor(20, 40, 60));
    MapInfo[0] = u"/pictures/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    for (const Row &row : rows)
        Rects[++RectCount] = row;
    // The rows above were written straight into Rects, round the document, so the code pane has to
    // be rebuilt to match them. opened() follows, once table and pane agree; the tests rely on an
    // undo stack with a count of 0 from here on.
    map->document().rebuildCode();
    map->document().opened();
}

// Focus is set first because the same keys mean different things by widget: Ctrl+C on the picture
// copies areas, in the code pane it copies text.
void tst_Arranging::mapKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
}

void tst_Arranging::arrangeThroughMenu_data()
{
    QTest::addColumn<QStringList>("after");

    // The first chosen is area 1; align goes to the extreme edge of the three.
    const QString one = u"10,20,50,40"_s;
    // Area 2 is drawn from its lower right, so its left edge is X2. Aligned left to 10 it becomes
    // 50,70,10,30: still 40 wide, with the corners in their drawn order.
    const QString two = u"130,70,90,30"_s;
    const QString three = u"150.4,15,210,45"_s;
    QTest::newRow("Align Left") << QStringList{one, u"50,70,10,30"_s, u"10,15,70,45"_s};
    // An area already at the edge keeps its text, 150.4 included. Where a command does change area
    // 3, the corner becomes a whole pixel, as in Align Bottom: 15 to 45 moves down to 40 to 70 and
    // 150.4 turns into 150.
    QTest::newRow("Align Right") << QStringList{u"170,20,210,40"_s, u"210,70,170,30"_s, three};
    QTest::newRow("Align Top") << QStringList{u"10,15,50,35"_s, u"130,55,90,15"_s, three};
    QTest::newRow("Align Bottom") << QStringList{u"10,50,50,70"_s, two, u"150,40,210,70"_s};
    // The three span 10 to 210, so the centre is 110. Area 1, 40 wide, lands on 90 to 130, area 3,
    // 60 wide, on 80 to 140, and area 2 is there already.
    QTest::newRow("Align Horizontal Centres")
        << QStringList{u"90,20,130,40"_s, two, u"80,15,140,45"_s};
    // Centred on 42.5: each lands half a pixel up.
    QTest::newRow("Align Vertical Centres")
        << QStringList{u"10,32,50,52"_s, u"130,62,90,22"_s, u"150,27,210,57"_s};
    // The size comes from area 1, 40 by 20, and the left and top edges stay put. Area 2 keeps its
    // top at 30, so its lower edge, held in Y1, goes from 70 to 50.
    QTest::newRow("Same Width") << QStringList{one, two, u"150,15,190,45"_s};
    QTest::newRow("Same Height") << QStringList{one, u"130,50,90,30"_s, u"150,15,210,35"_s};
    QTest::newRow("Same Size") << QStringList{one, u"130,50,90,30"_s, u"150,15,190,35"_s};
    // The outer two stay. The widths 40, 40 and 60 take 140 of the 200 pixel span, which leaves
    // two gaps of 30, so area 2 starts at 50 + 30 = 80.
    QTest::newRow("Distribute Horizontally") << QStringList{one, u"120,70,80,30"_s, three};
    // Taller together than their span: the gaps come out -17 and -18, the order kept.
    QTest::newRow("Distribute Vertically") << QStringList{u"10,28,50,48"_s, two, three};
}

void tst_Arranging::arrangeThroughMenu()
{
    QFETCH(QStringList, after);
    // Each row is named after its command, the menu item's caption.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // The tag without its spaces gives the action's object name: "Align Left" looks up
    // mnuEditAlignLeft. Renaming a row therefore breaks the lookup, the caption check and the undo
    // text check together.
    const QString item = u"mnuEdit"_s + QString(name).remove(u' ');
    const QStringList names{u"main"_s, u"play"_s, u"quit"_s};
    const QStringList before = table();
    const QString paneBefore = pane();
    QCOMPARE(paneBefore, paneOf(before, names));

    map->document().setChosen({1, 2, 3});
    QAction *action = map->mnuEditArrange->findChild<QAction *>(item);
    // findChild() also searches deeper levels, so contains() makes sure that the action is really
    // listed in this menu.
    QVERIFY(action && map->mnuEditArrange->actions().contains(action));
    QCOMPARE(QString(action->text()).remove(u'&'), name);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(table(), after);
    QCOMPARE(pane(), paneOf(after, names));
    QCOMPARE(map->document().chosen(), (QList<int>{1, 2, 3}));
    QCOMPARE(map->mnuEditUndo->text(), u"&Undo "_s + name);
    QVERIFY(map->windowTitle().endsWith(u'*'));

    // Undo must bring back the stored text and not just shift the areas: after Align Left, corner
    // 150.4 has become 10, and it has to read 150.4 again. Redo then has to give the same table
    // and pane as the first run.
    mapKey(map->picPic, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(table(), before);
    QCOMPARE(pane(), paneBefore);
    mapKey(map->picPic, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table(), after);
    QCOMPARE(pane(), paneOf(after, names));
}

void tst_Arranging::enabledForEnoughChosen()
{
    // Counts the arrange commands that are enabled for the areas chosen at the moment.
    const auto enabled = [this] {
        QStringList on;
        for (const QAction *action : std::as_const(map->mnuEditArrangeItems)) {
            if (action->isEnabled())
                on << action->objectName();
        }
        return on.size();
    };
    QCOMPARE(enabled(), 0);
    QVERIFY(!map->mnuEditDuplicate->isEnabled());
    // One area is enough to duplicate or copy, but arranging needs another to arrange against.
    map->document().setChosen({2});
    QCOMPARE(enabled(), 0);
    QVERIFY(map->mnuEditDuplicate->isEnabled() && map->mnuEditCopyAreas->isEnabled());
    map->document().setChosen({1, 3});
    // The eleven are six to align, three to match sizes and two to distribute. Distributing needs
    // a middle area to move between two outer ones, hence three.
    QCOMPARE(enabled(), 9); // all but the two that distribute
    auto *button = map->picToolBar->findChild<QToolButton *>(u"cmdDistributeHorizontally"_s);
    QVERIFY(button && !button->isEnabled());
    map->document().setChosen({1, 2, 3});
    QCOMPARE(enabled(), 11);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->toolTip(), u"Distribute Horizontally: choose three areas or more"_s);
    // The strip's button is the menu item: a click arranges.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(cornersOf(2), (QStringList{u"120"_s, u"70"_s, u"80"_s, u"30"_s}));
}

void tst_Arranging::duplicateChoosesCopies()
{
    const QStringList before = table();
    map->document().setChosen({1, 3});
    mapKey(map->picPic, Qt::Key_D, Qt::ControlModifier);
    // A copy lies 8 pixels right of and below its source, and is appended after the last area:
    // 10,20,50,40 gives 18,28,58,48. Moving area 3 also turns 150.4 into whole pixels, 150 + 8 =
    // 158.
    const QStringList after = before + QStringList{u"18,28,58,48"_s, u"158,23,218,53"_s};
    QCOMPARE(table(), after);
    QCOMPARE(Rects[4][Col::Hotspot], u"main"_s);
    QCOMPARE(Rects[5][Col::Hotspot], u"quit"_s);
    QCOMPARE(map->document().chosen(), (QList<int>{4, 5}));
    QCOMPARE(pane(), paneOf(after, {u"main"_s, u"play"_s, u"quit"_s, u"main"_s, u"quit"_s}));
    QCOMPARE(map->mnuEditUndo->text(), u"&Undo Duplicate Areas"_s);

    // A row is made by duplicating again: the copies of the copies.
    mapKey(map->picPic, Qt::Key_D, Qt::ControlModifier);
    // The copies were left chosen, so the second press copies areas 4 and 5: 3 + 2 + 2 = 7. Area 6
    // is then 16 pixels away from area 1.
    QCOMPARE(RectCount, 7);
    QCOMPARE(cornersOf(6), (QStringList{u"26"_s, u"36"_s, u"66"_s, u"56"_s}));

    // Each duplicate is an undo step of its own, so two undos return to three areas and one redo
    // brings back the first pair of copies.
    mapKey(map->picPic, Qt::Key_Backspace, Qt::AltModifier);
    mapKey(map->picPic, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(table(), before);
    mapKey(map->picPic, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table(), after);
}

void tst_Arranging::copyAndPasteBetweenMaps()
{
    // Chosen in reverse on purpose: the copied lines come out in area order, 2 before 3.
    map->document().setChosen({3, 2});
    mapKey(map->picPic, Qt::Key_C, Qt::ControlModifier);
    const QString lines = u"play = (130,70,90,30)\r\nquit = (150.4,15,210,45)\r\n"_s;
    QCOMPARE(QApplication::clipboard()->text(), lines);
    QCOMPARE(map->lblMap[0]->text(), u"Copied 2 areas as skin code lines."_s);

    // The second map has an area of its own, so the paste has to append. Unlike a duplicate,
    // pasted areas keep their exact corners, with no 8 pixel shift and with 150.4 unrounded.
    startMap({area(u"0"_s, u"0"_s, u"5"_s, u"5"_s, u"zoneup"_s)});
    mapKey(map->picPic, Qt::Key_V, Qt::ControlModifier);
    const QStringList after{u"0,0,5,5"_s, u"130,70,90,30"_s, u"150.4,15,210,45"_s};
    QCOMPARE(table(), after);
    QCOMPARE(pane(), paneOf(after, {u"zoneup"_s, u"play"_s, u"quit"_s}));
    QCOMPARE(map->document().chosen(), (QList<int>{2, 3}));
    QCOMPARE(map->lblMap[0]->text(), u"Pasted 2 areas."_s);
    QCOMPARE(map->mnuEditUndo->text(), u"&Undo Paste Areas"_s);

    mapKey(map->picPic, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(table(), QStringList{u"0,0,5,5"_s});
    QCOMPARE(pane(), paneOf({u"0,0,5,5"_s}, {u"zoneup"_s}));
    mapKey(map->picPic, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table(), after);
}

void tst_Arranging::codePaneKeepsItsKeys()
{
    // With an area chosen, Ctrl+C or Ctrl+D reaching the map's commands would show up as another
    // clipboard text or a fourth area.
    map->document().setChosen({1});
    map->txtMap->setFocus();
    // The pane ends with a line break, so End lands on an empty last line. Going up one line while
    // keeping the anchor selects the whole quit line with its break.
    map->txtMap->moveCursor(QTextCursor::End);
    map->txtMap->moveCursor(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
    map->txtMap->moveCursor(QTextCursor::Up, QTextCursor::KeepAnchor);
    QTest::keyClick(map->txtMap, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"quit = (150.4,15,210,45)\n"_s);

    QApplication::clipboard()->setText(u"main = (1,2,3,4)"_s);
    map->txtMap->moveCursor(QTextCursor::End);
    QTest::keyClick(map->txtMap, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(map->txtMap, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(pane().endsWith(u"main = (1,2,3,4)"_s));
    // Text pasted into the pane stays text: it makes no area and no step on the document's undo
    // stack.
    QCOMPARE(RectCount, 3);
    QCOMPARE(map->document().undoStack()->count(), 0);
}

// Text without a single area line must leave table, pane and undo stack alone, and the status line
// says what was looked for.
void tst_Arranging::pasteOfProseIgnored()
{
    const QString before = pane();
    QApplication::clipboard()->setText(u"Dear author,\nthe play button is off.\n"_s);
    mapKey(map->picPic, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(RectCount, 3);
    QCOMPARE(pane(), before);
    QCOMPARE(map->document().undoStack()->count(), 0);
    QCOMPARE(map->lblMap[0]->text(),
             u"Nothing pasted: the clipboard holds no area lines (name = (x1,y1,x2,y2))."_s);
}

void tst_Arranging::pasteTakesOnlyWhatReopens()
{
    // The first line sits exactly on the corner bound and is kept. The second exceeds it, and the
    // third has a null character in its name. The message counts both lines left out but gives the
    // reason for the first.
    QApplication::clipboard()->setText(u"main = (-100000000,-100000000,100000000,100000000)\n"
                                       u"quit = (1,2,2147483647,4)\nx\0y = (1,2,3,4)\n"_s);
    mapKey(map->picPic, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(map->lblMap[0]->text(),
             u"Pasted 1 area; 2 area lines the program cannot keep were left out (line 2: its "
             u"corner 2147483647 lies beyond 100000000, far outside any picture)."_s);
    QCOMPARE(RectCount, 4);
    QCOMPARE(map->document().chosen(), QList<int>{4});

    // Drawn at the largest zoom, then copied past the bound: the copy stops at it.
    while (map->mnuViewZoomIn->isEnabled())
        map->mnuViewZoomIn->trigger();
    // Grabbing the widget makes it paint at once, so corners this large go through the drawing
    // code at full zoom, and not just through the table.
    map->picPic->grab();
    mapKey(map->picPic, Qt::Key_D, Qt::ControlModifier);
    // Element 4 is area 5, the copy of area 4. The upper left moves by 8 to -99999992, while the
    // lower right would pass 100000000 and stops there.
    QCOMPARE(table().value(4), u"-99999992,-99999992,100000000,100000000"_s);
    map->picPic->grab();
    // Nudged every way with the Adjust tool: every corner stays within the bound.
    mapKey(map->picPic, Qt::Key_A);
    // Four arrows with two modifiers make eight nudges, tried from an area that already touches
    // the bound on its right and lower edges.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        for (Qt::KeyboardModifiers modifiers : {Qt::ShiftModifier, Qt::AltModifier})
            mapKey(map->picPic, key, modifiers);
    }
    map->picPic->grab();
    for (const QString &corner : table().value(4).split(u','))
        QVERIFY2(std::abs(corner.toLongLong()) <= MaxCorner, qPrintable(corner));
}

// The limit is 60 areas. Two pasted onto 59 would make 61, and the one that would still fit must
// not be added either; a duplicate at 60 has no room at all.
void tst_Arranging::limitRefusesWholePaste_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<QString>("command");

    QTest::newRow("paste 2 onto 59") << 59 << u"paste"_s;
    QTest::newRow("duplicate 1 of 60") << 60 << u"duplicate"_s;
}

void tst_Arranging::limitRefusesWholePaste()
{
    QFETCH(int, present);
    QFETCH(QString, command);
    QList<Row> rows;
    for (int n = 0; n < present; ++n)
        rows << area(QString::number(n), u"0"_s, QString::number(n + 1), u"1"_s, u"main"_s);
    startMap(rows);
    const QStringList before = table();
    const QString paneBefore = pane();

    // The answer is queued before the key is sent, because the message box is modal and opens
    // while the key is being handled.
    ModalAnswers answers;
    answers.press(QMessageBox::Ok);
    if (command == u"paste") {
        QApplication::clipboard()->setText(u"play = (1,2,3,4)\nquit = (5,6,7,8)\n"_s);
        mapKey(map->picPic, Qt::Key_V, Qt::ControlModifier);
    } else {
        map->document().setChosen({60});
        mapKey(map->picPic, Qt::Key_D, Qt::ControlModifier);
    }
    QTRY_VERIFY(!answers.pending());
    QCOMPARE(answers.messages, QStringList{u"Only 60 Areas Permitted!"_s});
    // A refusal leaves no trace: the same areas, the same code and no undo step.
    QCOMPARE(table(), before);
    QCOMPARE(pane(), paneBefore);
    QCOMPARE(map->document().undoStack()->count(), 0);
}

void tst_Arranging::checkMarksListAndCounts()
{
    // Area 2 overlaps area 1 and shares its name; area 4 is half off the picture.
    startMap({area(u"10"_s, u"20"_s, u"50"_s, u"40"_s, u"main"_s),
              area(u"30"_s, u"30"_s, u"60"_s, u"60"_s, u"main"_s),
              area(u"100"_s, u"100"_s, u"120"_s, u"110"_s, u"Play"_s),
              area(u"290"_s, u"190"_s, u"310"_s, u"210"_s, u"quit"_s)});
    const QList<MapFinding> &findings = map->mapFindings();
    QCOMPARE(map->cmdFindings->text(), FindingCountText(findings.size()));
    QVERIFY(findings.size() >= 6); // two overlaps, two of one name, an unknown, one outside
    QVERIFY(map->ShowStatusBar);   // as a first start shows it
    QVERIFY(map->cmdFindings->isVisible());

    QTest::mouseClick(map->cmdFindings, Qt::LeftButton);
    frmMapAreaList *list = Loaded<frmMapAreaList>();
    QVERIFY(list && QTest::qWaitForWindowExposed(list));
    QTreeWidget *rows = list->lstAreas;
    // Areas count from 1 and the tree's rows from 0, hence the area - 1.
    const auto marked = [rows](int area) {
        return !rows->topLevelItem(area - 1)->icon(0).isNull();
    };
    // Area 3 lies inside the picture and touches no other area, so its mark comes from its name,
    // Play.
    QVERIFY(marked(1) && marked(2) && marked(3) && marked(4));
    QCOMPARE(rows->topLevelItem(1)->toolTip(3),
             u"Overlaps area 1 (main)\nThe name main is also used by area 1"_s);
    QCOMPARE(rows->topLevelItem(3)->toolTip(0), u"Lies partly outside the picture"_s);
    QVERIFY(list->lblFindings->text().startsWith(FindingCountText(findings.size())));
    QVERIFY(list->lblFindings->toolTip().startsWith(u"No area for 21 hotspot names"_s));
    // Shown without a pointer too, and said of every cell of the row.
    const int reasons = rows->columnCount() - 1;
    QCOMPARE(rows->headerItem()->text(reasons), u"Findings"_s);
    QCOMPARE(rows->topLevelItem(1)->text(reasons),
             u"Overlaps area 1 (main); The name main is also used by area 1"_s);
    QCOMPARE(rows->topLevelItem(3)->text(reasons), u"Lies partly outside the picture"_s);
    QAccessibleTableInterface *cells =
        QAccessible::queryAccessibleInterface(rows)->tableInterface();
    QVERIFY(cells);
    // A screen reader moves cell by cell, so the description must be the row's findings whichever
    // column it is on, while the name stays the cell's own text.
    for (int column = 0; column <= reasons; ++column) {
        QCOMPARE(cells->cellAt(1, column)->text(QAccessible::Description),
                 rows->topLevelItem(1)->toolTip(3));
    }
    QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), u"main"_s);

    // The line below the rows, at the list's narrowest: cut with an ellipsis before the
    // button, and whole for a screen reader.
    const QString line = FindingCountText(findings.size()) + u": "_s +
                         list->lblFindings->toolTip().replace(u'\n', u"; "_s);
    QCOMPARE(list->lblFindings->accessibleDescription(), line);
    list->resize(list->minimumSize());
    QTRY_COMPARE(list->width(), list->minimumWidth());
    QVERIFY(list->lblFindings->geometry().right() < list->cmdDelete->geometry().left());
    const QString shown = list->lblFindings->text();
    // Without its last character, the ellipsis, the visible text must be the beginning of the full
    // line: cut short, not reworded.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && line.startsWith(shown.chopped(1)), qPrintable(shown));
    QVERIFY(list->lblFindings->fontMetrics().horizontalAdvance(shown) <=
            list->lblFindings->contentsRect().width());
    // With far more room than the line needs, the full text has to come back, so the label must be
    // cut anew on each resize and not from its shortened text.
    list->resize(list->width() + 2000, list->height());
    QTRY_COMPARE(list->lblFindings->text(), line);

    // A change is checked at once: the overlap and the shared name go with area 2.
    map->document().deleteAreas({2});
    QVERIFY(!marked(1));
    QCOMPARE(rows->topLevelItem(0)->toolTip(1), QString());
    QCOMPARE(map->cmdFindings->text(), FindingCountText(map->mapFindings().size()));
    // Undo puts area 2 back under its old number, and the marks return with it.
    mapKey(map->picPic, Qt::Key_Backspace, Qt::AltModifier);
    QVERIFY(marked(1) && marked(2));

    // No areas: no count, rather than the one finding that every name is missing.
    startMap({});
    QVERIFY(!map->cmdFindings->isVisible());
    QCOMPARE(rows->topLevelItemCount(), 0);
    QCOMPARE(list->lblFindings->text(), QString());
}

void tst_Arranging::dragCheckedAsItEnds()
{
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_A);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
    // Held by value, so that it still shows the state before the drag when the map's list is
    // renewed.
    const QList<MapFinding> before = map->mapFindings();
    // This click chooses area 1; the press that follows then drags it.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(map->document().chosen(), QList<int>{1});

    // Area 1 dragged onto area 2: the picture follows every move, the check the release.
    QTest::mousePress(map->picPic, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(map->picPic, QPoint(60, 40));
    QTest::mouseMove(map->picPic, QPoint(130, 60));
    // The pointer went from 30,30 to 130,60, so the area moved by 100 and 30. It now covers 110 to
    // 150 across and 50 to 70 down, over area 2 at 90 to 130 and 30 to 70, yet the findings stay
    // as they were until the button is released.
    QCOMPARE(cornersOf(1), (QStringList{u"110"_s, u"50"_s, u"150"_s, u"70"_s}));
    QCOMPARE(AreaTip(map->mapFindings(), 1), AreaTip(before, 1));
    QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, QPoint(130, 60));
    QCOMPARE(AreaTip(map->mapFindings(), 1), u"Overlaps area 2 (play)"_s);
}

void tst_Arranging::saveSaysFindings_data()
{
    QTest::addColumn<QRect>("drawn"); // an area drawn before the save, from corner to corner
    QTest::addColumn<QString>("word");
    // The one finding is the names no area has.
    QTest::newRow("one finding") << QRect(QPoint(250, 150), QPoint(270, 170))
                                 << u"Saved with 1 finding: the Area List (F4) marks it."_s;
    // This one is drawn across area 1, which covers 10 to 50 and 20 to 40. The overlap counts once
    // for each of the two areas, and the missing names make the third finding.
    QTest::newRow("findings") << QRect(QPoint(20, 25), QPoint(40, 35))
                              << u"Saved with 3 findings: the Area List (F4) marks them."_s;
}

void tst_Arranging::saveSaysFindings()
{
    QFETCH(QRect, drawn);
    QFETCH(QString, word);
    const QString noReadout = map->lblMap[1]->text();
    QCOMPARE(noReadout, u"(X, Y : X, Y : X, Y)"_s);
    // An area is drawn with two clicks and a move between them, not by dragging, so the move event
    // is built with no button held.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, drawn.topLeft());
    QMouseEvent move(QEvent::MouseMove, drawn.bottomRight(),
                     map->picPic->mapToGlobal(drawn.bottomRight()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(map->picPic, &move);
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, drawn.bottomRight());
    frmMapNewArea *naming = Loaded<frmMapNewArea>();
    QVERIFY(waitActive(naming));
    // The second click brings up the naming form, which must be answered before the save. The name
    // given adds no finding of its own, or the counts of 1 and 3 would not hold.
    typeHotspot(naming, u"zones"_s);
    QTest::keyClick(naming->cmbMapNewArea[4], Qt::Key_Return);
    QVERIFY(map->lblMap[1]->text() != noReadout);

    QTemporaryDir folder;
    ModalAnswers answers;
    answers.choose(folder.filePath(u"skin.txt"_s));
    QVERIFY(map->mnuSave_Click());
    QVERIFY(answers.unexpected.isEmpty());
    QCOMPARE(map->lblMap[0]->text(), word);
    // The label's count has to agree with the list it was taken from.
    QCOMPARE(map->mapFindings().size(), word.contains(u"1 finding"_s) ? 1 : 3);

    // Another map: no word and no numbers of this one.
    const QString picture = folder.filePath(u"other.bmp"_s);
    QImage other(120, 80, QImage::Format_RGB32);
    other.fill(Qt::gray);
    QVERIFY(other.save(picture));
    // Opening a picture starts another map, so both labels must be back to their empty state
    // before the new map's form is even answered.
    QVERIFY(map->openPicturePath(picture));
    QCOMPARE(map->lblMap[0]->text(), QString());
    QCOMPARE(map->lblMap[1]->text(), noReadout);
    QVERIFY(waitActive(Loaded<frmMapNew>()));
    QTest::keyClick(Loaded<frmMapNew>()->txtMapNew[0], Qt::Key_Return);
    QVERIFY(map->isEnabled());
}

void tst_Arranging::saveNamesLineThatWouldNotReopen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");

    // The Adjust tool's key pressed while the pane has the input.
    QTest::newRow("a stray key")
        << u"a"_s << u"Saved; Open Skin Code will skip line 9, which is not an area line."_s;
    // Text that begins like an area line but breaks off is worse than a stray key: reopening would
    // refuse the whole file and not just skip the line.
    QTest::newRow("a broken area line")
        << u"x = (1,2"_s
        << u"Saved; Open Skin Code will refuse this file: Line 9 is not an area line of the form "
           u"name = (x1,y1,x2,y2): x = (1,2"_s;
}

void tst_Arranging::saveNamesLineThatWouldNotReopen()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    map->txtMap->setFocus();
    map->txtMap->moveCursor(QTextCursor::End);
    QTest::keyClicks(map->txtMap, typed);

    QTemporaryDir folder;
    ModalAnswers answers;
    answers.choose(folder.filePath(u"skin.txt"_s));
    QVERIFY(map->mnuSave_Click());
    QVERIFY(answers.unexpected.isEmpty());
    QCOMPARE(map->lblMap[0]->text(), status);
    QFile saved(folder.filePath(u"skin.txt"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The warning does not stop the save. The typed text is written as it stands, and its line
    // gets the CR LF ending the pane did not have.
    QVERIFY(saved.readAll().endsWith(typed.toLatin1() + "\r\n"));
}

void tst_Arranging::trySkinTakesFirstInList_data()
{
    QTest::addColumn<int>("zoomSteps");
    // Counts presses of Zoom In; the tag names the zoom they lead to. At 200% a picture pixel and
    // a widget pixel differ, which shows whether the view converts the pointer position.
    QTest::newRow("100%") << 0;
    QTest::newRow("200%") << 2;
}

void tst_Arranging::trySkinTakesFirstInList()
{
    QFETCH(int, zoomSteps);
    // Area 2 lies inside area 1: the skin's program takes area 1 there too.
    startMap({area(u"10"_s, u"10"_s, u"100"_s, u"80"_s, u"main"_s),
              area(u"60"_s, u"40"_s, u"20"_s, u"20"_s, u"play"_s),
              area(u"150"_s, u"20"_s, u"190"_s, u"50"_s, QString())});
    for (int i = 0; i < zoomSteps; ++i)
        map->mnuViewZoomIn->trigger();
    // The picture pane at the full width, and its top left in view: zooming keeps the middle.
    if (map->Vertical)
        map->mnuViewOrientation[0]->trigger();
    map->scrH->setValue(0);
    map->scrV->setValue(0);
    QVERIFY(map->ShowStatusBar); // as a first start shows it
    QVERIFY(map->mnuViewTrySkin->isEnabled());
    mapKey(map->picPic, Qt::Key_F5);
    auto *view = map->picPic->findChild<TrySkinView *>();
    QVERIFY(view && view->isVisible());
    QVERIFY(map->mnuViewTrySkin->isChecked());
    QVERIFY(!map->picPic->drawingsShown());

    // Turns a picture pixel into the middle of the block it fills in the widget. At 100% the block
    // is 1 by 1 and the offset 0; at 200% it is 2 by 2 and the offset 1, still inside the same
    // pixel.
    const auto at = [this](QPoint pixel) {
        const QRect block = map->picPic->view().toWidget(QRect(pixel, QSize(1, 1)));
        return block.topLeft() + QPoint(block.width() / 2, block.height() / 2);
    };
    // Pixel 30,30 is inside area 1 and also inside area 2, which covers 20 to 60 and 20 to 40, so
    // the lower number must win.
    QTest::mouseMove(view, at({30, 30}));
    QCOMPARE(view->area(), 1);
    QCOMPARE(map->lblMap[0]->text(), u"Try Skin: main (area 1)"_s);
    // The lower right corner belongs to the area: 190,50 is still area 3, and one pixel further
    // right is outside.
    QTest::mouseMove(view, at({190, 50}));
    QCOMPARE(map->lblMap[0]->text(), u"Try Skin: (no hotspot name) (area 3)"_s);
    QTest::mouseMove(view, at({191, 50}));
    QCOMPARE(view->area(), 0);
    QCOMPARE(map->lblMap[0]->text(), u"Try Skin: no area here."_s);

    QTest::mousePress(view, Qt::LeftButton, {}, at({30, 30}));
    QVERIFY(view->pressed());
    QCOMPARE(map->lblMap[0]->text(), u"Try Skin: pressed main (area 1)."_s);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at({30, 30}));
    QVERIFY(!view->pressed());
    // While the skin is tried out, a click must not reach the drawing code: no area started, no
    // naming form, nothing to undo.
    QTest::mouseClick(view, Qt::LeftButton, {}, at({30, 30}));
    QVERIFY(!map->Drawing);
    QVERIFY(!Loaded<frmMapNewArea>() || !Loaded<frmMapNewArea>()->isVisible());
    QCOMPARE(RectCount, 3);
    QCOMPARE(map->document().undoStack()->count(), 0);

    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    QVERIFY(!map->mnuViewTrySkin->isChecked());
    QVERIFY(map->picPic->drawingsShown());
    // The same command starts and ends it.
    map->mnuViewTrySkin->trigger();
    QVERIFY(view->isVisible());
    map->mnuViewTrySkin->trigger();
    QVERIFY(!view->isVisible());
    // Back to drawing: a press starts an area again.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({30, 30}));
    QVERIFY(map->Drawing);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Arranging)
#include "tst_arranging.moc"
