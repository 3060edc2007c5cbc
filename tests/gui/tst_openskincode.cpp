/*
 * Opens skin code and picture files through the chooser, the recent list, drops and openPath(),
 * and checks what the map then holds, what it says when it refuses, and which bytes it saves. One
 * map form and one temporary folder serve the whole run, so files made by one test are there for
 * those after it. init() clears the map and makes a new ModalAnswers; a test queues its replies
 * there before it triggers an action, and cleanup() hands the object to finishAnswers(). Refusals
 * are checked by comparing snapshots of the map taken before and after.
 */
#include "filecommands.h"
#include "filepath.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "skincode.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The bare title belongs to a map with no skin code file. An opened or saved one adds " - " and
// the file name, and unsaved changes add a star.
const QString Title = u"Varnok Plindar Maker"_s;

/// A picture with a dark red left half and a light blue right half: no pixel is its own
/// inverse, and BMP keeps the colours exact.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 200, 255));
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // image when it is returned. At a width of 400, columns 0 to 199 become dark red.
    QPainter(&image).fillRect(0, 0, width / 2, height, QColor(128, 0, 16));
    return image;
}

// Spells out the image and area lines itself instead of calling ImageLine() and AreaLines(), so
// that saved files are compared with text the program did not build. Each line ends in CR LF and
// one blank line closes the file.
QByteArray skinCode(const QByteArray &image, const QByteArray &author,
                    const QList<QByteArray> &areas)
{
    QByteArray bytes =
        HeaderLines().toLatin1() + ";Img SRC:\"" + image + "\" Made By:" + author + "\r\n";
    for (const QByteArray &area : areas)
        bytes += area + "\r\n";
    return bytes + "\r\n";
}

/// The colour a first press on the picture gives: the inverse of the pixel, black off it.
std::int32_t inverseAt(const QImage &picture, int x, int y)
{
    // A corner may lie outside the picture, where there is no pixel to read.
    if (!picture.rect().contains(x, y))
        return 0;
    const QRgb pixel = picture.pixel(x, y);
    // Red goes into the lowest byte. The dark red half (128, 0, 16) gives 127, 255 and 239, which
    // is 0xEFFF7F.
    return (255 - qRed(pixel)) | (255 - qGreen(pixel)) << 8 | (255 - qBlue(pixel)) << 16;
}

/// Creates the file whose name is these bytes, which Qt cannot name.
void createByBytes(const QByteArray &path, const QByteArray &bytes)
{
    // The rows of namesNotUtf8() use the same two files, and each saves over one of them;
    // truncating gives every row the same start.
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(file >= 0);
    // write() may store fewer bytes than asked, so the count is compared and not just tested for
    // an error.
    QCOMPARE(::write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
    QCOMPARE(::close(file), 0);
}

/// The names in a folder, as its bytes, sorted.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, which then fails the caller's
    // comparison.
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(dir);
    }
    // readdir() promises no order, and the caller compares with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives four entries in every case; a place that is not filled reads as an empty text. Names that
// are not plain ASCII come back with one character for each stored byte.
QStringList recentIni()
{
    QStringList values;
    for (int n = 1; n <= 4; ++n)
        values << ReadIni(u"recent"_s, u"file%1"_s.arg(n), ConfigPath());
    return values;
}

QStringList fileMenu(const frmMap &map)
{
    QStringList items;
    for (const QAction *action : map.mnuFile->actions())
        items << (action->isSeparator() ? u"-"_s : action->text());
    return items;
}

} // namespace

class tst_OpenSkinCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: the chooser's folder is remembered for the rest of the run.
    void chooserStartsInLastFolder();
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void skippedLinesAndOtherCredits();
    void strayLineSkipped();
    void findPicture_data();
    void findPicture();
    void recentFiles();
    void drops_data();
    void drops();
    void opensByContent_data();
    void opensByContent();
    void notAFile_data();
    void notAFile();
    void recentNames_data();
    void recentNames();
    void byteOrderMark();
    void dropTitlesNewMap();
    void namesNotUtf8_data();
    void namesNotUtf8();

private:
    // Only builds the path; the file need not exist yet.
    QString fixture(const QString &name) const { return dir.filePath(name); }
    /// A map drawn by hand and saved, with areas, skin code and a picture, to be left alone.
    void makeMap();

    QTemporaryDir dir;
    // Replaced for each test, so replies queued in one test are not meant for the next.
    ModalAnswers *answers = nullptr;
};

void tst_OpenSkinCode::initTestCase()
{
    QVERIFY(dir.isValid());
    // Each skin code here that opens leads to this 400 x 300 picture or a copy of it, so its size
    // and colours can be relied on.
    QVERIFY(halves(400, 300).save(fixture(u"bg.bmp"_s), "BMP"));
    showMap();
}

void tst_OpenSkinCode::init()
{
    clearMap();
    // The recent entries are put into the File menu when it is about to show, so the signal is
    // sent by hand to drop those of the test before.
    emit Form<frmMap>().mnuFile->aboutToShow();
    answers = new ModalAnswers;
}

void tst_OpenSkinCode::cleanup()
{
    finishAnswers(answers);
}

