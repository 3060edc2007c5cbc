#include "filefixture.h"
#include "skincodereader.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Three credit lines and an empty fourth. The reader passes over this block without listing its
// lines as skipped, but lists shorter credits, as a later row shows.
const QByteArray Credits = ";Varnok Plindar Maker (BETA)\r\n;Coded By: Quessel\r\n;a@b.c\r\n\r\n";
const QByteArray Image = ";Img SRC:\"bg.jpg\" Made By:skinner\r\n";

/// "name|x1|y1|x2|y2" for each area, to compare in one go.
QStringList areaTexts(const SkinCode &code)
{
    QStringList texts;
    // The corners are joined as the texts they were read as, so 100000000.0 and 100000000 would
    // not compare equal.
    for (const SkinCodeArea &area : code.areas)
        texts << area.name + u'|' +
                     QStringList(area.corners.begin(), area.corners.end()).join(u'|');
    return texts;
}

} // namespace

// Each slot ending in _data fills the table for the slot it is named after; the column names there
// must match those in QFETCH.
class tst_SkinCodeReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void refusesLargeFileUnread();
    void tellsWhatReopens_data();
    void tellsWhatReopens();
    void tellsSkinCodeByContent_data();
    void tellsSkinCodeByContent();
};

void tst_SkinCodeReader::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QList<int>>("skipped");

    // Ends right after the last area. The rows below add the empty last line or leave it out, and
    // both must give the same result with nothing skipped.
    const QByteArray saved =
        Credits + Image + "main = (10,12,200,80)\r\nquit = (220,300,260,330)\r\n";
    const QStringList two{u"main|10|12|200|80"_s, u"quit|220|300|260|330"_s};
    QTest::newRow("as saved") << saved + "\r\n"
                              << u"bg.jpg"_s << u"skinner"_s << two << QList<int>{};
    QTest::newRow("no empty last line")
        << saved << u"bg.jpg"_s << u"skinner"_s << two << QList<int>{};
    // The replacement works on a copy, so saved keeps its CRLF line ends for the next row.
    QTest::newRow("LF alone") << QByteArray(saved + "\r\n").replace("\r\n", "\n") << u"bg.jpg"_s
                              << u"skinner"_s << two << QList<int>{};
    QTest::newRow("CR alone") << QByteArray(saved + "\r\n").replace("\r\n", "\r") << u"bg.jpg"_s
                              << u"skinner"_s << two << QList<int>{};
    QTest::newRow("no areas, empty author")
        << Credits + ";Img SRC:\"a b.GIF\" Made By:\r\n\r\n"
        << u"a b.GIF"_s << QString() << QStringList{} << QList<int>{};
    // A name runs up to the last " = (" of its line and is kept exactly: it may be empty, end in a
    // blank, or hold " = (" itself, as in "a = (b". A leading semicolon does not make a comment of
    // a line that has the form of an area.
    QTest::newRow("odd names and corners")
        << Credits + Image +
               " = (1,2,3,4)\r\nend  = (1,2,3,4)\r\na = (b = (-5,-6.5,0.25,7)\r\n"
               ";x = (1,2,3,4)\r\n"
        << u"bg.jpg"_s << u"skinner"_s
        << QStringList{u"|1|2|3|4"_s, u"end |1|2|3|4"_s, u"a = (b|-5|-6.5|0.25|7"_s,
                       u";x|1|2|3|4"_s}
        << QList<int>{};
    // All that follows "Made By:" belongs to the author, even text in the form of an area, so no
    // area may come out of this line.
    QTest::newRow("author holding quotes and an area")
        << Credits + ";Img SRC:\"bg.jpg\" Made By:\"x\" = (1,2,3,4)\r\n"
        << u"bg.jpg"_s << u"\"x\" = (1,2,3,4)"_s << QStringList{} << QList<int>{};
    QTest::newRow("blanks inside the brackets")
        << Image + "main = ( 10, 12 ,200,80 ) \r\n"
        << u"bg.jpg"_s << u"skinner"_s << QStringList{u"main|10|12|200|80"_s} << QList<int>{};
    QTest::newRow("comments and blank lines skipped")
        << Credits + "; my notes\r\n" + Image + "\r\nmain = (10,12,200,80)\r\n \t\r\n  ;end\r\n\r\n"
        << u"bg.jpg"_s << u"skinner"_s << QStringList{u"main|10|12|200|80"_s}
        << QList<int>{5, 7, 9, 10};
    // Neither line holds " = (", so both are skipped and listed. Lines in refuses_data that do
    // hold it but have wrong corners stop the reading instead.
    QTest::newRow("a stray line among the areas")
        << Credits + Image + "main = (10,12,200,80)\r\na\r\nmain 1 2 3 4\r\n"
        << u"bg.jpg"_s << u"skinner"_s << QStringList{u"main|10|12|200|80"_s} << QList<int>{7, 8};
    // The bound itself is allowed, with either sign; refuses_data has the value just past it.
    QTest::newRow("corners at the bound")
        << Image + "main = (-100000000,100000000,0.5,100000000.0)\r\n"
        << u"bg.jpg"_s << u"skinner"_s
        << QStringList{u"main|-100000000|100000000|0.5|100000000.0"_s} << QList<int>{};
    QTest::newRow("other credit lines, no empty fourth")
        << QByteArray(";one\r\n;two\r\n") + Image << u"bg.jpg"_s << u"skinner"_s << QStringList{}
        << QList<int>{1, 2};
    // The first image line wins, and the second changes neither the image name nor the author.
    QTest::newRow("a second image line is a comment")
        << Image + ";Img SRC:\"other.jpg\" Made By:x\r\n"
        << u"bg.jpg"_s << u"skinner"_s << QStringList{} << QList<int>{2};
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two encodings apart.
    QTest::newRow("Windows-1252 letters")
        << Credits + ";Img SRC:\"caf\xe9.jpg\" Made By:Jos\xe9\r\nb\x80n = (1,2,3,4)\r\n"
        << u"café.jpg"_s << u"José"_s << QStringList{u"b€n|1|2|3|4"_s} << QList<int>{};
    // An editor's UTF-8 with its mark: skipped, and the text read as UTF-8.
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xEF\xBB\xBF" + Credits +
               ";Img SRC:\"caf\xc3\xa9.jpg\" Made By:\xd0\x96\r\nm = (1,2,3,4)\r\n"
        << u"café.jpg"_s << u"Ж"_s << QStringList{u"m|1|2|3|4"_s} << QList<int>{};
    // Byte 0xe9 followed by a blank is not valid UTF-8, so the text falls back to Windows-1252.
    // The mark is still dropped and still reported in byteOrderMark.
    QTest::newRow("byte order mark, Windows-1252 after it")
        << "\xEF\xBB\xBF" + Image + "b\xe9 = (1,2,3,4)\r\n"
        << u"bg.jpg"_s << u"skinner"_s << QStringList{u"bé|1|2|3|4"_s} << QList<int>{};
    // Sixty is the most a map holds; 61 are refused in refuses_data.
    QByteArray sixty = Credits + Image;
    QStringList sixtyAreas;
    for (int n = 1; n <= 60; ++n) {
        sixty += "ship" + QByteArray::number(n) + " = (" + QByteArray::number(n) + ",0,1,2)\r\n";
        // One arg call fills both places marked %1, so n = 7 expects "ship7|7|0|1|2" for the line
        // "ship7 = (7,0,1,2)".
        sixtyAreas << u"ship%1|%1|0|1|2"_s.arg(n);
    }
    QTest::newRow("60 areas") << sixty << u"bg.jpg"_s << u"skinner"_s << sixtyAreas << QList<int>{};
}

