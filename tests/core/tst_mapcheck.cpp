/*
 * Checks a map's areas through tables of test rows whose areas are written as short texts. A row's
 * texts become a numbered area list, CheckMap turns the list and a picture size into findings, and
 * the findings are flattened to strings so that a whole result, order included, is compared in one
 * step. The missing names travel in a column of their own. Tests of the tips, the count text and
 * the area under a pixel use the same area texts; the table test instead fills the global Rects
 * and RectCount, which it resets first.
 */
#include "mapcheck.h"
#include "mapdata.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// "name=x1,y1,x2,y2" for each area, numbered from 1 in turn.
QList<NamedArea> areasOf(const QStringList &texts)
{
    // Each text must hold an equals sign and four numbers, because the split position and the four
    // indexes are used unchecked.
    QList<NamedArea> areas;
    for (const QString &text : texts) {
        // The last equals sign is the split, so a name may contain one. A text such as
        // "=5,5,15,15" splits at 0 and yields an empty name, which the unnamed rows rely on.
        const qsizetype split = text.lastIndexOf(u'=');
        const QStringList n = text.sliced(split + 1).split(u',');
        // The size is read before the append, so the first area gets number 1. The numbers must
        // follow list order, since the expected texts refer to areas by them.
        areas.append({int(areas.size() + 1),
                      {n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()},
                      text.first(split)});
    }
    return areas;
}

/// One area in a cell of its own for each of the 23 names, touching its neighbours.
QStringList everyName()
{
    QStringList texts;
    for (const QString &name : HotspotNames()) {
        // The x comes from how many texts exist already: the first cell spans 0 to 10, the second
        // 10 to 20, and the 23rd ends at 230.
        const int x = int(texts.size()) * 10;
        texts << u"%1=%2,0,%3,10"_s.arg(name).arg(x).arg(x + 10);
    }
    return texts;
}

// These words are part of the expected strings in the rows, so changing one means changing the
// rows too. With no default case, a compiler can warn when a new kind is not handled here.
const char *kindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::Overlap:
        return "overlap";
    case FindingKind::ZeroSize:
        return "zero size";
    case FindingKind::OutsidePicture:
        return "outside";
    case FindingKind::DuplicateName:
        return "same name";
    case FindingKind::UnknownName:
        return "unknown name";
    case FindingKind::MissingNames:
        return "missing names";
    }
    return "";
}

/// "area kind [others]: reason" for each finding, the missing names left to their own column.
QStringList written(const QList<MapFinding> &findings)
{
    QStringList texts;
    for (const MapFinding &f : findings) {
        // This finding lists up to 23 names, which would swamp the other texts in a row; missingOf
        // hands them over separately.
        if (f.kind == FindingKind::MissingNames)
            continue;
        QStringList others;
        for (int n : f.others)
            others << QString::number(n);
        // The last three texts go in with one call, so a percent sign inside a reason is not taken
        // for a place marker. A finding with no other areas shows empty brackets, as in "1 zero
        // size []: Has zero width".
        texts << u"%1 %2 [%3]: %4"_s.arg(f.area).arg(QLatin1StringView(kindName(f.kind)),
                                                     others.join(u','), f.reason);
    }
    return texts;
}

// Takes the names from the first finding of that kind. An empty list is the answer when there is
// no such finding, which is how a row says that nothing is missing.
QStringList missingOf(const QList<MapFinding> &findings)
{
    for (const MapFinding &f : findings) {
        if (f.kind == FindingKind::MissingNames)
            return f.names;
    }
    return {};
}

