/*
 * Checks the arrange commands, the duplicate offset and the conversion between stored corner texts
 * and whole pixels. Areas are written as short strings, parsed for the call and turned back into
 * text for the compare. The table of arrange cases is run once for each corner order, which shows
 * that a command works on an area's edges and still returns its corners in the order they came in.
 * Larger and incomplete selections have tests of their own.
 */
#include "arrange.h"
#include "mapdata.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ArrangeCommand)

namespace {

/// "x1,y1,x2,y2 x1,y1,x2,y2 ..." to corners, and back.
QList<PixelCorners> parsed(const QString &text)
{
    // Each area must have four numbers, as they are taken by index without a check.
    QList<PixelCorners> areas;
    for (const QString &area : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList n = area.split(u',');
        areas.append({n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()});
    }
    return areas;
}

QString written(const QList<PixelCorners> &areas)
{
    QStringList texts;
    for (const PixelCorners &c : areas)
        texts << u"%1,%2,%3,%4"_s.arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
    return texts.join(u' ');
}

// The corner orders an area can be drawn in; Mixed gives each area the next one in turn.
enum class Order { DownRight, UpLeft, DownLeft, UpRight, Mixed };

// Expects x1 <= x2 and y1 <= y2, as the cases are written. 30,5,50,15 becomes 50,5,30,15 for
// DownLeft: the same edges, started from the other side.
PixelCorners drawn(PixelCorners c, Order order)
{
    if (order == Order::UpLeft || order == Order::DownLeft)
        std::swap(c.x1, c.x2);
    if (order == Order::UpLeft || order == Order::UpRight)
        std::swap(c.y1, c.y2);
    return c;
}

QString drawn(const QString &text, Order order)
{
    QList<PixelCorners> areas = parsed(text);
    // Order(k % 4) relies on the four real orders having the values 0 to 3, with Mixed after them.
    // A fifth area would start again at DownRight.
    for (qsizetype k = 0; k < areas.size(); ++k)
        areas[k] = drawn(areas[k], order == Order::Mixed ? Order(k % 4) : order);
    return written(areas);
}

// Indexed by the value of Order, so both lists must keep the same sequence.
const char *const OrderNames[] = {"drawn down-right", "drawn up-left", "drawn down-left",
                                  "drawn up-right", "mixed corner orders"};

} // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in _data first to fill the
// table for the slot it is named after.
class TestArrange : public QObject
{
    Q_OBJECT
private slots:
    void arranges_data();
    void arranges();
    void distributesSixty();
    void needsEnoughAreas();
    void namesTheCommands();
    void duplicates();
    void wholeCorners_data();
    void wholeCorners();
};