// Sets up a map that differs from what the tests open, so that anything left over from it, or lost
// from it after a refusal, shows in a comparison.
void tst_OpenSkinCode::makeMap()
{
    frmMap &map = Form<frmMap>();
    map.picPic->setPicture(halves(60, 50));
    map.picPic->show();
    // The corners get consecutive numbers, so two of them exchanged would be noticed.
    for (int k = Col::X1; k <= Col::Y2; ++k)
        Rects[1][k] = QString::number(k + 1);
    Rects[1][Col::Hotspot] = u"main"_s;
    RectCount = 1;
    // Matches none of the colours a press on the test picture gives: 0xEFFF7F on the red half,
    // 0x003787 on the blue half and 0 outside.
    RectColor = 0x123456;
    MapInfo = {u"/old/bg.jpg"_s, u"bg.jpg"_s, u"old author"_s};
    // The extra word is in the pane and not in the table, so a pane rebuilt from the table would
    // differ.
    map.txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines() + u"typed"_s);
    map.ShowRects();
    map.document().opened(); // as if just saved: no unsaved-changes question comes first
}

void tst_OpenSkinCode::roundTrip_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("author");
    QTest::addColumn<QList<QByteArray>>("areas");

    QTest::newRow("two areas") << QByteArray("bg.bmp") << QByteArray("skinner")
                               << QList<QByteArray>{"main = (10,12,200,80)",
                                                    "quit = (220,150,260,230)"};
    QTest::newRow("no areas, empty author")
        << QByteArray("bg.bmp") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("reversed corners")
        << QByteArray("bg.bmp") << QByteArray("skinner")
        << QList<QByteArray>{"main = (10,12,200,80)", "play = (390,290,250,100)"};
    // The last first corner lies off the picture: black outlines, as a press there gives.
    QTest::newRow("decimal and negative corners")
        << QByteArray("bg.bmp") << QByteArray("skinner")
        << QList<QByteArray>{"main = (10,12,200.5,80.25)", "play = (-5,-6.5,0.5,7)"};
    // These names try the parser: an empty one, doubled spaces, one that holds the separator " =
    // (" itself, one that starts like a comment, and one in quotes. All five have to count as
    // areas.
    QTest::newRow("odd names") << QByteArray("bg.bmp") << QByteArray("a \"quoted\" author")
                               << QList<QByteArray>{" = (1,2,3,4)", "two  spaces  = (5,6,7,8)",
                                                    "a = (b = (9,10,11,12)", ";x = (1,2,3,5)",
                                                    "\"q\" = (300,20,310,30)"};
    QList<QByteArray> sixty;
    // Fills a map to its limit. The last area starts at (360, 240), still inside the picture, so
    // its outline colour comes from the light blue half.
    for (int n = 1; n <= 60; ++n)
        sixty << HotspotNames()[n % 23].toLatin1() + " = (" + QByteArray::number(n * 6) + "," +
                     QByteArray::number(n * 4) + ",1,2)";
    QTest::newRow("60 areas") << QByteArray("bg.bmp") << QByteArray("skinner") << sixty;
    // The letter \xe9 is the same in Latin-1 and Windows-1252, but \x80 is the euro sign only in
    // the latter.
    QTest::newRow("Windows-1252 letters") << QByteArray("caf\xe9.bmp") << QByteArray("Jos\xe9")
                                          << QList<QByteArray>{"b\xe9 \x80 = (1,2,3,4)"};
}

void tst_OpenSkinCode::roundTrip()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, author);
    QFETCH(QList<QByteArray>, areas);
    const QString pictureName = QString::fromLatin1(image);
    const QString picture = fixture(pictureName);
    // Only a row with a picture name of its own needs a copy; bg.bmp has been there since
    // initTestCase().
    if (!QFile::exists(picture))
        QVERIFY(QFile::copy(fixture(u"bg.bmp"_s), picture));
    const QString name = QString::fromLatin1(QTest::currentDataTag()) + u".txt"_s;
    const QString path = fixture(name);
    const QByteArray bytes = skinCode(image, author, areas);
    writeFile(path, bytes);

    // A different map is in place first, so the checks below also prove that its areas, code and
    // names were replaced.
    makeMap();
    frmMap &map = Form<frmMap>();
    answers->choose(path);
    map.mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->messages, QStringList());
    QCOMPARE(int(RectCount), areas.size());
    QCOMPARE(MapInfo[0], picture);
    QCOMPARE(MapInfo[1], pictureName);
    QCOMPARE(MapInfo[2], QString::fromLatin1(author));
    // fromLatin1() turns the byte 0x80 into a control character, while the program reads it as the
    // euro sign, so the expected text is changed to match.
    QString pane = QString::fromLatin1(bytes).replace(u"\x80"_s, u"€"_s);
    // The file ends in two line ends and the pane shows one fewer, so the last is cut off. Both
    // calls work on pane itself.
    pane.replace(u"\r\n"_s, u"\n"_s).chop(1);
    QCOMPARE(map.txtMap->toPlainText(), pane);
    QCOMPARE(map.picPic->picture(), halves(400, 300));
    QVERIFY(map.picPic->isVisibleTo(&map));
    QCOMPARE(map.picPic->drawingCount(), areas.size());
    if (!areas.isEmpty()) {
        const auto &last = Rects[RectCount];
        // The colour is the one a press at the first corner of the last area would give. For play
        // at (-5, -6.5) that is off the picture, so 0 is expected.
        QCOMPARE(RectColor, inverseAt(map.picPic->picture(), qRound(last[Col::X1].toDouble()),
                                      qRound(last[Col::Y1].toDouble())));
    } else {
        // With no area there is no corner to take a colour from, and the one set by makeMap()
        // stays.
        QCOMPARE(RectColor, 0x123456);
    }
    QCOMPARE(map.windowTitle(), Title + u" - "_s + name);
    QVERIFY(map.isEnabled());
    // The author comes from the image line, so the New Map dialog has nothing to ask.
    QVERIFY(!Loaded<frmMapNew>());

    const QString saved = fixture(u"saved.txt"_s);
    // An earlier row has left this file behind; once it is removed, the bytes read below can only
    // come from this save.
    QFile::remove(saved);
    answers->choose(saved);
    map.mnuSave->trigger();
    QCOMPARE(readFile(saved), bytes);
    QCOMPARE(map.windowTitle(), Title + u" - saved.txt"_s);
}

