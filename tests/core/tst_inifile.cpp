/*
 * Drives ReadIni, WriteIni and the text conversions, with a fresh temporary folder for each test
 * and each row. The read and write tables hold whole files as bytes, so that line ends, blanks and
 * odd bytes are compared exactly; a write is checked by the raw bytes, by reading the value back
 * and by listing the folder for leftovers. Other tests cover files that cannot be read, written or
 * finished. Some of these change the process itself, its user or its file size limit, and have to
 * put it back before the next test.
 */
#include "filefixture.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// rename puts a new inode under the name, so an unchanged number shows that the file was not
// replaced. A failed stat gives 0.
ino_t inode(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

const QByteArray TenMegabytes(qsizetype(10) * 1024 * 1024, 'x');

} // namespace

class tst_IniFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path;

    // Hidden entries are listed too, so a temporary file left beside the ini file, whatever its
    // name, makes the compare fail.
    QStringList entries() const
    {
        return QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // Qt Test calls this before each test function and each data row. The assignment destroys the
    // previous QTemporaryDir, which removes its folder with all that the last row left there.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath(u"mapconfig.ini"_s);
    }

    // Columns are the file's bytes, then what the caller asks for, then the value. A null QString
    // as expected stands for not found, which compares equal to an empty value.
    void readIni_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray form = "[form]\r\nvertical=True\r\n"_ba;
        QTest::newRow("plain") << form << u"form"_s << u"vertical"_s << u"True"_s;
        QTest::newRow("caller's key lower-cased")
            << "[form]\r\nVERTICAL=True\r\n"_ba << u"form"_s << u"VERTICAL"_s << u"True"_s;
        QTest::newRow("section case")
            << "[FoRm]\r\nvertical=1\r\n"_ba << u"FORM"_s << u"vertical"_s << u"1"_s;
        QTest::newRow("blanks trimmed") << " \t[ form\t]  \r\n\t vertical \t=  True \t\r\n"_ba
                                        << u" form "_s << u"vertical"_s << u"True"_s;
        // The last closing bracket is the one after form; the lone [ in the note does not matter.
        QTest::newRow("text after the bracket ignored")
            << "[form] ; note [x\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("name runs to the last bracket")
            << "[a]b]\r\nk=v\r\n"_ba << u"a]b"_s << u"k"_s << u"v"_s;
        QTest::newRow("shorter name does not match")
            << "[a]b]\r\nk=v\r\n"_ba << u"a"_s << u"k"_s << QString();
        QTest::newRow("open bracket alone is no header")
            << "[form]\r\n[other\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("header not first on its line")
            << "[form]\r\nx [other]\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("value holds further equals signs")
            << "[form]\r\nk = a=b \r\n"_ba << u"form"_s << u"k"_s << u"a=b"_s;
        // Blanks are trimmed before the quotes go, so those inside the quotes survive as part of
        // the value.
        QTest::newRow("double quotes removed")
            << "[form]\r\nk= \"  x  \" \r\n"_ba << u"form"_s << u"k"_s << u"  x  "_s;
        QTest::newRow("single quotes removed")
            << "[form]\r\nk='x'\r\n"_ba << u"form"_s << u"k"_s << u"x"_s;
        QTest::newRow("mismatched quotes kept")
            << "[form]\r\nk=\"x'\r\n"_ba << u"form"_s << u"k"_s << u"\"x'"_s;
        QTest::newRow("one pair only")
            << "[form]\r\nk=\"\"x\"\"\r\n"_ba << u"form"_s << u"k"_s << u"\"x\""_s;
        // Below two characters there is no pair to remove; without that size check the one quote
        // would count as both ends.
        QTest::newRow("lone quote kept")
            << "[form]\r\nk=\"\r\n"_ba << u"form"_s << u"k"_s << u"\""_s;
        // Neither ; nor # starts a comment for find: ;k is simply a key name that differs from k.
        QTest::newRow("semicolon line is an ordinary key")
            << "[form]\r\n;k=1\r\nk=2\r\n"_ba << u"form"_s << u";k"_s << u"1"_s;
        QTest::newRow("hash line does not hide the key")
            << "[form]\r\n#k=1\r\nk=2\r\n"_ba << u"form"_s << u"k"_s << u"2"_s;
        QTest::newRow("line without equals defines nothing")
            << "[form]\r\nk\r\nk=2\r\n"_ba << u"form"_s << u"k"_s << u"2"_s;
        QTest::newRow("key before any header")
            << "k=1\r\n[form]\r\nk=2\r\n"_ba << QString() << u"k"_s << u"1"_s;
        QTest::newRow("headerless keys stay out of sections")
            << "k=1\r\n[form]\r\nk=2\r\n"_ba << u"form"_s << u"k"_s << u"2"_s;
        QTest::newRow("first key wins")
            << "[form]\r\nk=1\r\nK=2\r\n"_ba << u"form"_s << u"k"_s << u"1"_s;
        QTest::newRow("first section wins")
            << "[form]\r\na=1\r\n[FORM]\r\na=2\r\n"_ba << u"form"_s << u"a"_s << u"1"_s;
        // find returns at the next header once its section was seen, so b in the second [FORM] is
        // not reached.
        QTest::newRow("later duplicate section unseen")
            << "[form]\r\na=1\r\n[FORM]\r\nb=2\r\n"_ba << u"form"_s << u"b"_s << QString();
        QTest::newRow("key of the next section unseen")
            << "[a]\r\n[b]\r\nk=1\r\n"_ba << u"a"_s << u"k"_s << QString();
        QTest::newRow("missing section") << form << u"other"_s << u"vertical"_s << QString();
        QTest::newRow("missing key") << form << u"form"_s << u"toolbar"_s << QString();
        QTest::newRow("empty value") << "[form]\r\nk=\r\n"_ba << u"form"_s << u"k"_s << QString();
        // One byte is one character, so cutting the bytes at 749 also cuts the text at 749
        // characters.
        QTest::newRow("800 characters cut to 749") << "[form]\r\nk=" + QByteArray(800, 'v') + "\r\n"
                                                   << u"form"_s << u"k"_s << QString(749, u'v');
        QTest::newRow("749 characters kept")
            << "[form]\r\nk=" + QByteArray(749, 'v') << u"form"_s << u"k"_s << QString(749, u'v');
        QTest::newRow("LF file") << "[a]\nx=1\n[form]\nk=v\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("CR file") << "[a]\rx=1\r[form]\rk=v\r"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("CR file, no bleed into next line")
            << "[form]\rk=v\rnext=w"_ba << u"form"_s << u"k"_s << u"v"_s;
        // Only CR LF in that order is a pair; LF CR makes an extra empty line, which is skipped.
        QTest::newRow("LF CR is two line ends")
            << "[form]\n\rk=v\n\r"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("last line without line end")
            << "[form]\r\nk=v"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("byte order mark skipped")
            << "\xEF\xBB\xBF[form]\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        // The mark is skipped at offset 0 alone. Here its first byte stands before the bracket, so
        // the line is no header and k stays in [a].
        QTest::newRow("byte order mark only at the start")
            << "[a]\r\n\xEF\xBB\xBF[form]\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << QString();
        // The final e is written \x65 because a plain e after \xDF would be read as another hex
        // digit.
        QTest::newRow("8-bit value")
            << "[form]\r\nk=gr\xF6\xDF\x65\r\n"_ba << u"form"_s << u"k"_s << u"gr\u00F6\u00DFe"_s;
        QTest::newRow("UTF-8 bytes are a character each")
            << "[form]\r\nk=\xC3\xB6\r\n"_ba << u"form"_s << u"k"_s << u"\u00C3\u00B6"_s;
        QTest::newRow("bytes that are no UTF-8")
            << "[form]\r\nk=\x80\xFF\xFE\r\n"_ba << u"form"_s << u"k"_s << u"\u0080\u00FF\u00FE"_s;
        QTest::newRow("8-bit section and key")
            << "[gr\xFC\xDF]\r\n\xE9t\xE9=v\r\n"_ba << u"gr\u00FC\u00DF"_s << u"\u00E9t\u00E9"_s
            << u"v"_s;
        // É is 0xC9 and é is 0xE9; the compare folds A to Z alone, so the two names differ.
        QTest::newRow("letter case beyond ASCII matters")
            << "[\xC9]\r\nk=v\r\n"_ba << u"\u00E9"_s << u"k"_s << QString();
        QTest::newRow("749 of 800 8-bit characters")
            << "[form]\r\nk=" + QByteArray(800, '\xE9') + "\r\n"
            << u"form"_s << u"k"_s << QString(749, u'\u00E9');
        // Lengths travel with the bytes, so a NUL ends neither the file nor a line; the _ba
        // literal keeps its NULs in the same way.
        QTest::newRow("NUL bytes in other lines")
            << "[form]\r\n\0\0=\0\r\nk=v\r\n"_ba << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("empty file") << QByteArray() << u"form"_s << u"k"_s << QString();
        QTest::newRow("only an open bracket") << "["_ba << u"form"_s << u"k"_s << QString();
        QTest::newRow("ten megabyte line before the key")
            << "[form]\r\n" + TenMegabytes + "\r\nk=v\r\n"
            << u"form"_s << u"k"_s << u"v"_s;
        QTest::newRow("ten megabyte value")
            << "[form]\r\nk=" + TenMegabytes << u"form"_s << u"k"_s << QString(749, u'x');
    }

    void readIni()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        store(path, file);
        QCOMPARE(ReadIni(section, key, path), expected);
        QCOMPARE(contents(path), file);
    }

    void readMissingFileCreatesNothing()
    {
        QCOMPARE(ReadIni(u"form"_s, u"vertical"_s, path), QString());
        QVERIFY(entries().isEmpty());
    }

    void junkNeverBreaksReadOrWrite()
    {
        // A fixed seed gives the same 200 files on each run, so a failure can be repeated.
        QRandomGenerator random(2);
        for (int round = 0; round < 200; ++round) {
            QByteArray junk(int(random.bounded(4096)), Qt::Uninitialized);
            // The literal holds 12 characters, the NUL among them; bounded(12) yields 0 to 11 and
            // so never picks its terminator.
            for (char &c : junk)
                c = "[]=\r\n \t'\"\0ab"[random.bounded(12)];
            store(path, junk);
            // The result is arbitrary, so it goes unchecked. After the write, c must come back
            // whether the key was replaced, added to its section or appended with a new one.
            ReadIni(u"a"_s, u"b"_s, path);
            WriteIni(u"a"_s, u"b"_s, u"c"_s, path);
            QCOMPARE(ReadIni(u"a"_s, u"b"_s, path), u"c"_s);
        }
    }

    void unreadableFile_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a folder") << true;
        QTest::newRow("no read permission") << false;
    }

    // An unreadable file reads as missing, and is never replaced by a one-line file.
    void unreadableFile()
    {
        QFETCH(bool, folder);
        // The user changes before the file is made, so that the ordinary user owns it; the
        // destructor brings root back when the test ends, even after a failed check, which returns
        // early.
        const Unprivileged user(dir->path());
        QVERIFY(::geteuid() != 0);
        if (folder) {
            // A folder can be opened for reading, so it is fstat that tells it from a regular
            // file; the other row fails at the open.
            QVERIFY(QDir(dir->path()).mkdir(u"mapconfig.ini"_s));
        } else {
            store(path, "[form]\r\nk=v\r\n"_ba);
            // Write permission stays, so the failed read alone must be what stops WriteIni.
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        QCOMPARE(ReadIni(u"form"_s, u"k"_s, path), QString());
        WriteIni(u"form"_s, u"k"_s, u"w"_s, path);
        QCOMPARE(entries(), QStringList{u"mapconfig.ini"_s});
        QCOMPARE(QFileInfo(path).isDir(), folder);
        if (!folder) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(contents(path), "[form]\r\nk=v\r\n"_ba);
        }
    }

    // exists tells a missing file from an empty one, as before is empty for both. New text goes
    // out as CR LF lines while the rest of the file keeps its own line ends.
    void writeIni_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const QString form = u"form"_s;
        const QString vertical = u"vertical"_s;
        const QString yes = u"True"_s;
        const QByteArray fresh = "[form]\r\nVERTICAL=True\r\n"_ba;

        QTest::newRow("missing file") << false << QByteArray() << form << vertical << yes << fresh;
        QTest::newRow("empty file") << true << QByteArray() << form << vertical << yes << fresh;
        // The value keeps its outer blanks in the file, though ReadIni trims them; only the key
        // changes case.
        QTest::newRow("section and value used as given")
            << false << QByteArray() << u"frmMappos"_s << u"splitV"_s << u" a b "_s
            << "[frmMappos]\r\nSPLITV= a b \r\n"_ba;
        QTest::newRow("missing section appended")
            << true << "[a]\r\nx=1\r\n"_ba << form << vertical << yes
            << "[a]\r\nx=1\r\n[form]\r\nVERTICAL=True\r\n"_ba;
        // x=1 gets a line end first, or the new header would run on behind it and be no header.
        QTest::newRow("missing section after a last line without line end")
            << true << "[a]\r\nx=1"_ba << form << vertical << yes
            << "[a]\r\nx=1\r\n[form]\r\nVERTICAL=True\r\n"_ba;
        QTest::newRow("missing section after blank lines")
            << true << "[a]\r\n\r\n  \r\n"_ba << form << vertical << yes
            << "[a]\r\n\r\n  \r\n[form]\r\nVERTICAL=True\r\n"_ba;
        QTest::newRow("missing section, LF file kept")
            << true << "[a]\nx=1\n"_ba << form << vertical << yes
            << "[a]\nx=1\n[form]\r\nVERTICAL=True\r\n"_ba;
        // The insert goes where the line after A=1 starts, so the blank lines, the one with a tab
        // included, still part the two sections.
        QTest::newRow("missing key after the section's last non-blank line")
            << true << "[form]\r\nA=1\r\n\r\n\t\r\n[b]\r\nc=2\r\n"_ba << form << vertical << yes
            << "[form]\r\nA=1\r\nVERTICAL=True\r\n\r\n\t\r\n[b]\r\nc=2\r\n"_ba;
        QTest::newRow("missing key in a section of only its header")
            << true << "[form]\r\n[b]\r\n"_ba << form << vertical << yes
            << "[form]\r\nVERTICAL=True\r\n[b]\r\n"_ba;
        QTest::newRow("missing key after a note line")
            << true << "[form]\r\nA=1\r\n; note\r\n\r\n"_ba << form << vertical << yes
            << "[form]\r\nA=1\r\n; note\r\nVERTICAL=True\r\n\r\n"_ba;
        QTest::newRow("missing key at the end without line end")
            << true << "[form]\r\nA=1"_ba << form << vertical << yes
            << "[form]\r\nA=1\r\nVERTICAL=True\r\n"_ba;
        QTest::newRow("missing key, LF file kept")
            << true << "[form]\nA=1\n\n[b]\n"_ba << form << vertical << yes
            << "[form]\nA=1\nVERTICAL=True\r\n\n[b]\n"_ba;
        QTest::newRow("missing key goes to the first of duplicate sections")
            << true << "[form]\r\na=1\r\n[FORM]\r\nvertical=x\r\n"_ba << form << vertical << yes
            << "[form]\r\na=1\r\nVERTICAL=True\r\n[FORM]\r\nvertical=x\r\n"_ba;
        QTest::newRow("existing key keeps the file's spelling")
            << true << "[form]\r\nVertical=False\r\nb=2\r\n"_ba << form << vertical << yes
            << "[form]\r\nVertical=True\r\nb=2\r\n"_ba;
        // The line is kept up to and including its equals sign; blanks, quotes and line end after
        // it are replaced by the bare value and CR LF.
        QTest::newRow("existing key keeps its blanks")
            << true << "[form]\r\n  vertical\t= \"False\" \r\n"_ba << form << vertical << yes
            << "[form]\r\n  vertical\t=True\r\n"_ba;
        QTest::newRow("only the first of duplicate keys")
            << true << "[form]\r\nvertical=1\r\nVERTICAL=2\r\n"_ba << form << vertical << yes
            << "[form]\r\nvertical=True\r\nVERTICAL=2\r\n"_ba;
        QTest::newRow("same key in another section untouched")
            << true << "[a]\r\nvertical=1\r\n[form]\r\nvertical=2\r\n"_ba << form << vertical << yes
            << "[a]\r\nvertical=1\r\n[form]\r\nvertical=True\r\n"_ba;
        QTest::newRow("replaced line of a LF file ends in CR LF")
            << true << "[form]\nvertical=1\nz=2\n"_ba << form << vertical << yes
            << "[form]\nvertical=True\r\nz=2\n"_ba;
        QTest::newRow("replaced line of a CR file ends in CR LF")
            << true << "[form]\rvertical=1\rz=2\r"_ba << form << vertical << yes
            << "[form]\rvertical=True\r\nz=2\r"_ba;
        QTest::newRow("replaced last line gains a line end")
            << true << "[form]\r\nvertical=1"_ba << form << vertical << yes
            << "[form]\r\nvertical=True\r\n"_ba;
        QTest::newRow("byte order mark kept")
            << true << "\xEF\xBB\xBF[form]\r\nvertical=1\r\n"_ba << form << vertical << yes
            << "\xEF\xBB\xBF[form]\r\nvertical=True\r\n"_ba;
        // The unnamed section exists because of the non-blank line above [form], so the key is
        // changed there and no header is written.
        QTest::newRow("key before any header")
            << true << "vertical=1\r\n[form]\r\n"_ba << QString() << vertical << yes
            << "vertical=True\r\n[form]\r\n"_ba;
        // "[form" has no closing bracket and "[form]x]" names form]x, so neither matches; "[ FORM
        // ] tail" does. The entry goes after the a line, ahead of the two blank ones.
        QTest::newRow("all other lines byte for byte")
            << true
            << "\t; hand-made \xFF\xFE\r\n[form\n\0junk\0\r\r\n[form]x]\r\n[ FORM ] tail\r\n"
               "a = 'q' \n\r\n  \r\n[b]\r\nvertical=9\r\n"_ba
            << form << vertical << yes
            << "\t; hand-made \xFF\xFE\r\n[form\n\0junk\0\r\r\n[form]x]\r\n[ FORM ] tail\r\n"
               "a = 'q' \nVERTICAL=True\r\n\r\n  \r\n[b]\r\nvertical=9\r\n"_ba;
        // upperKey changes a to z alone: t becomes T while é stays 0xE9, so the written key still
        // matches when it is looked up.
        QTest::newRow("8-bit section, key and value")
            << true << "[a]\r\nx=\xFF\r\n"_ba << u"gr\u00FC\u00DF"_s << u"\u00E9t\u00E9"_s
            << u"caf\u00E9 \u0080\u00FF"_s
            << "[a]\r\nx=\xFF\r\n[gr\xFC\xDF]\r\n\xE9T\xE9=caf\xE9 \x80\xFF\r\n"_ba;
        QTest::newRow("ten megabyte line kept")
            << true << "[form]\r\n" + TenMegabytes + "\r\nvertical=1\r\n"
            << form << vertical << yes << "[form]\r\n" + TenMegabytes + "\r\nvertical=True\r\n";
    }

    void writeIni()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (exists)
            store(path, before);

        WriteIni(section, key, value, path);

        QCOMPARE(contents(path), after);
        // The key is asked for in lower case although the file may hold it in capitals, and the
        // trim mirrors what ReadIni does to a value.
        QCOMPARE(ReadIni(section, key.toLower(), path), value.trimmed());
        QCOMPARE(entries(), QStringList{u"mapconfig.ini"_s});
    }

    void writeSameValueLeavesFileAlone_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("as written") << "[form]\r\nVERTICAL=True\r\n"_ba;
        // Trimmed and unquoted, the stored value is True already, so WriteIni returns before it
        // writes; the spelling and the LF end stay.
        QTest::newRow("hand-made spelling") << "[ Form ]\nvertical = \"True\" "_ba;
    }

    void writeSameValueLeavesFileAlone()
    {
        QFETCH(QByteArray, file);
        store(path, file);
        const ino_t before = inode(path);
        WriteIni(u"form"_s, u"vertical"_s, u"True"_s, path);
        QCOMPARE(contents(path), file);
        // Equal bytes could also come from a rewrite; the same inode rules out the rename.
        QCOMPARE(inode(path), before);
    }

    // The old file is replaced whole, never rewritten in place: a hard link to it keeps the old
    // bytes, and its permissions carry over.
    void writeReplacesTheFile()
    {
        const QByteArray old = "[form]\r\nvertical=False\r\n"_ba;
        store(path, old);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = dir->filePath(u"old"_s);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()),
                 0);

        WriteIni(u"form"_s, u"vertical"_s, u"True"_s, path);

        QCOMPARE(contents(path), "[form]\r\nvertical=True\r\n"_ba);
        QCOMPARE(contents(link), old);
        // The mask keeps the owner, group and other bits and drops Qt's user bits, which depend on
        // who runs the test.
        const auto modeBits = QFile::Permissions(0x7077);
        QCOMPARE(QFile::permissions(path) & modeBits,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(entries(), (QStringList{u"mapconfig.ini"_s, u"old"_s}));
    }

    // A write cut short (here by a file size limit, as by a full disk) leaves the old file whole
    // and no half-written file behind.
    void cutShortWriteKeepsTheOldFile()
    {
        const QByteArray old = "[form]\r\nvertical=False\r\n"_ba;
        store(path, old);
        rlimit saved = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process; ignored, the write past the limit fails with an
        // error that WriteIni can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // The new file would take 8 + 9 + 100 + 2 = 119 bytes, so the write stops at 64. Only the
        // soft limit is lowered, which lets an ordinary process raise it again.
        small.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);

        WriteIni(u"form"_s, u"vertical"_s, QString(100, u'x'), path);

        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Limit and handler are restored ahead of the compares, as a failed QCOMPARE returns from
        // the function at once.
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(contents(path), old);
        QCOMPARE(entries(), QStringList{u"mapconfig.ini"_s});
    }

    void readOnlyFileNotReplaced()
    {
        const Unprivileged user(dir->path());
        QVERIFY(::geteuid() != 0);
        const QByteArray old = "[form]\r\nvertical=False\r\n"_ba;
        store(path, old);
        // The folder stays writable, so a rename would succeed; it is the access check on the file
        // that makes WriteIni give up.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        WriteIni(u"form"_s, u"vertical"_s, u"True"_s, path);
        QCOMPARE(contents(path), old);
    }

    void writeIntoMissingFolderIsIgnored()
    {
        // The folder gone does not exist: the file reads as missing, the temporary file cannot be
        // created, and WriteIni neither makes the folder nor reports anything.
        const QString lost = dir->filePath(u"gone/mapconfig.ini"_s);
        WriteIni(u"form"_s, u"vertical"_s, u"True"_s, lost);
        QVERIFY(entries().isEmpty());
    }

    void iniBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: malformed
        QTest::newRow("True") << u"True"_s << 1;
        QTest::newRow("FALSE") << u"FALSE"_s << 0;
        QTest::newRow("tRuE") << u"tRuE"_s << 1;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("zero point zero") << u"0.0"_s << 0;
        QTest::newRow("one") << u"1"_s << 1;
        // A number is false only when it is 0, so -1 and 0.5 are both true.
        QTest::newRow("minus one") << u"-1"_s << 1;
        QTest::newRow("fraction") << u"0.5"_s << 1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("yes") << u"yes"_s << -1;
        QTest::newRow("T") << u"T"_s << -1;
        QTest::newRow("Truex") << u"Truex"_s << -1;
    }

    void iniBool()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto value = IniBool(text);
        QCOMPARE(value ? int(*value) : -1, expected);
    }

    void iniNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer"); // INT_MIN with intOk false: malformed
        QTest::addColumn<bool>("intOk");
        QTest::addColumn<int>("byte"); // -1: malformed

        QTest::newRow("whole") << u"6000"_s << 6000 << true << -1;
        QTest::newRow("12.5 to even") << u"12.5"_s << 12 << true << 12;
        QTest::newRow("13.5 to even") << u"13.5"_s << 14 << true << 14;
        QTest::newRow("-2.5 to even") << u"-2.5"_s << -2 << true << -1;
        QTest::newRow("state 0") << u"0"_s << 0 << true << 0;
        QTest::newRow("state 2") << u"2"_s << 2 << true << 2;
        QTest::newRow("byte limit") << u"255"_s << 255 << true << 255;
        QTest::newRow("byte overflow") << u"256"_s << 256 << true << -1;
        // The byte is checked after rounding: 255.5 ties to the even 256, which is out of range,
        // while -0.4 in the next row rounds to 0 and passes.
        QTest::newRow("255.5 rounds past a byte") << u"255.5"_s << 256 << true << -1;
        QTest::newRow("-0.4 is a byte") << u"-0.4"_s << 0 << true << 0;
        // Beyond 16 bits: a window on the right of a wide screen.
        QTest::newRow("beyond 16 bits") << u"40000"_s << 40000 << true << -1;
        QTest::newRow("negative beyond 16 bits") << u"-40000"_s << -40000 << true << -1;
        QTest::newRow("int max") << u"2147483647"_s << 2147483647 << true << -1;
        QTest::newRow("int max + 1") << u"2147483648"_s << 0 << false << -1;
        // The tie would go to the even 2147483648, one more than an int holds; at the other end
        // -2147483648.5 ties to -2147483648, which fits.
        QTest::newRow("half above int max") << u"2147483647.5"_s << 0 << false << -1;
        QTest::newRow("int min") << u"-2147483648"_s << int(-2147483648LL) << true << -1;
        QTest::newRow("half below int min to even")
            << u"-2147483648.5"_s << int(-2147483648LL) << true << -1;
        QTest::newRow("int min - 1") << u"-2147483649"_s << 0 << false << -1;
        QTest::newRow("blanks") << u" 7 "_s << 7 << true << 7;
        QTest::newRow("exponent") << u"1e3"_s << 1000 << true << -1;
        QTest::newRow("empty") << QString() << 0 << false << -1;
        QTest::newRow("word") << u"left"_s << 0 << false << -1;
        QTest::newRow("trailing junk") << u"12px"_s << 0 << false << -1;
        QTest::newRow("thousands separator") << u"1,000"_s << 0 << false << -1;
        QTest::newRow("infinity") << u"inf"_s << 0 << false << -1;
        QTest::newRow("nan") << u"nan"_s << 0 << false << -1;
    }

    void iniNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, intOk);
        QFETCH(int, byte);
        const auto asInt = IniInt(text);
        QCOMPARE(asInt.has_value(), intOk);
        // integer is a filler when intOk is false, and reading an empty optional would be
        // undefined.
        if (intOk)
            QCOMPARE(*asInt, integer);
        const auto asByte = IniByte(text);
        QCOMPARE(asByte ? int(*asByte) : -1, byte);
    }
};

QTEST_APPLESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
