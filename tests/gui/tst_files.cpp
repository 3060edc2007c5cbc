/*
 * Tests the map form's two file commands, opening a picture as a new map and saving the code pane
 * as text, through the menu actions and their dialogs. A test queues its replies in answers before
 * it triggers the action, in the order the dialogs will appear, then compares the global map data,
 * the form, the recorded messages and the files on disk. One frmMap serves the whole run:
 * initTestCase shows it, init clears the map and makes new answers, and cleanup finishes them. The
 * files live in one temporary folder, so tests can share pictures.
 */
#include "filecommands.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "inifile.h"
#include "mapdata.h"
#include "skincode.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Two frames: red and blue halves, then all green. Qt cannot write GIF.
constexpr unsigned char TwoFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xff, 0x00,
    0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x0a,
    0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04,
    0x04, 0x12, 0x86, 0x05, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x94, 0x6f, 0x05, 0x00, 0x3b};

// No write bit for anyone, but execute for everyone, which a user needs to enter a folder and
// reach the files in it. Or-ing in WriteOwner makes the folder writable for its owner again.
const QFile::Permissions ReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

constexpr QRgb Red = 0xffff0000;
constexpr QRgb Blue = 0xff0000ff;

/// A picture with a red left half and a blue right half.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Blue);
    // The temporary painter is gone at the end of this statement, so painting has ended before the
    // image is handed on. With width 40, columns 0 to 19 are red and 20 to 39 blue.
    QPainter(&image).fillRect(0, 0, width / 2, height, QColor(Red));
    return image;
}

// JPEG is lossy, so each channel may be off by up to 11: red 244 passes for 255, 243 does not.
// Alpha is not compared.
bool near(QRgb actual, QRgb expected)
{
    return qAbs(qRed(actual) - qRed(expected)) < 12 &&
           qAbs(qGreen(actual) - qGreen(expected)) < 12 &&
           qAbs(qBlue(actual) - qBlue(expected)) < 12;
}

/// A bitmap header claiming width x height in 24 bits, without pixel data.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while bitmaps are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // Rows are counted without padding, which is right when width * 3 is a multiple of four, as
    // 120000 is for width 40000. The product wraps at 32 bits: 40000 x 3 x 40000 = 4800000000 is
    // stored as 505032704, while width and height still carry the full claim.
    const quint32 dataSize = quint32(width) * 3 * quint32(height);
    // Written raw, because operator<< would put a length in front of the two letters. The file
    // header makes 14 bytes and the one after it 40, hence the 54.
    out.writeRawData("BM", 2);
    out << quint32(54 + dataSize) << quint32(0) << quint32(54);
    // The integer types fix the field sizes; a plain int in place of a quint16 would shift
    // everything behind it.
    out << quint32(40) << width << height << quint16(1) << quint16(24) << quint32(0) << dataSize
        << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

/// While it lives the test runs as an ordinary user, since root may write into a read-only
/// folder.
class Unprivileged
{
public:
    // Evaluated left to right, so the user id changes only when this is wanted and the process
    // runs as root; dropped records that it worked. Only the effective id changes, so the real id
    // stays root and the destructor can switch back. For an ordinary user the object does nothing.
    explicit Unprivileged(bool wanted) : dropped(wanted && geteuid() == 0 && seteuid(65534) == 0) {}
    ~Unprivileged()
    {
        if (dropped)
            QVERIFY(seteuid(0) == 0);
    }

private:
    bool dropped = false;
};