void tst_SkinCodeReader::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, image);
    QFETCH(QString, author);
    QFETCH(QStringList, areas);
    QFETCH(QList<int>, skipped);

    const SkinCode code = ParseSkinCode(bytes);
    // Compared first because a failed QCOMPARE leaves the test: a row refused by mistake then
    // shows the reader's own reason.
    QCOMPARE(code.error, QString());
    QCOMPARE(code.imageName, image);
    QCOMPARE(code.author, author);
    QCOMPARE(areaTexts(code), areas);
    QCOMPARE(code.skippedLines, skipped);
    QCOMPARE(code.byteOrderMark, bytes.startsWith("\xEF\xBB\xBF"));
}

void tst_SkinCodeReader::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty file") << QByteArray() << u"the image line"_s;
    QTest::newRow("no image line") << Credits + "main = (1,2,3,4)\r\n" << u"the image line"_s;
    QTest::newRow("image line without author part") << Credits + ";Img SRC:\"bg.jpg\"\r\n"
                                                    << u"the image line"_s;
    QByteArray many = Credits + Image;
    for (int n = 1; n <= 61; ++n)
        many += "main = (1,2,3,4)\r\n";
    QTest::newRow("61 areas") << many << u"Line 66 holds area 61: a map has at most 60 areas."_s;
    QTest::newRow("missing corner") << Credits + Image + "main = (1,2,3,4)\r\nquit = (1,2,3)\r\n"
                                    << u"Line 7 is not an area"_s;
    QTest::newRow("a corner past the int range")
        << Credits + Image + "main = (1,2,2147483647,4)\r\n"
        << u"Line 6 holds an area the program cannot keep: its corner 2147483647 lies beyond "
           u"100000000, far outside any picture."_s;
    // The message is checked only up to the first digits of the corner.
    QTest::newRow("a corner of 400 digits")
        << Credits + Image + "main = (1,2,3," + QByteArray(400, '7') + ")\r\n"
        << u"Line 6 holds an area the program cannot keep: its corner 7777"_s;
    // The bound applies to the size of the number, so half a unit beyond it is refused on the
    // negative side too.
    QTest::newRow("a corner just past the bound, negative")
        << Credits + Image + "main = (-100000000.5,2,3,4)\r\n"
        << u"lies beyond 100000000"_s;
    QTest::newRow("a name over 1024 characters")
        << Credits + Image + QByteArray(1025, 'n') + " = (1,2,3,4)\r\n"
        << u"Line 6 holds an area the program cannot keep: its name is longer than 1024"_s;
    QTest::newRow("corner not a number") << Credits + Image + "main = (1,2,3,x)\r\n"
                                         << u"Line 6 is not"_s;
    // Corners are plain decimals: 1e3 is refused although common number parsers would read it as
    // 1000.
    QTest::newRow("exponent") << Credits + Image + "main = (1e3,2,3,4)\r\n" << u"Line 6 is not"_s;
    QTest::newRow("text after the bracket") << Credits + Image + "main = (1,2,3,4) x\r\n"
                                            << u"Line 6 is not"_s;
    // The length is given because QByteArray would otherwise stop at the NUL. Without " = (" this
    // line would merely be skipped, so the control character has to be noticed before that.
    QTest::newRow("NUL byte") << Credits + Image + QByteArray("ma\0in", 5)
                              << u"Line 6 holds the control character 0x00"_s;
    // In UTF-16 each of these ASCII characters brings a zero byte, so the file is refused at its
    // first line as holding control characters.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe;\0I\0m\0g\0", 10)
                            << u"Line 1 holds the control character 0x00"_s;
}