// Starts from the full list and removes, so the result keeps the order of HotspotNames. That
// matters because the lists are compared element by element.
QStringList allBut(const QStringList &present)
{
    QStringList names = HotspotNames();
    for (const QString &name : present)
        names.removeAll(name);
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first supplies the rows for
// its namesake. The two must keep matching names.
class TestMapCheck : public QObject
{
    Q_OBJECT
private slots:
    void finds_data();
    void finds();
    void namesWhatIsMissing_data();
    void namesWhatIsMissing();
    void readsTheTable();
    void tipsAndCount();
    void takesFirstInList_data();
    void takesFirstInList();
};

// The values streamed into a row must follow the order and types of the columns declared here.
void TestMapCheck::finds_data()
{
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QStringList>("missing");

    // The last pixel is 230,100, so the 23 cells of everyName, ending at x 230, just fit.
    const QSize picture(231, 101);
    const QStringList mainPlay = allBut({u"main"_s, u"play"_s});

    QTest::newRow("every name, edges shared")
        << everyName() << picture << QStringList{} << QStringList{};
    QTest::newRow("no areas") << QStringList{} << picture << QStringList{} << HotspotNames();

    QTest::newRow("two overlap") << QStringList{u"main=0,0,10,10"_s, u"play=5,5,15,15"_s} << picture
                                 << QStringList{u"1 overlap [2]: Overlaps area 2 (play)"_s,
                                                u"2 overlap [1]: Overlaps area 1 (main)"_s}
                                 << mainPlay;
    // The corners may come in either order: main covers 0 to 10, play 5 to 15 and quit 8 to 20
    // both ways. All three share the square from 8 to 10, so each finding names the two others in
    // number order.
    QTest::newRow("three overlap, reversed corners")
        << QStringList{u"main=10,10,0,0"_s, u"play=15,15,5,5"_s, u"quit=8,20,20,8"_s} << picture
        << QStringList{u"1 overlap [2,3]: Overlaps areas 2 (play), 3 (quit)"_s,
                       u"2 overlap [1,3]: Overlaps areas 1 (main), 3 (quit)"_s,
                       u"3 overlap [1,2]: Overlaps areas 1 (main), 2 (play)"_s}
        << allBut({u"main"_s, u"play"_s, u"quit"_s});
    QTest::newRow("nested") << QStringList{u"main=0,0,100,100"_s, u"play=10,10,20,20"_s} << picture
                            << QStringList{u"1 overlap [2]: Overlaps area 2 (play)"_s,
                                           u"2 overlap [1]: Overlaps area 1 (main)"_s}
                            << mainPlay;
    // Play starts at 9 and main ends at 10, the smallest overlap whole numbers allow. In the next
    // row both meet at 10 and nothing is reported.
    QTest::newRow("one pixel deep")
        << QStringList{u"main=0,0,10,10"_s, u"play=9,9,20,20"_s} << picture
        << QStringList{u"1 overlap [2]: Overlaps area 2 (play)"_s,
                       u"2 overlap [1]: Overlaps area 1 (main)"_s}
        << mainPlay;
    QTest::newRow("touching at a corner") << QStringList{u"main=0,0,10,10"_s, u"play=10,10,20,20"_s}
                                          << picture << QStringList{} << mainPlay;
    QTest::newRow("apart") << QStringList{u"main=0,0,10,10"_s, u"play=11,0,20,10"_s} << picture
                           << QStringList{} << mainPlay;
    QTest::newRow("overlapping an unnamed area")
        << QStringList{u"main=0,0,10,10"_s, u"=5,5,15,15"_s} << picture
        << QStringList{u"1 overlap [2]: Overlaps area 2"_s,
                       u"2 overlap [1]: Overlaps area 1 (main)"_s,
                       u"2 unknown name []: Has no hotspot name"_s}
        << allBut({u"main"_s});

    QTest::newRow("zero width") << QStringList{u"main=5,0,5,10"_s} << picture
                                << QStringList{u"1 zero size []: Has zero width"_s}
                                << allBut({u"main"_s});
    QTest::newRow("zero height") << QStringList{u"main=0,7,10,7"_s} << picture
                                 << QStringList{u"1 zero size []: Has zero height"_s}
                                 << allBut({u"main"_s});
    // An area without size takes no part in overlaps, so main gets no finding although the point
    // lies within it. The name play still counts as present.
    QTest::newRow("a point inside another")
        << QStringList{u"main=0,0,10,10"_s, u"play=5,5,5,5"_s} << picture
        << QStringList{u"2 zero size []: Has zero width and height"_s} << mainPlay;

    // A corner at 230,100 is still inside. The next row moves one corner to x 231, given first to
    // show that reversed corners are handled here too.
    QTest::newRow("on the last pixels")
        << QStringList{u"main=0,0,230,100"_s} << picture << QStringList{} << allBut({u"main"_s});
    QTest::newRow("one pixel past the right")
        << QStringList{u"main=231,0,200,100"_s} << picture
        << QStringList{u"1 outside []: Lies partly outside the picture"_s} << allBut({u"main"_s});
    QTest::newRow("partly above") << QStringList{u"main=0,-1,10,10"_s} << picture
                                  << QStringList{u"1 outside []: Lies partly outside the picture"_s}
                                  << allBut({u"main"_s});
    QTest::newRow("wholly left") << QStringList{u"main=-20,0,-1,10"_s} << picture
                                 << QStringList{u"1 outside []: Lies outside the picture"_s}
                                 << allBut({u"main"_s});
    // Row 101 is the first below the picture, so nothing of the area is inside and the reason
    // drops the word "partly".
    QTest::newRow("wholly below") << QStringList{u"main=0,101,10,150"_s} << picture
                                  << QStringList{u"1 outside []: Lies outside the picture"_s}
                                  << allBut({u"main"_s});
    // A default QSize is invalid, standing for a picture whose size is unknown. The same area is
    // reported in the "wholly left" row, but here the outside check has nothing to measure
    // against.
    QTest::newRow("picture not known")
        << QStringList{u"main=-20,0,-1,10"_s} << QSize() << QStringList{} << allBut({u"main"_s});

    QTest::newRow("a name twice")
        << QStringList{u"play=0,0,10,10"_s, u"main=20,0,30,10"_s, u"play=40,0,50,10"_s} << picture
        << QStringList{u"1 same name [3]: The name play is also used by area 3"_s,
                       u"3 same name [1]: The name play is also used by area 1"_s}
        << mainPlay;
    QTest::newRow("a name three times")
        << QStringList{u"quit=0,0,10,10"_s, u"quit=20,0,30,10"_s, u"quit=40,0,50,10"_s} << picture
        << QStringList{u"1 same name [2,3]: The name quit is also used by areas 2, 3"_s,
                       u"2 same name [1,3]: The name quit is also used by areas 1, 3"_s,
                       u"3 same name [1,2]: The name quit is also used by areas 1, 2"_s}
        << allBut({u"quit"_s});
    // Empty names are not duplicates of each other; each area only gets the finding that it has no
    // name.
    QTest::newRow("unnamed twice") << QStringList{u"=0,0,10,10"_s, u"=20,0,30,10"_s} << picture
                                   << QStringList{u"1 unknown name []: Has no hotspot name"_s,
                                                  u"2 unknown name []: Has no hotspot name"_s}
                                   << HotspotNames();

    // Names match exactly: a capital or a trailing space makes a name unknown, though near enough
    // for a suggestion. Such names fill no place on the list, so all the hotspot names remain
    // missing. Two areas named button get both findings, same name before unknown name.
    QTest::newRow("names not on the list")
        << QStringList{u"Play=0,0,10,10"_s, u"quit =20,0,30,10"_s, u"button=40,0,50,10"_s,
                       u"button=60,0,70,10"_s}
        << picture
        << QStringList{u"1 unknown name []: \"Play\" is not a hotspot name; did you mean \"play\"?"_s,
                       u"2 unknown name []: \"quit \" is not a hotspot name; did you mean \"quit\"?"_s,
                       u"3 same name [4]: The name button is also used by area 4"_s,
                       u"3 unknown name []: \"button\" is not one of the hotspot names"_s,
                       u"4 same name [3]: The name button is also used by area 3"_s,
                       u"4 unknown name []: \"button\" is not one of the hotspot names"_s}
        << HotspotNames();

    // Fixes the order of findings within one area: size, then outside, then name. The second area
    // is a line at x 5 reaching down to 300, so it crosses the first area without an overlap being
    // reported.
    QTest::newRow("everything at once")
        << QStringList{u"main=0,0,10,10"_s, u"main=5,5,5,300"_s} << picture
        << QStringList{u"1 same name [2]: The name main is also used by area 2"_s,
                       u"2 zero size []: Has zero width"_s,
                       u"2 outside []: Lies partly outside the picture"_s,
                       u"2 same name [1]: The name main is also used by area 1"_s}
        << allBut({u"main"_s});
}

void TestMapCheck::finds()
{
    QFETCH(QStringList, areas);
    QFETCH(QSize, picture);
    QFETCH(QStringList, findings);
    QFETCH(QStringList, missing);

    const QList<MapFinding> found = CheckMap(areasOf(areas), picture);
    QCOMPARE(written(found), findings);
    QCOMPARE(missingOf(found), missing);
}

void TestMapCheck::namesWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("reason");

    QStringList named = everyName();
    // The row keeps its own copy of the list, so the removals below do not reach rows already
    // added. They take zonedown first and then zoneup, the last two names.
    QTest::newRow("none") << QStringList{} << u"None of the 23 hotspot names has an area"_s;
    named.removeLast();
    QTest::newRow("one") << named << u"No area for the hotspot name zonedown"_s;
    named.removeLast();
    QTest::newRow("two") << named << u"No area for 2 hotspot names: zoneup, zonedown"_s;
}

