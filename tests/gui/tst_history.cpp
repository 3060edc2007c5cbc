/*
 * Drives the map window, the area list and the area dialogs with simulated keys and clicks, and
 * checks that undo, redo and the list agree with the global area table. Sequences written as short
 * text go through step(), which turns each command into keys and clicks; changeSequences() then
 * compares the map with snapshots it has recorded itself. The tests share the globals Rects,
 * RectCount, RectColor and MapInfo, so init() resets them and shows the map, and cleanup() unloads
 * the forms. A list has to be open before choose() is called, and openList() is what opens one.
 */
#include "frmmap.h"
#include "frmmaparealist.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "frmmapnewareaalignment.h"
#include "inifile.h"
#include "maptest.h"
#include "recovery.h"
#include "skincode.h"

#include <QAction>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

QPoint corner(int x, int y)
{
    return {x, y};
}

// Area n of a sequence: a 20 x 15 box of its own, drawn from lower right to upper left when n
// is even, so that reversed corners are kept as stored.
std::pair<QPoint, QPoint> cornersOf(int n)
{
    // Eight boxes stand in a row, 30 apart across and 25 down, so boxes of 20 x 15 leave a gap on
    // both sides: area 9 starts the second row at (10, 35).
    const QPoint topLeft(10 + 30 * ((n - 1) % 8), 10 + 25 * ((n - 1) / 8));
    const QPoint bottomRight = topLeft + QPoint(20, 15);
    // Area 1 gives (10, 10) and (30, 25); area 2 gives its lower right corner first, (60, 25) and
    // then (40, 10).
    return n % 2 ? std::pair(topLeft, bottomRight) : std::pair(bottomRight, topLeft);
}

// Rows count from 0 while areas count from 1, so area n is read with row n - 1. The row has to
// exist, since the item is used without a test.
QStringList listRow(const QTreeWidget *list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

} // namespace

// A failed QVERIFY or QCOMPARE returns only from the function it stands in. Inside step() or
// mapKey() it ends that helper while the calling test goes on, which is why changeSequences() asks
// currentTestFailed() after each command.
class tst_History : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changeSequences_data();
    void changeSequences();
    void limitHoldsAfterUndo();
    void keysWorkInCodePane();

    void listFollowsTable();
    void listDeleteRenumbers_data();
    void listDeleteRenumbers();
    void listMarksChosenAreas();
    void listOpensProperties_data();
    void listOpensProperties();
    void listDisabledWithMap();
    void openingClearsListAndHistory();
    void listKeepsPlacement();
    void listTakesMapKeys_data();
    void listTakesMapKeys();

private:
    frmMapAreaList *openList();
    void choose(const QList<int> &areas);
    void step(const QString &command);
    void mapKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    // Set anew by init() for each test, because cleanup() unloads the form it pointed at.
    frmMap *map = nullptr;
    int drawn = 0; // areas drawn so far, to give each a place of its own
};

void tst_History::init()
{
    // Settings and recovery files stay on disk when the forms go, so they are removed before
    // showMap() brings up a map that could pick them up.
    QFile::remove(ConfigPath());
    RemoveRecovery(RecoveryFolder());
    ResetMapData();
    map = &showMap();
    // At 300 x 200 the picture holds full rows of the boxes from cornersOf(): the eighth ends at x
    // = 240.
    showPlainPicture(map->picPic, {300, 200}, QColor(20, 40, 60));
    MapInfo[0] = u"/pictures/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    // The pane gets what stands before the area lines, so that after drawing it can be compared
    // with header, image line and area lines put together.
    map->txtMap->setPlainText(HeaderLines() + ImageLine());
    // Comes after MapInfo and the pane are set: the map as it stands here is the one the tests
    // expect undo to stop at.
    map->document().opened();
    map->activateWindow();
    QVERIFY(waitActive(map));
    // The expected corners in the list and mark tests count on the first area of each test lying
    // in box 1.
    drawn = 0;
}

