/*
 * Checks the Windows-1252 conversion in both directions. everyByte() takes all 256 byte values
 * through decoding and back without loss, in three ranges. noPlace() encodes text that the code
 * page cannot hold and checks the '?' put in its place and the number of replacements.
 */
#include "windows1252.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// The bytes from first to last, each once.
QByteArray byteRange(int first, int last)
{
    QByteArray bytes;
    // Counts in an int because last may be 0xff: an 8-bit counter could never pass it, and the
    // loop would not end.
    for (int byte = first; byte <= last; ++byte)
        bytes += char(byte);
    return bytes;
}

/// The characters of the same numbers.
QString sameNumbers(int first, int last)
{
    QString text;
    for (int c = first; c <= last; ++c)
        text += QChar(c);
    return text;
}

} // namespace

class tst_Windows1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByte_data();
    void everyByte();
    void noPlace_data();
    void noPlace();
};

void tst_Windows1252::everyByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x00-0x7f: ASCII") << byteRange(0x00, 0x7f) << sameNumbers(0x00, 0x7f);
    // The five unassigned bytes (0x81, 0x8d, 0x8f, 0x90, 0x9d) stand for themselves.
    QTest::newRow("0x80-0x9f: the code page's own")
        << byteRange(0x80, 0x9f) << u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ"_s;
    QTest::newRow("0xa0-0xff: Latin-1") << byteRange(0xa0, 0xff) << sameNumbers(0xa0, 0xff);
}

void tst_Windows1252::everyByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each byte stands for exactly one UTF-16 unit, so a slip in the expected text shows up here
    // before the conversion is blamed.
    QCOMPARE(text.size(), bytes.size());
    QCOMPARE(DecodeWindows1252(bytes), text);
    qsizetype replaced = 0;
    QCOMPARE(EncodeWindows1252(text, &replaced), bytes);
    QCOMPARE(replaced, 0);
}

void tst_Windows1252::noPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("replaced");
    // Byte 0x80 decodes to €, so U+0080 has no byte of its own, unlike U+0081, which everyByte()
    // expects to pass through.
    QTest::newRow("C1 control whose byte is €") << u"\u0080"_s << QByteArray("?") << 1;
    QTest::newRow("C1 control whose byte is Ÿ") << u"\u009f"_s << QByteArray("?") << 1;
    QTest::newRow("Latin Extended-A") << u"Jiří"_s << QByteArray("Ji?\xed") << 1;
    QTest::newRow("Greek") << u"Ωmega"_s << QByteArray("?mega") << 1;
    QTest::newRow("line separator") << u"a\u2028b"_s << QByteArray("a?b") << 1;
    QTest::newRow("replacement character") << u"\ufffd"_s << QByteArray("?") << 1;
    // Two UTF-16 units, 0xd83d and 0xde00, give one '?' and count once. Unpaired, as in the next
    // rows, each unit is replaced and counted by itself.
    QTest::newRow("surrogate pair, one character") << u"😀x"_s << QByteArray("?x") << 1;
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xd83d)) + u"x"_s << QByteArray("?x") << 1;
    QTest::newRow("lone low surrogate") << u"x"_s + QChar(0xde00) << QByteArray("x?") << 1;
    QTest::newRow("two high surrogates") << QString(2, QChar(0xd83d)) << QByteArray("??") << 2;
    QTest::newRow("question mark itself") << u"?"_s << QByteArray("?") << 0;
    // € and ÿ have the bytes 0x80 and 0xff; Ω and the emoji become one '?' each, so 2 are counted.
    QTest::newRow("mixed") << u"€ Ω😀 ÿ"_s << QByteArray("\x80 ?? \xff") << 2;
}

void tst_Windows1252::noPlace()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, replaced);
    qsizetype counted = 1; // added to, not reset
    QCOMPARE(EncodeWindows1252(text, &counted), bytes);
    QCOMPARE(counted, 1 + replaced);
    // The counter is optional, and leaving it out must not change the bytes.
    QCOMPARE(EncodeWindows1252(text), bytes);
}

QTEST_APPLESS_MAIN(tst_Windows1252)
#include "tst_windows1252.moc"