void TestMapCheck::namesWhatIsMissing()
{
    QFETCH(QStringList, areas);
    QFETCH(QString, reason);

    // The picture is far larger than the cells, which end at 230, so missing names are the only
    // finding to expect.
    const QList<MapFinding> found = CheckMap(areasOf(areas), QSize(1000, 1000));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.back().kind, FindingKind::MissingNames);
    // Areas are numbered from 1, so 0 marks a finding about the map as a whole.
    QCOMPARE(found.back().area, 0);
    QCOMPARE(found.back().reason, reason);
}

void TestMapCheck::readsTheTable()
{
    // The table is global, so it is emptied before rows are set. Row 0 is not filled: the areas
    // start at index 1.
    ResetMapData();
    Rects[1] = {u"10.5"_s, u"-0.5"_s, u"20"_s, u"30"_s, {}, {}, u"main"_s};
    Rects[2] = {u"0"_s, u"0"_s, u"1"_s, u"1"_s, {}, {}, u"quit"_s};
    // This row lies above the count of 2 and must not show up among the areas.
    Rects[3] = {u"5"_s, u"5"_s, u"6"_s, u"6"_s, {}, {}, u"left over"_s};
    RectCount = 2;

    const QList<NamedArea> areas = TableAreas();
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas[0].number, 1);
    // Halves round away from zero: 10.5 becomes 11 and -0.5 becomes -1.
    QCOMPARE(areas[0].corners, (PixelCorners{11, -1, 20, 30}));
    QCOMPARE(areas[0].name, u"main"_s);
    QCOMPARE(areas[1].number, 2);
    QCOMPARE(areas[1].name, u"quit"_s);

    // While the area limit's message is up the count stands one past the last row.
    RectCount = MaxRects + 1;
    // The reader has to stop at MaxRects whatever the count says, or it would take in a row that
    // does not exist.
    QCOMPARE(TableAreas().size(), MaxRects);
}