// Qt Test calls this after a failed test too, so a list or dialog left open is also unloaded. The
// map goes last, after the windows that work on it.
void tst_History::cleanup()
{
    Unload<frmMapAreaList>();
    Unload<frmMapNewAreaAlignment>();
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

// Menu keys reach only the active window: the map once a dialog has gone, or the area list,
// which takes the map's F4, undo and redo keys too.
void tst_History::mapKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *list = Loaded<frmMapAreaList>();
    QVERIFY(
        QTest::qWaitFor([&] { return map->isActiveWindow() || (list && list->isActiveWindow()); }));
    // The key goes to whichever window is active, so an undo pressed while the list is in front
    // tests the list's own handling of the key.
    QTest::keyClick(QApplication::activeWindow(), key, modifiers);
}

// F4 is a toggle: pressed with a list open it closes that list, as the end of listFollowsTable()
// shows, so call this only while none is loaded. Gives null when no list came up or its window was
// not exposed in time; callers verify the result.
frmMapAreaList *tst_History::openList()
{
    mapKey(Qt::Key_F4);
    frmMapAreaList *list = Loaded<frmMapAreaList>();
    return list && QTest::qWaitForWindowExposed(list) ? list : nullptr;
}

// Needs an open list with a row for each number given, because neither the list nor the item is
// tested for null.
void tst_History::choose(const QList<int> &areas)
{
    QTreeWidget *tree = Loaded<frmMapAreaList>()->lstAreas;
    Qt::KeyboardModifiers modifiers;
    for (int area : areas) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(area - 1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, rect.center());
        // The first click is plain and so replaces an earlier selection; the later ones hold Ctrl
        // and add to it. With {4, 2} row 3 is clicked alone, then row 1 joins it.
        modifiers = Qt::ControlModifier;
    }
}

