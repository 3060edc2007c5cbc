/*
 * Drives the map form through the ways unsaved work can be dropped, kept or brought back, and
 * checks the dialogs, window title, ini file and recovery file that result. Before each test,
 * init() resets the shared program state, shows a form with a small picture and marks the document
 * as having nothing unsaved. Modal dialogs block the code that opens them, so a test queues its
 * replies in a ModalAnswers, in the order the dialogs will come, before it triggers the action,
 * then waits until none is pending. A MapShot taken beforehand shows afterwards whether the map
 * was changed.
 */
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "inifile.h"
#include "maptest.h"
#include "recovery.h"
#include "skincode.h"

#include <QFileDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers cannot tell
// the two apart.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The chooser gets path typed into its name box and Enter; an empty path cancels it.
void answerChooser(ModalAnswers &answers, const QString &path, QStringList &titles)
{
    // The path is copied, but titles is held by reference and must outlive the queued answer.
    answers.then([path, &titles](QWidget *modal) {
        auto *chooser = qobject_cast<QFileDialog *>(modal);
        // Recorded before the reply, so a cancelled chooser counts too; promptBeforeDropping()
        // compares the length of this list.
        titles << modal->windowTitle();
        if (!chooser || path.isEmpty()) {
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        // This is the object name inside Qt's own file dialog; a native dialog of the platform has
        // no such child to type into.
        auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
        name->clear();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Any text other than Save and Discard gives Cancel, so a misspelt answer in a data row would
// silently act as Cancel.
QMessageBox::StandardButton buttonNamed(const QString &answer)
{
    if (answer == u"Save")
        return QMessageBox::Save;
    return answer == u"Discard" ? QMessageBox::Discard : QMessageBox::Cancel;
}

} // namespace

class tst_Unsaved : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around each test function and
    // each data row; a slot ending in _data supplies the rows of its namesake.
    void initTestCase();
    void init();
    void cleanup();

    void promptBeforeDropping_data();
    void promptBeforeDropping();
    void titleShowsState();
    void typingPauseWritesRecovery();
    void recoveryOffered_data();
    void recoveryOffered();
    void recoveryFolderUnwritable();

private:
    // Shared by all tests and rows, so files saved by one row are still there for the next.
    QTemporaryDir dir;
    // Set by init() and to be used only until cleanup() unloads the form.
    frmMap *map = nullptr;
};

void tst_Unsaved::initTestCase()
{
    // Same size and colour as the picture init() puts on the form, so the file and the form agree.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(20, 40, 60));
    QVERIFY(picture.save(dir.filePath(u"bg.bmp"_s)));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.bmp"_s)).constData(), 0600), 0);
}

void tst_Unsaved::init()
{
    RestartProgram();
    // Settings and recovery files go before the form is shown, so nothing from the preceding row
    // can reach it.
    QFile::remove(ConfigPath());
    RemoveRecovery(RecoveryFolder());
    ResetMapData();
    map = &showMap();
    showPlainPicture(map->picPic, {300, 200}, QColor(20, 40, 60));
    MapInfo[0] = dir.filePath(u"bg.bmp"_s);
    MapInfo[1] = u"bg.bmp"_s;
    MapInfo[2] = u"skinner"_s;
    map->txtMap->setPlainText(HeaderLines() + ImageLine());
    // Must follow the filling of MapInfo and the text: it takes the state reached so far as the
    // one with nothing unsaved.
    map->document().opened();
    map->activateWindow();
    QVERIFY(waitActive(map));
}

void tst_Unsaved::cleanup()
{
    Unload<frmMapNewArea>();
    Unload<frmMap>();
    if (ProgramEnded()) {
        // The end asked the application to quit, which every later event loop would obey at
        // once; an application loop of its own takes the request.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // The timer fires inside this loop and ends it, so the call returns in any case.
        QCoreApplication::exec();
    }
    RestartProgram();
}

void tst_Unsaved::promptBeforeDropping_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveTo"); // empty: Save's chooser is not expected
    // Whether the command carries on after the question; false means the program and the map stay
    // as they were.
    QTest::addColumn<bool>("goesOn");

    const QString good = u"skin.txt"_s;
    // A folder that exists but takes no new file, also for root.
    const QString bad = u"/proc/self/skin.txt"_s;
    // Three commands with six cases each give 18 rows, named for example "exit, Save fails".
    for (const QString &command : {u"close"_s, u"exit"_s, u"open"_s}) {
        const auto row = [&](const char *name, bool unsaved, const QString &answer,
                             const QString &saveTo, bool goesOn) {
            QTest::addRow("%s, %s", qPrintable(command), name)
                << command << unsaved << answer << saveTo << goesOn;
        };
        row("nothing unsaved", false, QString(), QString(), true);
        row("Save succeeds", true, u"Save"_s, good, true);
        row("Save fails", true, u"Save"_s, bad, false);
        // The dash means that the chooser does appear and is cancelled, unlike an empty saveTo,
        // where none is expected.
        row("Save cancelled", true, u"Save"_s, u"-"_s, false);
        row("Don't Save", true, u"Discard"_s, QString(), true);
        row("Cancel", true, u"Cancel"_s, QString(), false);
    }
}

void tst_Unsaved::promptBeforeDropping()
{
    QFETCH(QString, command);
    QFETCH(bool, unsaved);
    QFETCH(QString, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);

    QVERIFY(drawNamedArea({10, 10}, {40, 30}, u"main"_s));
    // The area stays drawn either way; only the mark of unsaved changes differs, and with it the
    // recovery file checked below.
    if (!unsaved)
        map->document().opened();
    QCOMPARE(map->document().hasUnsavedChanges(), unsaved);
    QCOMPARE(HasRecovery(RecoveryFolder()), unsaved);
    WriteIni(u"form"_s, u"vertical"_s, u"False"_s, ConfigPath()); // the close writes True
    // Taken after the write above, so rows that must leave the settings alone are compared with
    // this exact content.
    const QByteArray ini = fileBytes(ConfigPath());
    const MapShot before = MapShot::now();

    ModalAnswers answers;
    QStringList choosers;
    // The queue follows the dialogs: the question, the save chooser, the failure message, the Open
    // chooser. For "open, Save succeeds" that is Save, then skin.txt typed in, then a cancelled
    // chooser.
    if (!answer.isEmpty())
        answers.press(buttonNamed(answer));
    const QString savedFile = saveTo.startsWith(u'/') ? saveTo : dir.filePath(saveTo);
    // The rows for close, exit and open all save to the same skin.txt; a leftover would bring up
    // an overwrite question that has no queued answer.
    QFile::remove(savedFile);
    if (!saveTo.isEmpty())
        answerChooser(answers, saveTo == u"-" ? QString() : savedFile, choosers);
    if (saveTo.startsWith(u'/'))
        answers.press(QMessageBox::Ok); // the save's own failure message
    if (command == u"open" && goesOn)
        answerChooser(answers, QString(), choosers); // the Open chooser, cancelled

    QVERIFY(waitActive(map));
    if (command == u"close")
        userClose(map);
    else
        QTest::keyClick(map, command == u"exit" ? Qt::Key_E : Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(!answers.pending());
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u"; "_s)));

    const QString question = command == u"open"
                                 ? u"Save the skin code before opening another picture?"_s
                                 : u"Save the skin code before closing?"_s;
    // value(0) gives an empty string if no message came, so the comparison fails cleanly instead
    // of indexing past the end.
    if (unsaved)
        QCOMPARE(answers.messages.value(0), question);
    else
        QVERIFY(answers.messages.isEmpty());
    if (saveTo.startsWith(u'/'))
        QVERIFY(answers.messages.value(1).startsWith(u"The skin code could not be saved"_s));
    const bool saved = saveTo == u"skin.txt"_s;
    if (saved) {
        // The file gets one line end more than the editor's text, and CRLF throughout: "a\nb" is
        // stored as "a\r\nb\r\n".
        const QString code = map->txtMap->toPlainText() + u'\n';
        QCOMPARE(fileBytes(savedFile), QString(code).replace(u'\n', u"\r\n"_s).toLatin1());
    }
    // "close, Save succeeds" gives 1 + 0, "open, nothing unsaved" 0 + 1 and "open, Save succeeds"
    // 1 + 1.
    QCOMPARE(choosers.size(), (saveTo.isEmpty() ? 0 : 1) + (command == u"open" && goesOn));

    // Open never ends the program; it goes on to its own chooser, whose cancelling leaves the map
    // as it was.
    const bool ends = goesOn && command != u"open";
    QCOMPARE(ProgramEnded(), ends);
    QVERIFY(MapShot::now() == before);
    // Only closing the window stores the form's setting. Rows for exit fall through to the byte
    // comparisons, which prove that it still reads False.
    if (ends && command == u"close")
        QCOMPARE(ReadIni(u"form"_s, u"vertical"_s, ConfigPath()), u"True"_s);
    else if (saved) // a save puts the file on the recent list, and writes nothing else
        QCOMPARE(fileBytes(ConfigPath()), ini + "[recent]\r\nFILE1=" + savedFile.toUtf8() + "\r\n");
    else
        QCOMPARE(fileBytes(ConfigPath()), ini);
    // Only a clean end or a save gives the recovery file up.
    QCOMPARE(HasRecovery(RecoveryFolder()), unsaved && !ends && !saved);
}