/// While it lives no file grows beyond bytes; a write past that fails instead of ending the
/// process.
class FileSizeLimit
{
public:
    // Lowers only the soft limit. The hard limit also caps the request and is itself kept, because
    // an ordinary user could not raise it again. RLIM_INFINITY therefore ends up as the hard
    // limit, that is, no added restriction.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit limit{std::min(bytes, saved.rlim_max), saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Crossing the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with EFBIG.
        previous = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Limit and signal handling apply to the whole process, so the object's scope should hold
    // little more than the action under test.
    ~FileSizeLimit()
    {
        std::signal(SIGXFSZ, previous);
        setrlimit(RLIMIT_FSIZE, &saved);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// What a label shows each time it paints, and whether the wait cursor is up then.
class PaintedTexts : public QObject
{
public:
    // Parented to the label yet created as a local variable by the test, so it must go out of
    // scope before the label is destroyed.
    explicit PaintedTexts(QLabel *label) : QObject(label), label(label)
    {
        label->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the paint event before the label does, so text() is what is about to be
        // painted. Passing the event to the base class lets the label paint as usual.
        if (event->type() == QEvent::Paint) {
            // Null when no override cursor is set.
            const QCursor *cursor = QGuiApplication::overrideCursor();
            const bool waiting = cursor && cursor->shape() == Qt::WaitCursor;
            texts << label->text() + (waiting ? u" (waiting)"_s : QString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *label;
};

} // namespace

// The form and the folder outlive the single test, so a test that scrolls the form or shows its
// status strip has to undo that at the end.
class tst_Files : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openChooserShowsImages();
    void openStartsNewMap_data();
    void openStartsNewMap();
    void openThenNameThenOpenAgain();
    void cancelledOpenKeepsMap();
    void failedLoadKeepsMap_data();
    void failedLoadKeepsMap();
    void unreadablePictureNamesTheReason();
    void openFinishesAreaBegunBefore();
    void openLeavesScrollingAlone();
    void largePictureShowsWaiting_data();
    void largePictureShowsWaiting();

    void saveWritesPane_data();
    void saveWritesPane();
    void saveNamesReplacedCharacters_data();
    void saveNamesReplacedCharacters();
    void saveNames_data();
    void saveNames();
    void saveOverExisting_data();
    void saveOverExisting();
    void saveIntoMissingFolder();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void cancelledSaveWritesNothing();

private:
    /// A map with two areas drawn, skin code in the pane and an earlier picture, all saved.
    void makeMapWithAreas();
    QString fixture(const QString &name) const { return dir.filePath(name); }

    // Lives as long as the test object and is deleted with its contents, so fixtures written by
    // initTestCase stay available to the later tests.
    QTemporaryDir dir;
    // Made by init and handed to finishAnswers by cleanup, so it may be used only in between.
    ModalAnswers *answers = nullptr;
};

void tst_Files::initTestCase()
{
    QVERIFY(dir.isValid());
    // The save test drops root rights; the folders on the way must stay open to that user.
    QVERIFY(QFile::setPermissions(dir.path(), ReadOnlyFolder | QFile::WriteOwner));
    QVERIFY(halves(40, 30).save(fixture(u"halves.jpg"_s), "JPEG", 100));
    QVERIFY(halves(40, 30).save(fixture(u"HALVES.BMP"_s), "BMP"));
    writeFile(fixture(u"frames.gif"_s),
              QByteArray(reinterpret_cast<const char *>(TwoFrameGif), sizeof TwoFrameGif));
    frmMap &map = Form<frmMap>();
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
}

void tst_Files::init()
{
    clearMap();
    // An area begun in an earlier test would otherwise live on, since opening a picture does not
    // end the gesture, and the next press would count as its second corner.
    Form<frmMap>().Drawing = false;
    answers = new ModalAnswers;
}

void tst_Files::cleanup()
{
    finishAnswers(answers);
}

void tst_Files::makeMapWithAreas()
{
    frmMap &map = Form<frmMap>();
    map.picPic->setPicture(halves(60, 50));
    map.picPic->show();
    const QList<std::array<int, 4>> areas{{1, 2, 20, 30}, {30, 5, 55, 45}};
    for (int n = 1; n <= 2; ++n) {
        // k serves both as a column of Rects and as an index into the four numbers, so the corner
        // columns have to be 0 to 3 without a gap.
        for (int k = Col::X1; k <= Col::Y2; ++k)
            Rects[n][k] = QString::number(areas[n - 1][k]);
        Rects[n][Col::Hotspot] = HotspotNames().at(n);
    }
    RectCount = 2;
    MapInfo[0] = u"/old/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"old author"_s;
    // These functions take no arguments and draw on the shared map data, so the rows, RectCount
    // and MapInfo have to be filled first.
    map.txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines() + u"typed"_s);
    map.ShowRects();
    QCOMPARE(map.picPic->drawingCount(), 2);
    map.document().opened();
}

void tst_Files::openChooserShowsImages()
{
    const QString folder = fixture(u"listing"_s);
    QVERIFY(QDir().mkpath(folder));
    const QStringList images{u"a.jpg"_s,     u"b.gif"_s,      u"c.bmp"_s,    u"IMAGE.JPG"_s,
                             u"Mixed.Gif"_s, u"photo.jpeg"_s, u"SCAN.JPEG"_s};
    for (const QString &name : images + QStringList{u"notes.txt"_s, u"photo.png"_s})
        writeFile(folder + u'/' + name, "x");

    QStringList listed;
    QStringList patternsAgain;
    answers->then<QFileDialog>([&](QFileDialog *chooser) {
        // Noted before the folder changes, so that chooserFolders holds the folder in which the
        // command itself opened the dialog.
        answers->noteChooser(chooser);
        chooser->setDirectory(folder);
        // listView, like fileTypeCombo below, is an object name inside Qt's own widget dialog, so
        // the lookup needs that dialog and not a native one.
        auto *view = chooser->findChild<QListView *>(u"listView"_s);
        const auto rows = [&] {
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            names.sort(Qt::CaseInsensitive);
            return names;
        };
        // The folder is read in the background; the outcome is compared below.
        (void)QTest::qWaitFor([&] { return rows().size() >= images.size(); });
        listed = rows();
        // The author picks the filter again from its box.
        auto *types = chooser->findChild<QComboBox *>(u"fileTypeCombo"_s);
        // Qt sends these signals only for a choice made by the user, so they are emitted by hand.
        // The dialog then applies its filter again, and *.jpeg has to survive this although the
        // visible label names only three patterns.
        emit types->activated(0);
        emit types->textActivated(types->currentText());
        patternsAgain = chooser->findChild<QFileSystemModel *>()->nameFilters();
        chooser->reject();
    });
    Form<frmMap>().mnuFileNew->trigger();

    QCOMPARE(answers->chooserTitles, QStringList{u"Open Image"_s});
    QCOMPARE(answers->chooserFilters, QStringList{u"Image Formats (*.jpg *.gif *.bmp)"_s});
    QCOMPARE(answers->chooserFolders, QStringList{QCoreApplication::applicationDirPath()});
    // Matching ignores case, and notes.txt and photo.png must be absent. images is written in the
    // same case-insensitive order that rows() sorts into.
    QCOMPARE(listed, images);
    QCOMPARE(patternsAgain, (QStringList{u"*.jpg"_s, u"*.jpeg"_s, u"*.gif"_s, u"*.bmp"_s}));
}

// left and right are the colours expected at the picture's outer edges. Decoded at four bytes per
// pixel, the 6000 x 6000 picture takes 144000000 bytes, against 134217728 in 128 MB.
void tst_Files::openStartsNewMap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");

    QTest::newRow("JPEG") << u"halves.jpg"_s << QSize(40, 30) << Red << Blue;
    QTest::newRow("GIF, first frame") << u"frames.gif"_s << QSize(4, 2) << Red << Blue;
    QTest::newRow("BMP, upper-case name") << u"HALVES.BMP"_s << QSize(40, 30) << Red << Blue;
    // Over the 128 MB that Qt decodes by default.
    QTest::newRow("JPEG 6000 x 6000") << u"big.jpg"_s << QSize(6000, 6000) << Red << Blue;
}

void tst_Files::openStartsNewMap()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);
    const QString path = fixture(name);
    // The large picture is made on first use and then kept, as largePictureShowsWaiting opens the
    // same file.
    if (!QFile::exists(path))
        QVERIFY(halves(size.width(), size.height()).save(path, "JPEG", 90));

    makeMapWithAreas();
    frmMap &map = Form<frmMap>();
    // Hidden here and given an unusual RectColor next, to show that opening makes the picture
    // visible again and leaves the colour alone.
    map.picPic->hide();
    RectColor = 0x123456;
    answers->choose(path);
    map.mnuFileNew->trigger();

    QCOMPARE(RectCount, 0);
    QCOMPARE(map.txtMap->toPlainText(), QString());
    QVERIFY(map.picPic->isVisibleTo(map.picMap));
    QCOMPARE(map.picPic->drawingCount(), 0);
    QCOMPARE(MapInfo[0], path);
    QCOMPARE(MapInfo[1], name);
    // The old author remains while the naming dialog is still unanswered.
    QCOMPARE(MapInfo[2], u"old author"_s);
    QCOMPARE(RectColor, 0x123456);
    const QImage &picture = map.picPic->picture();
    QCOMPARE(picture.size(), size);
    QCOMPARE(map.picPic->size(), size);
    // Opposite corners, well away from the middle, where JPEG can blur red into blue.
    QVERIFY(near(picture.pixel(0, size.height() - 1), left));
    QVERIFY(near(picture.pixel(size.width() - 1, 0), right));

    const frmMapNew *naming = Loaded<frmMapNew>();
    QVERIFY(naming && naming->isVisible());
    QVERIFY(!map.isEnabled());
    QVERIFY(answers->messages.isEmpty());
}