// One command of a sequence, given by the author's own keys and clicks.
void tst_History::step(const QString &command)
{
    const QStringList words = command.split(u' ');
    const QString &verb = words[0];
    if (verb == u"draw") {
        const auto [a, b] = cornersOf(++drawn);
        // The rest of the words are joined again, so that "draw score box" names the area "score
        // box".
        QVERIFY(drawNamedArea(a, b, words.mid(1).join(u' ')));
    } else if (verb == u"cancel") {
        // A cancelled area uses up a box as well: after draw, cancel, draw the two areas that stay
        // lie in boxes 1 and 3.
        const auto [a, b] = cornersOf(++drawn);
        frmMapNewArea *dialog = drawArea(a, b);
        QVERIFY(dialog);
        // Button 0 gives the area up; button 2, pressed by the rename command, accepts the name.
        QTest::mouseClick(dialog->cmdMapNewArea[0], Qt::LeftButton);
    } else if (verb == u"rename" || verb == u"renameSame") {
        mapKey(Qt::Key_A, Qt::ControlModifier);
        frmMapNewArea *dialog = Loaded<frmMapNewArea>();
        QVERIFY(waitActive(dialog));
        // The dialog is taken to start at area 1, so area n needs n - 1 presses: "rename 2 play"
        // presses Right once.
        for (int n = 1; n < words[1].toInt(); ++n)
            QTest::keyClick(dialog->scrMapNewArea, Qt::Key_Right);
        typeHotspot(dialog, words[2]);
        QTest::mouseClick(dialog->cmdMapNewArea[2], Qt::LeftButton);
    } else if (verb == u"align" || verb == u"alignCancel") {
        mapKey(Qt::Key_B, Qt::ControlModifier);
        frmMapNewAreaAlignment *dialog = Loaded<frmMapNewAreaAlignment>();
        QVERIFY(waitActive(dialog));
        QRadioButton *group = dialog->optMapNewAreaAlignment[1];
        // Six pixels in lies on the round indicator. The middle of a wide radio button can fall
        // beyond its label, where a click is not taken.
        QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(6, group->height() / 2));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(dialog->scrMapNewAreaAlignment[0], Qt::Key_Right);
        // The preview has moved the areas by now; button 1 keeps the move and button 0 puts the
        // corners back.
        QTest::mouseClick(dialog->cmdMapNewAreaAlignment[verb == u"align" ? 1 : 0], Qt::LeftButton);
        QTRY_VERIFY(!Loaded<frmMapNewAreaAlignment>());
    } else if (verb == u"delete") {
        // openList() would close a list that is already there, so it is called only when none is
        // loaded.
        frmMapAreaList *list = Loaded<frmMapAreaList>() ? Loaded<frmMapAreaList>() : openList();
        QVERIFY(list);
        QList<int> areas;
        for (const QString &n : words[1].split(u','))
            areas << n.toInt();
        choose(areas);
        QTest::keyClick(list->lstAreas, Qt::Key_Delete);
    } else if (verb == u"type") {
        // Typing at the end puts the words after the code, so the area lines already in the pane
        // are not broken up.
        map->txtMap->moveCursor(QTextCursor::End);
        QTest::keyClicks(map->txtMap, words[1]);
    } else if (verb == u"undo") {
        mapKey(Qt::Key_Backspace, Qt::AltModifier);
    } else if (verb == u"redo") {
        // Redo has two keys, and the commands redo and redoAlt press one each, so that the data
        // rows cover both.
        mapKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (verb == u"redoAlt") {
        mapKey(Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    } else {
        QFAIL(qPrintable(u"unknown step "_s + command));
    }
    // Each command has to finish with its dialog, since a map left disabled would not take the
    // keys of the next command.
    QVERIFY(map->isEnabled());
}

// The captions are those after the last command. They name the step that would be undone or
// redone, and are plain "&Undo" or "&Redo" when there is none in that direction.
void tst_History::changeSequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("undoCaption");
    QTest::addColumn<QString>("redoCaption");

    const auto row = [](const char *name, const QString &steps, const QString &undo,
                        const QString &redo) {
        // Commands are parted by a semicolon and a space, so the spaces and commas inside a
        // command stay with it.
        QTest::newRow(name) << steps.split(u"; "_s) << undo << redo;
    };
    row("new area, undo, redo", u"draw main; undo; redo"_s, u"&Undo New Area"_s, u"&Redo"_s);
    // The third undo finds nothing left and must change nothing. The redo then brings back main
    // alone, which leaves one step on either side.
    row("undo past the start", u"draw main; draw quit; undo; undo; undo; redo"_s,
        u"&Undo New Area"_s, u"&Redo New Area"_s);
    row("rename", u"draw main; draw quit; rename 1 play; undo; redo; undo"_s, u"&Undo New Area"_s,
        u"&Redo Rename Area"_s);
    // Had the unchanged name made a step, the undo would take that one and the redo caption would
    // speak of a rename instead of a new area.
    row("rename to the same name adds none", u"draw main; draw quit; renameSame 2 quit; undo"_s,
        u"&Undo New Area"_s, u"&Redo New Area"_s);
    row("rename to the same name keeps typed text",
        u"draw main; type hand; renameSame 1 main; undo"_s, u"&Undo"_s, u"&Redo New Area"_s);
    row("group alignment is one step", u"draw main; draw quit; align; undo; redo"_s,
        u"&Undo Alignment"_s, u"&Redo"_s);
    row("cancelled alignment adds none", u"draw main; alignCancel; undo"_s, u"&Undo"_s,
        u"&Redo New Area"_s);
    // Drawing play after the undo drops quit from the redo side, so the redo does nothing and the
    // last undo takes back play.
    row("redo dropped by a new change", u"draw main; draw quit; undo; draw play; redo; undo"_s,
        u"&Undo New Area"_s, u"&Redo New Area"_s);
    row("delete between others", u"draw a; draw b; draw c; delete 2; undo; redoAlt"_s,
        u"&Undo Delete Area"_s, u"&Redo"_s);
    // Both areas go in one step: a single undo has to bring back the two of them.
    row("delete every area", u"draw a; draw b; delete 1,2; undo; redo; undo"_s, u"&Undo New Area"_s,
        u"&Redo Delete Areas"_s);
    // The typed word belongs to the point after main, so undoing quit must leave it in the pane.
    row("typed text comes back", u"draw main; type hand; draw quit; undo"_s, u"&Undo New Area"_s,
        u"&Redo New Area"_s);
    row("cancelled area", u"draw main; cancel; draw quit; undo; undo"_s, u"&Undo"_s,
        u"&Redo New Area"_s);
}