void tst_Unsaved::titleShowsState()
{
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker"_s);
    QVERIFY(drawNamedArea({10, 10}, {40, 30}, u"main"_s));
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker*"_s);

    ModalAnswers answers;
    QStringList choosers;
    // The document has no file name yet, so Ctrl+S has to ask for one.
    answerChooser(answers, dir.filePath(u"titled.txt"_s), choosers);
    QVERIFY(waitActive(map));
    QTest::keyClick(map, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!answers.pending());
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker - titled.txt"_s);

    map->txtMap->moveCursor(QTextCursor::End);
    QTest::keyClicks(map->txtMap, u"x"_s);
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker - titled.txt*"_s);
    // Deleting the x restores the saved text, and the star goes: it follows the contents, not the
    // fact that an edit took place.
    QTest::keyClick(map->txtMap, Qt::Key_Backspace);
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker - titled.txt"_s);

    // Undone back to the state on disk, the map has nothing unsaved again.
    QVERIFY(drawNamedArea({50, 10}, {80, 30}, u"quit"_s));
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker - titled.txt*"_s);
    QVERIFY(waitActive(map));
    // Alt+Backspace is the undo key here. It takes back only the second area, which leaves the map
    // as it was saved with the first.
    QTest::keyClick(map, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker - titled.txt"_s);

    // Besides clearing the unsaved mark, this drops the file name from the title.
    map->document().opened();
    QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker"_s);
}

void tst_Unsaved::typingPauseWritesRecovery()
{
    map->txtMap->moveCursor(QTextCursor::End);
    QTest::keyClicks(map->txtMap, u"hand"_s);
    // Typing does not write at once, whereas a drawn area has its recovery file right away, as
    // promptBeforeDropping() checks. The next line polls until the pause has passed.
    QVERIFY(!HasRecovery(RecoveryFolder()));
    QTRY_VERIFY(HasRecovery(RecoveryFolder()));
    const FoundRecovery written = FindRecovery(RecoveryFolder());
    QCOMPARE(written.state, FoundRecovery::Found);
    // The whole word must be there, not the state after one of its earlier letters.
    QVERIFY(written.recovery.map.code.endsWith(u"hand"_s));
}

void tst_Unsaved::recoveryOffered_data()
{
    QTest::addColumn<QString>("picture");  // empty: the file holds bytes instead of a map
    QTest::addColumn<QByteArray>("bytes"); // "folder": recovery-a.dat and its aside name are
                                           // folders
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("restored");
    // Whether a recovery file is still found afterwards; damaged ones count as gone because they
    // are moved aside.
    QTest::addColumn<bool>("fileKept");

    const QByteArray whole = SerializeRecovery({MapRecord(), QDateTime::currentDateTimeUtc()});
    // A copy of its own, so the changed byte does not reach the "cut short" row, which is built
    // from whole.
    QByteArray newer = whole;
    newer[7] = 9;
    const QStringList ok{u"Ok"_s};
    // Restoring keeps the file, since the restored map is still unsaved; declining in the next row
    // gives it up.
    QTest::newRow("restored") << u"bg.bmp"_s << QByteArray() << QStringList{u"Yes"_s} << true
                              << true;
    QTest::newRow("declined") << u"bg.bmp"_s << QByteArray() << QStringList{u"No"_s} << false
                              << false;
    // Without the picture a second question follows, whether to take the areas alone. A No there
    // keeps the file for another start.
    QTest::newRow("picture gone, areas taken")
        << u"gone.bmp"_s << QByteArray() << QStringList{u"Yes"_s, u"Yes"_s} << true << true;
    QTest::newRow("picture gone, kept for later")
        << u"gone.bmp"_s << QByteArray() << QStringList{u"Yes"_s, u"No"_s} << false << true;
    // "End": the session ends while the question is up, as a logout or SIGTERM ends it.
    QTest::newRow("session ended at the offer")
        << u"bg.bmp"_s << QByteArray() << QStringList{u"End"_s} << false << true;
    QTest::newRow("picture gone, session ended")
        << u"gone.bmp"_s << QByteArray() << QStringList{u"Yes"_s, u"End"_s} << false << true;
    QTest::newRow("empty") << QString() << QByteArray() << ok << false << false;
    QTest::newRow("cut short") << QString() << whole.first(whole.size() - 3) << ok << false
                               << false;
    QTest::newRow("newer format") << QString() << newer << ok << false << false;
    QTest::newRow("magic then noise")
        << QString() << QByteArray("VPMR\xc3\xa9\x0d\x32 noise noise") << ok << false << false;
    QTest::newRow("folders in its place")
        << QString() << QByteArray("folder") << ok << false << false;
    // Refused unopened, as an open would wait for a writer for ever.
    QTest::newRow("picture replaced by a pipe")
        << u"pipe.bmp"_s << QByteArray() << QStringList{u"Yes"_s, u"Yes"_s} << true << true;
}

void tst_Unsaved::recoveryOffered()
{
    QFETCH(QString, picture);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, answers);
    QFETCH(bool, restored);
    QFETCH(bool, fileKept);

    // Empties the form that init() filled, so that whatever appears later can only come from the
    // recovery file.
    ResetMapData();
    map->txtMap->clear();
    map->picPic->setPicture(QImage());
    map->document().opened();
    const MapShot before = MapShot::now();

    MapRecord saved;
    const bool isMap = !picture.isEmpty();
    if (isMap) {
        // Areas start at index 1, so rectCount 2 covers entries 1 and 2. The 80.5 checks that
        // fractions survive as typed.
        saved.rects[1] = {u"10"_s, u"12"_s, u"200"_s, u"80.5"_s, {}, {}, u"main"_s};
        saved.rects[2] = {u"30"_s, u"90"_s, u"5"_s, u"40"_s, {}, {}, u"score box"_s};
        saved.rectCount = 2;
        saved.rectColor = 0xedcba9;
        saved.mapInfo = {dir.filePath(picture), picture, u"Jo"_s};
        // The Unicode paragraph and line separators must come back unchanged and not as plain
        // newlines, since the whole record is compared.
        saved.code = u"main = (10,12,200,80.5)\u2029typed\u2028by hand"_s;
        QString error;
        QVERIFY(WriteRecovery({saved, QDateTime::currentDateTimeUtc()}, RecoveryFolder(), error));
    } else if (bytes == "folder") {
        // The inner x makes both names non-empty folders. With the first aside name taken, the
        // program has to move on to the one ending in -2.
        for (const QString &name : {u"/recovery-a.dat/x"_s, u"/recovery-a.dat.damaged/x"_s})
            QVERIFY(QDir().mkpath(RecoveryFolder() + name));
    } else {
        QVERIFY(QDir().mkpath(RecoveryFolder()));
        // Goes out of scope with this block, which closes the file and flushes the bytes before
        // offerRecovery() reads them.
        QFile bad(RecoveryFolder() + u"/recovery-a.dat"_s);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        QCOMPARE(bad.write(bytes), bytes.size());
    }

    ModalAnswers modal;
    for (const QString &answer : std::as_const(answers)) {
        if (answer == u"End") {
            // The handler adds the box's text itself, because the check below wants one message
            // for each answer.
            modal.then<QMessageBox>([this, &modal](QMessageBox *box) {
                modal.messages << box->text();
                map->close();
            });
            continue;
        }
        modal.press(answer == u"Yes"  ? QMessageBox::Yes
                    : answer == u"No" ? QMessageBox::No
                                      : QMessageBox::Ok);
    }
    map->offerRecovery();
    QTRY_VERIFY(!modal.pending());
    QVERIFY(modal.unexpected.isEmpty());
    QCOMPARE(modal.messages.size(), answers.size());
    QVERIFY(!modal.messages[0].contains(u'\n'));
    if (isMap) {
        QVERIFY2(modal.messages[0].startsWith(u"Restore the unsaved map of "_s +
                                              QDir::toNativeSeparators(saved.mapInfo[0]) +
                                              u" from "_s),
                 qPrintable(modal.messages[0]));
    } else if (bytes == "folder") {
        QCOMPARE(modal.messages[0], u"The recovery file could not be read (it is a folder, not a "
                                    u"file); it was moved to "_s +
                                        QDir::toNativeSeparators(RecoveryFolder()) +
                                        u"/recovery-a.dat.damaged-2."_s);
        // Finding x here shows that the folder was moved with its contents.
        QVERIFY(QFileInfo(RecoveryFolder() + u"/recovery-a.dat.damaged-2/x"_s).isDir());
    } else {
        QVERIFY2(modal.messages[0].startsWith(u"The recovery file could not be read"_s),
                 qPrintable(modal.messages[0]));
        // The word may appear only in the row that sets byte 7 to 9. The byte is looked at only
        // when the word is present, so the empty row does not index into nothing.
        QVERIFY2(!modal.messages[0].contains(u"newer"_s) || bytes[7] == 9,
                 qPrintable(modal.messages[0]));
        // Moving aside must keep the damaged data byte for byte.
        QCOMPARE(fileBytes(RecoveryFolder() + u"/recovery-a.dat.damaged"_s), bytes);
    }
    if (picture == u"pipe.bmp")
        QCOMPARE(modal.messages[1], u"The picture "_s + dir.filePath(picture) +
                                        u" can no longer be opened:\nIt is a named pipe, not a "
                                        u"file.\n\nRestore the areas without it?"_s);

    if (restored) {
        // Holds for a missing picture too: the map keeps its path even though nothing could be
        // loaded.
        QVERIFY(map->document().record() == saved);
        QCOMPARE(map->picPic->drawingCount(), 2);
        // The picture box shows only when bg.bmp was loaded; with the areas alone it stays hidden.
        QCOMPARE(map->picPic->isVisibleTo(map), picture == u"bg.bmp"_s);
        QCOMPARE(map->windowTitle(), u"Varnok Plindar Maker*"_s);
    } else {
        QVERIFY(MapShot::now() == before);
    }
    QCOMPARE(HasRecovery(RecoveryFolder()), fileKept);
    QCOMPARE(ProgramEnded(), answers.contains(u"End"_s));
    // What was moved aside is not reported again at the next start.
    if (!isMap) {
        ModalAnswers again;
        map->offerRecovery();
        // Gives a message that was merely queued the chance to show up before the check.
        QCoreApplication::processEvents();
        QCOMPARE(again.unexpected, QStringList());
        QVERIFY(MapShot::now() == before);
    }
    // Also removes what was moved aside, as a later row counts on recovery-a.dat.damaged being
    // free.
    QDir(RecoveryFolder()).removeRecursively();
}

