/*
 * Checks how the alignment dialog leaves the map behind: where it is placed, what OK, Cancel and
 * the close control do to the area table, and how it behaves when reopened or without areas. The
 * tests snapshot the global Rects table, drive the dialog, and compare table, code pane, undo
 * stack and picture afterwards. Closing hides the dialog at once but deletes it later, so the
 * tests wait for the deletion or force it before they rely on dialog() again.
 */
#include "tst_alignment.h"

#include "formpos.h"
#include "inifile.h"
#include "skincode.h"

#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

/// Notes whether the dialog is still on show when the map window is enabled again.
class EnablingWatch : public QObject
{
public:
    explicit EnablingWatch(const QWidget *dialog) : dialog(dialog) {}
    // Stays false also when no enabling was seen, so a test has to check separately that the map
    // window is enabled.
    bool dialogShown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event comes after the state has changed, for disabling too; isEnabled() picks out
        // the enabling. The cast holds because the filter is installed on a widget only.
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget *>(watched)->isEnabled())
            dialogShown = dialog->isVisible();
        // Passes the event on, so watching does not alter what the map window does.
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget *dialog;
};

} // namespace

void tst_Alignment::placement()
{
    const QString section = u"frmMapNewAreaAlignmentpos"_s;
    // Twips, as frameTwips() reports them. The stored height of 6000 is far from the 2900 expected
    // below, so a dialog that took it over would be noticed.
    const std::array<std::pair<QString, int>, 5> stored{{{u"windowstate"_s, 0},
                                                         {u"left"_s, 1500},
                                                         {u"top"_s, 1200},
                                                         {u"width"_s, 4650},
                                                         {u"height"_s, 6000}}};
    for (const auto &[key, value] : stored)
        WriteIni(section, key, QString::number(value), ConfigPath());
    setAreas(ThreeAreas);

    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    const QRect frame = form->frameTwips();
    // A window stands on whole pixels, so a position given in twips can come back up to one pixel
    // off.
    const double pixel = TwipsPerPixelY(form);
    QVERIFY(qAbs(frame.left() - 1500) <= pixel);
    QVERIFY(qAbs(frame.top() - 1200) <= pixel);
    // The height belongs to the mode, whatever was stored.
    QVERIFY(qAbs(frame.height() - 2900) <= pixel);
}

void tst_Alignment::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("beyond"); // a last area past the picture's corner, loaded at opening

    QTest::newRow("OK without movement") << u"OK"_s << false << false << false;
    // The sliders stop at the picture's edge; the area keeps its corners all the same.
    QTest::newRow("OK without movement, an area beyond the picture")
        << u"OK"_s << false << false << true;
    QTest::newRow("Cancel without movement, an area beyond the picture")
        << u"Cancel"_s << false << false << true;
    QTest::newRow("OK keeps the changes of both modes") << u"OK"_s << true << false << false;
    QTest::newRow("Cancel after changes in both modes") << u"Cancel"_s << true << true << false;
    QTest::newRow("close control after changes in both modes")
        << u"close"_s << true << true << false;
}