void tst_Files::openThenNameThenOpenAgain()
{
    frmMap &map = Form<frmMap>();
    // The second round has to find an empty box and replace the first text, so at the end the pane
    // names Bo alone.
    for (const QString &author : {u"Ann"_s, u"Bo"_s}) {
        answers->choose(fixture(u"frames.gif"_s));
        map.mnuFileNew->trigger();
        // Keyboard focus needs the dialog to be the active window, which the window system grants
        // with some delay.
        QTRY_VERIFY(Loaded<frmMapNew>() && Loaded<frmMapNew>()->isActiveWindow());
        QLineEdit *box = Loaded<frmMapNew>()->txtMapNew[0];
        QCOMPARE(box->text(), QString());
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, author);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(map.isEnabled());
        // The map is usable at once, whereas the dialog is allowed to unload a little later, while
        // events are processed.
        QTRY_VERIFY(!Loaded<frmMapNew>());
    }
    // The pane returns its lines with \n alone, so the header's \r\n is converted before
    // comparing.
    QCOMPARE(map.txtMap->toPlainText(),
             HeaderLines().replace(u"\r\n"_s, u"\n"_s) + u";Img SRC:\"frames.gif\" Made By:Bo\n"_s);
}

void tst_Files::cancelledOpenKeepsMap()
{
    makeMapWithAreas();
    // Taken before the command and compared afterwards, so a change to any part of the captured
    // state shows.
    const MapState before = MapState::now();
    answers->cancelChooser();
    Form<frmMap>().mnuFileNew->trigger();

    QVERIFY(MapState::now() == before);
    QVERIFY(Form<frmMap>().isEnabled());
    QVERIFY(!Loaded<frmMapNew>());
    QVERIFY(answers->messages.isEmpty());
}