void tst_SkinCodeReader::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const SkinCode code = ParseSkinCode(bytes);
    QVERIFY2(code.error.contains(error), qPrintable(code.error));
    QVERIFY(code.areas.isEmpty());
}

void tst_SkinCodeReader::refusesLargeFileUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.txt"_s);
    // Fills the file to exactly the limit with one long comment line, which must still be read;
    // the next file is one byte longer and must not be.
    store(path, Image + QByteArray(MaxSkinCodeBytes - Image.size(), ';'));
    QCOMPARE(ReadSkinCodeFile(path).error, QString());
    store(path, Image + QByteArray(MaxSkinCodeBytes - Image.size() + 1, ';'));
    QCOMPARE(ReadSkinCodeFile(path).error,
             u"The file is larger than 1 MB; a skin code is a few kilobytes."_s);
    // Refused before any open: a pipe's would wait for a writer.
    QCOMPARE(ReadSkinCodeFile(dir.path()).error, u"It is a folder, not a file."_s);
    const QString pipe = dir.filePath(u"pipe.txt"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(ReadSkinCodeFile(pipe).error, u"It is a named pipe, not a file."_s);
    // Only the presence of a reason is checked here, not its wording.
    QVERIFY(!ReadSkinCodeFile(dir.filePath(u"missing.txt"_s)).error.isEmpty());
}

void tst_SkinCodeReader::tellsWhatReopens_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("problem");

    const QByteArray areas = "main = (10,12,200,80)\r\n";
    QTest::newRow("as the program writes it") << Credits + Image + areas + "\r\n" << QString();
    QTest::newRow("a key typed in the pane")
        << Credits + Image + areas + "a\r\n\r\n"
        << u"Open Skin Code will skip line 7, which is not an area line."_s;
    QTest::newRow("blank and comment lines")
        << Credits + Image + "\r\n" + areas + ";note\r\n\r\n"
        << u"Open Skin Code will skip lines 6, 8, which are not area lines."_s;
    // A refusal is passed on with the reader's own message after the colon, so a change of that
    // wording changes this text too.
    QTest::newRow("a broken area line")
        << Credits + Image + "main = (10,12,2x0,80)\r\n\r\n"
        << u"Open Skin Code will refuse this file: Line 6 is not an area line of the form "
           u"name = (x1,y1,x2,y2): main = (10,12,2x0,80)"_s;
}

void tst_SkinCodeReader::tellsWhatReopens()
{
    QFETCH(QByteArray, saved);
    QFETCH(QString, problem);
    // The whole text is compared, and an empty one means that the saved file opens again with
    // nothing skipped.
    QCOMPARE(ReopenProblem(saved), problem);
}

void tst_SkinCodeReader::tellsSkinCodeByContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("skinCode");
    QTest::newRow("saved skin code") << Credits + Image << true;
    QTest::newRow("image line alone, LF") << QByteArray(";Img SRC:\"a\" Made By:\n") << true;
    // The length is given because the bytes hold a NUL, where the array would otherwise end.
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10) << false;
    QTest::newRow("image line after a byte order mark")
        << QByteArray("\xEF\xBB\xBF;Img SRC:\"a\" Made By:\r\n") << true;
    QTest::newRow("text without image line") << QByteArray("hello\r\n") << false;
}

void tst_SkinCodeReader::tellsSkinCodeByContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, skinCode);
    QCOMPARE(LooksLikeSkinCode(bytes), skinCode);
}

// Runs without any application object, so nothing called from these tests may depend on one.
QTEST_APPLESS_MAIN(tst_SkinCodeReader)
#include "tst_skincodereader.moc"
