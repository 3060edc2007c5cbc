/*
 * Runs edits on a three-area map and checks what each leaves in the area table, the code pane and
 * the undo stack. Each data row carries its edit as a function, so one test body serves a whole
 * group: edits that must record a single step, and edits that must record none. The table, its
 * count and the colour are globals shared with MapDocument, so they are reset around each row.
 */
#include "mapdocument.h"

#include "mapdata.h"
#include "skincode.h"

#include <QTest>
#include <QTextDocument>
#include <QUndoStack>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Edit = std::function<void(MapDocument &)>;

/// Each area as "x1 y1 x2 y2 name".
QStringList Areas()
{
    QStringList areas;
    // Areas are numbered from 1, so the loop starts there and includes RectCount. The numbers
    // given to renameArea, nudge and the like count the same way.
    for (int n = 1; n <= RectCount; ++n)
        areas.append(QStringList{Rects[n][Col::X1], Rects[n][Col::Y1], Rects[n][Col::X2],
                                 Rects[n][Col::Y2], Rects[n][Col::Hotspot]}
                         .join(u' '));
    return areas;
}

// Columns not set here stay empty strings. Corners are whole numbers; a row that needs a fraction
// such as 3.5 passes its strings directly.
std::array<QString, RectColumns> Row(int x1, int y1, int x2, int y2, const QString &name)
{
    std::array<QString, RectColumns> row;
    row[Col::X1] = QString::number(x1);
    row[Col::Y1] = QString::number(y1);
    row[Col::X2] = QString::number(x2);
    row[Col::Y2] = QString::number(y2);
    row[Col::Hotspot] = name;
    return row;
}

} // namespace

// Qt Test calls init and cleanup around each data row, so no row sees the edits of another.
class tst_MapEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void edit_data();
    void edit();
    void editChangingNothing_data();
    void editChangingNothing();

private:
    QTextDocument *code = nullptr;
    MapDocument *document = nullptr;
};

void tst_MapEdits::init()
{
    // The globals must be empty before the document fills them. After the opening below, the map
    // counts as saved and the undo stack is empty, which both tests rely on.
    ResetMapData();
    code = new QTextDocument(this);
    document = new MapDocument(code, this);
    document->newPicture(u"/skins/skin.bmp"_s, u"skin.bmp"_s);
    document->openSkinCode(u"/skins/skin.txt"_s, u"Author"_s,
                           {Row(10, 10, 20, 20, u"play"_s), Row(30, 15, 50, 25, u"quit"_s),
                            Row(60, 5, 70, 30, u"main"_s)},
                           0x00ff00);
}

void tst_MapEdits::cleanup()
{
    // The document was built on the text document, so it goes first. Deleting both here keeps them
    // from piling up under the test object, their parent.
    delete document;
    delete code;
    ResetMapData();
}

void tst_MapEdits::edit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("step");
    const QString play = u"10 10 20 20 play"_s;
    const QString quit = u"30 15 50 25 quit"_s;
    const QString main = u"60 5 70 30 main"_s;

    QTest::newRow("rename") << Edit([](MapDocument &d) {
        d.renameArea(2, {{Col::Hotspot, u"trace"_s}});
    }) << QStringList{play, u"30 15 50 25 trace"_s, main}
                            << u"Rename Area"_s;
    QTest::newRow("new area") << Edit([](MapDocument &d) {
        d.beginBand(0x0000ff);
        QVERIFY(d.beginArea({u"1"_s, u"2"_s, u"3.5"_s, u"4"_s}));
        d.nameArea({{Col::Hotspot, u"zones"_s}});
    }) << QStringList{play, quit, main, u"1 2 3.5 4 zones"_s}
                              << u"New Area"_s;
    // Corners are absolute, not offsets: the second call alone decides where play ends, at 12 11
    // 22 21. Both moves together must make one step.
    QTest::newRow("drag") << Edit([](MapDocument &d) {
        d.beginDrag();
        d.dragCorners({{1, {11, 10, 21, 20}}});
        d.dragCorners({{1, {12, 11, 22, 21}}});
        d.endDrag(u"Move Areas"_s);
    }) << QStringList{u"12 11 22 21 play"_s, quit, main}
                          << u"Move Areas"_s;
    QTest::newRow("nudge") << Edit([](MapDocument &d) {
        d.nudge({{3, {60, 5, 71, 30}}}, u"Resize Area"_s, MapDocument::Step::StartsRun);
    }) << QStringList{play, quit, u"60 5 71 30 main"_s}
                           << u"Resize Area"_s;
    // Aligning keeps the heights: quit goes from 15-25 to 5-15, still 10 high.
    QTest::newRow("arrange") << Edit([](MapDocument &d) {
        d.arrange(u"Align Top"_s, {{1, {10, 5, 20, 15}}, {2, {30, 5, 50, 15}}});
    }) << QStringList{u"10 5 20 15 play"_s, u"30 5 50 15 quit"_s, main}
                             << u"Align Top"_s;
    QTest::newRow("add areas") << Edit([](MapDocument &d) {
        QVERIFY(d.addAreas({Row(18, 18, 28, 28, u"play"_s)}, u"Duplicate Area"_s));
        QCOMPARE(d.chosen(), QList<int>{4});
    }) << QStringList{play, quit, main, u"18 18 28 28 play"_s}
                               << u"Duplicate Area"_s;
    // Area 3 moves down to number 2, so the table has no gap.
    QTest::newRow("delete") << Edit([](MapDocument &d) { d.deleteAreas({2}); })
                            << QStringList{play, main} << u"Delete Area"_s;
    QTest::newRow("alignment, one area") << Edit([](MapDocument &d) {
        d.beginAlignment();
        d.alignCorner(2, Col::X1, 33);
        d.endAlignment(false);
    }) << QStringList{play, u"33 15 50 25 quit"_s, main}
                                         << u"Alignment"_s;
    // Area 0 stands for every area: the Y2 values 20, 25 and 30 all become 40.
    QTest::newRow("alignment, every area") << Edit([](MapDocument &d) {
        d.beginAlignment();
        d.alignCorner(0, Col::Y2, 40);
        d.endAlignment(false);
    }) << QStringList{u"10 10 20 40 play"_s, u"30 15 50 40 quit"_s, u"60 5 70 40 main"_s}
                                           << u"Alignment"_s;
}