// The cut GIF keeps only its first 20 bytes. The last row claims 40000 x 40000 pixels, which at
// four bytes each would need 6.4 GB, from a file of 54 bytes.
void tst_Files::failedLoadKeepsMap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("not a picture") << u"letter.jpg"_s << QByteArray("Dear author,\n");
    QTest::newRow("empty file") << u"empty.gif"_s << QByteArray();
    QTest::newRow("GIF cut short")
        << u"cut.gif"_s << QByteArray(reinterpret_cast<const char *>(TwoFrameGif), 20);
    // Must be refused from its header, not by running out of memory.
    QTest::newRow("giant dimensions") << u"giant.bmp"_s << bitmapHeader(40000, 40000);
}

void tst_Files::failedLoadKeepsMap()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = fixture(name);
    writeFile(path, bytes);
    // A reader of the test's own first proves that the file cannot be read, then supplies the
    // reason that the message must repeat. Its limit counts in megabytes, so the giant row is
    // refused here too.
    QImageReader reader(path);
    reader.setAllocationLimit(1024);
    QVERIFY(reader.read().isNull());

    makeMapWithAreas();
    const MapState before = MapState::now();
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    Form<frmMap>().mnuFileNew->trigger();

    QVERIFY(MapState::now() == before);
    QVERIFY(Form<frmMap>().isEnabled());
    QVERIFY(!Loaded<frmMapNew>());
    QCOMPARE(answers->messages.size(), 1);
    QVERIFY2(answers->messages[0].contains(path), qPrintable(answers->messages[0]));
    QVERIFY2(answers->messages[0].contains(reader.errorString()), qPrintable(answers->messages[0]));
}

