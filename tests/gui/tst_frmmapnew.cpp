/*
 * Exercises the small dialog that asks for the author's name once a picture has been opened.
 * init() sets up a map window with a picture and known MapInfo entries, and open() disables that
 * window and shows the dialog over it. The tests then act as a user would, with keys, mouse,
 * clipboard or the close box, and check MapInfo, the code pane and the map window. An accepted or
 * closed dialog unloads a little later, so tests wait for that before they open it again.
 */
#include "captionfaults.h"
#include "frmmap.h"
#include "frmmapnew.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "skincode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The ways to accept the dialog; okStoresAuthor() expects the same outcome from each.
enum class Way { Click, Return, KeypadEnter, SpaceOnButton };

// Reads from the dialog's own placement section. The placement is written when the dialog is
// accepted or closed.
QString ini(const QString &key)
{
    return ReadIni(u"frmMapNewpos"_s, key, ConfigPath());
}

} // namespace

class tst_FrmMapNew : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void okStoresAuthor_data();
    void okStoresAuthor();
    void pastedAuthorHeldToWhatSaves_data();
    void pastedAuthorHeldToWhatSaves();
    void closeBoxHidesPicture();
    void focusSelectsAll_data();
    void focusSelectsAll();
    void placement();
    void captionsFitTheFont();

private:
    /// The dialog as File > Open leaves it: a picture loaded, the map window disabled.
    void open();

    // Both pointers refer to forms obtained through Form<>() and released by Unload<>() or by the
    // form's own unloading, so this class must not delete them. The dialog pointer is out of date
    // once the form has unloaded, until open() sets it again.
    frmMap *map = nullptr;
    frmMapNew *dialog = nullptr;
};

// Removing the file first makes the dialog appear at its default place. The picture size and the
// three MapInfo entries are the values that closeBoxHidesPicture() expects to find unchanged.
void tst_FrmMapNew::init()
{
    QFile::remove(ConfigPath());
    ResetMapData();
    map = &Form<frmMap>();
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    showPlainPicture(map->picPic, {30, 20});
    MapInfo[0] = u"/pictures/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    // A value that differs from what the tests enter: accepting must replace it and closing must
    // keep it.
    MapInfo[2] = u"earlier author"_s;
    open();
}

void tst_FrmMapNew::cleanup()
{
    Unload<frmMapNew>();
    Unload<frmMap>();
}