// Each edit writes the table and the pane, records one named step and leaves the map unsaved;
// undo and redo give back the map before and after it, byte for byte.
void tst_MapEdits::edit()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, areas);
    QFETCH(QString, step);
    const MapRecord before = document->record();
    // Checked first, so that the unsaved state found after the edit is the edit's own doing.
    QVERIFY(!document->hasUnsavedChanges());

    edit(*document);
    QCOMPARE(Areas(), areas);
    // The pane shows the saved lines with plain line ends.
    QCOMPARE(code->toPlainText(),
             QString(HeaderLines() + ImageLine() + AreaLines()).replace(u"\r\n"_s, u"\n"_s));
    QVERIFY(code->toPlainText().contains(u"Author"_s));
    QCOMPARE(document->undoStack()->count(), 1);
    QCOMPARE(document->undoStack()->undoText(), step);
    QVERIFY(document->hasUnsavedChanges());
    // Taken before undo, as redo must return to exactly this record.
    const MapRecord after = document->record();

    document->undoStack()->undo();
    QVERIFY(document->record() == before);
    QVERIFY(!document->hasUnsavedChanges());
    document->undoStack()->redo();
    QVERIFY(document->record() == after);
    QCOMPARE(Areas(), areas);
}

void tst_MapEdits::editChangingNothing_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("rename to the same name") << Edit([](MapDocument &d) {
        d.renameArea(2, {{Col::Hotspot, u"quit"_s}});
    });
    QTest::newRow("new area given up") << Edit([](MapDocument &d) {
        d.beginBand(0x0000ff);
        QVERIFY(d.beginArea({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        // The new area is already in the table while it awaits its name, so giving it up has to
        // take it out again.
        QCOMPARE(int(RectCount), 4);
        d.giveUpArea();
        d.giveUpBand();
    });
    QTest::newRow("band given up") << Edit([](MapDocument &d) {
        d.beginBand(0x0000ff);
        // The band changes the global colour from 0x00ff00 at once; giving it up must restore it.
        QCOMPARE(RectColor, 0x0000ff);
        d.giveUpBand();
    });
    QTest::newRow("drag back where it began") << Edit([](MapDocument &d) {
        d.beginDrag();
        d.dragCorners({{1, {11, 10, 21, 20}}});
        // Area 1 returns to 10 10 20 20, so endDrag finds nothing to record although it is given a
        // step name.
        d.dragBack({1});
        d.endDrag(u"Move Areas"_s);
    });
    QTest::newRow("drag given up") << Edit([](MapDocument &d) {
        d.beginDrag();
        d.dragCorners({{1, {11, 10, 21, 20}}});
        d.giveUpDrag();
    });
    QTest::newRow("alignment closed untouched") << Edit([](MapDocument &d) {
        d.beginAlignment();
        d.endAlignment(false);
    });
    QTest::newRow("alignment cancelled untouched") << Edit([](MapDocument &d) {
        d.beginAlignment();
        d.endAlignment(true);
    });
    QTest::newRow("paste past sixty areas") << Edit([](MapDocument &d) {
        // With the three areas present this makes MaxRects + 1, one too many. The whole paste is
        // refused, not just the surplus row.
        QList<std::array<QString, RectColumns>> rows(MaxRects - 2, Row(1, 1, 2, 2, u"x"_s));
        QVERIFY(!d.addAreas(rows, u"Paste Areas"_s));
    });
}

// An edit that leaves the map as it was records no step, and text typed into the pane stays.
void tst_MapEdits::editChangingNothing()
{
    QFETCH(Edit, edit);
    const QStringList areas = Areas();
    const std::int32_t color = RectColor;
    // This extra line is in no area, so an edit that rewrote the pane from the table would lose
    // it.
    const QString typed = code->toPlainText() + u"typed by the author\n"_s;
    code->setPlainText(typed);

    edit(*document);
    QCOMPARE(Areas(), areas);
    QCOMPARE(RectColor, color);
    QCOMPARE(code->toPlainText(), typed);
    QCOMPARE(document->undoStack()->count(), 0);
}

QTEST_MAIN(tst_MapEdits)
#include "tst_mapedits.moc"
