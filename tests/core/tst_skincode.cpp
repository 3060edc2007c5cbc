/*
 * Checks that the skin code text built from the global map data is right to the character, and
 * that the hotspot box is filled in a fixed order. Tests write MapInfo, Rects and RectCount, then
 * compare what HeaderLines(), ImageLine() and AreaLines() return with text spelled out here.
 * Because those globals are shared, init() has to reset them before each test and each data row.
 * FillHotspots() runs on a recording box, so no widget is needed.
 */
#include "mapdata.h"
#include "skincode.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Area
{
    QString x1, y1, x2, y2, hotspot;
};

// Rows count from 1: with RectCount = 2, rows 1 and 2 are written out. RectCount is not touched
// here, so the caller sets it separately.
void storeArea(int row, const Area &area)
{
    Rects[row][Col::X1] = area.x1;
    Rects[row][Col::Y1] = area.y1;
    Rects[row][Col::X2] = area.x2;
    Rects[row][Col::Y2] = area.y2;
    Rects[row][Col::Hotspot] = area.hotspot;
}

QString fullCode()
{
    return HeaderLines() + ImageLine() + AreaLines();
}

// Four line ends: three comment lines and an empty one. PLINDAR_CONTACT has to be a string
// literal, as QStringLiteral takes nothing else.
const QString Credits = u";Varnok Plindar Maker (BETA)\r\n;Coded By: Quessel\r\n;"_s +
                        QStringLiteral(PLINDAR_CONTACT) + u"\r\n\r\n"_s;

/// Records what FillHotspots does to a box, in order.
struct FakeBox
{
    QStringList items;
    // Starts at -1 so that selecting entry 0 can be told from no selection at all.
    int current = -1;
    QStringList calls;

    // FillHotspots() may use nothing of the box beyond the members here, or this test no longer
    // compiles.
    void addItem(const QString &text)
    {
        items << text;
        calls << u"add"_s;
    }
    void setCurrentIndex(int index)
    {
        current = index;
        calls << u"select %1"_s.arg(index);
    }
};

} // namespace