// Each step is checked against what the table and pane were when the history reached that
// point: undo must give back exactly the earlier map, redo exactly the later one.
void tst_History::changeSequences()
{
    QFETCH(QStringList, steps);

    // history[0] is the map before the first command, and at is the index of the shot the map
    // should match now. After two draws there are three shots and at is 2.
    QList<MapShot> history{MapShot::now()};
    qsizetype at = 0;
    for (const QString &command : std::as_const(steps)) {
        step(command);
        // The failure happened inside step(), which has returned normally as far as this loop can
        // tell; going on would only add misleading failures.
        if (QTest::currentTestFailed())
            return;
        if (command.startsWith(u"renameSame")) {
            // The map stays exactly as it was, text typed into the pane included.
        } else if (command == u"undo") {
            // At the start the index stays 0, so an undo with nothing to take back is expected to
            // leave the map as it is.
            at = std::max<qsizetype>(at - 1, 0);
        } else if (command.startsWith(u"redo")) {
            at = std::min(at + 1, history.size() - 1);
        } else if (command.startsWith(u"cancel") || command.startsWith(u"alignCancel") ||
                   command.startsWith(u"type")) {
            // The shot at the current point is taken anew, so that a later undo back to this point
            // must return text typed here too.
            history[at] = MapShot::now(); // no step of its own
        } else {
            // A new change ends the redo side, so shots after the current point are cut off first.
            // With at = 1 and three shots, two are left, the new one becomes the third and at
            // moves to 2.
            history.resize(at + 1);
            history.append(MapShot::now());
            ++at;
        }
        const MapShot now = MapShot::now();
        // The parts are compared one by one so that a failure shows which of them differs; the
        // message names the command that led to it.
        QVERIFY2(now.rects == history[at].rects, qPrintable(command));
        QCOMPARE(now.count, history[at].count);
        QCOMPARE(now.color, history[at].color);
        QCOMPARE(now.code, history[at].code);
        // Undo is on when a shot lies before the current one, redo when one lies after it.
        QCOMPARE(map->mnuEditUndo->isEnabled(), at > 0);
        QCOMPARE(map->mnuEditRedo->isEnabled(), at < history.size() - 1);
        if (command.startsWith(u"undo") || command.startsWith(u"redo")) {
            // The table may be right while the picture still shows old outlines, so the number of
            // drawings and the colour at each area's first stored corner are checked as well.
            QCOMPARE(map->picPic->drawingCount(), int(RectCount));
            for (int n = 1; n <= RectCount; ++n)
                QCOMPARE(map->picPic->Point(Rects[n][Col::X1].toInt(), Rects[n][Col::Y1].toInt()),
                         RectColor);
        }
    }
    QTEST(map->mnuEditUndo->text(), "undoCaption");
    QTEST(map->mnuEditRedo->text(), "redoCaption");
}

