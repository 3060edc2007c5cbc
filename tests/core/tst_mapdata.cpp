/*
 * Checks that the numbers CornerNumbers gives for a row keep up with the corner texts in the
 * global Rects table. The test reads the numbers once, changes one text in the way its row names,
 * and reads them again, so a result remembered from the first reading would show up.
 */
#include "mapdata.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMapData : public QObject
{
    Q_OBJECT
private slots:
    void cornersFollowTheirTexts_data();
    void cornersFollowTheirTexts();
};

// One value for each way a text can change, including edits that never assign to the table row.
enum class Change { Assigned, AppendedTo, CharacterReplaced, Cleared, TableReset, CopiedFrom };
Q_DECLARE_METATYPE(Change)

void TestMapData::cornersFollowTheirTexts_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("x1");

    QTest::newRow("assigned") << Change::Assigned << 12.5;
    // The text starts as "10": adding a 5 makes 105, and replacing its first character with 7
    // makes 70.
    QTest::newRow("appended to in place") << Change::AppendedTo << 105.0;
    QTest::newRow("a character replaced") << Change::CharacterReplaced << 70.0;
    QTest::newRow("cleared") << Change::Cleared << 0.0;
    QTest::newRow("table reset") << Change::TableReset << 0.0;
    QTest::newRow("copied from another row") << Change::CopiedFrom << 300.0;
}

void TestMapData::cornersFollowTheirTexts()
{
    QFETCH(Change, change);
    QFETCH(double, x1);

    ResetMapData();
    Rects[1] = {u"10"_s, u"20"_s, u"110.25"_s, u"-7"_s};
    Rects[2][Col::X1] = u"300"_s;
    QCOMPARE(CornerNumbers(1).exact, (std::array<double, 4>{10, 20, 110.25, -7}));
    // 110.25 has an exact float form, so both precisions can be compared without a tolerance.
    QCOMPARE(CornerNumbers(1).single, (std::array<float, 4>{10, 20, 110.25f, -7}));

    QString &cell = Rects[1][Col::X1];
    switch (change) {
    case Change::Assigned:
        cell = u"12.5"_s;
        break;
    case Change::AppendedTo:
        cell.append(u'5');
        break;
    case Change::CharacterReplaced:
        cell[0] = u'7';
        break;
    case Change::Cleared:
        cell.clear();
        break;
    case Change::TableReset:
        ResetMapData();
        break;
    case Change::CopiedFrom:
        cell = Rects[2][Col::X1];
        break;
    }
    QCOMPARE(CornerNumbers(1).exact[Col::X1], x1);
    QCOMPARE(CornerNumbers(1).single[Col::X1], float(x1));
    // The neighbouring corner must keep its 20 unless the whole table was reset.
    QCOMPARE(CornerNumbers(1).exact[Col::Y1], change == Change::TableReset ? 0.0 : 20.0);
}

QTEST_APPLESS_MAIN(TestMapData)
#include "tst_mapdata.moc"