void TestMapCheck::tipsAndCount()
{
    // Gives four findings: the shared name for areas 1 and 2, the zero width of area 2, and the
    // names without an area.
    const QList<MapFinding> found = CheckMap(
        areasOf({u"main=0,0,10,10"_s, u"main=5,5,5,20"_s, u"play=30,0,40,10"_s}), QSize(50, 50));
    // A tip joins the reasons of one area, one to a line, in the order of the findings. Area 3 has
    // none and gets an empty text.
    QCOMPARE(AreaTip(found, 2), u"Has zero width\nThe name main is also used by area 1"_s);
    QCOMPARE(AreaTip(found, 3), QString());
    QCOMPARE(FindingCountText(found.size()), u"4 findings"_s);
    QCOMPARE(FindingCountText(1), u"1 finding"_s);
    QCOMPARE(FindingCountText(0), u"No findings"_s);
}

void TestMapCheck::takesFirstInList_data()
{
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("taken");

    const QStringList nested{u"main=0,0,100,100"_s, u"play=10,10,20,20"_s};
    QTest::newRow("inside the first") << nested << QPoint(50, 50) << 1;
    QTest::newRow("nested: the first still wins") << nested << QPoint(15, 15) << 1;
    // Swapping the list order changes which area is taken at 15,15, so position in the list
    // decides and not size.
    QTest::newRow("nested the other way")
        << QStringList{u"play=10,10,20,20"_s, u"main=0,0,100,100"_s} << QPoint(15, 15) << 1;
    // The second corner's pixel belongs to the area here, unlike in the overlap check, where areas
    // sharing an edge do not collide. At x 101 no area is hit and the answer is 0.
    QTest::newRow("on the second corner's pixel") << nested << QPoint(100, 100) << 1;
    QTest::newRow("one past it") << nested << QPoint(101, 100) << 0;
    QTest::newRow("reversed corners") << QStringList{u"quit=40,30,20,10"_s} << QPoint(20, 30) << 1;
    // An area of no width still takes the pixels on its line, so it can be hit at 5,10.
    QTest::newRow("zero wide holds its line")
        << QStringList{u"quit=5,0,5,10"_s} << QPoint(5, 10) << 1;
    QTest::newRow("none") << QStringList{} << QPoint(0, 0) << 0;
}

void TestMapCheck::takesFirstInList()
{
    QFETCH(QStringList, areas);
    QFETCH(QPoint, pixel);
    QFETCH(int, taken);

    QCOMPARE(AreaTakenAt(areasOf(areas), pixel), taken);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestMapCheck)
#include "tst_mapcheck.moc"