void tst_History::limitHoldsAfterUndo()
{
    // Fills areas 1 to MaxRects - 1 directly, leaving one place free. Index 0 is not used, as
    // areas count from 1.
    for (int n = 1; n < MaxRects; ++n) {
        Rects[n] = {QString::number(n), u"1"_s, QString::number(n + 2), u"5"_s, {}, {}, u"main"_s};
    }
    RectCount = MaxRects - 1;
    // The table was filled without the history knowing, so the history is started again from here.
    map->document().opened();
    QVERIFY(drawNamedArea(corner(10, 100), corner(40, 130), u"last"_s));
    QCOMPARE(RectCount, MaxRects);
    // The undo has to free the last place; if the count stayed at the limit, the next area would
    // be refused.
    step(u"undo"_s);
    QCOMPARE(RectCount, MaxRects - 1);
    QVERIFY(drawNamedArea(corner(50, 100), corner(80, 130), u"again"_s));
    QCOMPARE(RectCount, MaxRects);
    const RectTable full = Rects;

    // The answer must be waiting before the clicks that bring up the message, since nothing else
    // would press its button.
    ModalAnswers answers;
    answers.press(QMessageBox::Ok);
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, corner(100, 100));
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, corner(130, 130));
    QTRY_VERIFY(!answers.pending());
    QCOMPARE(answers.messages, QStringList{u"Only 60 Areas Permitted!"_s});
    QCOMPARE(RectCount, MaxRects);
    // The refused area may leave no trace: the table is as before, and the undo caption still
    // stands for the area named again.
    QVERIFY(Rects == full);
    QCOMPARE(map->mnuEditUndo->text(), u"&Undo New Area"_s);
    QVERIFY(!map->mnuEditRedo->isEnabled());
}