void tst_FrmMapNew::open()
{
    // Disabling the owner is what makes the dialog modal here, as it is shown with a plain show().
    // Accepting or closing it has to enable the map window again.
    SetFormEnabled(map, false);
    dialog = &Form<frmMapNew>();
    dialog->show();
    dialog->activateWindow();
    // The focus and keyboard checks need the dialog to be the active window.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

void tst_FrmMapNew::layout()
{
    // Checked first because the pixel sizes below rest on it: 15 twips make one pixel.
    QCOMPARE(TwipsPerPixelX(dialog), 15.0);
    QCOMPARE(dialog->windowTitle(), u"New Map"_s);
    QCOMPARE(dialog->size(), QSize(305, 70));
    // Equal limits give the dialog a fixed size.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(
        !(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QLabel *label = dialog->lblMapNew[0];
    QCOMPARE(label->text(), u"Your Name:"_s);
    QCOMPARE(label->geometry(), QRect(4, 8, 71, 13));
    QVERIFY(label->alignment() & Qt::AlignRight);
    QLineEdit *box = dialog->txtMapNew[0];
    QCOMPARE(box->geometry(), QRect(80, 8, 220, 21));
    QCOMPARE(box->toolTip(), u"Map Name"_s);
    QCOMPARE(box->text(), QString());
    QPushButton *ok = dialog->cmdMapNew[1];
    QCOMPARE(ok->text(), u"&OK"_s);
    QCOMPARE(ok->geometry(), QRect(120, 40, 81, 25));
    QCOMPARE(ok->toolTip(), u"Accept New Map"_s);
    // The buttons are indexed from 1, so slot 0 holds a null pointer and must not be used.
    QVERIFY(!dialog->cmdMapNew[0]);
    // With neither property set, Qt will not press the button on Enter by itself. The dialog has
    // to handle that key, which the Enter rows of okStoresAuthor() confirm.
    QVERIFY(!ok->isDefault() && !ok->autoDefault());

    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(!map->isEnabled());
}

void tst_FrmMapNew::okStoresAuthor_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("author");

    QTest::newRow("button, plain name") << Way::Click << u"skinner"_s;
    QTest::newRow("Enter, blanks kept") << Way::Return << u"  Ann Lee  "_s;
    QTest::newRow("keypad Enter, empty name") << Way::KeypadEnter << QString();
    QTest::newRow("Space on the button") << Way::SpaceOnButton << u"Bo"_s;
}

// Accepts the dialog in the given way and follows the name into the box, MapInfo[2] and the header
// of the code pane.
void tst_FrmMapNew::okStoresAuthor()
{
    QFETCH(Way, way);
    QFETCH(QString, author);
    QLineEdit *box = dialog->txtMapNew[0];
    QTest::keyClicks(box, author);
    switch (way) {
    case Way::Click:
        QTest::mouseClick(dialog->cmdMapNew[1], Qt::LeftButton);
        break;
    case Way::Return:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Way::KeypadEnter:
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Way::SpaceOnButton:
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(dialog->cmdMapNew[1], Qt::Key_Space);
        break;
    }

    // The box can still be read because the form unloads later, through the event loop; the
    // waiting check further down covers that step.
    QCOMPARE(box->text(), author);
    QCOMPARE(MapInfo[2], author);
    // The editor returns plain newlines, so the CRLF endings of the header are converted first.
    // For the name Bo the last line reads ;Img SRC:"bg.jpg" Made By:Bo.
    QCOMPARE(map->txtMap->toPlainText(), HeaderLines().replace(u"\r\n"_s, u"\n"_s) +
                                             u";Img SRC:\"bg.jpg\" Made By:"_s + author + u'\n');
    QVERIFY(map->isEnabled());
    QVERIFY(map->picPic->isVisibleTo(map->picMap));
    QCOMPARE(ini(u"windowstate"_s), u"0"_s);
    QVERIFY(!ini(u"left"_s).isEmpty());
    QTRY_VERIFY(!Loaded<frmMapNew>());

    open();
    // A new dialog starts with an empty box and does not offer the last author.
    QCOMPARE(dialog->txtMapNew[0]->text(), QString());
}

void tst_FrmMapNew::pastedAuthorHeldToWhatSaves_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("author");

    QTest::newRow("a tab") << u"Ann\tLee"_s << u"Ann\tLee"_s;
    // The literal operator takes its length from the literal, so the text keeps its NUL and all 7
    // characters. None of them may be stored.
    QTest::newRow("a NUL") << u"Ann\0Lee"_s << QString();
    // Of 1048576 pasted characters the first 1024 are kept.
    QTest::newRow("1 MB") << QString(qsizetype(1024) * 1024, u'a') << QString(1024, u'a');
}

// Pastes through the clipboard, since a paste delivers the text in one piece instead of key by
// key.
void tst_FrmMapNew::pastedAuthorHeldToWhatSaves()
{
    QFETCH(QString, pasted);
    QFETCH(QString, author);
    QLineEdit *box = dialog->txtMapNew[0];
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(MapInfo[2], author);
    QTRY_VERIFY(!Loaded<frmMapNew>());
    open();
}