void tst_OpenSkinCode::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // The header takes four lines and the image line is the fifth, so area n stands on line n + 5.
    // The line numbers in the messages follow from that.
    const QByteArray credits = HeaderLines().toLatin1();
    const QByteArray image = ";Img SRC:\"bg.bmp\" Made By:skinner\r\n";
    QTest::newRow("no image line")
        << credits + "main = (1,2,3,4)\r\n"
        << u"No line names the picture: the image line ;Img SRC:\"name\" Made By:author is "
           u"missing."_s;
    QByteArray many = credits + image;
    for (int n = 1; n <= 61; ++n)
        many += "main = (1,2,3,4)\r\n";
    QTest::newRow("61 areas") << many << u"Line 66 holds area 61: a map has at most 60 areas."_s;
    QTest::newRow("area line that does not parse")
        << credits + image + "main = (1,2,3,4)\r\nquit = (1,2,3)\r\n"
        << u"Line 7 is not an area line of the form name = (x1,y1,x2,y2):\nquit = (1,2,3)"_s;
    // 2147483647 is the largest signed 32-bit number, so the line parses but the corner lies far
    // over the stated bound.
    QTest::newRow("a corner no picture holds")
        << credits + image + "main = (1,2,2147483647,4)\r\n"
        << u"Line 6 holds an area the program cannot keep: its corner 2147483647 lies beyond "
           u"100000000, far outside any picture.\nmain = (1,2,2147483647,4)"_s;
    // The semicolons alone fill 1 MB, and the lines before them take the file over it.
    QTest::newRow("over 1 MB")
        << credits + image + QByteArray(qsizetype(1024) * 1024, ';')
        << u"The file is larger than 1 MB; a skin code is a few kilobytes."_s;
    // The length is given because the text holds a zero byte, at which QByteArray would otherwise
    // stop. The 17 bytes run to the closing bracket.
    QTest::newRow("not text") << credits + image + QByteArray("ma\0in = (1,2,3,4)", 17)
                              << u"Line 6 holds the control character 0x00: this is not a text "
                                 u"file."_s;
    // The empty reason tells refused() to expect the picture message, whose ending comes from Qt.
    QTest::newRow("picture that does not load")
        << credits + ";Img SRC:\"broken.bmp\" Made By:skinner\r\n"
        << QString();
}

void tst_OpenSkinCode::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = fixture(u"refused.txt"_s);
    writeFile(path, bytes);
    QString message = u"The skin code could not be opened:\n%1\n\n%2"_s.arg(path, reason);
    if (reason.isEmpty()) {
        const QString picture = fixture(u"broken.bmp"_s);
        // The letters BM are how a BMP file starts, but nothing usable follows, so the file is
        // there and still cannot be decoded.
        writeFile(picture, "BM not really");
        QImageReader reader(picture);
        QVERIFY(reader.read().isNull());
        // The reason is asked from QImageReader, so the expected text follows the wording of the
        // Qt in use.
        message =
            u"The picture could not be opened:\n%1\n\n%2"_s.arg(picture, reader.errorString());
    }

    makeMap();
    frmMap &map = Form<frmMap>();
    const MapState before = MapState::now();
    const QStringList recentBefore = recentIni();
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    map.mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->messages, QStringList{message});
    // A refused file must leave the open map alone, hand-typed text included, and must not enter
    // the recent files either.
    QVERIFY(MapState::now() == before);
    QCOMPARE(RectColor, 0x123456);
    QCOMPARE(recentIni(), recentBefore);
    QCOMPARE(map.windowTitle(), Title);
    QVERIFY(map.isEnabled());
}

void tst_OpenSkinCode::skippedLinesAndOtherCredits()
{
    const QString path = fixture(u"notes.txt"_s);
    writeFile(path, ";Old Maker\r\n;Someone\r\n;old@example.net\r\n\r\n"
                    ";Img SRC:\"bg.bmp\" Made By:skinner\n; my notes\nmain = (10,12,200,80)\n"
                    "\n   \nquit = (220,150,260,230)\n\n");
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    Form<frmMap>().mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->messages,
             QStringList{path + u"\n\n3 lines that are not areas were skipped: lines 6, 8, 9.\n"
                                u"The next save leaves them out."_s});
    QCOMPARE(RectCount, 2);
    const QString saved = fixture(u"notes-saved.txt"_s);
    answers->choose(saved);
    Form<frmMap>().mnuSave->trigger();
    // The saved file has the program's own header in place of the old credits, CR LF throughout,
    // and none of the skipped lines.
    QCOMPARE(readFile(saved),
             skinCode("bg.bmp", "skinner", {"main = (10,12,200,80)", "quit = (220,150,260,230)"}));
}

void tst_OpenSkinCode::strayLineSkipped()
{
    // As saved after the Adjust tool's key went into the pane.
    const QString path = fixture(u"stray.txt"_s);
    writeFile(path, skinCode("bg.bmp", "skinner", {"main = (10,12,200,80)", "a"}));
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    Form<frmMap>().mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->messages, QStringList{path + u"\n\nLine 7 is not an area and was skipped.\n"
                                                   u"The next save leaves them out."_s});
    QCOMPARE(RectCount, 1);
    QCOMPARE(Rects[1][Col::Hotspot], u"main"_s);
    QCOMPARE(MapInfo[0], fixture(u"bg.bmp"_s));
}