// Without a read bit even the owner is refused, but root is not, so the command runs with root
// rights dropped. The inner block gives them back before the file is removed.
void tst_Files::unreadablePictureNamesTheReason()
{
    const QString path = fixture(u"locked.jpg"_s);
    QVERIFY(halves(8, 8).save(path, "JPEG"));
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    {
        Unprivileged user(true);
        Form<frmMap>().mnuFileNew->trigger();
    }
    QFile::remove(path);

    QCOMPARE(answers->messages.size(), 1);
    const QString &message = answers->messages[0];
    QVERIFY2(message.contains(path) && message.contains(qt_error_string(EACCES)),
             qPrintable(message));
    QVERIFY(Form<frmMap>().isEnabled());
    QVERIFY(!Loaded<frmMapNew>());
}

// A picture opened between the two presses must not end the gesture: Drawing, the start corner and
// the colour carry over, and the second press completes the area on the new picture.
void tst_Files::openFinishesAreaBegunBefore()
{
    frmMap &map = Form<frmMap>();
    map.picPic->setPicture(halves(60, 50));
    map.picPic->show();
    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, QPoint(10, 12));
    QVERIFY(map.Drawing);
    const std::int32_t cyan = 16776960; // the inverse of the red under the press
    QCOMPARE(RectColor, cyan);

    answers->choose(fixture(u"halves.jpg"_s));
    map.mnuFileNew->trigger();
    QVERIFY(map.Drawing);
    QCOMPARE(map.StartX, 10);
    QCOMPARE(map.StartY, 12);
    QCOMPARE(RectColor, cyan);
    nameAuthor(u"Ann"_s);
    QVERIFY(map.isEnabled());

    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(RectCount, 1);
    const QStringList corners{Rects[1][Col::X1], Rects[1][Col::Y1], Rects[1][Col::X2],
                              Rects[1][Col::Y2]};
    QCOMPARE(corners, (QStringList{u"10"_s, u"12"_s, u"30"_s, u"25"_s}));
    // On the new picture (30, 25) lies in the blue half, whose inverse would be 65535, so cyan
    // here shows that the colour of the first press was kept.
    QCOMPARE(map.picPic->Point(30, 25), cyan);
    frmMapNewArea *naming = Loaded<frmMapNewArea>();
    QVERIFY(naming && naming->isVisible());
    // Answering the dialog enables the map again, which later tests on the same form rely on.
    QTest::mouseClick(naming->cmdMapNewArea[0], Qt::LeftButton);
    QVERIFY(map.isEnabled());
}

void tst_Files::openLeavesScrollingAlone()
{
    frmMap &map = Form<frmMap>();
    // isEnabledTo leaves out the form's own state. That matters because the form is disabled while
    // the naming dialog is open, and the values are compared then as well.
    const auto ranges = [&map] {
        QList<int> values;
        for (const VbScrollBar *bar : {map.scrH, map.scrV})
            values << bar->isEnabledTo(&map) << bar->minimum() << bar->maximum() << bar->pageStep()
                   << bar->singleStep() << bar->value();
        return values;
    };
    map.picPic->setPicture(halves(1500, 1200));
    map.picPic->show();
    // The bars get their ranges on a resize and not from setPicture, so the form grows by 8 pixels
    // here and shrinks by the same amount further down.
    map.resize(map.size() + QSize(8, 8));
    // The maximum is the picture size minus the visible part, so the far edge can just be reached.
    // A bar value of 100 puts the picture at -100.
    QTRY_COMPARE(map.scrH->maximum(), 1500 - map.picMap->contentsRect().width());
    QCOMPARE(map.scrV->maximum(), 1200 - map.picMap->contentsRect().height());
    map.scrH->setValue(100);
    map.scrV->setValue(80);
    QCOMPARE(map.picPic->pos(), QPoint(-100, -80));
    const QList<int> before = ranges();

    const QString bigger = fixture(u"bigger.jpg"_s);
    QVERIFY(halves(3000, 2400).save(bigger, "JPEG", 90));
    answers->choose(bigger);
    map.mnuFileNew->trigger();
    QCOMPARE(map.picPic->size(), QSize(3000, 2400));
    QCOMPARE(ranges(), before);
    QCOMPARE(map.picPic->pos(), QPoint(-100, -80));
    nameAuthor(u"Bo"_s);
    QCOMPARE(ranges(), before);
    QCOMPARE(map.picPic->pos(), QPoint(-100, -80));

    // The next resize ranges the bars for the new picture.
    map.resize(map.size() - QSize(8, 8));
    QTRY_COMPARE(map.scrH->maximum(), 3000 - map.picMap->contentsRect().width());
    QCOMPARE(map.scrV->maximum(), 2400 - map.picMap->contentsRect().height());
    // Back to the start, since the next test uses the same form.
    map.scrH->setValue(0);
    map.scrV->setValue(0);
}