// A data folder that cannot be made: said once, with the reason, and tried again at each change
// until it works.
void tst_Unsaved::recoveryFolderUnwritable()
{
    const QString folder = RecoveryFolder();
    QDir(folder).removeRecursively();
    // The parent must exist so that a plain file can take the folder's place. That blocks the
    // creation even for root, whom permissions would not stop.
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile inTheWay(folder);
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    // Runs also when a failed check returns early, so the file cannot block the tests that follow.
    const auto removed = qScopeGuard([folder] { QFile::remove(folder); });

    ModalAnswers answers;
    answers.press(QMessageBox::Ok);
    QVERIFY(drawNamedArea({10, 10}, {40, 30}, u"main"_s));
    QTRY_COMPARE(answers.messages.size(), 1);
    const QString reason = u"The folder %1 could not be created."_s.arg(folder);
    QCOMPARE(answers.messages[0],
             u"The map cannot be kept aside for recovery after a crash:\n%1\n\n%2\n\nSave the "
             u"skin code to keep your work; the program tries again at every change."_s.arg(
                 QDir::toNativeSeparators(folder), reason));
    // The label carries the same reason, so it stays readable after the message is closed.
    QCOMPARE(map->lblMap[0]->text(), u"The map cannot be kept aside for recovery: "_s + reason);

    // The message box took the activation from the form, which has to be active again before more
    // is drawn.
    map->activateWindow();
    QVERIFY(waitActive(map));
    QVERIFY(drawNamedArea({50, 10}, {80, 30}, u"quit"_s));
    QCOMPARE(answers.unexpected, QStringList()); // said once only
    QVERIFY(QFile::remove(folder));
    QVERIFY(drawNamedArea({10, 40}, {40, 60}, u"play"_s));
    // Three areas, "main", "quit" and "play": the first write that works holds the whole map,
    // including what was drawn while writing failed.
    QCOMPARE(FindRecovery(folder).recovery.map.rectCount, 3);
    QCOMPARE(answers.unexpected, QStringList());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included below.
QTEST_MAIN(tst_Unsaved)
#include "tst_unsaved.moc"