void tst_OpenSkinCode::findPicture_data()
{
    QTest::addColumn<bool>("found");
    QTest::newRow("pointed at") << true;
    QTest::newRow("cancelled") << false;
}

void tst_OpenSkinCode::findPicture()
{
    QFETCH(bool, found);
    const QString folder = fixture(u"moved"_s);
    QVERIFY(QDir().mkpath(folder + u"/pictures"_s));
    const QString picture = folder + u"/pictures/renamed.bmp"_s;
    // QFile::copy() does not overwrite, and the row before has left its copy here.
    QFile::remove(picture);
    QVERIFY(QFile::copy(fixture(u"bg.bmp"_s), picture));
    const QString path = folder + u"/lost.txt"_s;
    const QByteArray bytes = skinCode("gone.bmp", "skinner", {"main = (10,12,200,80)"});
    writeFile(path, bytes);

    makeMap();
    const MapState before = MapState::now();
    // The first reply is for the skin code chooser; the second goes to the one that asks for the
    // picture, which opens because gone.bmp is nowhere to be found.
    answers->choose(path);
    if (found)
        answers->choose(picture);
    else
        answers->cancelChooser();
    frmMap &map = Form<frmMap>();
    map.mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->chooserTitles, (QStringList{u"Open Skin Code"_s, u"Find gone.bmp"_s}));
    QCOMPARE(answers->chooserFilters.value(1), u"Image Formats (*.jpg *.gif *.bmp)"_s);
    // The search for the picture starts in the folder of the skin code and not in the last folder
    // used.
    QCOMPARE(answers->chooserFolders.value(1), folder);
    QVERIFY(answers->messages.isEmpty());
    QVERIFY(map.isEnabled());
    if (!found) {
        // Giving up on the picture gives up the whole opening, so the map that was there stays.
        QVERIFY(MapState::now() == before);
        QCOMPARE(map.windowTitle(), Title);
        return;
    }
    QCOMPARE(MapInfo[0], picture);
    // The name from the image line is kept while MapInfo[0] leads to the file that was found. That
    // is why the save below gives back the very bytes that were opened.
    QCOMPARE(MapInfo[1], u"gone.bmp"_s);
    QCOMPARE(RectCount, 1);
    QCOMPARE(map.picPic->picture(), halves(400, 300));
    const QString saved = fixture(u"found.txt"_s);
    answers->choose(saved);
    map.mnuSave->trigger();
    QCOMPARE(readFile(saved), bytes);
}

void tst_OpenSkinCode::chooserStartsInLastFolder()
{
    for (const QString &name : {u"first"_s, u"second"_s})
        QVERIFY(QDir().mkpath(fixture(name)));
    const QString opened = fixture(u"first/one.txt"_s);
    // The picture name is taken relative to the folder of the skin code. The path is joined and
    // not shortened, so "first/../bg.bmp" is expected further down.
    writeFile(opened, skinCode("../bg.bmp", "skinner", {}));
    frmMap &map = Form<frmMap>();

    answers->cancelChooser();
    map.mnuFileOpenSkinCode->trigger();
    answers->choose(opened);
    map.mnuFileOpenSkinCode->trigger();
    QCOMPARE(RectCount, 0);
    QCOMPARE(MapInfo[0], fixture(u"first/../bg.bmp"_s));
    answers->cancelChooser();
    map.mnuFileOpenSkinCode->trigger();
    answers->choose(fixture(u"second/two.txt"_s));
    map.mnuSave->trigger();
    answers->cancelChooser();
    map.mnuFileOpenSkinCode->trigger();

    QCOMPARE(answers->chooserTitles.size(), 5);
    // Five choosers came up: 0 to 2 and 4 are for opening, and number 3 is the save and has a
    // title of its own.
    for (int n : {0, 1, 2, 4})
        QCOMPARE(answers->chooserTitles[n], u"Open Skin Code"_s);
    QCOMPARE(answers->chooserFilters[0], u"Skin Code (*.txt)"_s);
    // Before any file has been used, the chooser starts in the program's folder. Choosing a file
    // moves it to that file's folder, and saving moves it in the same way.
    QCOMPARE(answers->chooserFolders[0], QCoreApplication::applicationDirPath());
    QCOMPARE(answers->chooserFolders[2], fixture(u"first"_s));
    QCOMPARE(answers->chooserFolders[4], fixture(u"second"_s));
    QVERIFY(answers->messages.isEmpty());
}