// The code pane has editing keys of its own; the menu's undo and redo keys win over them.
void tst_History::keysWorkInCodePane()
{
    const MapShot start = MapShot::now();
    step(u"draw main"_s);
    // Hides the member counter of the same name for the rest of this function.
    const MapShot drawn = MapShot::now();
    QVERIFY(waitActive(map));
    map->txtMap->setFocus();
    map->txtMap->moveCursor(QTextCursor::End);
    QTest::keyClick(map->txtMap, Qt::Key_Backspace, Qt::AltModifier);
    // The snapshots hold the table as well as the code, so a key that only changed text in the
    // pane would not pass: the area would still be in the table.
    QVERIFY(MapShot::now() == start);
    QTest::keyClick(map->txtMap, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(MapShot::now() == drawn);
    QTest::keyClick(map->txtMap, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(map->txtMap, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(MapShot::now() == drawn);
}

void tst_History::listFollowsTable()
{
    frmMapAreaList *list = openList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), u"Areas"_s);
    QVERIFY(map->mnuViewAreaList->isChecked());
    QCOMPARE(list->lstAreas->topLevelItemCount(), 0);

    step(u"draw main"_s);
    step(u"draw score box"_s); // drawn reversed: corners listed as stored
    QCOMPARE(list->lstAreas->topLevelItemCount(), 2);
    QCOMPARE(listRow(list->lstAreas, 0),
             (QStringList{u"1"_s, u"main"_s, u"10"_s, u"10"_s, u"30"_s, u"25"_s, QString()}));
    // Area 2 lists its lower right corner first, 60 and 25, just as the table has it. The last
    // column carries a remark when the name is not a known hotspot and is empty for main.
    QCOMPARE(listRow(list->lstAreas, 1),
             (QStringList{u"2"_s, u"score box"_s, u"60"_s, u"25"_s, u"40"_s, u"10"_s,
                          u"\"score box\" is not one of the hotspot names"_s}));

    // The second press alone already lists the area; Cancel takes it away again.
    const auto [a, b] = cornersOf(3);
    // Box 3 is used without raising the drawn counter, so a draw step added after this would land
    // in the same place.
    frmMapNewArea *dialog = drawArea(a, b);
    QVERIFY(dialog);
    QCOMPARE(list->lstAreas->topLevelItemCount(), 3);
    QTest::mouseClick(dialog->cmdMapNewArea[0], Qt::LeftButton);
    QTRY_COMPARE(list->lstAreas->topLevelItemCount(), 2);

    step(u"rename 2 play"_s);
    QCOMPARE(list->lstAreas->topLevelItem(1)->text(1), u"play"_s);
    step(u"undo"_s);
    QCOMPARE(list->lstAreas->topLevelItem(1)->text(1), u"score box"_s);

    // The alignment preview moves the listed corners as it moves the outlines.
    mapKey(Qt::Key_B, Qt::ControlModifier);
    frmMapNewAreaAlignment *alignment = Loaded<frmMapNewAreaAlignment>();
    QVERIFY(waitActive(alignment));
    QVERIFY(!list->isEnabled());
    QTest::keyClick(alignment->scrMapNewAreaAlignment[1], Qt::Key_Left);
    // Column 3 is the first y of the area. One press of Left on the second bar takes it from 25 to
    // 24, and Cancel below gives 25 back.
    QCOMPARE(list->lstAreas->topLevelItem(1)->text(3), u"24"_s);
    QTest::mouseClick(alignment->cmdMapNewAreaAlignment[0], Qt::LeftButton);
    QCOMPARE(list->lstAreas->topLevelItem(1)->text(3), u"25"_s);
    QVERIFY(list->isEnabled());

    mapKey(Qt::Key_F4);
    QTRY_VERIFY(!Loaded<frmMapAreaList>());
    QVERIFY(!map->mnuViewAreaList->isChecked());
}

// left holds the names that stay, in their old order. One row chooses 4 before 2, so that the
// result cannot hang on the order of the clicks.
void tst_History::listDeleteRenumbers_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("first, Delete key")
        << QList<int>{1} << false << QStringList{u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("two apart, button") << QList<int>{4, 2} << true << QStringList{u"a"_s, u"c"_s};
    QTest::newRow("every area") << QList<int>{1, 2, 3, 4} << false << QStringList{};
}

void tst_History::listDeleteRenumbers()
{
    QFETCH(QList<int>, chosen);
    QFETCH(bool, button);
    QFETCH(QStringList, left);

    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        step(u"draw "_s + name);
    const RectTable before = Rects;
    frmMapAreaList *list = openList();
    QVERIFY(list);
    choose(chosen);
    QCOMPARE(list->chosenAreas().size(), chosen.size());
    if (button)
        QTest::mouseClick(list->cmdDelete, Qt::LeftButton);
    else
        QTest::keyClick(list->lstAreas, Qt::Key_Delete);

    QCOMPARE(int(RectCount), left.size());
    QCOMPARE(list->lstAreas->topLevelItemCount(), left.size());
    int kept = 0;
    // Walks the old numbers and counts those that stay. With 4 and 2 deleted, old area 1 must be
    // row 1 and old area 3 row 2, each with its whole entry unchanged.
    for (int old = 1; old <= 4; ++old) {
        if (chosen.contains(old))
            continue;
        ++kept;
        QVERIFY(Rects[kept] == before[old]);
        QCOMPARE(listRow(list->lstAreas, kept - 1).first(), QString::number(kept));
        QCOMPARE(list->lstAreas->topLevelItem(kept - 1)->text(1), left[kept - 1]);
    }
    // Places behind the last kept area must be blank again and not hold copies of entries that
    // moved up.
    for (int row = kept + 1; row <= 4; ++row)
        QVERIFY(Rects[row] == RectTable::value_type{});
    // The code is built with CR LF line ends, while the pane gives its text back with LF alone.
    QCOMPARE(map->txtMap->toPlainText(),
             QString(HeaderLines() + ImageLine() + AreaLines()).replace(u"\r\n"_s, u"\n"_s));
    QCOMPARE(map->picPic->drawingCount(), kept);
    QCOMPARE(map->mnuEditUndo->text(),
             chosen.size() == 1 ? u"&Undo Delete Area"_s : u"&Undo Delete Areas"_s);

    // However many areas went, one undo restores them all at their old numbers.
    step(u"undo"_s);
    QVERIFY(Rects == before);
    QCOMPARE(RectCount, 4);
    QCOMPARE(list->lstAreas->topLevelItemCount(), 4);
}

void tst_History::listMarksChosenAreas()
{
    step(u"draw a"_s);
    step(u"draw b"_s);
    const QList<QRect> plain{};
    QCOMPARE(map->picPic->marks(), plain);
    frmMapAreaList *list = openList();
    QVERIFY(list);
    choose({2});
    // The stored corners of area 2 are reversed, but the mark is given from upper left to lower
    // right.
    QCOMPARE(map->picPic->marks(), QList<QRect>{QRect(QPoint(40, 10), QPoint(60, 25))});
    // Three pixels thick in the outline colour, over and around the plain outline.
    QTRY_COMPARE(map->picPic->grab().toImage().pixel(50, 9),
                 QColor(RectColor & 0xff, RectColor >> 8 & 0xff, RectColor >> 16 & 0xff).rgb());
    // Marks are kept apart from the outlines: there are still two drawings for two areas.
    QCOMPARE(map->picPic->drawingCount(), 2);

    list->lstAreas->clearSelection();
    QCOMPARE(map->picPic->marks(), plain);
    choose({1});
    QCOMPARE(map->picPic->marks().size(), 1);
    // Area 1 is still chosen when the list closes, so the mark has to be taken off by the closing
    // itself.
    userClose(list);
    QTRY_VERIFY(!Loaded<frmMapAreaList>());
    QCOMPARE(map->picPic->marks(), plain);
}

void tst_History::listOpensProperties_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("Enter") << false;
}

