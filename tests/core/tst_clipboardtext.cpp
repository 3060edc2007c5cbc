/*
 * Checks the text form in which areas travel over the clipboard: areas are written out as lines,
 * such lines are parsed back into areas plus a count of skipped lines, and the parse result is
 * turned into a sentence for the user. The round trip fills the global area table first; the other
 * two tests take plain text from tables of rows.
 */
#include "mapdata.h"
#include "skincode.h"
#include "skincodereader.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// "name|x1|y1|x2|y2" for each area, to compare in one go.
QStringList areaTexts(const QList<SkinCodeArea> &areas)
{
    QStringList texts;
    for (const SkinCodeArea &area : areas)
        texts << area.name + u'|' +
                     QStringList(area.corners.begin(), area.corners.end()).join(u'|');
    return texts;
}

} // namespace

class TestClipboardText : public QObject
{
    Q_OBJECT
private slots:
    void copiedLinesReadBack();
    // Qt Test pairs a _data slot with the slot of the same name and runs that one once per row.
    void readsAreaLines_data();
    void readsAreaLines();
    void summarisesPaste_data();
    void summarisesPaste();
};

void TestClipboardText::copiedLinesReadBack()
{
    ResetMapData();
    // Entries 1 to 3 are filled and RectCount is set to match. The second name holds the separator
    // " = (" itself, and the third area has no name.
    Rects[1] = {u"10"_s, u"12"_s, u"200"_s, u"80"_s, {}, {}, u"main"_s};
    Rects[2] = {u"260.5"_s, u"330"_s, u"-4"_s, u"300"_s, {}, {}, u"a = (b"_s};
    Rects[3] = {u"0"_s, u"0"_s, u"0"_s, u"0"_s, {}, {}, QString()};
    RectCount = 3;

    // Lines come out in the order asked for, 3, 1, 2, not in table order; the nameless area still
    // gets its separator, so its line starts with a blank.
    const QString text = AreaLinesOf({3, 1, 2});
    QCOMPARE(text, u" = (0,0,0,0)\r\nmain = (10,12,200,80)\r\na = (b = (260.5,330,-4,300)\r\n"_s);

    // For "a = (b = (260.5,330,-4,300)" to give back the name "a = (b", the split has to be at the
    // last " = (", not the first.
    const PastedAreas pasted = ReadAreaLines(text);
    QCOMPARE(areaTexts(pasted.areas),
             (QStringList{u"|0|0|0|0"_s, u"main|10|12|200|80"_s, u"a = (b|260.5|330|-4|300"_s}));
    QCOMPARE(pasted.skippedLines, 0);
    QCOMPARE(AreaLinesOf({}), QString());
}

void TestClipboardText::readsAreaLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<int>("skipped");

    const QStringList two{u"main|10|12|200|80"_s, u"quit|220|300|260|330"_s};
    // Four non-blank lines begin with a semicolon and count as skipped; the blank line between
    // them does not.
    QTest::newRow("a whole skin code")
        << u";Varnok Plindar Maker (BETA)\r\n;Coded By: Quessel\r\n;a@b.c\r\n\r\n"
           u";Img SRC:\"bg.jpg\" Made By:skinner\r\nmain = (10,12,200,80)\r\n"
           u"quit = (220,300,260,330)\r\n"_s
        << two << 4;
    QTest::newRow("LF alone, no last line end")
        << u"main = (10,12,200,80)\nquit = (220,300,260,330)"_s << two << 0;
    QTest::newRow("CR alone, blank lines between")
        << u"\r\rmain = (10,12,200,80)\r \t\rquit = (220,300,260,330)\r"_s << two << 0;
    QTest::newRow("blanks around the corners")
        << u"main = ( 10 , 12,200 ,80 ) \r\n"_s << QStringList{u"main|10|12|200|80"_s} << 0;
    QTest::newRow("among prose") << u"Here are the buttons:\nmain = (10,12,200,80)\nthanks\n"_s
                                 << QStringList{u"main|10|12|200|80"_s} << 2;
    QTest::newRow("prose only") << u"Dear author,\nthe play button is off.\n"_s << QStringList{}
                                << 2;
    // Each line misses by one thing: a fourth corner, a numeric corner, the equals sign, the
    // closing bracket.
    QTest::newRow("nearly area lines")
        << u"main = (10,12,200)\nmain = (10,12,200,8x)\nmain (10,12,200,80)\nmain = (1,2,3,4"_s
        << QStringList{} << 4;
    QTest::newRow("empty") << QString() << QStringList{} << 0;
}

void TestClipboardText::readsAreaLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, areas);
    QFETCH(int, skipped);

    const PastedAreas pasted = ReadAreaLines(text);
    QCOMPARE(areaTexts(pasted.areas), areas);
    QCOMPARE(pasted.skippedLines, skipped);
}

void TestClipboardText::summarisesPaste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("summary");

    QTest::newRow("no area lines")
        << u"hello\n"_s
        << u"Nothing pasted: the clipboard holds no area lines (name = (x1,y1,x2,y2))."_s;
    QTest::newRow("one") << u"main = (1,2,3,4)"_s << u"Pasted 1 area."_s;
    QTest::newRow("two, one line left out")
        << u"main = (1,2,3,4)\nplay = (1,2,3,4)\nhello"_s
        << u"Pasted 2 areas; 1 line that is not an area line was left out."_s;
    QTest::newRow("lines left out")
        << u"a\nmain = (1,2,3,4)\nb"_s
        << u"Pasted 1 area; 2 lines that are not area lines were left out."_s;
    QTest::newRow("a NUL in a name")
        << u"main = (1,2,3,4)\nma\0in = (1,2,3,4)"_s
        << u"Pasted 1 area; line 2 was left out: its name holds the control character 0x00."_s;
    QTest::newRow("a line separator in a name")
        << u"a\u2028b = (1,2,3,4)\nx"_s
        << u"Nothing pasted: line 1 was left out: its name holds the control character "
           u"0x2028."_s;
    QTest::newRow("a name of 1 MB")
        << QString(qsizetype(1024) * 1024, u'n') + u" = (1,2,3,4)"_s
        << u"Nothing pasted: line 1 was left out: its name is longer than 1024 characters."_s;
    QTest::newRow("corners no picture holds")
        << u"hello\nmain = (1,2,2147483647,4)\nplay = (1,2,3,"_s + QString(400, u'9') + u")"_s
        << u"Nothing pasted: 2 area lines the program cannot keep were left out (line 2: its "
           u"corner 2147483647 lies beyond 100000000, far outside any picture)."_s;
}

void TestClipboardText::summarisesPaste()
{
    QFETCH(QString, text);
    QFETCH(QString, summary);

    QCOMPARE(PasteSummary(ReadAreaLines(text)), summary);
}

QTEST_APPLESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
