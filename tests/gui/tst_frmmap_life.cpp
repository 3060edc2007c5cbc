/*
 * Drives the map window through its life: a start from a configuration file, the view commands,
 * minimizing and the ways of ending. Results are checked in two places, the window's own widgets
 * and the file at ConfigPath(), which tests fill before the form loads and read back afterwards.
 * The file must be written first, because loading the form is when its options are taken up. Frame
 * placements are in twips, while splitter positions are in pixels. Window changes and placement
 * writes may arrive through the event loop, so most checks on them wait with QTRY_COMPARE.
 */
#include "filecommands.h"
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Has to run before the form loads. An empty text passes the check, since write() then returns 0
// and a negative result alone means failure. The local QFile closes on return, which flushes the
// text for the form to read.
void writeConfig(const QString &text)
{
    QFile file(ConfigPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0)
        qFatal("cannot write %s", qPrintable(ConfigPath()));
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that cares
// about the difference has to check for it, as exitWritesNothing() does before it compares.
QByteArray configBytes()
{
    QFile file(ConfigPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trimming removes the carriage return of a CRLF ending, and skipping blank lines removes the
// empty piece after the last newline. What remains to compare is the content of the lines and
// their order.
QStringList configLines()
{
    QStringList lines;
    for (const QByteArray &line : configBytes().split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

// The argument is the window state: 0 normal, 1 minimized, 2 maximized. The four numbers are twips
// and must stay equal to StoredFrame below; at 15 twips a pixel they mean a frame of 600 by 400
// pixels at (100, 80).
const QString Placement = u"[frmMappos]\nWINDOWSTATE=%1\nLEFT=1500\nTOP=1200\n"
                          u"WIDTH=9000\nHEIGHT=6000\n"_s;
constexpr QRect StoredFrame(1500, 1200, 9000, 6000);
// Both marks stand for positions that depend on the client size at run time and so cannot be
// written as numbers in a row. They are negative to stay apart from the pixel positions the other
// rows expect.
constexpr int DefaultSplit = -1; // two thirds of the client area, within the limits
constexpr int BeyondSplit = -2;  // 40 pixels from the right edge

// The map window as a start in landscape without strips, as stored, leaves it.
frmMap &showStoredLandscape()
{
    // The three options must be in the file before showMap() loads the form. Left out, each would
    // fall back to its first-start value: portrait, toolbar shown, status strip shown.
    WriteIni(u"form"_s, u"vertical"_s, u"False"_s, ConfigPath());
    WriteIni(u"form"_s, u"toolbar"_s, u"False"_s, ConfigPath());
    WriteIni(u"form"_s, u"statusbar"_s, u"False"_s, ConfigPath());
    return showMap();
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. init() and cleanup() surround each row, not just each test, so a row that
// writes no configuration begins as a first start.
class TestFrmMapLife : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuBar_data();
    void menuBar();
    void startUp_data();
    void startUp();
    void firstStart();
    void closedBeforeLaidOutKeepsNoSplitter();
    void orientationCommand();
    void stripCommands();
    void codePaneYieldsMenuShortcuts();
    void closeWritesInOrder_data();
    void closeWritesInOrder();
    void closingEndsProgramWithOtherWindowsOpen();
    void exitWritesNothing();
    void minimizedStoresOnlyItsState();
};

// Several tests finish with ProgramEnded() true and others wait to see it become true, so that
// state is reset together with the file and the map data. All of it happens before a test loads
// the form.
void TestFrmMapLife::init()
{
    QFile::remove(ConfigPath());
    RestartProgram();
    ResetMapData();
}

// Loading frmMap brings frmMapNewArea with it, as startUp() checks. Both are unloaded so that the
// next test sees a fresh load of each.
void TestFrmMapLife::cleanup()
{
    Unload<frmMap>();
    Unload<frmMapNewArea>();
}

// The rows describe a first start: no picture, no chosen area and nothing to undo, which is why so
// many items are expected to be disabled.
void TestFrmMapLife::menuBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");

    // The name is both the label of the row and the object name that menuBar() searches for, so an
    // action whose object name changes fails in its own row.
    const auto row = [](const char *name, const QString &caption, const QKeySequence &key,
                        bool on) {
        QTest::newRow(name) << QString::fromLatin1(name) << caption << key << on;
    };
    row("mnuFileNew", u"&Open"_s, Qt::CTRL | Qt::Key_O, true);
    row("mnuSave", u"&Save"_s, Qt::CTRL | Qt::Key_S, true);
    row("mnuExit", u"&Exit"_s, Qt::CTRL | Qt::Key_E, true);
    // An empty key sequence is an expectation too: the action must have no shortcut.
    row("mnumakeskin", u"&Make Skin"_s, {}, false);
    // Ctrl+Z and Ctrl+Y stay with the strip items: the standard alternatives.
    row("mnuEditUndo", u"&Undo"_s, Qt::ALT | Qt::Key_Backspace, false);
    row("mnuEditRedo", u"&Redo"_s, Qt::CTRL | Qt::SHIFT | Qt::Key_Z, false);
    row("mnuEditSelection", u"&Selection"_s, Qt::CTRL | Qt::Key_B, true);
    row("mnuEditAreaProperties", u"&Area Properties"_s, Qt::CTRL | Qt::Key_A, true);
    // Nothing chosen, and no picture to paste areas on yet.
    row("mnuEditAlignLeft", u"Align &Left"_s, {}, false);
    row("mnuEditDistributeVertically", u"Distribute Verti&cally"_s, {}, false);
    row("mnuEditDuplicate", u"D&uplicate Areas"_s, Qt::CTRL | Qt::Key_D, false);
    row("mnuEditCopyAreas", u"&Copy Areas"_s, Qt::CTRL | Qt::Key_C, false);
    row("mnuEditPasteAreas", u"&Paste Areas"_s, Qt::CTRL | Qt::Key_V, false);
    row("mnuViewOrientation0", u"&Landscape"_s, Qt::CTRL | Qt::Key_L, true);
    row("mnuViewOrientation1", u"&Portrait"_s, Qt::CTRL | Qt::Key_P, true);
    // The two strip captions are swapped back to name the strip each item toggles.
    row("mnuViewToolbars0", u"&Toolbar"_s, Qt::CTRL | Qt::Key_Y, false);
    row("mnuViewToolbars1", u"&Status Bar"_s, Qt::CTRL | Qt::Key_Z, true);
    row("mnuviewShips", u"&ShipSet"_s, Qt::CTRL | Qt::Key_X, false);
    // Nothing to zoom before a picture is opened.
    row("mnuViewZoomIn", u"Zoom &In"_s, Qt::CTRL | Qt::Key_Plus, false);
    row("mnuViewZoomOut", u"Zoom &Out"_s, Qt::CTRL | Qt::Key_Minus, false);
    row("mnuViewActualSize", u"&Actual Size"_s, Qt::CTRL | Qt::Key_0, false);
    row("mnuViewFitPicture", u"&Fit Picture"_s, Qt::CTRL | Qt::Key_9, false);
    row("mnuViewPixelGrid", u"Pixel &Grid"_s, {}, true);
    row("mnuViewAreaList", u"Area &List"_s, Qt::Key_F4, true);
    row("mnuViewTrySkin", u"&Try Skin"_s, Qt::Key_F5, false);
    row("mnuViewNextPane", u"&Next Pane"_s, Qt::Key_F6, true);
    row("mnuViewPreviousPane", u"Pre&vious Pane"_s, Qt::SHIFT | Qt::Key_F6, true);
    row("mnuviewabout", u"&About"_s, {}, true);
}

// Loads the form without showing it and finds the action by object name. An action that is not
// checkable reports false from isChecked(), so one comparison serves checkable and plain items
// alike.
void TestFrmMapLife::menuBar()
{
    QFETCH(QString, name);
    frmMap &map = Form<frmMap>();
    const QAction *action = map.findChild<QAction *>(name);
    QVERIFY(action);
    QTEST(action->text(), "caption");
    QTEST(action->shortcut(), "shortcut");
    QTEST(action->isEnabled(), "enabled");
    // A first start shows portrait, the tools and the status strip.
    QCOMPARE(action->isChecked(), name == u"mnuViewOrientation1" || name == u"mnuViewToolbars0" ||
                                      name == u"mnuViewToolbars1" || name == u"mnuViewPixelGrid" ||
                                      name == u"mnuEditDrawAreas");

    // Whole lists are compared, here and for the two menus below, so an item that is added,
    // dropped or moved fails the test even if it has no row of its own.
    QStringList titles;
    for (const QAction *menu : map.menuBar()->actions())
        titles.append(menu->text());
    QCOMPARE(titles, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Help"_s}));
    // Takes the position of a menu in the bar, counted from 0: 1 is Edit and 2 is View. Separators
    // become "-" so that the grouping is compared as well.
    const auto items = [&map](int menu) {
        QStringList captions;
        for (const QAction *item : map.menuBar()->actions().at(menu)->menu()->actions())
            captions.append(item->isSeparator() ? u"-"_s : item->text());
        return captions;
    };
    // QMenu shows the part of a text after a tab in its shortcut column. The D and A here are
    // therefore captions and do not by themselves register a shortcut.
    QCOMPARE(items(1), (QStringList{u"&Undo"_s, u"&Redo"_s, u"-"_s, u"&Draw Areas\tD"_s,
                                    u"Ad&just Areas\tA"_s, u"-"_s, u"&Selection"_s,
                                    u"&Area Properties"_s, u"-"_s, u"Arra&nge"_s,
                                    u"D&uplicate Areas"_s, u"&Copy Areas"_s, u"&Paste Areas"_s}));
    QCOMPARE(items(2), (QStringList{u"&Landscape"_s, u"&Portrait"_s, u"-"_s, u"&Toolbar"_s,
                                    u"&Status Bar"_s, u"-"_s, u"&ShipSet"_s, u"-"_s, u"Zoom &In"_s,
                                    u"Zoom &Out"_s, u"&Actual Size"_s, u"&Fit Picture"_s,
                                    u"Pixel &Grid"_s, u"-"_s, u"Area &List"_s, u"&Try Skin"_s,
                                    u"-"_s, u"&Next Pane"_s, u"Pre&vious Pane"_s}));
}

// Each row pairs a configuration with the window it must lead to. The rows vary what is complete,
// missing, malformed or out of range, and which of the three window states is stored.
void TestFrmMapLife::startUp_data()
{
    QTest::addColumn<QString>("config"); // null: no file at all
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("statusbar");
    // Measured along the axis that the orientation uses: x in portrait, y in landscape.
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("storedFrame"); // otherwise the first start's placement

    // Both splitter keys are stored, and the orientation decides which one counts: 300 from SPLITV
    // here, 150 from SPLITH in the landscape row that follows.
    QTest::newRow("complete, portrait")
        << Placement.arg(0) +
               u"[form]\nVERTICAL=True\nTOOLBAR=False\nSTATUSBAR=True\nSPLITV=300\nSPLITH=150\n"_s
        << true << false << true << 300 << 0 << true;
    // Truth values are read in any letter case, and -1 counts as true.
    QTest::newRow("complete, landscape with both strips")
        << Placement.arg(0) +
               u"[form]\nVERTICAL=false\nTOOLBAR=TRUE\nSTATUSBAR=-1\nSPLITV=300\nSPLITH=150\n"_s
        << false << true << true << 150 << 0 << true;
    QTest::newRow("complete, landscape without strips")
        << Placement.arg(0) +
               u"[form]\nVERTICAL=False\nTOOLBAR=False\nSTATUSBAR=False\nSPLITH=150\n"_s
        << false << false << false << 150 << 0 << true;
    // A first start, and every view option missing or malformed: portrait with the tools and
    // the status strip.
    QTest::newRow("empty file") << u""_s << true << true << true << DefaultSplit << 0 << false;
    QTest::newRow("missing file") << QString() << true << true << true << DefaultSplit << 0
                                  << false;
    // Each bad value falls back by itself to its first-start value. SPLITV=70000 is treated as
    // malformed and gives the default position, unlike 5000 in the last row, which is accepted and
    // then limited to the window.
    QTest::newRow("malformed values")
        << u"[frmMappos]\nWINDOWSTATE=normal\nLEFT=x\nTOP=\nWIDTH=wide\nHEIGHT=tall\n"
           u"[form]\nVERTICAL=maybe\nTOOLBAR=yes\nSTATUSBAR=\nSPLITV=70000\n"_s
        << true << true << true << DefaultSplit << 0 << false;
    QTest::newRow("only the orientation stored")
        << Placement.arg(0) + u"[form]\nVERTICAL=False\n"_s << false << true << true << DefaultSplit
        << 0 << true;
    // The state is kept as stored, and the stored frame must still come back once the window is
    // set to normal.
    QTest::newRow("minimized") << Placement.arg(1) << true << true << true << DefaultSplit << 1
                               << true;
    QTest::newRow("maximized") << Placement.arg(2) + u"[form]\nVERTICAL=0\nSPLITH=150\n"_s << false
                               << true << true << 150 << 2 << true;
    // The limits and the default apply to the maximized client, not to the stored normal one.
    QTest::newRow("maximized, splitter below the normal client")
        << Placement.arg(2) + u"[form]\nVERTICAL=0\nSPLITH=450\n"_s << false << true << true << 450
        << 2 << true;
    QTest::newRow("maximized, no splitter")
        << Placement.arg(2) << true << true << true << DefaultSplit << 2 << true;
    // At 15 twips a pixel the corner lies 20000 pixels to the left of and above the origin. Such a
    // frame is dropped as a whole: its size is not kept either, and the first start's placement is
    // used.
    QTest::newRow("off-screen")
        << u"[frmMappos]\nWINDOWSTATE=0\nLEFT=-300000\nTOP=-300000\nWIDTH=9000\nHEIGHT=6000\n"_s
        << true << true << true << DefaultSplit << 0 << false;
    // The frame is 600 pixels wide, so 5000 cannot fit and the splitter ends at the right limit,
    // 40 pixels from the edge of the client.
    QTest::newRow("splitter beyond the window")
        << Placement.arg(0) + u"[form]\nVERTICAL=1\nSPLITV=5000\n"_s << true << true << true
        << BeyondSplit << 0 << true;
}

// Checks the start in three stages: the load, which must leave the file alone, the window once
// shown, and the frame it takes when it is set back to normal.
void TestFrmMapLife::startUp()
{
    QFETCH(QString, config);
    QFETCH(bool, vertical);
    QFETCH(bool, toolbar);
    QFETCH(bool, statusbar);
    QFETCH(int, split);
    QFETCH(int, state);
    QFETCH(bool, storedFrame);

    if (!config.isNull())
        writeConfig(config);
    frmMap &map = Form<frmMap>();
    QCOMPARE(QFile::exists(ConfigPath()), !config.isNull()); // Form_Load writes nothing
    // The area dialog is loaded along with the map window but must stay hidden.
    QVERIFY(Loaded<frmMapNewArea>());
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));

    QCOMPARE(map.Vertical, vertical);
    QCOMPARE(map.mnuViewOrientation[0]->isChecked(), !vertical);
    QCOMPARE(map.mnuViewOrientation[1]->isChecked(), vertical);
    QCOMPARE(map.ShowToolbar, toolbar);
    QCOMPARE(map.mnuViewToolbars[0]->isChecked(), toolbar);
    QCOMPARE(map.ShowStatusBar, statusbar);
    QCOMPARE(map.mnuViewToolbars[1]->isChecked(), statusbar);
    QCOMPARE(map.formState(), state);
    // A minimized window is not laid out, so the strips and the splitter have no meaningful
    // geometry to check.
    if (state != FormPlacement::Minimized) {
        QCOMPARE(map.picToolBar->isVisible(), toolbar);
        QCOMPARE(map.picStatusBar->isVisible(), statusbar);
        const int at = vertical ? map.imgSplit->x() : map.imgSplit->y();
        // The expected value repeats the rule on the live client size. A client 600 pixels wide
        // gives 400, well inside 40 to 560; in landscape the margins are 80 pixels instead of 40.
        if (split == DefaultSplit) {
            const QSize client = map.client->size();
            QCOMPARE(at, vertical ? std::clamp(client.width() * 2 / 3, 40, client.width() - 40)
                                  : std::clamp(client.height() * 2 / 3, 80, client.height() - 80));
        } else if (split == BeyondSplit) {
            QCOMPARE(at, map.client->width() - 40);
        } else {
            // In the row with 450 this holds because the limits follow the maximized client. The
            // stored normal frame is 400 pixels high, so its limit would be 320 at most.
            QCOMPARE(at, split);
        }
    }
    // Showing the window has stored the state by now, even in the rows that began with no file or
    // with a malformed state.
    QCOMPARE(ReadIni(u"frmMappos"_s, u"windowstate"_s, ConfigPath()), QString::number(state));

    // Leaving the maximized or minimized state reveals the normal frame kept underneath. The
    // window system may apply the change late, hence the waiting comparison.
    map.setFormState(FormPlacement::Normal);
    QTRY_COMPARE(map.frameTwips(), storedFrame ? StoredFrame : map.designFrameTwips());
    if (!storedFrame)
        QCOMPARE(map.frameGeometry().size(), map.screen()->availableGeometry().size() * 2 / 3);
    // The write can follow the change of frame with a delay, so the file is polled until it agrees
    // with the window.
    QTRY_COMPARE(ReadIni(u"frmMappos"_s, u"width"_s, ConfigPath()),
                 QString::number(map.frameTwips().width()));
}

// Covers what a user sees without any configuration: a centred window at two thirds of the screen,
// the default panes and the hint in the empty picture pane, which must give way to the first
// picture.
void TestFrmMapLife::firstStart()
{
    frmMap &map = showMap();
    QVERIFY(map.frameGeometry() != map.geometry()); // framed, as under a window manager
    const QRect screen = map.screen()->availableGeometry();
    QTRY_COMPARE(map.frameGeometry().size(), screen.size() * 2 / 3);
    // Centring cannot always be exact in whole pixels: a width of 667 on a screen of 1000 leaves
    // 333, an odd number, to share between the two sides. One pixel of difference is therefore
    // allowed.
    QVERIFY(qAbs(map.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(map.frameGeometry().center().y() - screen.center().y()) <= 1);
    QCOMPARE(map.client->y(), map.menuBar()->height());
    QTRY_COMPARE(ReadIni(u"frmMappos"_s, u"width"_s, ConfigPath()),
                 QString::number(map.frameTwips().width()));

    // Portrait, the picture pane the larger, the tools shown, the read-out at the right of the
    // status strip.
    QVERIFY(map.Vertical);
    QCOMPARE(map.imgSplit->x(), map.client->width() * 2 / 3);
    QVERIFY(map.picToolBar->isVisible());
    QVERIFY(map.picStatusBar->isVisible());
    QVERIFY(map.lblMap[1]->isVisible());
    // QRect::right() is the last column inside the rectangle. In a client 600 pixels wide the
    // label ends at column 595, which leaves 4 columns free at the edge.
    QCOMPARE(map.lblMap[1]->geometry().right(), map.client->width() - 5);

    // The empty pane says how to begin, until a picture is open.
    QCOMPARE(map.lblEmptyPane->text(),
             u"Open a skin picture with File > Open (Ctrl+O), or drop one here"_s);
    QVERIFY(map.lblEmptyPane->isVisible());
    // The label fills the whole pane, not merely the area that a picture would take.
    QCOMPARE(map.lblEmptyPane->geometry(), map.picPic->parentWidget()->rect());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"skin.bmp"_s);
    QVERIFY(QImage(60, 40, QImage::Format_RGB32).save(path));
    map.openPath(path);
    nameAuthor();
    QVERIFY(map.picPic->isVisible());
    QVERIFY(!map.lblEmptyPane->isVisible());
}

// A window that was never shown has no real splitter position. Closing it must still store the
// orientation but leave the splitter key out, or the next start would take up a meaningless
// position.
void TestFrmMapLife::closedBeforeLaidOutKeepsNoSplitter()
{
    frmMap &map = Form<frmMap>();
    userCloseEvent(&map); // as SIGTERM may, before the window is ever shown
    QVERIFY(ProgramEnded());
    QCOMPARE(ReadIni(u"form"_s, u"vertical"_s, ConfigPath()), u"True"_s);
    QCOMPARE(ReadIni(u"form"_s, u"splitv"_s, ConfigPath()), QString());

    // The configuration is deliberately kept: the second start has to read what the close has just
    // written and still arrive at the default position.
    RestartProgram();
    Unload<frmMap>();
    frmMap &next = showMap();
    QCOMPARE(next.imgSplit->x(), next.client->width() * 2 / 3);
}

// Goes from landscape to portrait, back, and to portrait again, through the menu item and the
// shortcuts. Each orientation has its own splitter position, so 300 and 150 must both survive the
// switches.
void TestFrmMapLife::orientationCommand()
{
    // The keys are stored in capitals and read back in lower case at the end, so the lookup has to
    // ignore case.
    writeConfig(u"[form]\nVERTICAL=False\nSTATUSBAR=False\nSPLITV=300\nSPLITH=150\n"_s);
    frmMap &map = showMap();
    QVERIFY(!map.Vertical);

    // Either item switches to the other orientation.
    map.mnuViewOrientation[0]->trigger();
    QVERIFY(map.Vertical);
    QVERIFY(!map.mnuViewOrientation[0]->isChecked());
    QVERIFY(map.mnuViewOrientation[1]->isChecked());
    QCOMPARE(map.imgSplit->x(), 300);
    // The code pane starts right after the splitter, which takes 4 pixels: 300 + 4 = 304 here and
    // 150 + 4 = 154 in landscape.
    QCOMPARE(map.txtMap->x(), 304);
    QCOMPARE(map.imgSplit->cursor().shape(), Qt::SizeHorCursor);

    // Ctrl+P belongs to the Portrait item, yet the window is already in portrait, so the command
    // turns it to landscape.
    QTest::keyClick(&map, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!map.Vertical);
    QVERIFY(map.mnuViewOrientation[0]->isChecked());
    QVERIFY(!map.mnuViewOrientation[1]->isChecked());
    QCOMPARE(map.imgSplit->y(), 150);
    QCOMPARE(map.txtMap->y(), 154);

    // The orientation command ranges the scroll bars.
    map.picPic->setPicture(QImage(1000, 1000, QImage::Format_RGB32));
    QTest::keyClick(&map, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(map.Vertical);
    // A bar reaches as far as the picture exceeds the pane. With a pane 400 pixels high, a picture
    // of 1000 gives a maximum of 600.
    QCOMPARE(map.scrV->maximum(), 1000 - map.picMap->contentsRect().height());
    QCOMPARE(map.scrH->maximum(), 1000 - map.picMap->contentsRect().width());
    QCOMPARE(ReadIni(u"form"_s, u"vertical"_s, ConfigPath()), u"False"_s); // written at close
}

// Shows that the two strips are independent and that toggling one does not measure the picture
// again.
void TestFrmMapLife::stripCommands()
{
    frmMap &map = showStoredLandscape();
    const QSize pane = map.picMap->contentsRect().size();
    // The bars are ranged for a picture 40 pixels larger than the pane, and then a picture 90
    // pixels larger replaces it without ranging. A maximum that stays at 40 after the command
    // proves that the bars were left alone.
    map.picPic->setPicture(QImage(pane + QSize(40, 40), QImage::Format_RGB32));
    map.SetScrollBars();
    map.picPic->setPicture(QImage(pane + QSize(90, 90), QImage::Format_RGB32));

    QTest::keyClick(&map, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(map.ShowStatusBar);
    QVERIFY(map.mnuViewToolbars[1]->isChecked());
    QVERIFY(map.picStatusBar->isVisible());
    QCOMPARE(map.picStatusBar->geometry(),
             QRect(0, map.client->height() - 18, map.client->width(), 18));
    QCOMPARE(map.scrV->maximum(), 40); // the strip command does not range the bars

    QTest::keyClick(&map, Qt::Key_Y, Qt::ControlModifier); // disabled: inert
    QVERIFY(!map.ShowToolbar);
    QVERIFY(!map.picToolBar->isVisible());

    map.mnuViewToolbars_Click(0); // as Form_Load does for "toolbar" True
    QVERIFY(map.ShowToolbar);
    QVERIFY(map.mnuViewToolbars[0]->isChecked());
    // The toolbar takes the top 25 pixels of the client and pushes the picture pane down.
    QCOMPARE(map.picMap->y(), 25);

    map.mnuViewToolbars[1]->trigger();
    QVERIFY(!map.ShowStatusBar);
    QVERIFY(!map.mnuViewToolbars[1]->isChecked());
    QVERIFY(!map.picStatusBar->isVisible());
    QVERIFY(map.ShowToolbar);
}

// A text editor normally claims keys such as Ctrl+Z, Ctrl+X and Ctrl+A for itself. Here the menu
// must win while the code pane has the focus, and the text must show no trace of the editor's own
// handling.
void TestFrmMapLife::codePaneYieldsMenuShortcuts()
{
    frmMap &map = showStoredLandscape();
    map.activateWindow();
    // Shortcuts are matched against the active window, so the keys below would prove nothing
    // before activation.
    QVERIFY(QTest::qWaitForWindowActive(&map));
    map.txtMap->setFocus();
    QTest::keyClicks(map.txtMap, u"abc"_s);
    QSignalSpy properties(map.mnuEditAreaProperties, &QAction::triggered);

    QTest::keyClick(map.txtMap, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(map.ShowStatusBar);
    QCOMPARE(map.txtMap->toPlainText(), u"abc"_s);

    // The key of a disabled item does nothing at all, in the pane too: no redo, no cut.
    map.txtMap->undo();
    QCOMPARE(map.txtMap->toPlainText(), QString());
    QTest::keyClick(map.txtMap, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!map.ShowToolbar);
    QCOMPARE(map.txtMap->toPlainText(), QString());
    // Restores and selects the text, so that Ctrl+X would have something to cut if the editor
    // received it.
    map.txtMap->redo();
    map.txtMap->selectAll();
    QTest::keyClick(map.txtMap, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(map.txtMap->toPlainText(), u"abc"_s);
    // Clears the selection first; otherwise the final check could not tell whether Ctrl+A had
    // selected everything.
    map.txtMap->moveCursor(QTextCursor::End);

    // Last, as the command opens the Area Properties dialog.
    QTest::keyClick(map.txtMap, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(properties.count(), 1);
    QVERIFY(!map.txtMap->textCursor().hasSelection());
}

void TestFrmMapLife::closeWritesInOrder_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("state");

    QTest::newRow("landscape, normal") << false << 0;
    QTest::newRow("portrait, maximized") << true << 2;
    QTest::newRow("landscape, minimized") << false << 1;
}

// Compares the complete file that a close leaves, line by line. Removing the file just before the
// close ensures that nothing in it stems from an earlier write.
void TestFrmMapLife::closeWritesInOrder()
{
    QFETCH(bool, vertical);
    QFETCH(int, state);

    frmMap &map = showStoredLandscape();
    if (vertical)
        map.mnuViewOrientation[1]->trigger();
    map.mnuViewToolbars[1]->trigger();
    map.setFormState(state);
    QTRY_COMPARE(map.formState(), state);
    // The state change triggers a placement write of its own. It has to be finished before the
    // file is removed, or it could recreate the file with its section ahead of [form].
    QTRY_COMPARE(ReadIni(u"frmMappos"_s, u"windowstate"_s, ConfigPath()), QString::number(state));
    QFile::remove(ConfigPath());
    // Taken before the close, so that the expected values are those of the window while it is
    // still open.
    const QRect frame = map.frameTwips();
    const int split = vertical ? map.imgSplit->x() : map.imgSplit->y();

    userCloseEvent(&map);

    // The splitter key of the current orientation is written and the other one is not. The four
    // frame values are added for a normal window alone, so a maximized or minimized one stores
    // just its state.
    QStringList expected{u"[form]"_s,
                         u"VERTICAL=%1"_s.arg(vertical ? u"True" : u"False"),
                         u"TOOLBAR=False"_s,
                         u"STATUSBAR=True"_s,
                         u"%1=%2"_s.arg(vertical ? u"SPLITV" : u"SPLITH").arg(split),
                         u"[frmMappos]"_s,
                         u"WINDOWSTATE=%1"_s.arg(state)};
    if (state == FormPlacement::Normal)
        expected << u"LEFT=%1"_s.arg(frame.left()) << u"TOP=%1"_s.arg(frame.top())
                 << u"WIDTH=%1"_s.arg(frame.width()) << u"HEIGHT=%1"_s.arg(frame.height());
    QCOMPARE(configLines(), expected);
    QVERIFY(ProgramEnded());
}

// The open area dialog must neither keep the program running nor store its placement when the map
// window goes.
void TestFrmMapLife::closingEndsProgramWithOtherWindowsOpen()
{
    frmMap &map = showMap();
    frmMapNewArea &dialog = Form<frmMapNewArea>();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Removed after the dialog is on screen, so that any placement found later can only come from
    // the closing.
    QFile::remove(ConfigPath());

    map.close(); // by the program: the same writes, never refused
    QVERIFY(ProgramEnded());
    QVERIFY(!dialog.isVisible());
    QVERIFY(!map.isVisible());
    QCOMPARE(ReadIni(u"form"_s, u"vertical"_s, ConfigPath()), u"True"_s);
    QCOMPARE(ReadIni(u"frmMapNewAreapos"_s, u"windowstate"_s, ConfigPath()), QString());
}

// Exit ends the program without saving, and what happens to the window afterwards must not write
// either. The file is compared byte for byte with its state before the command.
void TestFrmMapLife::exitWritesNothing()
{
    frmMap &map = showMap();
    const QByteArray before = configBytes();
    // Without this check the final comparison could pass on two empty results.
    QVERIFY(!before.isEmpty());
    // Changes the orientation in memory, so that a save on exit would show up as a difference in
    // the file.
    QTest::keyClick(&map, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&map, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(ProgramEnded());
    QVERIFY(!map.isVisible());

    map.show();
    // Has to exist before the resize in order to count it.
    const EventCounter resizes(&map, QEvent::Resize);
    map.resize(map.size() + QSize(30, 30));
    // The resize notification would write the placement at once, or set off the write.
    QTRY_VERIFY(resizes.count > 0);
    // Pending work is run both before and after the close, so that a delayed write would have
    // reached the file by the time of the comparison.
    flushPendingWork();
    userCloseEvent(&map);
    flushPendingWork();
    QCOMPARE(configBytes(), before);
}

// Minimizing may change the stored state but not the stored position or the arrangement of the
// panes.
void TestFrmMapLife::minimizedStoresOnlyItsState()
{
    frmMap &map = showMap();
    // Waits for the first placement write, so that the left value read next is a stored one.
    QTRY_COMPARE(ReadIni(u"frmMappos"_s, u"windowstate"_s, ConfigPath()), u"0"_s);
    const QString left = ReadIni(u"frmMappos"_s, u"left"_s, ConfigPath());
    const QRect pane = map.picMap->geometry();
    // The window is in portrait, where x may not go below 40. A layout pass would not leave the
    // splitter here, so finding it unmoved shows that none took place.
    map.imgSplit->move(0, 5);

    map.setFormState(FormPlacement::Minimized);
    QTRY_COMPARE(ReadIni(u"frmMappos"_s, u"windowstate"_s, ConfigPath()), u"1"_s);
    QCOMPARE(ReadIni(u"frmMappos"_s, u"left"_s, ConfigPath()), left);
    QCOMPARE(map.imgSplit->y(), 5); // no limits, no layout while minimized
    QCOMPARE(map.picMap->geometry(), pane);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(TestFrmMapLife)
#include "tst_frmmap_life.moc"
