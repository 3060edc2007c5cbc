/*
 * Checks which folder and file name the choosers offer when a picture or skin code is opened and
 * when a map is saved. The result depends on whether the program counts as installed, on the
 * folder stored in the settings and on the current map, so init puts all three back to a known
 * state. One map window serves all the tests. An answer has to be given to the ModalAnswers object
 * before the menu item is triggered; that object also records the folders and titles of the
 * choosers it met, which the tests then compare.
 */
#include "filecommands.h"
#include "frmmap.h"
#include "guitest.h"
#include "inifile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// What the save chooser offered.
struct Proposal
{
    QString folder;
    QString name;
    bool selected = false; // the whole name, so that typing replaces it
};

/// The file an installed copy finds beside its folder; its presence makes this test an
/// installed copy.
QString installedEntry()
{
    // Adjacent literals are joined before the suffix applies, so the empty literal at the end
    // turns the slash and the macro's text into one QString.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/" PLINDAR_INSTALLED_ENTRY
                                                                    ""_s);
}

// Only the presence of the file counts, so it is created empty. A failed QVERIFY in a helper like
// this marks the test as failed but returns from the helper alone.
void setInstalled(bool installed)
{
    if (!installed) {
        QFile::remove(installedEntry());
        return;
    }
    QVERIFY(QDir().mkpath(QFileInfo(installedEntry()).path()));
    QVERIFY(QFile(installedEntry()).open(QIODevice::WriteOnly));
}

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

class tst_Choosers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openStartsIn_data();
    void openStartsIn();
    void openStartsWhereLastPictureWas();
    void saveProposes_data();
    void saveProposes();

private:
    QString fixture(const QString &name) const { return dir.filePath(name); }
    /// Opens the picture through File > Open and names the map.
    void openPicture(const QString &path);
    void saveAs(const QString &path);
    Proposal saveProposal();

    QTemporaryDir dir;
    // Made by init and handed to finishAnswers by cleanup, so each data row has its own record.
    ModalAnswers *answers = nullptr;
};

// The picture's extension is in capitals, so that the name proposed later, Skin.txt, shows that
// this too is replaced.
void tst_Choosers::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(fixture(u"pictures"_s)));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(fixture(u"pictures/Skin.BMP"_s), "BMP"));
    showMap();
}

void tst_Choosers::init()
{
    // The settings path is asked for once in each mode, so that neither leaves settings behind.
    // The test then starts as a portable copy.
    setInstalled(false);
    QFile::remove(ConfigPath());
    setInstalled(true);
    QFile::remove(ConfigPath());
    setInstalled(false);
    // Removes the folder with its contents, so that it exists only for the rows that make it.
    QDir(picturesFolder()).removeRecursively();
    clearMap();
    answers = new ModalAnswers;
}

void tst_Choosers::cleanup()
{
    finishAnswers(answers);
    setInstalled(false);
}

void tst_Choosers::openPicture(const QString &path)
{
    answers->choose(path);
    Form<frmMap>().mnuFileNew->trigger();
    nameAuthor(u"Ann"_s);
}

void tst_Choosers::saveAs(const QString &path)
{
    answers->choose(path);
    QVERIFY(Form<frmMap>().mnuSave_Click());
}

// Reads what the save chooser offers and then cancels it, so nothing is saved. The callback runs
// while the chooser is open, within the trigger below. If it does not run, the proposal keeps its
// defaults: empty texts and nothing selected.
Proposal tst_Choosers::saveProposal()
{
    Proposal proposal;
    answers->then<QFileDialog>([&proposal](QFileDialog *chooser) {
        // The object name of the name field in Qt's own file dialog; a native dialog has no such
        // child.
        const auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
        proposal = {chooser->directory().absolutePath(), name->text(),
                    !name->text().isEmpty() && name->selectedText() == name->text()};
        chooser->reject();
    });
    Form<frmMap>().mnuSave->trigger();
    return proposal;
}