void tst_OpenSkinCode::recentFiles()
{
    frmMap &map = Form<frmMap>();
    // Untouched, File shows what it always did.
    QCOMPARE(fileMenu(map), (QStringList{u"&Open"_s, u"Open Skin &Code..."_s, u"&Save"_s,
                                         u"&Exit"_s, u"&Make Skin"_s}));
    QStringList paths;
    // The ampersand in the third name would mark a shortcut key in a menu, so the menu has to
    // double it.
    for (const QString &name : {u"one.txt"_s, u"two.txt"_s, u"four & more.txt"_s}) {
        paths << fixture(name);
        writeFile(paths.back(), skinCode("bg.bmp", "skinner", {"main = (1,2,3,4)"}));
    }
    const QString picture = fixture(u"bg.bmp"_s);
    const QString three = fixture(u"three.txt"_s);

    answers->choose(paths[0]);
    map.mnuFileOpenSkinCode->trigger();
    // One opening writes one entry and no empty ones for the other places.
    QCOMPARE(readFile(ConfigPath()).count("FILE"), 1);
    answers->choose(paths[1]);
    map.mnuFileOpenSkinCode->trigger();
    answers->choose(picture);
    map.mnuFileNew->trigger();
    nameAuthor();
    answers->choose(three);
    map.mnuSave->trigger();
    answers->choose(paths[2]);
    map.mnuFileOpenSkinCode->trigger();

    // Five files were used, in the order one, two, picture, three, four. The newest stands first,
    // and the oldest has dropped off the four places.
    QCOMPARE(recentIni(), (QStringList{paths[2], three, picture, paths[1]}));
    QCOMPARE(fileMenu(map),
             (QStringList{u"&Open"_s, u"Open Skin &Code..."_s, u"&Save"_s, u"-"_s,
                          u"&1 four && more.txt"_s, u"&2 three.txt"_s, u"&3 bg.bmp"_s,
                          u"&4 two.txt"_s, u"-"_s, u"&Exit"_s, u"&Make Skin"_s}));
    // Entry n is found at index n, so index 3 is the picture.
    QCOMPARE(map.mnuRecent[3]->statusTip(), picture);

    // Chosen with the keys, as the author does: the picture goes to the top.
    map.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&map));
    QTest::keyClick(&map, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(map.mnuFile->isVisible());
    QTest::keyClick(map.mnuFile, Qt::Key_3);
    nameAuthor();
    QCOMPARE(MapInfo[0], picture);
    // The picture was third and moves to the top. It is not entered twice, so the other three only
    // shift down.
    QCOMPARE(recentIni(), (QStringList{picture, paths[2], three, paths[1]}));

    // One that has gone is taken off with a message; the others move up.
    QVERIFY(QFile::remove(three));
    answers->press(QMessageBox::Ok);
    QTest::keyClick(&map, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(map.mnuFile->isVisible());
    QTest::keyClick(map.mnuFile, Qt::Key_3);
    QTRY_COMPARE(answers->messages.size(), 1);
    QCOMPARE(answers->messages[0], three + u"\n\nThe file is no longer there; it has been taken "
                                           u"off the recent files."_s);
    QCOMPARE(recentIni(), (QStringList{picture, paths[2], paths[1], QString()}));
    // With three entries left there are five actions; one entry gives three in the recentNames()
    // test.
    QCOMPARE(map.mnuRecent.size(), 5);
    QCOMPARE(MapInfo[0], picture);
}

void tst_OpenSkinCode::drops_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("onPane");
    QTest::addColumn<QString>("opens"); // what MapInfo(0) becomes; empty when refused

    // Only the address is made here; drops() writes the files before it uses them.
    const QUrl picture = QUrl::fromLocalFile(fixture(u"dropped.bmp"_s));
    const QUrl code = QUrl::fromLocalFile(fixture(u"dropped.txt"_s));
    QTest::newRow("one picture") << QList<QUrl>{picture} << false << fixture(u"dropped.bmp"_s);
    QTest::newRow("one skin code") << QList<QUrl>{code} << false << fixture(u"bg.bmp"_s);
    QTest::newRow("one skin code on the pane") << QList<QUrl>{code} << true << fixture(u"bg.bmp"_s);
    QTest::newRow("two files") << QList<QUrl>{picture, code} << false << QString();
    QTest::newRow("two files on the pane") << QList<QUrl>{picture, code} << true << QString();
    QTest::newRow("web address") << QList<QUrl>{QUrl(u"https://example.org/a.bmp"_s)} << false
                                 << QString();
    QTest::newRow("folder") << QList<QUrl>{QUrl::fromLocalFile(dir.path())} << false << QString();
}

void tst_OpenSkinCode::drops()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, onPane);
    QFETCH(QString, opens);
    if (!QFile::exists(fixture(u"dropped.bmp"_s)))
        QVERIFY(QFile::copy(fixture(u"bg.bmp"_s), fixture(u"dropped.bmp"_s)));
    writeFile(fixture(u"dropped.txt"_s), skinCode("bg.bmp", "skinner", {"main = (1,2,3,4)"}));

    makeMap();
    frmMap &map = Form<frmMap>();
    const MapState before = MapState::now();
    // A text pane gets its drag events on the viewport, so they are sent there and not to the pane
    // itself.
    QWidget *target = onPane ? map.txtMap->viewport() : static_cast<QWidget *>(&map);
    QMimeData data;
    data.setUrls(urls);
    // Text travels along with the addresses, as it can in a real drag. A pane that took it in when
    // the files are refused would fail the comparison with the earlier state.
    data.setText(urls.front().toString());
    const QPoint at = target->rect().center();
    // The three events come in the order a window system sends them, and each has to be accepted
    // or refused alike: the pointer would otherwise promise a drop that fails.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);

    QCOMPARE(enter.isAccepted(), !opens.isEmpty());
    QCOMPARE(move.isAccepted(), !opens.isEmpty());
    QCOMPARE(drop.isAccepted(), !opens.isEmpty());
    if (opens.isEmpty()) {
        // An accepted drop opens its file once the drop is over.
        flushPendingWork();
        QVERIFY(MapState::now() == before);
        return;
    }
    // The file opens after the drop event has returned, so the result is waited for.
    QTRY_COMPARE(MapInfo[0], opens);
    // A picture starts a new map, which asks for the author and has the bare title; a skin code
    // brings its own author and puts its name in the title.
    if (urls.front().fileName().endsWith(u".bmp"_s)) {
        nameAuthor();
        QCOMPARE(map.windowTitle(), Title);
    } else {
        QCOMPARE(map.windowTitle(), Title + u" - dropped.txt"_s);
        QCOMPARE(map.txtMap->toPlainText(), HeaderLines().replace(u"\r\n"_s, u"\n"_s) +
                                                u";Img SRC:\"bg.bmp\" Made By:skinner\n"
                                                u"main = (1,2,3,4)\n"_s);
    }
}