void tst_Files::largePictureShowsWaiting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("waits");
    QTest::newRow("JPEG 6000 x 6000") << u"big.jpg"_s << QSize(6000, 6000) << true;
    QTest::newRow("JPEG 40 x 30") << u"halves.jpg"_s << QSize(40, 30) << false;
}

void tst_Files::largePictureShowsWaiting()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, waits);
    const QString path = fixture(name);
    if (!QFile::exists(path))
        QVERIFY(halves(size.width(), size.height()).save(path, "JPEG", 90));
    frmMap &map = Form<frmMap>();
    const bool stripShown = map.ShowStatusBar;
    // A hidden label is not painted, so the strip is shown for this test if need be and put back
    // at the end.
    if (!stripShown)
        map.mnuViewToolbars[1]->trigger();
    QLabel *status = map.lblMap[0];
    QTRY_VERIFY(status->isVisible());
    const QString before = status->text();
    const PaintedTexts painted(status);

    answers->choose(path);
    map.mnuFileNew->trigger();
    nameAuthor();

    // The notice is gone from the label by now, so it is looked for among the recorded paints,
    // where the suffix also proves the wait cursor. For the small picture it must not have been
    // painted.
    QCOMPARE(painted.texts.contains(u"Opening %1… (waiting)"_s.arg(name)), waits);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(status->text(), before);
    QCOMPARE(map.picPic->picture().size(), size);
    if (!stripShown)
        map.mnuViewToolbars[1]->trigger();
}

// The expected bytes end in \r\n even for an empty pane. ImageLine() already ends its own line, so
// the rows with skin code end in two line breaks.
void tst_Files::saveWritesPane_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");

    // Latin-1 and code page 1252 agree except from 0x80 to 0x9f, so this holds as long as the
    // credits use no character of that range, such as the euro sign.
    const QByteArray credits = (HeaderLines()).toLatin1();
    QTest::newRow("empty pane") << QString() << QString() << QByteArray("\r\n");
    QTest::newRow("skin code") << u"skinner"_s << QString()
                               << credits + ";Img SRC:\"bg.jpg\" Made By:skinner\r\n\r\n";
    QTest::newRow("author with é")
        << u"José"_s << QString() << credits + ";Img SRC:\"bg.jpg\" Made By:Jos\xe9\r\n\r\n";
    QTest::newRow("author outside the code page")
        << u"Jiří"_s << QString() << credits + ";Img SRC:\"bg.jpg\" Made By:Ji?\xed\r\n\r\n";
    QTest::newRow("typed lines") << QString() << u"a\nb\n\nc"_s
                                 << QByteArray("a\r\nb\r\n\r\nc\r\n");
    // A hex escape swallows the hex digits that follow it, so each one here is followed by a space
    // or a backslash.
    QTest::newRow("code page 1252 letters")
        << QString() << u"€ café ÿ\u00a0"_s << QByteArray("\x80 caf\xe9 \xff\xa0\r\n");
    // The emoji is two UTF-16 units but one character, so it must yield one question mark and not
    // two.
    QTest::newRow("one ? per character") << QString() << u"Ω😀x"_s << QByteArray("??x\r\n");
    QTest::newRow("line separator") << QString() << u"a\u2028b"_s << QByteArray("a\r\nb\r\n");
}

