/*
 * Checks where ConfigPath() places mapconfig.ini: beside the program for a writable portable copy,
 * otherwise in a plindar-maker folder under the per-user config folder. The answer depends on
 * where the running program lies, so it is asked in a separate process and comes back through
 * standard output. Each row builds its own temporary tree and shares nothing with the others.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Each case copies a small program that prints ConfigPath() into a folder laid out as a
// portable copy or an installed one, and runs it there with a private per-user config folder.
class tst_ConfigPath : public QObject
{
    Q_OBJECT

private slots:
    void location_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("perUser");

        QTest::newRow("portable copy") << u"portable"_s << false << false << false;
        // A folder called bin does not make an installed copy; the entry file created for the next
        // row does.
        QTest::newRow("portable copy in a folder named bin") << u"bin"_s << false << false << false;
        QTest::newRow("installed prefix") << u"prefix/bin"_s << true << false << true;
        QTest::newRow("read-only folder") << u"readonly"_s << false << true << true;
    }

    void location()
    {
        QFETCH(QString, folder);
        QFETCH(bool, installed);
        QFETCH(bool, readOnly);
        QFETCH(bool, perUser);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = root.filePath(folder);
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + u"/plindar-maker"_s;
        QVERIFY(QFile::copy(QStringLiteral(CONFIGPATH_PROBE), program));
        if (installed) {
            // The entry is given relative to the program's folder, and cleanPath resolves any ".."
            // parts before its folder is made. The file stays empty, as its presence is all that
            // is needed.
            const QString entry = QDir::cleanPath(bin + u"/" PLINDAR_INSTALLED_ENTRY ""_s);
            QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
            QVERIFY(QFile(entry).open(QIODevice::WriteOnly));
        }
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString config = root.filePath(u"config"_s);
        // The rest of the environment is inherited; this one variable moves the per-user folder
        // into the temporary tree.
        environment.insert(u"XDG_CONFIG_HOME"_s, config);
        probe.setProcessEnvironment(environment);
        if (readOnly) {
            // The write bits go only after the program has been copied in, since the copy would
            // fail in a read-only folder.
            QVERIFY(::chmod(QFile::encodeName(bin).constData(), 0555) == 0);
            // Root may write anywhere, so the read-only case runs as nobody.
            if (::geteuid() == 0) {
                // QTemporaryDir makes its folder for the owner alone. Nobody needs 0755 to reach
                // the program, and a config folder open to all to make its own subfolder there.
                QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
                QVERIFY(QDir().mkpath(config));
                QVERIFY(::chmod(QFile::encodeName(config).constData(), 0777) == 0);
                probe.start(u"setpriv"_s,
                            {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, program});
            }
        }
        // A process begun through setpriv above is already past NotRunning, so the program is not
        // started twice.
        if (probe.state() == QProcess::NotRunning)
            probe.start(program);
        const bool finished = probe.waitForFinished(30000);
        // The write bits come back before the checks, because a failed check leaves the method at
        // once and root could then not empty the folder.
        if (readOnly)
            ::chmod(QFile::encodeName(bin).constData(), 0755);
        QVERIFY(finished);
        QCOMPARE(probe.exitCode(), 0);

        const QString perUserFolder = config + u"/plindar-maker"_s;
        const QString expected = (perUser ? perUserFolder : bin) + u"/mapconfig.ini"_s;
        QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(), expected);
        // The per-user folder is there for the first write; no file is made before it.
        QCOMPARE(QFileInfo(perUserFolder).isDir(), perUser);
        QVERIFY(!QFile::exists(expected));
    }
};

QTEST_GUILESS_MAIN(tst_ConfigPath)
#include "tst_configpath.moc"
