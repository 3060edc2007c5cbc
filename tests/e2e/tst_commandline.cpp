/*
 * Starts the built program once for each data row and checks its exit status and how its two
 * output streams begin. The display variables are taken out of the child's environment, and its
 * configuration, data and cache folders are moved into a temporary one. Rows with status 0 print
 * to stdout alone, and rows with status 2 to stderr alone.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

/// The program run as a plain process with no display at all: what it prints and how it ends.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void printsAndExits_data();
    void printsAndExits();
};

void tst_CommandLine::printsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // how stdout begins
    QTest::addColumn<QString>("err"); // how stderr begins

    // The usage text names the program just as it was started, so this uses the same macro that
    // printsAndExits() passes to start().
    const QString usage = u"Usage: "_s + QStringLiteral(PLINDAR_PROGRAM) + u" [options] [FILE]\n"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << usage << QString();
    // Every option the usage lists, each without a display.
    QTest::newRow("--help-all") << QStringList{u"--help-all"_s} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << u"plindar-maker 0.1\n"_s
                               << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << u"plindar-maker 0.1\n"_s << QString();
    QTest::newRow("help before a file")
        << QStringList{u"--help"_s, u"x.txt"_s} << 0 << usage << QString();
    // The message names the unknown option without its dashes, while the one for a missing value
    // keeps them.
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s, u"x.txt"_s} << 2 << QString()
                                    << u"Unknown option 'frobnicate'.\n\n"_s + usage;
    QTest::newRow("unknown option alone") << QStringList{u"--frobnicate"_s} << 2 << QString()
                                          << u"Unknown option 'frobnicate'.\n\n"_s + usage;
    QTest::newRow("toolkit option without its value")
        << QStringList{u"--style"_s} << 2 << QString()
        << u"Missing value after '--style'.\n\n"_s + usage;
    QTest::newRow("two files") << QStringList{u"a.txt"_s, u"b.txt"_s} << 2 << QString()
                               << u"Only one FILE can be opened.\n\n"_s + usage;
}

void tst_CommandLine::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Has to outlive the process, as the folder is deleted when this object goes out of scope.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited from a desktop session, these would give the program a display or choose its
    // platform plugin, and the test would no longer show that it works without one.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    // Each variable gets a path named after itself inside home. The folders themselves are not
    // created here.
    for (const QString &name : {u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s})
        environment.insert(name, home.filePath(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PLINDAR_PROGRAM), arguments);
    // False if the program could not start or still runs after 10 seconds, as it would if it
    // stayed open instead of exiting.
    QVERIFY(program.waitForFinished(10000));

    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // Comes before the exit code, which means something only if the process did not crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // Any text starts with an empty string, so the second half is needed: an empty out demands
    // that nothing at all was printed.
    QVERIFY2(stdOut.startsWith(out) && stdOut.isEmpty() == out.isEmpty(), qPrintable(stdOut));
    QVERIFY2(stdErr.startsWith(err) && stdErr.isEmpty() == err.isEmpty(), qPrintable(stdErr));
    // Only the full help lists the toolkit's options.
    QCOMPARE(stdOut.contains(u"--platform <"_s),
             QByteArray(QTest::currentDataTag()) == "--help-all");
}

// No application object is created; waitForFinished() blocks by itself and needs no event loop.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