void tst_Files::saveWritesPane()
{
    QFETCH(QString, author);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);
    // More question marks in the output than in the input mean that a character was replaced, and
    // then a message waits for a reply. Jiří contains none but is saved with one in place of ř.
    const bool replaced = expected.count('?') > (author + typed).count(u'?');
    frmMap &map = Form<frmMap>();
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = author;
    // A null author selects the typed text; any other selects the generated skin code.
    map.txtMap->setPlainText(author.isNull() ? typed : HeaderLines() + ImageLine());
    const MapState before = MapState::now();

    const QString path = fixture(u"pane.txt"_s);
    // An old file would bring up the question about replacing it, for which no reply is queued.
    QFile::remove(path);
    answers->choose(path);
    if (replaced)
        answers->press(QMessageBox::Ok);
    map.mnuSave->trigger();

    QCOMPARE(readFile(path), expected);
    QVERIFY(MapState::now() == before);
    QVERIFY(map.isEnabled());
    QCOMPARE(answers->messages.size(), replaced ? 1 : 0);
}

// Hotspot names come before the author, a repeated name is listed once, and other text of the pane
// is covered by one general line. € and é belong to the code page, so they are kept and not
// reported.
void tst_Files::saveNamesReplacedCharacters_data()
{
    QTest::addColumn<QStringList>("hotspots");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed"); // empty: no message

    QTest::newRow("hotspot name") << QStringList{u"main"_s, u"Ωmega"_s} << u"Ann"_s << QString()
                                  << QStringList{u"Ωmega, saved as ?mega"_s};
    QTest::newRow("same name twice, listed once")
        << QStringList{u"zoneΔ"_s, u"zoneΔ"_s} << u"Ann"_s << QString()
        << QStringList{u"zoneΔ, saved as zone?"_s};
    QTest::newRow("author and name")
        << QStringList{u"€uro Ω"_s} << u"Jiří"_s << QString()
        << QStringList{u"€uro Ω, saved as €uro ?"_s, u"Jiří, saved as Ji?í"_s};
    QTest::newRow("typed into the pane") << QStringList{u"quit"_s} << u"Ann"_s << u"→ next"_s
                                         << QStringList{u"other text of the code pane"_s};
    QTest::newRow("code page letters only")
        << QStringList{u"café"_s} << u"José"_s << u"€"_s << QStringList();
}

void tst_Files::saveNamesReplacedCharacters()
{
    QFETCH(QStringList, hotspots);
    QFETCH(QString, author);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    RectCount = std::uint8_t(hotspots.size());
    for (int i = 1; i <= RectCount; ++i) {
        // This assignment replaces the whole row, so the hotspot name has to be set after it.
        Rects[i] = {u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        Rects[i][Col::Hotspot] = hotspots[i - 1];
    }
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = author;
    frmMap &map = Form<frmMap>();
    map.txtMap->setPlainText(HeaderLines() + ImageLine() + AreaLines() + typed);
    QFile::remove(fixture(u"replaced.txt"_s));
    answers->choose(fixture(u"replaced.txt"_s));
    if (!listed.isEmpty())
        answers->press(QMessageBox::Ok);
    map.mnuSave->trigger();

    // Replaced characters do not stop the save: the file is written and the message only informs.
    QVERIFY(QFileInfo(fixture(u"replaced.txt"_s)).size() > 0);
    QCOMPARE(answers->messages.size(), listed.isEmpty() ? 0 : 1);
    // Comparing the end of the message pins the list and its order: a blank line sets it off and
    // nothing may follow the last entry.
    if (!listed.isEmpty())
        QVERIFY2(answers->messages[0].endsWith(u"\n\n"_s + listed.join(u'\n')),
                 qPrintable(answers->messages[0]));
}

void tst_Files::saveNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("no extension gets .txt") << u"skin"_s << u"skin.txt"_s;
    QTest::newRow(".txt kept") << u"code.txt"_s << u"code.txt"_s;
    QTest::newRow("other extension kept") << u"skin.code"_s << u"skin.code"_s;
}

void tst_Files::saveNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Each row gets its own folder, so the listing below shows just what this save wrote.
    const QString folder = fixture(u"names-"_s + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    Form<frmMap>().txtMap->setPlainText(u"x"_s);
    answers->choose(folder + u'/' + typed);
    Form<frmMap>().mnuSave->trigger();

    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
    QCOMPARE(answers->chooserFilters, QStringList{u"Text Files (*.txt)"_s});
}