// Closing instead of accepting hides the picture but does not discard it: its size and all three
// MapInfo entries stay, and the typed name goes nowhere. The map window must be usable again, and
// the placement is stored just as with OK.
void tst_FrmMapNew::closeBoxHidesPicture()
{
    QTest::keyClicks(dialog->txtMapNew[0], u"never stored"_s);
    userClose(dialog);

    QVERIFY(!map->picPic->isVisibleTo(map->picMap));
    QCOMPARE(map->picPic->picture().size(), QSize(30, 20));
    QCOMPARE(MapInfo[0], u"/pictures/bg.jpg"_s);
    QCOMPARE(MapInfo[1], u"bg.jpg"_s);
    QCOMPARE(MapInfo[2], u"earlier author"_s);
    QCOMPARE(map->txtMap->toPlainText(), QString());
    QVERIFY(map->isEnabled());
    QVERIFY(map->mnuFileNew->isEnabled());
    QCOMPARE(ini(u"windowstate"_s), u"0"_s);
    QTRY_VERIFY(!Loaded<frmMapNew>());
}

// QLineEdit selects its text by itself on Tab and Backtab. The last two reasons have no such
// default, so those rows depend on the dialog's own handling.
void tst_FrmMapNew::focusSelectsAll_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::newRow("Backtab from OK") << Qt::BacktabFocusReason;
    QTest::newRow("Tab round from OK") << Qt::TabFocusReason;
    QTest::newRow("set by the program") << Qt::OtherFocusReason;
    QTest::newRow("window activated again") << Qt::ActiveWindowFocusReason;
}

void tst_FrmMapNew::focusSelectsAll()
{
    QFETCH(Qt::FocusReason, reason);
    QLineEdit *box = dialog->txtMapNew[0];
    QPushButton *ok = dialog->cmdMapNew[1];
    QTest::keyClicks(box, u"Ann Lee"_s);
    // Leaves the cursor inside the text with nothing selected, so the selection found at the end
    // must come from regaining the focus.
    box->setCursorPosition(3);
    switch (reason) {
    case Qt::BacktabFocusReason:
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(ok, Qt::Key_Backtab);
        break;
    case Qt::TabFocusReason:
        QTest::keyClick(box, Qt::Key_Tab);
        // The box and the button form the whole tab chain, so Tab on OK wraps round to the box.
        QTest::keyClick(ok, Qt::Key_Tab);
        break;
    case Qt::ActiveWindowFocusReason: {
        // The map window has to be enabled before it can be activated and take the focus away from
        // the dialog.
        SetFormEnabled(map, true);
        map->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(map));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        break;
    }
    default:
        ok->setFocus(reason);
        box->setFocus(reason);
        break;
    }
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), u"Ann Lee"_s);
    QCOMPARE(box->text(), u"Ann Lee"_s);
}

// The first opening centres the dialog; a later one returns to where it was when it was accepted.
void tst_FrmMapNew::placement()
{
    const QRect available = dialog->screen()->availableGeometry();
    // Centred before the window system's frame is known, so off by its margins at most.
    const QPoint offCentre = dialog->frameGeometry().center() - available.center();
    QVERIFY2(qAbs(offCentre.x()) <= 4 && qAbs(offCentre.y()) <= 4,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));

    // move() sets the corner of the frame, and the file holds twips: 100 * 15 = 1500 and 120 * 15
    // = 1800. Opening again has to convert them back to the same pixels.
    dialog->move(100, 120);
    QTest::keyClick(dialog->txtMapNew[0], Qt::Key_Return);
    QCOMPARE(ini(u"left"_s), u"1500"_s);
    QCOMPARE(ini(u"top"_s), u"1800"_s);
    QTRY_VERIFY(!Loaded<frmMapNew>());

    open();
    QCOMPARE(dialog->frameGeometry().topLeft(), QPoint(100, 120));
}

// Run once more with a larger font: the dialog grows until every caption shows whole.
void tst_FrmMapNew::captionsFitTheFont()
{
    // An empty list means that no fault was found; otherwise the joined list becomes the failure
    // message, so a single run names them all.
    const QStringList faults = CaptionFaults(dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

QTEST_MAIN(tst_FrmMapNew)
#include "tst_frmmapnew.moc"