void tst_OpenSkinCode::opensByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is missing
    QTest::addColumn<bool>("skinCode");

    QByteArray picture = readFile(fixture(u"bg.bmp"_s));
    QTest::newRow("picture named .txt") << u"picture.txt"_s << picture << false;
    QTest::newRow("skin code named .jpg")
        << u"code.jpg"_s << skinCode("bg.bmp", "skinner", {}) << true;
    // With no file there is no content to judge by, so the ending of the name decides which of the
    // two messages appears.
    QTest::newRow("missing skin code") << u"missing.txt"_s << QByteArray() << true;
    QTest::newRow("missing picture") << u"missing.jpg"_s << QByteArray() << false;
}

void tst_OpenSkinCode::opensByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Hides the skinCode() helper inside this function; the data rows have already built the bytes
    // with it.
    QFETCH(bool, skinCode);
    const QString path = fixture(name);
    if (!bytes.isEmpty())
        writeFile(path, bytes);
    frmMap &map = Form<frmMap>();

    if (bytes.isEmpty()) {
        answers->press(QMessageBox::Ok);
        map.openPath(path);
        QCOMPARE(answers->messages.size(), 1);
        const QString prefix = skinCode ? u"The skin code could not be opened:\n"_s
                                        : u"The picture could not be opened:\n"_s;
        QVERIFY2(answers->messages[0].startsWith(prefix + path + u"\n\n"_s),
                 qPrintable(answers->messages[0]));
        QCOMPARE(RectCount, 0);
        return;
    }
    map.openPath(path);
    if (skinCode) {
        QCOMPARE(map.windowTitle(), Title + u" - "_s + name);
        QCOMPARE(MapInfo[0], fixture(u"bg.bmp"_s));
    } else {
        QCOMPARE(MapInfo[0], path);
        nameAuthor();
    }
}

void tst_OpenSkinCode::notAFile_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("name"); // made a named pipe, or a folder when it ends in "/"
    QTest::addColumn<QString>("message");

    const QString picture = u"The picture could not be opened:\n"_s;
    const QString code = u"The skin code could not be opened:\n"_s;
    QTest::newRow("pipe by File > Open") << u"Open"_s << u"pipe.bmp"_s << picture;
    QTest::newRow("pipe by Open Skin Code") << u"Open Skin Code"_s << u"pipe.txt"_s << code;
    // The command line and a drop open by name.
    QTest::newRow("pipe .txt by name") << u"name"_s << u"pipe.txt"_s << code;
    QTest::newRow("pipe .bmp by name") << u"name"_s << u"pipe.bmp"_s << picture;
    // A name ending in a slash is made as a folder; the slash is cut off again before the path is
    // used.
    QTest::newRow("folder .txt by name") << u"name"_s << u"folder.txt/"_s << code;
    QTest::newRow("pipe from the recent list") << u"recent"_s << u"pipe.txt"_s << code;
    QTest::newRow("pipe named by a skin code")
        << u"skin code's picture"_s << u"pipe.bmp"_s << picture;
}

void tst_OpenSkinCode::notAFile()
{
    QFETCH(QString, road);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = fixture(name.chopped(name.endsWith(u'/') ? 1 : 0));
    // Several rows share a pipe name and mkfifo() fails on a name that exists, so the pipe is made
    // just once.
    if (name.endsWith(u'/'))
        QVERIFY(QDir().mkpath(path));
    else if (!QFileInfo::exists(path))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Opening a pipe for reading waits until something writes to it, and nothing here does. The
    // program has to find out what the path is before it opens it, or the test would hang.
    const QString reason = name.endsWith(u'/') ? u"It is a folder, not a file."_s
                                               : u"It is a named pipe, not a file."_s;
    const QString namer = fixture(u"names-pipe.txt"_s);
    // Names the pipe as its picture. Only the row with the skin code's picture opens this file,
    // and the message must then speak of the pipe and not of this file.
    writeFile(namer, skinCode(name.toLatin1(), "skinner", {"main = (1,2,3,4)"}));

    makeMap();
    frmMap &map = Form<frmMap>();
    // The entry has to be in the settings before the menu is told to show, because it is read at
    // that moment.
    if (road == u"recent")
        WriteIni(u"recent"_s, u"file1"_s, path, ConfigPath());
    emit map.mnuFile->aboutToShow();
    const MapState before = MapState::now();
    const QByteArray settings = readFile(ConfigPath());
    // Both roads that start with Open go through a chooser, so its reply is queued ahead of the
    // one for the message.
    if (road.startsWith(u"Open"_s))
        answers->choose(path);
    answers->press(QMessageBox::Ok);
    if (road == u"Open") {
        map.mnuFileNew->trigger();
    } else if (road == u"Open Skin Code") {
        map.mnuFileOpenSkinCode->trigger();
    } else if (road == u"recent") {
        map.mnuRecent[1]->trigger();
    } else if (road == u"skin code's picture") {
        map.openPath(namer);
    } else {
        map.openPath(path);
    }

    QTRY_COMPARE(answers->messages.size(), 1);
    QCOMPARE(answers->messages[0], message + path + u"\n\n"_s + reason);
    QVERIFY(MapState::now() == before);
    QCOMPARE(readFile(ConfigPath()), settings); // a recent entry that is there stays
    QCOMPARE(map.windowTitle(), Title);
    QVERIFY(map.isEnabled());
}