void tst_Alignment::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, moved);
    QFETCH(bool, restored);
    QFETCH(bool, beyond);
    // The picture is 400 by 300, so X2 = 420 and Y2 = 310 lie outside it. Appended as row 4, this
    // area is the one the opening loads.
    setAreas(beyond ? ThreeAreas + AreaList{{370, 280, 420, 310}} : ThreeAreas);
    Rects[2][Col::Y2] = u"140.25"_s; // the snapshot keeps the text, not a number
    const RectTable before = Rects;
    // Done before the dialog opens, so that the undo steps and unsaved changes checked below can
    // only come from the dialog.
    Form<frmMap>().document().opened();
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    // With the file gone after opening, the placement read back at the end must have been written
    // by the closing.
    QFile::remove(ConfigPath());

    if (moved) {
        // Area 2 first: the keys take Y1 from 40 to 41 and Y2 from the shown 140 to 139. Group
        // then sets X1 to 200 in every area, so both modes have changed the table before the
        // dialog closes.
        slider(4)->setValue(2);
        slider(1)->setFocus();
        QTest::keyClick(slider(1), Qt::Key_Right);
        QTest::keyClick(slider(3), Qt::Key_Left);
        chooseGroup();
        slider(0)->setValue(200);
        QCOMPARE(Rects[1][Col::X1], u"200"_s);
    }
    // Taken after the changes: OK must leave the table as the sliders made it, while Cancel and
    // the close control must bring back the copy from before the opening.
    const RectTable expected = restored ? before : Rects;
    // Read now, because the dialog is deleted before the stored placement is compared.
    const QRect placement = form->frameTwips();
    EnablingWatch watch(form);
    Form<frmMap>().installEventFilter(&watch);

    if (how == u"close")
        userClose(form);
    else
        QTest::mouseClick(form->cmdMapNewAreaAlignment[how == u"OK" ? 1 : 0], Qt::LeftButton);

    QVERIFY(!form->isVisible());
    // The deletion runs from the event loop, so this keeps processing events until the dialog is
    // gone.
    QTRY_VERIFY(!dialog());
    QVERIFY(Form<frmMap>().isEnabled());
    // The dialog has to be hidden before the map window is enabled again, not after.
    QVERIFY(!watch.dialogShown);
    Form<frmMap>().removeEventFilter(&watch);
    QCOMPARE(tableDiff(Rects, expected), QString());
    // Nothing moved changes nothing: the pane keeps its text, and there is no undo step.
    const QString code =
        QString(HeaderLines() + ImageLine() + AreaLines()).replace(u"\r\n"_s, u"\n"_s);
    // The generated code never equals "stale", so a pane still reading that was not rewritten.
    // After a move it is rewritten on Cancel too, from the restored areas.
    QCOMPARE(Form<frmMap>().txtMap->toPlainText(), moved ? code : u"stale"_s);
    // Area 2 has its original text except when OK kept the changes.
    QCOMPARE(code.contains(u" = (30,40,230,140.25)"_s), restored || !moved);
    const MapDocument &document = Form<frmMap>().document();
    // One undo step covers the changes of both modes together; Cancel leaves none.
    QCOMPARE(document.undoStack()->count(), how == u"OK" && moved ? 1 : 0);
    QVERIFY(moved || !document.hasUnsavedChanges());

    const QString section = u"frmMapNewAreaAlignmentpos"_s;
    QCOMPARE(ReadIni(section, u"windowstate"_s, ConfigPath()), u"0"_s);
    QCOMPARE(ReadIni(section, u"left"_s, ConfigPath()), QString::number(placement.left()));
    QCOMPARE(ReadIni(section, u"top"_s, ConfigPath()), QString::number(placement.top()));
    QCOMPARE(ReadIni(section, u"width"_s, ConfigPath()), QString::number(placement.width()));
    QCOMPARE(ReadIni(section, u"height"_s, ConfigPath()), QString::number(placement.height()));

    // The picture shows the areas as they now stand, and nothing else.
    QCOMPARE(Form<frmMap>().picPic->drawingCount(), int(RectCount));
    for (int n = 1; n <= 3; ++n)
        QVERIFY(verticalSideDrawn(corners(n)[0], corners(n)[1], int(Rects[n][Col::Y2].toDouble())));
}

