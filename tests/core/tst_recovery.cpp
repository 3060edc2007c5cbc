#include "filefixture.h"
#include "mapdata.h"
#include "recovery.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// A map whose texts try the format: quotes, braces, line breaks of both kinds, a paragraph
/// separator as the code pane keeps it, text beyond Latin-1, a stale row above the count.
MapRecord sampleMap()
{
    MapRecord map;
    map.rects[1] = {u"10"_s, u"12"_s, u"200"_s, u"80.5"_s, u""_s, u""_s, u"main"_s, u""_s, u""_s};
    map.rects[2] = {u"220"_s,  u"300"_s,       u"26"_s, u"33"_s, u"\"{["_s,
                    u"a\nb"_s, u"score box"_s, u"\\"_s, u"Ωß"_s};
    map.rects[3] = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u""_s, u""_s, u"left over"_s, u""_s, u""_s};
    map.rectCount = 2;
    map.rectColor = 0xedcba9;
    map.mapInfo = {u"/pictures/bg é.jpg"_s, u"bg é.jpg"_s, u"Skinner \"Jo\""_s};
    map.code = u";Img SRC:\"bg é.jpg\"\u2029main = (10,12,200,80.5)\r\ntyped\u2028line"_s;
    return map;
}

} // namespace

class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileReadsBack();
    void rewriteReplacesWhole();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void damagedFileMovedAside();
    void sameMapIgnoresRowsAboveCount();
    void pathInUserDataFolder();
};

void tst_Recovery::writtenFileReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sub/recovery.json"_s);
    const Recovery written{sampleMap(),
                           QDateTime(QDate(2026, 12, 24), QTime(21, 5, 7, 250), Qt::UTC)};
    QString error;
    QVERIFY2(WriteRecovery(written, path, error), qPrintable(error));
    QCOMPARE(QDir(dir.filePath(u"sub"_s)).entryList(QDir::Files), QStringList{u"recovery.json"_s});

    const std::optional<Recovery> read = ParseRecovery(contents(path), error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->map.rects, written.map.rects);
    QVERIFY(read->map == written.map);
    QCOMPARE(read->written, written.written);
}

void tst_Recovery::rewriteReplacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"recovery.json"_s);
    QString error;
    Recovery recovery{sampleMap(), QDateTime::currentDateTimeUtc()};
    QVERIFY(WriteRecovery(recovery, path, error));
    recovery.map.rectCount = 0;
    recovery.map.code.clear();
    QVERIFY(WriteRecovery(recovery, path, error));
    const std::optional<Recovery> read = ParseRecovery(contents(path), error);
    QVERIFY2(read, qPrintable(error));
    QVERIFY(read->map == recovery.map);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"recovery.json"_s});
}

void tst_Recovery::damagedFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray whole = SerializeRecovery({sampleMap(), QDateTime::currentDateTimeUtc()});
    QByteArray newer = whole;
    newer.replace("\"format\":1", "\"format\":2");
    QByteArray shortTable = whole;
    shortTable.replace("[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],", "");
    QByteArray tooMany = whole;
    tooMany.replace("\"rectCount\":2", "\"rectCount\":61");

    QTest::newRow("empty") << QByteArray() << u"empty"_s;
    QTest::newRow("only blanks") << QByteArray(" \n") << u"empty"_s;
    QTest::newRow("cut short") << whole.first(whole.size() / 2) << u"at byte"_s;
    QTest::newRow("not a recovery file") << QByteArray("[1, 2]") << u"not a recovery"_s;
    QTest::newRow("newer format") << newer << u"newer version"_s;
    QTest::newRow("rows missing") << shortTable << u"incomplete"_s;
    QTest::newRow("count over the limit") << tooMany << u"incomplete"_s;
}

void tst_Recovery::damagedFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!ParseRecovery(bytes, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!error.contains(u'\n'));
}

void tst_Recovery::damagedFileMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"recovery.json"_s);
    store(path, "{\"format\"");
    const QString aside = MoveRecoveryAside(path);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(contents(aside), QByteArray("{\"format\""));
}

void tst_Recovery::sameMapIgnoresRowsAboveCount()
{
    const MapRecord map = sampleMap();
    MapRecord other = map;
    other.rects[3][Col::Hotspot] = u"changed"_s;
    other.rectColor = 0;
    QVERIFY(map.sameMap(other));
    other.rects[2][Col::X1] = u"221"_s;
    QVERIFY(!map.sameMap(other));
    other = map;
    other.code += u' ';
    QVERIFY(!map.sameMap(other));
}

void tst_Recovery::pathInUserDataFolder()
{
    QCOMPARE(QFileInfo(RecoveryPath()).path(),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(RecoveryPath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
}

QTEST_GUILESS_MAIN(tst_Recovery)
#include "tst_recovery.moc"