// The rows spell out the order of choice: the stored folder if it still exists, else the program's
// folder for a portable copy, or Pictures and then home for an installed one. The last column
// holds a keyword that the test turns into a path.
void tst_Choosers::openStartsIn_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("stored"); // the folder last used, relative to the fixtures
    QTest::addColumn<bool>("pictures");  // the user has a Pictures folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("portable, first time") << false << QString() << true << u"program"_s;
    QTest::newRow("portable, folder used before") << false << u"pictures"_s << true << u"stored"_s;
    QTest::newRow("portable, folder used before is gone")
        << false << u"gone"_s << true << u"program"_s;
    QTest::newRow("installed, first time") << true << QString() << true << u"Pictures"_s;
    QTest::newRow("installed, first time, no Pictures folder")
        << true << QString() << false << u"home"_s;
    QTest::newRow("installed, folder used before") << true << u"pictures"_s << true << u"stored"_s;
    QTest::newRow("installed, folder used before is gone")
        << true << u"gone"_s << true << u"Pictures"_s;
}

void tst_Choosers::openStartsIn()
{
    QFETCH(bool, installed);
    QFETCH(QString, stored);
    QFETCH(bool, pictures);
    QFETCH(QString, expected);
    // Has to come before ConfigPath() is used, so that the folder is stored in the settings this
    // mode reads.
    setInstalled(installed);
    if (!stored.isEmpty())
        WriteIni(u"recent"_s, u"picturefolder"_s, fixture(stored), ConfigPath());
    if (pictures)
        QVERIFY(QDir().mkpath(picturesFolder()));

    answers->cancelChooser();
    Form<frmMap>().mnuFileNew->trigger();

    const QString folder = expected == u"program"_s    ? QCoreApplication::applicationDirPath()
                           : expected == u"stored"_s   ? fixture(stored)
                           : expected == u"Pictures"_s ? picturesFolder()
                                                       : QDir::homePath();
    QCOMPARE(answers->chooserFolders, QStringList{QFileInfo(folder).absoluteFilePath()});
    QCOMPARE(answers->chooserTitles, QStringList{u"Open Image"_s});

    // Before any skin code was opened or saved, Open Skin Code starts there too.
    answers->cancelChooser();
    Form<frmMap>().mnuFileOpenSkinCode->trigger();
    // The record grows with each chooser, so both folders are expected here.
    QCOMPARE(answers->chooserFolders, QStringList(2, QFileInfo(folder).absoluteFilePath()));
    QCOMPARE(answers->chooserTitles, (QStringList{u"Open Image"_s, u"Open Skin Code"_s}));
}

// Opening a picture stores its folder, and the next Open Image starts there.
void tst_Choosers::openStartsWhereLastPictureWas()
{
    openPicture(fixture(u"pictures/Skin.BMP"_s));
    QCOMPARE(ReadIni(u"recent"_s, u"picturefolder"_s, ConfigPath()), fixture(u"pictures"_s));

    answers->cancelChooser();
    Form<frmMap>().mnuFileNew->trigger();
    QCOMPARE(answers->chooserFolders.last(), fixture(u"pictures"_s));
}

void tst_Choosers::saveProposes_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    QTest::newRow("a picture never saved") << u"picture"_s << u"pictures"_s << u"Skin.txt"_s;
    // The folder and name of the last save win over those of the picture, which lies in another
    // folder.
    QTest::newRow("saved before") << u"saved"_s << u"codes"_s << u"mine.txt"_s;
    // The picture is still Skin.BMP, so made.txt shows that the name comes from the skin code
    // file.
    QTest::newRow("opened from a skin code") << u"skin code"_s << u"pictures"_s << u"made.txt"_s;
    // The empty folder here means that the folder is not compared.
    QTest::newRow("no picture") << u"none"_s << QString() << QString();
}

void tst_Choosers::saveProposes()
{
    QFETCH(QString, map);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QVERIFY(QDir().mkpath(fixture(u"codes"_s)));
    if (map != u"none"_s)
        openPicture(fixture(u"pictures/Skin.BMP"_s));
    if (map == u"saved"_s)
        saveAs(fixture(u"codes/mine.txt"_s));
    if (map == u"skin code"_s) {
        // Saving first creates the skin code file; the map is then cleared, so that what is
        // proposed comes from opening that file.
        saveAs(fixture(u"pictures/made.txt"_s));
        clearMap();
        Form<frmMap>().openSkinCodePath(fixture(u"pictures/made.txt"_s));
    }

    const Proposal proposal = saveProposal();
    QCOMPARE(proposal.name, name);
    QCOMPARE(proposal.selected, !name.isEmpty());
    if (!folder.isEmpty())
        QCOMPARE(proposal.folder, fixture(folder));
}

QTEST_MAIN(tst_Choosers)
#include "tst_choosers.moc"