void tst_Alignment::reopeningAfterNewArea()
{
    setAreas(ThreeAreas);
    QVERIFY(open());
    chooseGroup();
    slider(0)->setValue(20);
    QTest::mouseClick(dialog()->cmdMapNewAreaAlignment[1], Qt::LeftButton);
    QVERIFY(!dialog()->isVisible()); // its deletion is still pending

    QCOMPARE(Rects[3][Col::X1], u"20"_s);
    const Corners added{5, 6, 395, 295};
    // The row is filled by hand as text, the way the table stores corners; it counts as an area
    // only once RectCount is raised.
    for (int k = Col::X1; k <= Col::Y2; ++k)
        Rects[4][k] = QString::number(added[k]);
    RectCount = 4;
    const RectTable before = Rects;
    // Reopened while the closed dialog still awaits deletion. Deleting it right afterwards must
    // leave the new dialog as the one that is found.
    Form<frmMap>().mnuEditSelection_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMapNewAreaAlignment *form = dialog();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The last closing was in Group, yet a new opening starts in Individual and loads the last
    // area, the added row 4.
    QVERIFY(form->optMapNewAreaAlignment[0]->isChecked());
    QCOMPARE(form->Frame1->title(), u"Individual Alignment"_s);
    QCOMPARE(slider(4)->maximum(), 4);
    QCOMPARE(sliderValues(), (QList<int>{5, 6, 395, 295, 4}));
    // The snapshot that Cancel restores is taken anew at each opening; one from the first opening
    // would lack this row.
    QCOMPARE(SavedRects[4][Col::X2], u"395"_s);

    slider(2)->setValue(300);
    chooseGroup();
    slider(1)->setValue(100);
    QCOMPARE(Rects[4][Col::X2], u"300"_s);
    QTest::mouseClick(form->cmdMapNewAreaAlignment[0], Qt::LeftButton);
    QCOMPARE(tableDiff(Rects, before), QString());
}

void tst_Alignment::noAreas_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("picture");

    QTest::newRow("OK") << 1 << true;
    QTest::newRow("Cancel") << 0 << true;
    QTest::newRow("Cancel, no picture either") << 0 << false;
}

void tst_Alignment::noAreas()
{
    QFETCH(int, button);
    QFETCH(bool, picture);
    frmMap &map = Form<frmMap>();
    // As at a start: no picture, an empty pane.
    if (!picture) {
        map.picPic->setPicture(QImage());
        map.txtMap->clear();
    }
    // Row 0 is never an area; row 1 is what File > Open left behind.
    Rects[0] = {u"150"_s, u"160"_s, u"170"_s, u"180"_s};
    setAreas({{11, 12, 13, 14}});
    // After setAreas, which sets the count to 1: the table keeps a filled row 1 while there are no
    // areas.
    RectCount = 0;
    const RectTable before = Rects;
    const QString code = map.txtMap->toPlainText();
    map.document().opened();

    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    for (VbScrollBar *bar : form->scrMapNewAreaAlignment) {
        QVERIFY(!bar->isEnabled());
        // The sliders are built at 1, and the area slider with a minimum of 1, so reaching 0 takes
        // a lowered minimum as well.
        QCOMPARE(bar->value(), 0);
    }
    QVERIFY(form->optMapNewAreaAlignment[0]->isChecked());
    QVERIFY(!form->optMapNewAreaAlignment[1]->isEnabled());
    QCOMPARE(valueLabels(), QStringList(5, u"0"_s));
    // The sliders' zeros must not reach the table, neither row 0 nor the leftover row 1.
    QCOMPARE(tableDiff(Rects, before), QString());
    QCOMPARE(Form<frmMap>().picPic->drawingCount(), 0);

    QTest::mouseClick(form->cmdMapNewAreaAlignment[button], Qt::LeftButton);
    QTRY_VERIFY(!dialog());
    QVERIFY(Form<frmMap>().isEnabled());
    QCOMPARE(tableDiff(Rects, before), QString());
    // Nothing to align, nothing changed: nothing unsaved that closing would ask about.
    QCOMPARE(map.txtMap->toPlainText(), code);
    QCOMPARE(map.document().undoStack()->count(), 0);
    QVERIFY(!map.document().hasUnsavedChanges());
    QVERIFY(!map.windowTitle().contains(u'*'));
}