void TestArrange::arranges_data()
{
    QTest::addColumn<ArrangeCommand>("command");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QString>("expected");

    using enum ArrangeCommand;
    // Widths 10, 20 and 7, heights 10, 10 and 20, inside the box 10,5 to 50,60. No single area
    // touches all four sides, so aligning to the first area instead of the box would show.
    const QString three = u"10,10,20,20 30,5,50,15 15,40,22,60"_s;
    struct Case
    {
        const char *name;
        ArrangeCommand command;
        QString areas;
        QString expected;
    };
    // Centres that fall between pixels round down. The box of the three areas has its vertical
    // centre at 32.5, so the tops 27.5 and 22.5 become 27 and 22. At the int extremes the centre
    // is -0.5 and a 10 wide area starts at -5.5, which becomes -6, not -5. The same-size commands
    // keep left and top and take the size of the first area in the list. Distributing sorts by
    // position, but the result stays in list order.
    const Case cases[] = {
        {"align left", AlignLeft, three, u"10,10,20,20 10,5,30,15 10,40,17,60"_s},
        {"align right", AlignRight, three, u"40,10,50,20 30,5,50,15 43,40,50,60"_s},
        {"align top", AlignTop, three, u"10,5,20,15 30,5,50,15 15,5,22,25"_s},
        {"align bottom", AlignBottom, three, u"10,50,20,60 30,50,50,60 15,40,22,60"_s},
        // The third is 7 wide: its centre cannot sit on 30 and goes to 29.5.
        {"align horizontal centres", AlignHorizontalCentres, three,
         u"25,10,35,20 20,5,40,15 26,40,33,60"_s},
        {"align vertical centres", AlignVerticalCentres, three,
         u"10,27,20,37 30,27,50,37 15,22,22,42"_s},
        {"align left, already aligned", AlignLeft, u"0,0,5,5 0,10,8,20"_s, u"0,0,5,5 0,10,8,20"_s},
        {"align left, negative corners", AlignLeft, u"-20,0,-10,5 5,10,8,20"_s,
         u"-20,0,-10,5 -20,10,-17,20"_s},
        {"align right, zero-size areas", AlignRight, u"3,3,3,3 9,0,9,4"_s, u"9,3,9,3 9,0,9,4"_s},
        {"align left, int extremes", AlignLeft,
         u"-2147483648,0,-2147483638,1 2147483637,0,2147483647,1"_s,
         u"-2147483648,0,-2147483638,1 -2147483648,0,-2147483638,1"_s},
        {"align centres, int extremes", AlignHorizontalCentres,
         u"-2147483648,0,-2147483638,1 2147483637,0,2147483647,1"_s, u"-6,0,4,1 -6,0,4,1"_s},
        {"same width", SameWidth, three, u"10,10,20,20 30,5,40,15 15,40,25,60"_s},
        {"same height", SameHeight, three, u"10,10,20,20 30,5,50,15 15,40,22,50"_s},
        {"same size", SameSize, three, u"10,10,20,20 30,5,40,15 15,40,25,50"_s},
        {"same size as a zero-size first", SameSize, u"7,7,7,7 0,0,10,10"_s, u"7,7,7,7 0,0,0,0"_s},
        // Chosen out of order: the first and last by left edge stay, 35 free pixels make
        // gaps of 12, 12 and 11.
        {"distribute horizontally, remainder to the first gaps", DistributeHorizontally,
         u"60,5,70,15 13,0,23,10 0,2,10,12 30,9,35,19"_s,
         u"60,5,70,15 22,0,32,10 0,2,10,12 44,9,49,19"_s},
        {"distribute vertically, remainder to the first gaps", DistributeVertically,
         u"5,60,15,70 0,13,10,23 2,0,12,10 9,30,19,35"_s,
         u"5,60,15,70 0,22,10,32 2,0,12,10 9,44,19,49"_s},
        {"distribute, already even", DistributeHorizontally, u"0,0,10,10 20,0,30,10 40,0,50,10"_s,
         u"0,0,10,10 20,0,30,10 40,0,50,10"_s},
        {"distribute, wider than the span", DistributeHorizontally,
         u"0,0,30,10 5,0,35,10 20,0,50,10"_s, u"0,0,30,10 10,0,40,10 20,0,50,10"_s},
        // 39 pixels short over two gaps: -19 and -20, the extra pixel to the first.
        {"distribute, negative gaps with a remainder", DistributeHorizontally,
         u"0,0,30,10 5,0,35,10 21,0,51,10"_s, u"0,0,30,10 11,0,41,10 21,0,51,10"_s},
        {"distribute, equal left edges narrower first", DistributeHorizontally,
         u"0,0,20,10 0,0,10,10 50,0,60,10"_s, u"20,0,40,10 0,0,10,10 50,0,60,10"_s},
        {"distribute zero-size areas", DistributeVertically, u"0,0,0,0 0,5,0,5 0,20,0,20"_s,
         u"0,0,0,0 0,10,0,10 0,20,0,20"_s},
    };
    for (const Case &c : cases) {
        // The expected areas are redrawn in the same order as the input, so a command that
        // normalised the corners would fail in every order but the first.
        for (int order = 0; order <= int(Order::Mixed); ++order)
            QTest::addRow("%s, %s", c.name, OrderNames[order])
                << c.command << drawn(c.areas, Order(order)) << drawn(c.expected, Order(order));
    }
}

void TestArrange::arranges()
{
    QFETCH(ArrangeCommand, command);
    QFETCH(QString, areas);
    QFETCH(QString, expected);

    // Compared as text, so a failure prints the coordinates.
    QCOMPARE(written(Arrange(command, parsed(areas))), expected);
}

void TestArrange::distributesSixty()
{
    QList<PixelCorners> areas;
    for (int k = 0; k < MaxRects; ++k) {
        // 37 steps through the range and wraps at 1000, so list order and left-to-right order
        // differ: k = 27 starts at 1026, k = 28 at 64.
        const int left = (k * 37) % 1000 + k; // unevenly spread, no two alike
        const int width = 3 + k % 7;
        // Odd areas have x1 on the right, even ones have y1 at the bottom. Position must therefore
        // be read through left() and right(), not x1 and x2.
        areas.append(k % 2 ? PixelCorners{left + width, 0, left, 9}
                           : PixelCorners{left, 9, left + width, 0});
    }
    const QList<PixelCorners> spread = Arrange(ArrangeCommand::DistributeHorizontally, areas);
    QCOMPARE(spread.size(), areas.size());

    // Indices are sorted rather than areas, so that one order serves both the input and the
    // result. Sorting by left edge alone is enough because no two are equal.
    QList<qsizetype> order(areas.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return areas[a].left() < areas[b].left(); });
    // The outermost areas set the span and must not move.
    QCOMPARE(spread[order.front()], areas[order.front()]);
    QCOMPARE(spread[order.back()], areas[order.back()]);
    QList<int> gaps;
    for (qsizetype k = 0; k < order.size(); ++k) {
        const PixelCorners &before = areas[order[k]];
        const PixelCorners &after = spread[order[k]];
        // The signed difference checks the width and the drawing direction at once.
        QCOMPARE(after.x1 - after.x2, before.x1 - before.x2);
        QCOMPARE(after.y1, before.y1);
        QCOMPARE(after.y2, before.y2);
        if (k > 0)
            gaps << after.left() - spread[order[k - 1]].right();
    }
    // Read backwards the gaps must not shrink, so from left to right they never grow. The first is
    // then the largest and the last the smallest, and the next check bounds the difference between
    // any two. Together they put the spare pixels in the first gaps.
    QVERIFY(std::is_sorted(gaps.rbegin(), gaps.rend()));
    QVERIFY(gaps.front() - gaps.back() <= 1);
}

