/*
 * Checks that a map kept for recovery can be written, found, read back, refused when damaged and
 * moved out of the way. Records built from sampleMap go to disk through WriteRecovery and come
 * back through FindRecovery, or pass through SerializeRecovery and ParseRecovery where only the
 * bytes matter. The names recovery-a.dat and recovery-b.dat are spelled out here, so that the
 * states a crash leaves can be built by hand. Each test that touches the disk has its own
 * temporary folder and none uses another's files.
 */
#include "filefixture.h"
#include "mapdata.h"
#include "recovery.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
    // Row 3 lies above rectCount, which is 2, so sameMap must not look at it;
    // sameMapIgnoresRowsAboveCount changes this very row.
    map.rects[3] = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u""_s, u""_s, u"left over"_s, u""_s, u""_s};
    map.rectCount = 2;
    map.rectColor = 0xedcba9;
    map.mapInfo = {u"/pictures/bg é.jpg"_s, u"bg é.jpg"_s, u"Skinner \"Jo\""_s};
    map.code = u";Img SRC:\"bg é.jpg\"\u2029main = (10,12,200,80.5)\r\ntyped\u2028line"_s;
    return map;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so a pair must be renamed together.
class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileReadsBack();
    void rewriteKeepsOneWholeFile();
    void bothFilesLeftBehind_data();
    void bothFilesLeftBehind();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void damagedFileMovedAside_data();
    void damagedFileMovedAside();
    void unwritableFolderGivesReason();
    void sameMapIgnoresRowsAboveCount();
    void pathInUserDataFolder();
};

void tst_Recovery::writtenFileReadsBack()
{
    QTemporaryDir dir;
    // The folder does not exist yet, so WriteRecovery has to make it.
    const QString folder = dir.filePath(u"sub"_s);
    // The 250 milliseconds matter: QDateTime compares to the millisecond, so a format that kept
    // whole seconds would fail the comparison of the written time below.
    const Recovery written{sampleMap(),
                           QDateTime(QDate(2026, 12, 24), QTime(21, 5, 7, 250), Qt::UTC)};
    QString error;
    QVERIFY2(WriteRecovery(written, folder, error), qPrintable(error));
    QVERIFY(HasRecovery(folder));

    const FoundRecovery found = FindRecovery(folder);
    QCOMPARE(found.state, FoundRecovery::Found);
    QCOMPARE(found.recovery.map.rects, written.map.rects);
    QVERIFY(found.recovery.map == written.map);
    QCOMPARE(found.recovery.written, written.written);
    RemoveRecovery(folder);
    QVERIFY(!HasRecovery(folder));
    QCOMPARE(FindRecovery(folder).state, FoundRecovery::None);
}