void tst_History::listOpensProperties()
{
    QFETCH(bool, doubleClick);
    step(u"draw a"_s);
    step(u"draw b"_s);
    step(u"draw c"_s);
    frmMapAreaList *list = openList();
    QVERIFY(list);
    QTreeWidget *tree = list->lstAreas;
    const QPoint centre = tree->visualItemRect(tree->topLevelItem(1)).center();
    if (doubleClick) {
        // As the window system delivers one: press, release, press, double-click, release.
        QWidget *viewport = tree->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
        QMouseEvent twice(QEvent::MouseButtonDblClick, centre, viewport->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
    } else {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QTest::keyClick(tree, Qt::Key_Return);
    }
    frmMapNewArea *dialog = Loaded<frmMapNewArea>();
    QVERIFY(waitActive(dialog));
    QVERIFY(dialog->propertiesMode());
    // The dialog must open at the area of the row, number 2, and not at the first one as it does
    // from the map's own key.
    QCOMPARE(dialog->scrMapNewArea->value(), 2);
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), u"b"_s);
    QVERIFY(!list->isEnabled());

    // Nothing can be deleted while the dialog points at a row.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(RectCount, 3);
    typeHotspot(dialog, u"play"_s);
    QTest::mouseClick(dialog->cmdMapNewArea[2], Qt::LeftButton);
    QCOMPARE(Rects[2][Col::Hotspot], u"play"_s);
    QCOMPARE(tree->topLevelItem(1)->text(1), u"play"_s);
    QVERIFY(list->isEnabled());
    QCOMPARE(map->mnuEditUndo->text(), u"&Undo Rename Area"_s);
}

void tst_History::listDisabledWithMap()
{
    frmMapAreaList *list = openList();
    QVERIFY(list);
    const auto [a, b] = cornersOf(1);
    // Drawing an area opens a dialog from the map and not from the list, yet the list has to be
    // locked for that time too.
    frmMapNewArea *dialog = drawArea(a, b);
    QVERIFY(dialog);
    QVERIFY(!list->isEnabled());
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_Return);
    QVERIFY(list->isEnabled());
}

void tst_History::openingClearsListAndHistory()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"next.bmp"_s);
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(picture));
    step(u"draw a"_s);
    step(u"draw b"_s);
    frmMapAreaList *list = openList();
    QVERIFY(list);
    QCOMPARE(list->lstAreas->topLevelItemCount(), 2);

    ModalAnswers answers;
    // The replies are used in this order: first the question about the unsaved areas, then the
    // file chooser.
    answers.press(QMessageBox::Discard);
    answers.then([&picture](QWidget *chooser) {
        auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QTest::keyClicks(name, picture);
        QTest::keyClick(name, Qt::Key_Return);
    });
    map->activateWindow(); // File > Open is the map's own key
    QVERIFY(waitActive(map));
    QTest::keyClick(map, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(!answers.pending());
    QCOMPARE(list->lstAreas->topLevelItemCount(), 0);
    QVERIFY(!list->isEnabled()); // while the New Map dialog names the map

    frmMapNew *naming = Loaded<frmMapNew>();
    QVERIFY(waitActive(naming));
    QTest::keyClick(naming->txtMapNew[0], Qt::Key_Return);
    QTRY_VERIFY(!Loaded<frmMapNew>());
    QVERIFY(list->isEnabled());
    QVERIFY(!map->mnuEditUndo->isEnabled());
    QVERIFY(!map->mnuEditRedo->isEnabled());
    QVERIFY(!map->document().hasUnsavedChanges());
}