void tst_OpenSkinCode::recentNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored"); // how the entry is written; empty: saved to it
    QTest::addColumn<QString>("opens");     // the file that opens, when not name itself

    QTest::newRow("saved as Cyrillic") << u"скин ж.txt"_s << QByteArray() << QString();
    // Each é takes two bytes in UTF-8, so the stored form is longer than the name, and it must
    // still lead to the right file.
    QTest::newRow("written as UTF-8")
        << u"été.bmp"_s << QByteArray("\xc3\xa9t\xc3\xa9.bmp") << QString();
    QTest::newRow("older Latin-1 form") << u"café.txt"_s << QByteArray("caf\xe9.txt") << QString();
    // Its Latin-1 bytes read as UTF-8 name another file, which is not there.
    QTest::newRow("Latin-1 form that reads as UTF-8")
        << u"Ã©.txt"_s << QByteArray("\xc3\xa9.txt") << QString();
    // The same bytes fit two files that both exist: é2.txt when read as UTF-8 and Ã©2.txt as
    // Latin-1. The literal is split because the 2 would otherwise be read as part of the \xa9
    // escape.
    QTest::newRow("both readings there, UTF-8 wins") << u"é2.txt"_s
                                                     << QByteArray("\xc3\xa9"
                                                                   "2.txt")
                                                     << u"é2.txt"_s;
}