void tst_Files::saveOverExisting_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void tst_Files::saveOverExisting()
{
    QFETCH(bool, replace);
    const QString path = fixture(u"existing.txt"_s);
    // Longer than the new text, so a save that wrote over the old bytes without shortening the
    // file would leave a tail.
    writeFile(path, "a longer text that was there before\r\n");
    Form<frmMap>().txtMap->setPlainText(u"new"_s);
    answers->choose(path);
    answers->press(replace ? QMessageBox::Yes : QMessageBox::No);
    // Answering No brings the chooser back, so a further reply is needed to leave it.
    if (!replace)
        answers->cancelChooser();
    Form<frmMap>().mnuSave->trigger();

    QCOMPARE(answers->messages.size(), 1);
    QVERIFY(answers->messages[0].contains(u"existing.txt"_s));
    QCOMPARE(readFile(path), replace ? QByteArray("new\r\n")
                                     : QByteArray("a longer text that was there before\r\n"));
}

// Saving does not create the folder. A message names it, then the chooser comes back and is
// cancelled.
void tst_Files::saveIntoMissingFolder()
{
    const QString path = fixture(u"missing/skin.txt"_s);
    answers->choose(path);
    answers->press(QMessageBox::Ok);
    answers->cancelChooser();
    Form<frmMap>().mnuSave->trigger();

    QVERIFY(!QFileInfo::exists(fixture(u"missing"_s)));
    QCOMPARE(answers->messages.size(), 1);
    QVERIFY2(answers->messages[0].contains(fixture(u"missing"_s)),
             qPrintable(answers->messages[0]));
}

// Each row names the system error whose text the message has to contain, so the author learns the
// actual cause and not just that saving failed.
void tst_Files::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<int>("error");

    QTest::newRow("read-only folder") << true << EACCES;
    // A file size limit stops the write midway, as a full disk does.
    QTest::newRow("write stops midway") << false << EFBIG;
}

void tst_Files::failedSaveKeepsOldFile()
{
    QFETCH(bool, readOnlyFolder);
    QFETCH(int, error);
    const QString folder = fixture(u"failing-"_s + QTest::currentDataTag());
    const QString path = folder + u"/skin.txt"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(path, "the earlier skin code\r\n");
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, ReadOnlyFolder));
    // With the line break this makes 1002 bytes, so the limit of 100 stops the write part-way.
    Form<frmMap>().txtMap->setPlainText(QString(1000, u'x'));
    answers->choose(path);
    // First comes the question whether to replace the file, then the report of the failure.
    answers->press(QMessageBox::Yes);
    answers->press(QMessageBox::Ok);
    {
        // Both guards end with this block, so the permissions are restored and the files checked
        // with the former rights and no added limit.
        Unprivileged user(readOnlyFolder);
        FileSizeLimit limit(readOnlyFolder ? RLIM_INFINITY : 100);
        Form<frmMap>().mnuSave->trigger();
    }
    // Without the write bit an ordinary user could not delete the file inside, and the temporary
    // folder would stay behind.
    QVERIFY(QFile::setPermissions(folder, ReadOnlyFolder | QFile::WriteOwner));

    QCOMPARE(readFile(path), QByteArray("the earlier skin code\r\n"));
    // No partial or temporary file may remain next to the old one.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"skin.txt"_s});
    QCOMPARE(answers->messages.size(), 2);
    QVERIFY2(answers->messages[0].contains(u"already exists"_s), qPrintable(answers->messages[0]));
    const QString &message = answers->messages[1];
    QVERIFY2(message.contains(path) && message.contains(qt_error_string(error)),
             qPrintable(message));
}

// Comparing the folder's listing before and after catches a new file under whatever name, not just
// an expected one.
void tst_Files::cancelledSaveWritesNothing()
{
    makeMapWithAreas();
    const MapState before = MapState::now();
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    answers->cancelChooser();
    Form<frmMap>().mnuSave->trigger();

    QVERIFY(MapState::now() == before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    QVERIFY(answers->messages.isEmpty());
    QCOMPARE(answers->chooserTitles.size(), 1);
}

// Creates the QApplication that the widgets need, then runs the slots of tst_Files.
QTEST_MAIN(tst_Files)
#include "tst_files.moc"
