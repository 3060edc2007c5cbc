/*
 * Checks that file names survive as bytes even when they are not valid UTF-8. Bytes become a path
 * in which each undecodable byte is a lone surrogate, and the path turns back into the same bytes
 * for opening a file, for finding one whose name a chooser garbled, and for a skin code's image
 * line. The disk tests create their files through POSIX calls in a temporary folder of their own.
 */
#include "filekind.h"
#include "filepath.h"
#include "skincodereader.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// Creates the file whose name is these bytes, holding text; false when it cannot.
bool createByBytes(const QByteArray &path, QByteArrayView text)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const bool written = ::write(file, text.data(), size_t(text.size())) == text.size();
    // close stands first so that it runs even after a failed or short write.
    return ::close(file) == 0 && written;
}

} // namespace

class tst_FilePath : public QObject
{
    Q_OBJECT

private slots:
    void bytesComeBack_data();
    void bytesComeBack();
    void opensByItsBytes();
    void findsWhatAChooserLost();
    void imageLineKeepsTheBytes();
};

// An undecodable byte b becomes U+DC00 + b, so 0xFF is U+DCFF. ED B3 BF would decode to that same
// U+DCFF, which could not be told from a lone FF on the way back, hence its three separate bytes.
void tst_FilePath::bytesComeBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");

    QTest::newRow("ASCII") << QByteArray("/tmp/skin.bmp") << u"/tmp/skin.bmp"_s;
    QTest::newRow("UTF-8, as Qt reads it")
        << QByteArray("/tmp/\xc3\xa9t\xc3\xa9.bmp") << u"/tmp/été.bmp"_s;
    QTest::newRow("two bytes that are not UTF-8")
        << QByteArray("\xff\xfe.bmp") << u"\xdcff\xdcfe.bmp"_s;
    QTest::newRow("Latin-1 among UTF-8")
        << QByteArray("caf\xe9/\xd0\x96.txt") << u"caf\xdce9/Ж.txt"_s;
    QTest::newRow("a sequence cut short") << QByteArray("a\xe2\x82") << u"a\xdce2\xdc82"_s;
    // A surrogate written as UTF-8 is no UTF-8: kept as its three bytes.
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xb3\xbf") << u"\xdced\xdcb3\xdcbf"_s;
    QTest::newRow("a character outside the BMP")
        << QByteArray("\xf0\x9f\x98\x80\xff") << u"😀\xdcff"_s;
}

void tst_FilePath::bytesComeBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QCOMPARE(PathFromBytes(bytes), path);
    QCOMPARE(PathBytes(path), bytes);
}

void tst_FilePath::opensByItsBytes()
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xff\xfe.bmp";
    QVERIFY(createByBytes(name, "picture"));
    const QString path = PathFromBytes(name);
    QVERIFY(!QFile::exists(path)); // Qt alone finds no such file
    const OpenablePath openable(path);
    QFile file(openable.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("picture"));
    QCOMPARE(NotAFileKind(path), QString());
    // No such file exists here, and a missing file is not reported as the wrong kind.
    QCOMPARE(NotAFileKind(PathFromBytes(QFile::encodeName(dir.path()) + "/\xff")), QString());
    QCOMPARE(OpenablePath(dir.path()).path(), dir.path());
}

void tst_FilePath::findsWhatAChooserLost()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(createByBytes(folder + "/\xff\xfe.bmp", "one"));
    QVERIFY(createByBytes(folder + "/\xfe\xfe.txt", "two"));
    QVERIFY(createByBytes(folder + "/\xfd\xfe.txt", "three"));
    QVERIFY(createByBytes(folder + "/plain.txt", "four"));

    // decodeName turns each undecodable byte into U+FFFD, so the path no longer says which bytes
    // they were; the single .bmp in the folder that reads the same settles it.
    const QString lost = dir.filePath(QFile::decodeName("\xff\xfe.bmp"));
    QCOMPARE(FoundPath(lost), PathFromBytes(folder + "/\xff\xfe.bmp"));
    // Two names read the same: neither is guessed.
    const QString twice = dir.filePath(QFile::decodeName("\xfe\xfe.txt"));
    QCOMPARE(FoundPath(twice), twice);
    QCOMPARE(FoundPath(dir.filePath(u"plain.txt"_s)), dir.filePath(u"plain.txt"_s));
    // With no match the path comes back unchanged.
    QCOMPARE(FoundPath(dir.filePath(u"missing.txt"_s)), dir.filePath(u"missing.txt"_s));
}

void tst_FilePath::imageLineKeepsTheBytes()
{
    const QString name = PathFromBytes("\xff\xfe.bmp");
    qsizetype replaced = 0;
    const QByteArray line =
        EncodeWindows1252(u";Img SRC:\""_s + name + u"\" Made By:Jo\r\n"_s, &replaced);
    // The surrogates go out as their raw bytes, not as replacement characters, so replaced stays
    // 0.
    QCOMPARE(line, QByteArray(";Img SRC:\"\xff\xfe.bmp\" Made By:Jo\r\n"));
    QCOMPARE(replaced, 0);
    const SkinCode code = ParseSkinCode(line);
    QCOMPARE(code.imageBytes, QByteArray("\xff\xfe.bmp"));
    // imageBytes keeps the raw bytes, while imageName reads them as Windows-1252, where 0xFF is ÿ
    // and 0xFE is þ.
    QCOMPARE(code.imageName, u"ÿþ.bmp"_s);
}

QTEST_APPLESS_MAIN(tst_FilePath)
#include "tst_filepath.moc"