void tst_OpenSkinCode::recentNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(QString, opens);
    const QString folder = fixture(u"names"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u'/' + name;
    const bool picture = name.endsWith(u".bmp"_s);
    if (picture)
        QVERIFY(QFile::copy(fixture(u"bg.bmp"_s), path));
    else
        writeFile(path, skinCode("../bg.bmp", "skinner", {"main = (1,2,3,4)"}));
    // The rival file has another author, so the check for skinner below shows which of the two was
    // opened.
    if (name == u"é2.txt")
        writeFile(folder + u"/Ã©2.txt"_s, skinCode("../bg.bmp", "other", {}));

    frmMap &map = Form<frmMap>();
    QFile::remove(ConfigPath());
    if (stored.isEmpty()) {
        map.openPath(path);
        // The file is removed before the save writes it again under the same name, so the file
        // opened later from the list is the saved one.
        QVERIFY(QFile::remove(path));
        // Put in whole: key clicks type Latin-1 only.
        answers->then<QFileDialog>([path](QFileDialog *chooser) {
            auto *edit = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        map.mnuSave->trigger();
    } else {
        // The entry is written byte by byte, bypassing WriteIni(), so that forms the program would
        // not write itself can be tried.
        writeFile(ConfigPath(),
                  "[recent]\r\nFILE1=" + QFile::encodeName(folder) + '/' + stored + "\r\n");
    }
    emit map.mnuFile->aboutToShow();
    QCOMPARE(map.mnuRecent.size(), 3);
    QCOMPARE(map.mnuRecent[1]->statusTip(), path);

    // Clearing the map first means the title and author checked below can only come from the
    // recent entry.
    clearMap();
    map.mnuRecent[1]->trigger();
    if (picture)
        nameAuthor();
    QCOMPARE(answers->messages, QStringList());
    if (picture) {
        QCOMPARE(MapInfo[0], path);
    } else {
        QCOMPARE(map.windowTitle(), Title + u" - "_s + (opens.isEmpty() ? name : opens));
        QCOMPARE(MapInfo[2], u"skinner"_s);
    }
    // Kept, and stored so that it reads back exactly.
    QVERIFY(readFile(ConfigPath()).startsWith("[recent]\r\nFILE1=" + path.toUtf8() + "\r\n"));
    QCOMPARE(recentIni().value(0), QString::fromLatin1(path.toUtf8()));
    // The picture row copies its file here, and a copy does not overwrite, so each row clears up
    // its own.
    QVERIFY(QFile::remove(path));
}

void tst_OpenSkinCode::byteOrderMark()
{
    const QString path = fixture(u"marked.txt"_s);
    // After the mark the text is read as UTF-8, so the two bytes \xc3\xb8 must give the one letter
    // ø and not two letters.
    writeFile(path, "\xEF\xBB\xBF" + skinCode("bg.bmp", "J\xc3\xb8rgen", {"main = (1,2,3,4)"}));
    answers->press(QMessageBox::Ok);
    Form<frmMap>().openPath(path);

    QCOMPARE(answers->messages,
             QStringList{path + u"\n\nThe UTF-8 byte order mark at the start was skipped.\n"
                                u"The next save leaves it out."_s});
    QCOMPARE(RectCount, 1);
    QCOMPARE(MapInfo[2], u"Jørgen"_s);
    const QString saved = fixture(u"marked-saved.txt"_s);
    answers->choose(saved);
    Form<frmMap>().mnuSave->trigger();
    // The file is saved with one byte for a letter, \xf8 for ø, and without the mark, so it
    // differs from the file that was opened.
    QCOMPARE(readFile(saved), skinCode("bg.bmp", "J\xf8rgen", {"main = (1,2,3,4)"}));
}

// The new map is no longer the skin code the window showed, changed or not.
void tst_OpenSkinCode::dropTitlesNewMap()
{
    const QString code = fixture(u"skin.txt"_s);
    writeFile(code, skinCode("bg.bmp", "skinner", {"main = (1,2,3,4)"}));
    frmMap &map = Form<frmMap>();
    map.openPath(code);
    // The added text makes the skin code count as changed, which puts the star in the title and
    // brings up the question on the drop.
    map.txtMap->appendPlainText(u"typed"_s);
    QCOMPARE(map.windowTitle(), Title + u" - skin.txt*"_s);

    // This handler presses Discard itself, and also notes the question so that its wording can be
    // compared afterwards.
    answers->then<QMessageBox>([this](QMessageBox *box) {
        answers->messages << box->text();
        box->button(QMessageBox::Discard)->click();
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fixture(u"bg.bmp"_s))});
    QDropEvent drop(map.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(map.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // The enter event is built second but sent first, as a drop comes after the pointer has
    // entered the window.
    QCoreApplication::sendEvent(&map, &enter);
    QCoreApplication::sendEvent(&map, &drop);
    QTRY_VERIFY(Loaded<frmMapNew>() && Loaded<frmMapNew>()->isVisible());
    QCOMPARE(answers->messages,
             QStringList{u"Save the skin code before opening another picture?"_s});
    // The title must be bare already while the New Map dialog is open, and stay so once it has
    // been answered.
    QCOMPARE(map.windowTitle(), Title);
    nameAuthor();
    QCOMPARE(map.windowTitle(), Title);
}

void tst_OpenSkinCode::namesNotUtf8_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("dropped") << u"drop"_s;
    QTest::newRow("a recent entry") << u"recent"_s;
    QTest::newRow("chosen, as the chooser lists it") << u"chooser"_s;
}

void tst_OpenSkinCode::namesNotUtf8()
{
    QFETCH(QString, road);
    QVERIFY(QDir().mkpath(fixture(u"bytes"_s)));
    const QByteArray folder = QFile::encodeName(fixture(u"bytes"_s));
    // A skin code and its picture, each named by bytes that are not UTF-8; the image line
    // holds the picture's bytes.
    createByBytes(folder + "/\xff\xfe.bmp", readFile(fixture(u"bg.bmp"_s)));
    createByBytes(folder + "/\xfd.txt", skinCode("\xff\xfe.bmp", "skinner", {"main = (1,2,3,4)"}));
    const QByteArray code = folder + "/\xfd.txt";

    frmMap &map = Form<frmMap>();
    if (road == u"drop") {
        QMimeData data;
        // Each byte outside ASCII becomes a percent code, \xfd giving %FD, so the address carries
        // the exact file name. Slashes are left out of the encoding to keep the path whole.
        data.setUrls({QUrl::fromEncoded("file://" + code.toPercentEncoding("/"))});
        QDragEnterEvent enter(map.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&map, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(map.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&map, &drop);
        QVERIFY(drop.isAccepted());
    } else if (road == u"recent") {
        writeFile(ConfigPath(), "[recent]\r\nFILE1=" + code + "\r\n");
        emit map.mnuFile->aboutToShow();
        QCOMPARE(map.mnuRecent.size(), 3);
        map.mnuRecent[1]->trigger();
    } else {
        answers->then<QFileDialog>([&code](QFileDialog *chooser) {
            auto *edit = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
            // decodeName() cannot keep a byte that is not UTF-8, so the chooser hands over a text
            // that is not the file's real name, and the program still has to find the file.
            edit->setText(QFile::decodeName(code));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        map.mnuFileOpenSkinCode->trigger();
    }
    // Waited for, because the drop opens its file later. The picture is found through the bytes in
    // the image line, which are not UTF-8 either.
    QTRY_COMPARE(MapInfo[0], PathFromBytes(folder + "/\xff\xfe.bmp"));
    QCOMPARE(answers->messages, QStringList());
    QCOMPARE(RectCount, 1);
    QCOMPARE(Rects[1][Col::Hotspot], u"main"_s);
    // Kept by its bytes, so that it opens again.
    QVERIFY(readFile(ConfigPath()).startsWith("[recent]\r\nFILE1=" + code + "\r\n"));
    emit map.mnuFile->aboutToShow();
    // ReadIni() gives one character for each stored byte, so the raw name is compared as Latin-1.
    QCOMPARE(recentIni().value(0), QString::fromLatin1(code));

    // Saved again under the name it was opened from: that file, and no other, is written.
    map.txtMap->appendPlainText(u";saved again"_s);
    // Only Return is pressed: the name the chooser proposes has to lead back to the file that was
    // opened.
    answers->then<QFileDialog>([](QFileDialog *chooser) {
        QTest::keyClick(chooser->findChild<QLineEdit *>(u"fileNameEdit"_s), Qt::Key_Return);
    });
    QVERIFY(map.mnuSave_Click());
    QCOMPARE(answers->messages, QStringList());
    // A third name here would mean that the save wrote to a decoded form of the name instead of
    // the file itself.
    QCOMPARE(namesIn(folder), (QList<QByteArray>{"\xfd.txt", "\xff\xfe.bmp"}));
    // Qt cannot open the file by its real name, so OpenablePath supplies a path that readFile()
    // can use.
    const OpenablePath saved(PathFromBytes(code));
    QVERIFY(readFile(saved.path()).endsWith(";saved again\r\n"));
}

QTEST_MAIN(tst_OpenSkinCode)
#include "tst_openskincode.moc"