class tst_SkinCode : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetMapData(); }

    void workedExample()
    {
        MapInfo[1] = u"bg.jpg"_s;
        MapInfo[2] = u"skinner"_s;
        RectCount = 2;
        storeArea(1, {u"10"_s, u"12"_s, u"200"_s, u"80"_s, u"main"_s});
        storeArea(2, {u"220"_s, u"300"_s, u"260"_s, u"330"_s, u"quit"_s});

        QCOMPARE(fullCode(), Credits + u";Img SRC:\"bg.jpg\" Made By:skinner\r\n"
                                       "main = (10,12,200,80)\r\n"
                                       "quit = (220,300,260,330)\r\n"_s);
        QCOMPARE(ContactAddress(), QStringLiteral(PLINDAR_CONTACT));
        QCOMPARE(NewLine(), u"\r\n"_s);
        QCOMPARE(Quote(), u"\""_s);
    }

    void pieces_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QList<Area>>("areas"); // rows 1.. in order
        // Becomes RectCount. It is kept apart from the number of areas so that rows can be stored
        // above the count, such as 3 areas with a count of 2.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected"); // everything after the credit lines

        const Area main{u"10"_s, u"12"_s, u"200"_s, u"80"_s, u"main"_s};
        const Area quit{u"220"_s, u"300"_s, u"260"_s, u"330"_s, u"quit"_s};
        const QString image = u";Img SRC:\"bg.jpg\" Made By:skinner\r\n"_s;

        QTest::newRow("no areas") << u"skinner"_s << QList<Area>{} << 0 << image;
        QTest::newRow("empty author")
            << QString() << QList<Area>{} << 0 << u";Img SRC:\"bg.jpg\" Made By:\r\n"_s;
        QTest::newRow("empty hotspot name")
            << u"skinner"_s << QList<Area>{{u"1"_s, u"2"_s, u"3"_s, u"4"_s, QString()}} << 1
            << image + u" = (1,2,3,4)\r\n"_s;
        QTest::newRow("hand-typed hotspot name")
            << u"skinner"_s << QList<Area>{{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u" my spot "_s}} << 1
            << image + u" my spot  = (1,2,3,4)\r\n"_s;
        // Corners are written in stored order, not sorted: 200,80 stays before 10,12.
        QTest::newRow("reversed corners")
            << u"skinner"_s << QList<Area>{{u"200"_s, u"80"_s, u"10"_s, u"12"_s, u"main"_s}} << 1
            << image + u"main = (200,80,10,12)\r\n"_s;
        QTest::newRow("fractional second corner as stored")
            << u"skinner"_s << QList<Area>{{u"10"_s, u"12"_s, u"200.5"_s, u"80.25"_s, u"main"_s}}
            << 1 << image + u"main = (10,12,200.5,80.25)\r\n"_s;
        // Cancel empties the newest row's corners but leaves its name behind.
        QTest::newRow("cancelled newest area")
            << u"skinner"_s
            << QList<Area>{main, quit, {QString(), QString(), QString(), QString(), u"play"_s}} << 2
            << image + u"main = (10,12,200,80)\r\nquit = (220,300,260,330)\r\n"_s;
        QTest::newRow("old rows above the count after a new map")
            << u"skinner"_s << QList<Area>{main, quit} << 0 << image;
    }

    void pieces()
    {
        QFETCH(QString, author);
        QFETCH(QList<Area>, areas);
        QFETCH(int, count);
        QFETCH(QString, expected);

        MapInfo[1] = u"bg.jpg"_s;
        MapInfo[2] = author;
        for (int i = 0; i < areas.size(); ++i)
            storeArea(i + 1, areas[i]);
        RectCount = std::uint8_t(count);

        QCOMPARE(HeaderLines(), Credits);
        QCOMPARE(ImageLine() + AreaLines(), expected);
        QCOMPARE(fullCode(), Credits + expected);
    }

    void sixtyAreasInRowOrder()
    {
        RectCount = MaxRects;
        QString expected;
        for (int n = 1; n <= MaxRects; ++n) {
            // The modulo keeps the index inside the list whatever its length, so names may repeat
            // between areas.
            const QString name = HotspotNames()[n % HotspotNames().size()];
            storeArea(n, {QString::number(n), u"0"_s, u"1"_s, QString::number(600 - n), name});
            // arg() binds to the literal alone, before name is joined, so a name is never searched
            // for place markers. For n = 1 the tail is " = (1,0,1,599)".
            expected += name + u" = (%1,0,1,%2)\r\n"_s.arg(n).arg(600 - n);
        }
        QCOMPARE(AreaLines(), expected);
        // Five line ends come before the areas, four from the credits and one from the image line;
        // each area adds one.
        QCOMPARE(fullCode().count(u"\r\n"_s), 5 + MaxRects);
    }

    void fillHotspots_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("empty box") << QStringList();
        QTest::newRow("box with an entry, not cleared") << QStringList{u"old"_s};
    }

    void fillHotspots()
    {
        QFETCH(QStringList, before);
        FakeBox box;
        box.items = before;

        FillHotspots(box);

        const QStringList names{
            u"main"_s,    u"profbox"_s,  u"proftext"_s, u"infobox"_s, u"zonebox"_s, u"zonetext"_s,
            u"shipbox"_s, u"spectate"_s, u"ship1"_s,    u"ship2"_s,   u"ship3"_s,   u"ship4"_s,
            u"ship5"_s,   u"ship6"_s,    u"ship7"_s,    u"ship8"_s,   u"profile"_s, u"play"_s,
            u"quit"_s,    u"trace"_s,    u"zones"_s,    u"zoneup"_s,  u"zonedown"_s};
        // New names go after entries already there, so in the second data row index 0 is "old",
        // not "main".
        QCOMPARE(box.items, before + names);
        QCOMPARE(box.current, 0);
        // 23 names added and one selection, which has to come last.
        QCOMPARE(box.calls.size(), 24);
        QCOMPARE(box.calls.last(), u"select 0"_s);
    }
};

QTEST_APPLESS_MAIN(tst_SkinCode)
#include "tst_skincode.moc"