void TestArrange::needsEnoughAreas()
{
    // The areas differ in edges, centres and sizes, so that each command changes something once it
    // has enough of them. A selection already in place would make the inequality below fail.
    const QList<PixelCorners> areas = parsed(u"0,0,10,10 30,30,35,50 70,0,80,4"_s);
    for (ArrangeCommand command : ArrangeCommands) {
        // One area short of the minimum, the list must come back unchanged.
        const QList<PixelCorners> tooFew = areas.first(MinimumAreas(command) - 1);
        QCOMPARE(Arrange(command, tooFew), tooFew);
        QVERIFY(Arrange(command, areas.first(MinimumAreas(command))) !=
                areas.first(MinimumAreas(command)));
    }
    // The loop takes MinimumAreas at its word; these fix the numbers. Distributing needs three, as
    // with two both are ends and nothing lies between.
    QCOMPARE(MinimumAreas(ArrangeCommand::AlignLeft), 2);
    QCOMPARE(MinimumAreas(ArrangeCommand::SameSize), 2);
    QCOMPARE(MinimumAreas(ArrangeCommand::DistributeVertically), 3);
}

void TestArrange::namesTheCommands()
{
    QStringList names;
    for (ArrangeCommand command : ArrangeCommands)
        names << ArrangeCommandName(command);
    // Comparing whole lists also fixes the order of ArrangeCommands.
    QCOMPARE(names,
             (QStringList{u"Align Left"_s, u"Align Right"_s, u"Align Top"_s, u"Align Bottom"_s,
                          u"Align Horizontal Centres"_s, u"Align Vertical Centres"_s,
                          u"Same Width"_s, u"Same Height"_s, u"Same Size"_s,
                          u"Distribute Horizontally"_s, u"Distribute Vertically"_s}));
}

void TestArrange::duplicates()
{
    // Each copy lies 8 pixels right and 8 down. The second area keeps its reversed corners and the
    // third its zero size.
    QCOMPARE(written(Duplicated(parsed(u"10,10,20,20 50,40,30,5 -9,-9,-9,-9"_s))),
             u"18,18,28,28 58,48,38,13 -1,-1,-1,-1"_s);
}

void TestArrange::wholeCorners_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << QStringList{u"10"_s, u"20"_s, u"5"_s, u"0"_s} << u"10,20,5,0"_s;
    QTest::newRow("decimal, to the nearest")
        << QStringList{u"10.7"_s, u"20.5"_s, u"5.0001"_s, u"0.999"_s} << u"11,21,5,1"_s;
    QTest::newRow("negative, halves away from zero")
        << QStringList{u"-7"_s, u"-2.5"_s, u"-0.5"_s, u"-0"_s} << u"-7,-3,-1,0"_s;
    // 2147483647.5 would round to 2147483648, one past the int range, so it is clamped too.
    QTest::newRow("beyond int, clamped")
        << QStringList{u"99999999999"_s, u"-99999999999"_s, u"2147483647.5"_s, u"1"_s}
        << u"2147483647,-2147483648,2147483647,1"_s;
    // A text without a usable number gives 0 and does not disturb the other corners: the last is
    // still 3.
    QTest::newRow("no number") << QStringList{u""_s, u"nan"_s, u"x"_s, u"3"_s} << u"0,0,0,3"_s;
}

void TestArrange::wholeCorners()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);

    // Rects is shared state, so each row of the table starts from a reset map.
    ResetMapData();
    for (int k = 0; k < 4; ++k)
        Rects[1][k] = texts[k];
    const PixelCorners corners = RowCorners(1);
    QCOMPARE(written({corners}), expected);

    // Storing writes the rounded numbers, not the original texts: 10.7 comes back as 11.
    const std::array<QString, 4> stored = CornerTexts(corners);
    QCOMPARE(QStringList(stored.begin(), stored.end()).join(u','), expected);
}

// Runs without an application object. The moc file is included below because the Q_OBJECT class is
// defined in this source file, not in a header.
QTEST_APPLESS_MAIN(TestArrange)
#include "tst_arrange.moc"