// Every write leaves one whole file, the newest, and nothing half written beside it.
void tst_Recovery::rewriteKeepsOneWholeFile()
{
    QTemporaryDir dir;
    QString error;
    Recovery recovery{sampleMap(), QDateTime::currentDateTimeUtc()};
    // The count goes 2, 1, 0 and marks which write is read back, so an old file left in place
    // would show. The last round also proves that a map without areas is kept.
    for (int count = 2; count >= 0; --count) {
        recovery.map.rectCount = std::uint8_t(count);
        QVERIFY(WriteRecovery(recovery, dir.path(), error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(FindRecovery(dir.path()).recovery.map.rectCount, count);
    }
}

// A crash between the rename and the removal leaves both files; the newest counts, and a
// newest one that cannot be read gives way to the other.
void tst_Recovery::bothFilesLeftBehind_data()
{
    QTest::addColumn<bool>("newestWhole");
    QTest::newRow("newest whole") << true;
    QTest::newRow("newest damaged") << false;
}

void tst_Recovery::bothFilesLeftBehind()
{
    QFETCH(bool, newestWhole);
    QTemporaryDir dir;
    Recovery older{sampleMap(), QDateTime::currentDateTimeUtc()};
    // The copy keeps the same written time, so that field cannot tell the two records apart;
    // rectCount, 1 against 2, shows which one was read.
    Recovery newer = older;
    newer.map.rectCount = 1;
    const QString a = dir.filePath(u"recovery-a.dat"_s);
    const QString b = dir.filePath(u"recovery-b.dat"_s);
    store(a, SerializeRecovery(older));
    store(b, newestWhole ? SerializeRecovery(newer) : QByteArray("VPMR"));
    // setFileTime needs an open file, and WriteOnly alone would empty it. Setting the time a
    // minute back keeps the order clear even where two quick writes would get the same file time.
    QFile first(a);
    QVERIFY(first.open(QIODevice::ReadWrite));
    QVERIFY(first.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
    first.close();

    const FoundRecovery found = FindRecovery(dir.path());
    QCOMPARE(found.state, FoundRecovery::Found);
    QCOMPARE(found.recovery.map.rectCount, newestWhole ? 1 : 2);
    QString error;
    // One more write clears up after the crash: whichever of the two files was good, a single one
    // remains.
    QVERIFY(WriteRecovery(newer, dir.path(), error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void tst_Recovery::damagedFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray whole = SerializeRecovery({sampleMap(), QDateTime::currentDateTimeUtc()});
    QByteArray newer = whole;
    newer[7] = 2; // the format number, big-endian after the magic
    QByteArray flipped = whole;
    // Inverting all bits makes certain that the byte differs, whatever value it had.
    flipped[whole.size() / 2] = char(~flipped[whole.size() / 2]);
    Recovery tooMany{sampleMap(), QDateTime::currentDateTimeUtc()};
    // The limit is 60 areas. SerializeRecovery writes the 61 without complaint, so it is
    // ParseRecovery that has to refuse the count.
    tooMany.map.rectCount = 61;

    QTest::newRow("empty") << QByteArray() << u"empty"_s;
    QTest::newRow("another file") << QByteArray("[1, 2]\n") << u"not a recovery file"_s;
    // Six bytes hold the four of the magic and half of the format number, which ends at byte 7.
    QTest::newRow("cut in its header") << whole.first(6) << u"cut short"_s;
    QTest::newRow("cut short") << whole.first(whole.size() / 2) << u"cut short"_s;
    QTest::newRow("one byte changed") << flipped << u"damaged"_s;
    QTest::newRow("newer format") << newer << u"newer version"_s;
    // Noise after the magic reads as a huge format number; the checksum tells noise first.
    QByteArray noise("VPMR");
    // The steps give 0xc3, 0xe8, 0x0d, 0x32 and so on, each sum cut to one byte. Read as the
    // format number, the first four make 0xc3e80d32, which would pass for a newer version if the
    // checksum were not asked first.
    for (int i = 0; i < 64; ++i)
        noise += char(0xc3 + i * 37);
    QTest::newRow("magic then noise") << noise << u"cut short or damaged"_s;
    QTest::newRow("count over the limit") << SerializeRecovery(tooMany) << u"incomplete"_s;
    // Changes one cell of row 2 and serializes the result as usual, so the bytes are whole and
    // only the content is at fault. The expected messages therefore name area 2.
    const auto withCell = [](int column, const QString &text) {
        Recovery recovery{sampleMap(), QDateTime::currentDateTimeUtc()};
        recovery.map.rects[2][column] = text;
        return SerializeRecovery(recovery);
    };
    QTest::newRow("a NUL in a name")
        << withCell(Col::Hotspot, u"ma\0in"_s)
        << u"area 2 cannot be kept: its name holds the control character 0x00"_s;
    QTest::newRow("a name of 1 MB") << withCell(Col::Hotspot, QString(qsizetype(1024) * 1024, u'x'))
                                    << u"area 2 cannot be kept: its name is longer than"_s;
    QTest::newRow("a corner past the int range")
        << withCell(Col::X2, u"2147483647"_s) << u"area 2 cannot be kept: its corner 2147483647"_s;
    // This corner is refused for its length, while the one above is refused for its value.
    QTest::newRow("a corner of 400 digits")
        << withCell(Col::Y1, QString(400, u'9')) << u"longer than 64 characters"_s;
}

void tst_Recovery::damagedFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!ParseRecovery(bytes, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The message must stay on one line, although the map's own texts hold line breaks.
    QVERIFY(!error.contains(u'\n'));
}

void tst_Recovery::damagedFileMovedAside_data()
{
    QTest::addColumn<QString>("kind"); // what recovery-a.dat is
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("aside"); // the name it is moved to

    QTest::newRow("cut short") << u"file"_s << u"cut short"_s << u"recovery-a.dat.damaged"_s;
    // A file left from an earlier move is replaced, so the name stays the same and only the latest
    // damaged file is kept.
    QTest::newRow("an older damaged file")
        << u"file, older damaged file"_s << u"cut short"_s << u"recovery-a.dat.damaged"_s;
    QTest::newRow("named pipe") << u"pipe"_s << u"it is a named pipe, not a file"_s
                                << u"recovery-a.dat.damaged"_s;
    // A folder already holding the damaged name is not replaced; the move takes the next free
    // name, ending in -2.
    QTest::newRow("folder, its damaged name a folder too")
        << u"folder, damaged folder"_s << u"it is a folder, not a file"_s
        << u"recovery-a.dat.damaged-2"_s;
}

void tst_Recovery::damagedFileMovedAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, aside);
    QTemporaryDir dir;
    const QString slot = dir.filePath(u"recovery-a.dat"_s);
    const QString damaged = slot + u".damaged"_s;
    // The row's kind is read in two halves: its start says what stands in the slot, its end what
    // already holds the damaged name. A kind that is neither file nor pipe makes a folder, with
    // another inside so that it is not empty.
    if (kind.startsWith(u"file"_s))
        store(slot, "VPMR");
    else if (kind == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(slot).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(slot + u"/inside"_s));
    if (kind.endsWith(u"older damaged file"_s))
        store(damaged, "older");
    if (kind.endsWith(u"damaged folder"_s))
        QVERIFY(QDir().mkpath(damaged + u"/inside"_s));

    // For the pipe this must return without a plain open for reading, which would wait for a
    // writer and hang the test.
    const FoundRecovery found = FindRecovery(dir.path());
    QCOMPARE(found.state, FoundRecovery::Damaged);
    QVERIFY2(found.error.contains(reason), qPrintable(found.error));
    QString error;
    QCOMPARE(MoveRecoveryAside(dir.path(), error), dir.filePath(aside));
    QCOMPARE(error, QString());
    // Gone for good: the next start meets nothing.
    QVERIFY(!HasRecovery(dir.path()));
    QCOMPARE(FindRecovery(dir.path()).state, FoundRecovery::None);
    if (kind.startsWith(u"file"_s))
        QCOMPARE(contents(dir.filePath(aside)), QByteArray("VPMR"));
    if (kind.endsWith(u"damaged folder"_s))
        QVERIFY(QFileInfo(damaged + u"/inside"_s).isDir());
}

// A data folder where none can be made: the write says why and leaves nothing behind.
void tst_Recovery::unwritableFolderGivesReason()
{
    QTemporaryDir dir;
    // A file where a parent folder is needed makes the creation fail for every user, root
    // included, which permission bits would not.
    store(dir.filePath(u"data"_s), "a file in the folder's place");
    QString error;
    QVERIFY(!WriteRecovery({sampleMap(), QDateTime::currentDateTimeUtc()},
                           dir.filePath(u"data/plindar"_s), error));
    QVERIFY2(error.contains(dir.filePath(u"data/plindar"_s)), qPrintable(error));
    QCOMPARE(contents(dir.filePath(u"data"_s)), QByteArray("a file in the folder's place"));
}

void tst_Recovery::sameMapIgnoresRowsAboveCount()
{
    const MapRecord map = sampleMap();
    MapRecord other = map;
    other.rects[3][Col::Hotspot] = u"changed"_s;
    // The color is not part of the comparison either: with it changed the maps still count as the
    // same.
    other.rectColor = 0;
    QVERIFY(map.sameMap(other));
    other.rects[2][Col::X1] = u"221"_s;
    QVERIFY(!map.sameMap(other));
    // Starting again from the original undoes the changed corner, so the added space alone must
    // make the maps differ.
    other = map;
    other.code += u' ';
    QVERIFY(!map.sameMap(other));
}

void tst_Recovery::pathInUserDataFolder()
{
    QCOMPARE(RecoveryFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // This check depends on XDG_DATA_HOME being set in the environment the test runs in.
    QVERIFY(RecoveryFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));
}

// Makes a QCoreApplication but needs no display. The moc file is included below because the class
// with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(tst_Recovery)
#include "tst_recovery.moc"