void tst_History::listKeepsPlacement()
{
    frmMapAreaList *list = openList();
    QVERIFY(list);
    // Twips are 1/1440 inch, so at 96 dots per inch a pixel is 15 of them and the left edge lies
    // at pixel 100.
    list->moveFrameTwips(QRect(1500, 1200, 5400, 4500));
    QTRY_COMPARE(ReadIni(u"frmMapAreaListpos"_s, u"left"_s, ConfigPath()), u"1500"_s);
    userClose(list);
    QTRY_VERIFY(!Loaded<frmMapAreaList>());
    QCOMPARE(ReadIni(u"frmMapAreaListpos"_s, u"width"_s, ConfigPath()), u"5400"_s);
    map->activateWindow(); // as the window manager does once the list has gone

    list = openList();
    QVERIFY(list);
    const QRect frame = list->frameTwips();
    // A difference of up to 15 twips, one pixel at that resolution, is allowed for rounding
    // between the two units.
    QVERIFY(qAbs(frame.left() - 1500) <= 15 && qAbs(frame.top() - 1200) <= 15);
    QVERIFY(qAbs(frame.width() - 5400) <= 15 && qAbs(frame.height() - 4500) <= 15);
}

QTEST_MAIN(tst_History)
#include "tst_history.moc"

void tst_History::listTakesMapKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // Holds one of the texts that facts() gives once the key has worked; it is matched as a whole
    // entry.
    QTest::addColumn<QString>("after");

    QTest::newRow("Undo") << (Qt::ALT | Qt::Key_Backspace) << u"0 areas"_s;
    QTest::newRow("Zoom In") << (Qt::CTRL | Qt::Key_Plus) << u"zoomed"_s;
    QTest::newRow("Landscape") << (Qt::CTRL | Qt::Key_L) << u"landscape"_s;
    QTest::newRow("Save") << (Qt::CTRL | Qt::Key_S) << u"chooser Save As"_s;
    QTest::newRow("Area List") << QKeyCombination(Qt::Key_F4) << u"list closed"_s;
    QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape) << u"list closed"_s;
}

void tst_History::listTakesMapKeys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, after);
    step(u"draw main"_s);
    frmMapAreaList *list = openList();
    QVERIFY(waitActive(list));
    ModalAnswers answers;
    QStringList choosers;
    // A chooser is answered only in the row that expects one. It is rejected after its title is
    // noted, so nothing is saved.
    if (after.startsWith(u"chooser"_s)) {
        answers.then([&choosers](QWidget *chooser) {
            choosers << chooser->windowTitle();
            static_cast<QDialog *>(chooser)->reject();
        });
    }
    // Reads the state anew at each call, so the wait at the end sees changes as they come. With no
    // chooser opened the last entry is just "chooser " and matches no row.
    const auto facts = [&] {
        return QStringList{QString::number(RectCount) + u" areas"_s,
                           map->windowTitle().endsWith(u'%') ? u"zoomed"_s : u"actual size"_s,
                           map->Vertical ? u"portrait"_s : u"landscape"_s,
                           Loaded<frmMapAreaList>() ? u"list open"_s : u"list closed"_s,
                           u"chooser "_s + choosers.join(u", "_s)};
    };
    // The outcome must not hold beforehand, or the row would pass without the key doing anything.
    QVERIFY(!facts().contains(after));

    QTest::keyClick(list->lstAreas, key.key(), key.keyboardModifiers());
    QTRY_VERIFY2(facts().contains(after), qPrintable(facts().join(u"; "_s)));
}
