/*
 * Opens the about box through the map window's menu action and checks its layout, its captions,
 * what its two ways of closing leave behind, and its relation to the map window. init shows the
 * map window and waits for it, because helpAbout triggers the action on it. cleanup unloads both
 * forms, so a box that one test has moved or hidden does not carry over into the next.
 */
#include "frmabout.h"
#include "frmmap.h"
#include "guitest.h"
#include "skincode.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Hidden boxes are left out: each top-level window adds 1 only if it is an frmAbout and visible. A
// result of 1 after repeated opening therefore shows that no second box appeared.
int aboutBoxes()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<frmAbout *>(window) && window->isVisible();
    return count;
}

} // namespace

class tst_FrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void textsFitTheirPlaces();
    void closeHidesAndHelpAboutShowsItAgain();
    void titleBarCloseDestroys();
    void overMapOnWayland();

private:
    frmAbout *helpAbout();

    // Set by init and unloaded by cleanup, so it may be used only between the two.
    frmMap *map = nullptr;
};

void tst_FrmAbout::init()
{
    map = &Form<frmMap>();
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
}

void tst_FrmAbout::cleanup()
{
    Unload<frmAbout>();
    Unload<frmMap>();
}

// Goes through the menu action rather than creating the form itself. The result is null both when
// no box is loaded afterwards and when the box is not exposed in time, so callers verify it before
// use.
frmAbout *tst_FrmAbout::helpAbout()
{
    map->mnuviewabout->trigger();
    frmAbout *about = Loaded<frmAbout>();
    return about && QTest::qWaitForWindowExposed(about) ? about : nullptr;
}

void tst_FrmAbout::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<bool>("widens");

    // The design's twips at 15 to the pixel.
    QTest::newRow("Picture1") << u"Picture1"_s << QRect(40, 8, 217, 17) << false;
    // Relative to Picture1, which is only 17 pixels high, so 8 of the 25 rows are cut off.
    QTest::newRow("Label1 inside Picture1") << u"Label1"_s << QRect(24, 0, 177, 25) << false;
    QTest::newRow("Label2") << u"Label2"_s << QRect(40, 40, 129, 17) << false;
    // The contact address is the build's choice, so its line takes the width it needs.
    QTest::newRow("Label3") << u"Label3"_s << QRect(40, 56, 169, 17) << true;
    QTest::newRow("Label4") << u"Label4"_s << QRect(40, 80, 217, 161) << false;
    QTest::newRow("Command1") << u"Command1"_s << QRect(200, 256, 73, 25) << false;
}

void tst_FrmAbout::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, pixels);
    QFETCH(bool, widens);
    frmAbout *about = helpAbout();
    QVERIFY(about);
    QCOMPARE(TwipsPerPixelX(about), 15.0);
    QCOMPARE(about->windowTitle(), u"About"_s);
    QCOMPARE(about->geometry(), QRect(235, 82, 305, 289));
    // Equal limits mean that the user cannot resize the box.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(
        !(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(about->Label1->parentWidget(), about->Picture1);

    const std::map<QString, QWidget *> controls{
        {u"Picture1"_s, about->Picture1}, {u"Label1"_s, about->Label1},
        {u"Label2"_s, about->Label2},     {u"Label3"_s, about->Label3},
        {u"Label4"_s, about->Label4},     {u"Command1"_s, about->Command1}};
    const QRect shown = controls.at(control)->geometry();
    if (widens) {
        QCOMPARE(shown.topLeft(), pixels.topLeft());
        QCOMPARE(shown.height(), pixels.height());
        // QRect::right() is left + width - 1, so being less than the box's width keeps the last
        // column inside.
        QVERIFY(shown.width() >= pixels.width() && shown.right() < about->width());
    } else {
        QCOMPARE(shown, pixels);
    }
}

void tst_FrmAbout::textsFitTheirPlaces()
{
    frmAbout *about = helpAbout();
    QVERIFY(about);
    QCOMPARE(about->Label1->text(), u"Varnok Plindar Maker (BETA)"_s);
    QCOMPARE(about->Label2->text(), u"Coded By: Quessel"_s);
    QCOMPARE(about->Label3->text(), u"Email: "_s + ContactAddress());
    QCOMPARE(about->Command1->text(), u"Close"_s);
    QVERIFY(about->Label4->wordWrap());
    QVERIFY(about->Label4->text().contains(u"ALT hotspots"_s));

    for (const QLabel *label : {about->Label1, about->Label2, about->Label3}) {
        const QSize needed = label->fontMetrics().size(0, label->text());
        // Both rectangles are in the parent's coordinates, so their intersection is the part that
        // shows. For Label1 that is 177 x 17, not 177 x 25.
        const QRect shown = label->geometry() & label->parentWidget()->rect();
        QVERIFY2(needed.width() <= shown.width() && needed.height() <= shown.height(),
                 qPrintable(label->text()));
    }
    // Label4 wraps, so its needed height depends on its width and is asked for at the width it
    // has.
    QVERIFY(about->Label4->heightForWidth(about->Label4->width()) <= about->Label4->height());
}

void tst_FrmAbout::closeHidesAndHelpAboutShowsItAgain()
{
    frmAbout *about = helpAbout();
    QVERIFY(about);
    QVERIFY(map->isEnabled());
    about->move(300, 200);
    // Read back after the move, so the later comparison holds even if the window system adjusted
    // the position.
    const QPoint moved = about->pos();

    QVERIFY(helpAbout() == about);
    QCOMPARE(aboutBoxes(), 1);

    QTest::mouseClick(about->Command1, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    // Close only hides the box: the same object stays loaded and keeps its position for the next
    // opening.
    QCOMPARE(Loaded<frmAbout>(), about);

    QVERIFY(helpAbout() == about);
    QCOMPARE(about->pos(), moved);
    QCOMPARE(aboutBoxes(), 1);
}

void tst_FrmAbout::titleBarCloseDestroys()
{
    QPointer<frmAbout> first = helpAbout();
    QVERIFY(first);
    first->move(300, 200);
    userClose(first);
    // The QPointer turns null once the box is destroyed, which may need the event loop to run. The
    // next box is then a new one at the design position, not at 300, 200.
    QTRY_VERIFY(!first);

    frmAbout *afresh = helpAbout();
    QVERIFY(afresh);
    QCOMPARE(afresh->geometry().topLeft(), QPoint(235, 82));
    QCOMPARE(aboutBoxes(), 1);
}

// Where the compositor places windows, the box is opened over the map window whichever window
// is active as the menu closes: none, on a compositor without a seat. The map stays usable.
void tst_FrmAbout::overMapOnWayland()
{
    if (toolkit::positionKnown())
        QSKIP("run on a Wayland compositor by on_weston.sh");
    for (const char *showing : {"first", "again after Close"}) {
        frmAbout *about = helpAbout();
        QVERIFY2(about, showing);
        QVERIFY2(about->windowHandle()->transientParent() == map->windowHandle(), showing);
        QCOMPARE(about->windowModality(), Qt::NonModal);
        QVERIFY(map->isEnabled());
        // Hides the box, so that the second pass covers showing an existing box again.
        about->Command1_Click();
    }
}

QTEST_MAIN(tst_FrmAbout)
#include "tst_frmabout.moc"
