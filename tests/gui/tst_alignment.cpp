/*
 * Works the Area Alignment window with mouse, keys and direct slider values, and compares the
 * program-wide area table, the labels and the drawn picture with what each input has to do.
 * setAreas fills the table and must come before open, because the window loads its sliders from
 * the table as it opens. The tests that change something copy Rects, alter the expected cells in
 * the copy and let tableDiff look for any other difference. init gives each row a fresh table and
 * picture, and cleanup takes the window away even after a failure.
 */
#include "tst_alignment.h"

#include "formpos.h"
#include "inifile.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

// Each entry is left, top, right, bottom. Within a column the three values differ, so loading the
// wrong area or setting only some of them shows up. The sizes are 100 by 100, 200 by 100 and 100
// by 200.
const AreaList ThreeAreas{{10, 20, 110, 120}, {30, 40, 230, 140}, {50, 60, 150, 260}};

void setAreas(const AreaList &areas)
{
    // Table rows count areas from 1 while the list counts from 0. The same k indexes table column
    // and corner, so the loop relies on X1 to Y2 being consecutive and matching the order of the
    // list.
    for (int n = 1; n <= areas.size(); ++n) {
        for (int k = Col::X1; k <= Col::Y2; ++k)
            Rects[n][k] = QString::number(areas[n - 1][k]);
        Rects[n][Col::Hotspot] = HotspotNames().at(n);
    }
    RectCount = std::uint8_t(areas.size());
}

Corners corners(int row)
{
    Corners c{};
    // Cells are text and may hold a fraction, so they are read as real numbers and cut to whole
    // ones. Text that is no number reads as 0.
    for (int k = Col::X1; k <= Col::Y2; ++k)
        c[k] = int(Rects[row][k].toDouble());
    return c;
}

QString tableDiff(const RectTable &actual, const RectTable &expected)
{
    // Compares the whole table, including row 0 and the rows above RectCount, so a write outside
    // the areas is found too. Only the first difference is reported; an empty string means that
    // the tables are equal.
    for (int r = 0; r < RectRows; ++r)
        for (int k = 0; k < RectColumns; ++k)
            if (actual[r][k] != expected[r][k])
                return u"row %1 column %2: \"%3\", expected \"%4\""_s.arg(r).arg(k).arg(
                    actual[r][k], expected[r][k]);
    return {};
}

bool verticalSideDrawn(int x, int top, int bottom)
{
    const PictureBox *pic = Form<frmMap>().picPic;
    // Samples the line at both ends and in the middle, one pixel inside the corners: for a side
    // from 20 to 120 these are 21, 70 and 119.
    return pic->Point(x, top + 1) == Red && pic->Point(x, (top + bottom) / 2) == Red &&
           pic->Point(x, bottom - 1) == Red;
}

frmMapNewAreaAlignment *tst_Alignment::open()
{
    Form<frmMap>().mnuEditSelection_Click();
    frmMapNewAreaAlignment *form = dialog();
    // Null comes back when the command opened no window or the window did not appear in time; each
    // caller checks for it.
    if (form && !QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

QStringList tst_Alignment::valueLabels() const
{
    // Labels 2 and 3 show a size, while sliders 2 and 3 hold the right and bottom edge. Area 3 has
    // 150 and 260 on the sliders but 150 - 50 = 100 and 260 - 60 = 200 on the labels.
    return {label(0), label(1), label(2), label(3), label(4)};
}

QList<int> tst_Alignment::sliderValues() const
{
    QList<int> values;
    for (VbScrollBar *bar : dialog()->scrMapNewAreaAlignment)
        values << bar->value();
    return values;
}

void tst_Alignment::chooseGroup()
{
    QRadioButton *group = dialog()->optMapNewAreaAlignment[1];
    // Clicked near the left end, on the round mark: a radio button reacts only to its mark and
    // text, so the centre of a wide one may do nothing.
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(6, group->height() / 2));
    QVERIFY(group->isChecked());
}

void tst_Alignment::initTestCase()
{
    QFile::remove(ConfigPath());
    Form<frmMap>().show();
    // Clicks, focus and drawing need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&Form<frmMap>()));
}

void tst_Alignment::init()
{
    ResetMapData();
    // The colour verticalSideDrawn looks for; the areas are drawn in RectColor.
    RectColor = Red;
    showPlainPicture(Form<frmMap>().picPic, {PictureWidth, PictureHeight});
    Form<frmMap>().txtMap->setPlainText(u"stale"_s);
}

void tst_Alignment::cleanup()
{
    Unload<frmMapNewAreaAlignment>();
    // The alignment window disables the main window while it is open, and a test that failed half
    // way would leave it so for the next.
    SetFormEnabled(&Form<frmMap>(), true);
}

void tst_Alignment::opening_data()
{
    QTest::addColumn<AreaList>("areas");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("several areas: the last is loaded")
        << ThreeAreas << QList<int>{50, 60, 150, 260, 3}
        << QStringList{u"50"_s, u"60"_s, u"100"_s, u"200"_s, u"3"_s};
    // A single area is loaded without being chosen; its labels are 9 - 7 = 2 and 300 - 8 = 292.
    QTest::newRow("one area is loaded too")
        << AreaList{{7, 8, 9, 300}} << QList<int>{7, 8, 9, 300, 1}
        << QStringList{u"7"_s, u"8"_s, u"2"_s, u"292"_s, u"1"_s};
}

void tst_Alignment::opening()
{
    QFETCH(AreaList, areas);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, labels);
    setAreas(areas);
    // Filling the sliders must not write back into the table, which the comparison with this copy
    // shows further down.
    const RectTable before = Rects;

    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    QVERIFY(!Form<frmMap>().isEnabled());
    QCOMPARE(form->windowTitle(), u"Area Alignment"_s);
    QVERIFY(form->optMapNewAreaAlignment[0]->isChecked());
    QVERIFY(!form->optMapNewAreaAlignment[1]->isChecked());
    QCOMPARE(form->Frame1->title(), u"Individual Alignment"_s);
    QVERIFY(slider(4)->isVisible());

    // Sliders 0 and 2 are positions across and 1 and 3 positions down, so each pair is limited by
    // its own side of the picture. The last slider picks an area and runs from 1 to RectCount.
    QCOMPARE(slider(0)->maximum(), PictureWidth);
    QCOMPARE(slider(2)->maximum(), PictureWidth);
    QCOMPARE(slider(1)->maximum(), PictureHeight);
    QCOMPARE(slider(3)->maximum(), PictureHeight);
    QCOMPARE(slider(4)->minimum(), 1);
    QCOMPARE(slider(4)->maximum(), int(RectCount));

    QCOMPARE(sliderValues(), sliders);
    QCOMPARE(valueLabels(), labels);
    QCOMPARE(tableDiff(Rects, before), QString());
    // The saved copy has to match in row 0 as well as in the area rows, for the four corner
    // columns.
    for (int r = 0; r <= RectCount; ++r)
        for (int k = Col::X1; k <= Col::Y2; ++k)
            QCOMPARE(SavedRects[r][k], Rects[r][k]);
    // All the areas are drawn on opening, not only the one loaded into the sliders.
    for (const Corners &area : areas)
        QVERIFY(verticalSideDrawn(area[0], area[1], area[3]));
}

void tst_Alignment::focusOrder_data()
{
    QTest::addColumn<int>("mode");

    // As with every group of options, Tab stops only at the selected one.
    QTest::newRow("Individual") << 0;
    QTest::newRow("Group: the hidden Area slider is left out") << 1;
}

void tst_Alignment::focusOrder()
{
    QFETCH(int, mode);
    setAreas(ThreeAreas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    if (mode == 1)
        chooseGroup();
    // The order is the four edge sliders, the Area slider if shown, the selected option, then the
    // two buttons.
    QList<QWidget *> expected{slider(0), slider(1), slider(2), slider(3)};
    if (mode == 0)
        expected << slider(4);
    expected << form->optMapNewAreaAlignment[mode] << form->cmdMapNewAreaAlignment[0]
             << form->cmdMapNewAreaAlignment[1];

    // The application reports a focus widget only for the active window.
    form->activateWindow();
    slider(0)->setFocus(Qt::TabFocusReason);
    for (QWidget *widget : expected) {
        QCOMPARE(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, Qt::Key_Tab);
    }
    // After the last button Tab has to come round to the first slider.
    QCOMPARE(QApplication::focusWidget(), slider(0));
}

void tst_Alignment::noDefaultOrCancelButton()
{
    setAreas(ThreeAreas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    const RectTable before = Rects;
    // The buttons are tried as well: with the focus on one, Enter must not press it either.
    const QList<QWidget *> widgets{slider(0), slider(4), form->optMapNewAreaAlignment[0],
                                   form->cmdMapNewAreaAlignment[0],
                                   form->cmdMapNewAreaAlignment[1]};
    for (QWidget *widget : widgets) {
        widget->setFocus(Qt::TabFocusReason);
        // A plain dialog would close on Escape and might press a default button on Enter. Here the
        // window has to stay, the main window stay disabled and the table stay as it was.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(widget, key);
    }
    QVERIFY(form->isVisible());
    QVERIFY(!Form<frmMap>().isEnabled());
    QCOMPARE(tableDiff(Rects, before), QString());
}

void tst_Alignment::chooseAnotherArea()
{
    setAreas(ThreeAreas);
    QVERIFY(open());
    const RectTable before = Rects;

    // The last area is loaded at the start, so one click on the left arrow goes from 3 to 2.
    QTest::mouseClick(slider(4), Qt::LeftButton, {},
                      subControlCentre(slider(4), QStyle::SC_ScrollBarSubLine));
    QCOMPARE(sliderValues(), (QList<int>{30, 40, 230, 140, 2}));
    QCOMPARE(valueLabels(), (QStringList{u"30"_s, u"40"_s, u"200"_s, u"100"_s, u"2"_s}));

    slider(4)->setFocus();
    QTest::keyClick(slider(4), Qt::Key_Left);
    QCOMPARE(sliderValues(), (QList<int>{10, 20, 110, 120, 1}));
    QCOMPARE(valueLabels(), (QStringList{u"10"_s, u"20"_s, u"100"_s, u"100"_s, u"1"_s}));
    // Choosing an area moves the four edge sliders. If those moves were taken for input, values of
    // one area would end up in the row of another.
    QCOMPARE(tableDiff(Rects, before), QString());
}

void tst_Alignment::loadRoundsHalfToEven_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("loaded");

    QTest::newRow("whole") << u"123"_s << 123;
    // A half goes to the even neighbour: 200.5 becomes 200 and 201.5 becomes 202. Rounding halves
    // up would give 201 for the first.
    QTest::newRow("half down to even") << u"200.5"_s << 200;
    QTest::newRow("half up to even") << u"201.5"_s << 202;
    QTest::newRow("below half") << u"99.4"_s << 99;
}

void tst_Alignment::loadRoundsHalfToEven()
{
    QFETCH(QString, cell);
    QFETCH(int, loaded);
    setAreas(ThreeAreas);
    Rects[1][Col::X2] = cell; // second corners come from the pointer and may be real numbers
    QVERIFY(open());

    // Opening loaded area 3, so area 1 with the changed cell has to be chosen first.
    slider(4)->setValue(1);
    QCOMPARE(slider(2)->value(), loaded);
    // The left edge of area 1 is 10, so for 200.5 the label shows 200 - 10 = 190. The cell itself
    // keeps its fraction, as loading must not write the rounded value back.
    QCOMPARE(label(2), QString::number(loaded - 10));
    QCOMPARE(Rects[1][Col::X2], cell);
}

void tst_Alignment::individualTop_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("top");

    // Area 3 stands at Y1 60, area 2 at 40; every way of stepping moves by 1.
    QTest::newRow("right arrow, last area") << 3 << u"add line"_s << 61;
    QTest::newRow("left arrow, last area") << 3 << u"sub line"_s << 59;
    QTest::newRow("track right of the thumb") << 3 << u"add page"_s << 61;
    QTest::newRow("track left of the thumb") << 3 << u"sub page"_s << 59;
    QTest::newRow("Right key, second area") << 2 << u"Right"_s << 41;
    QTest::newRow("Left key, second area") << 2 << u"Left"_s << 39;
    // A jump to any value has to act like a single step.
    QTest::newRow("program sets the value") << 2 << u"setValue"_s << 7;
}

void tst_Alignment::individualTop()
{
    QFETCH(int, area);
    QFETCH(QString, input);
    QFETCH(int, top);
    setAreas(ThreeAreas);
    QVERIFY(open());
    slider(4)->setValue(area);
    // Only the top cell of the chosen area may change; the bottom edge stays, so the height
    // changes instead.
    RectTable expected = Rects;
    expected[area][Col::Y1] = QString::number(top);

    VbScrollBar *bar = slider(1);
    const std::map<QString, QStyle::SubControl> parts{{u"add line"_s, QStyle::SC_ScrollBarAddLine},
                                                      {u"sub line"_s, QStyle::SC_ScrollBarSubLine},
                                                      {u"add page"_s, QStyle::SC_ScrollBarAddPage},
                                                      {u"sub page"_s, QStyle::SC_ScrollBarSubPage}};
    // An input naming a part of the bar is a mouse click on that part. Of the rest, "setValue"
    // sets the value in code and the others are arrow keys.
    if (parts.contains(input)) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, subControlCentre(bar, parts.at(input)));
    } else if (input == u"setValue") {
        bar->setValue(top);
    } else {
        bar->setFocus();
        QTest::keyClick(bar, input == u"Right" ? Qt::Key_Right : Qt::Key_Left);
    }

    QCOMPARE(bar->value(), top);
    QCOMPARE(tableDiff(Rects, expected), QString());
    QCOMPARE(label(1), QString::number(top));
    // With area 3 moved down to 61 the height shown is 260 - 61 = 199.
    QCOMPARE(label(3), QString::number(slider(3)->value() - top));
}

void tst_Alignment::individualDragFollowsThumb()
{
    setAreas(ThreeAreas);
    QVERIFY(open());
    slider(4)->setValue(2);
    VbScrollBar *bar = slider(0);
    RectTable expected = Rects;

    QPoint at = subControlCentre(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QVERIFY(bar->isSliderDown());
    for (int step = 0; step < 4; ++step) {
        // How far the value moves for 20 pixels depends on the length of the bar, so the test asks
        // only that it grows, then reads it back and expects table and labels to follow at every
        // step, before the button is released.
        at += QPoint(20, 0);
        const int was = bar->value();
        QTest::mouseMove(bar, at);
        QVERIFY(bar->value() > was);
        expected[2][Col::X1] = QString::number(bar->value());
        QCOMPARE(tableDiff(Rects, expected), QString());
        QCOMPARE(label(0), QString::number(bar->value()));
        // 230 is the right edge of area 2, which stays while the left one is dragged.
        QCOMPARE(label(2), QString::number(230 - bar->value()));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QVERIFY(!bar->isSliderDown());
    QCOMPARE(tableDiff(Rects, expected), QString());
    QVERIFY(verticalSideDrawn(bar->value(), 40, 140));
}

void tst_Alignment::groupSetsOneColumnOfEveryArea_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");

    QTest::newRow("Left: a common left edge") << 0 << 70;
    QTest::newRow("Top: a common top edge") << 1 << 25;
    // Slider 2 sets the right edge in group mode too: at 280 the three areas become 270, 250 and
    // 230 wide.
    QTest::newRow("Width: a common right edge, not a common width") << 2 << 280;
    QTest::newRow("Height: a common bottom edge") << 3 << 290;
}

void tst_Alignment::groupSetsOneColumnOfEveryArea()
{
    QFETCH(int, index);
    QFETCH(int, value);
    setAreas(ThreeAreas);
    // The expected table is copied with this cell in it, so a loop that ran past RectCount would
    // be noticed.
    Rects[4][index] = u"stale"_s; // a row above RectCount is no area
    QVERIFY(open());
    chooseGroup();
    QCOMPARE(dialog()->Frame1->title(), u"Group Alignment"_s);

    VbScrollBar *bar = slider(index);
    RectTable expected = Rects;
    const auto expectColumn = [&](int v) {
        for (int n = 1; n <= 3; ++n)
            expected[n][index] = QString::number(v);
    };

    bar->setValue(value);
    expectColumn(value);
    QCOMPARE(tableDiff(Rects, expected), QString());

    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    expectColumn(value + 1);
    QCOMPARE(tableDiff(Rects, expected), QString());

    // The key had moved the bar one up, so two clicks on the left arrow end one below the start:
    // for the Left row 70, 71, 69.
    QTest::mouseClick(bar, Qt::LeftButton, {}, subControlCentre(bar, QStyle::SC_ScrollBarSubLine));
    QTest::mouseClick(bar, Qt::LeftButton, {}, subControlCentre(bar, QStyle::SC_ScrollBarSubLine));
    expectColumn(value - 1);
    QCOMPARE(tableDiff(Rects, expected), QString());

    // Still one drawing for each area after all these changes: the old outlines are replaced, not
    // drawn over.
    QCOMPARE(Form<frmMap>().picPic->drawingCount(), 3);
    // Only the Left row moves the side that can be sampled at the slider's value together with the
    // top and bottom of each area.
    if (index == Col::X1)
        for (int n = 1; n <= 3; ++n)
            QVERIFY(verticalSideDrawn(value - 1, corners(n)[1], corners(n)[3]));
}

void tst_Alignment::groupDragFollowsThumb()
{
    setAreas(ThreeAreas);
    QVERIFY(open());
    chooseGroup();
    VbScrollBar *bar = slider(0);
    // Gives the three areas a common left edge and the thumb room to be dragged left.
    bar->setValue(100);
    RectTable expected = Rects;

    QPoint at = subControlCentre(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    for (int step = 0; step < 3; ++step) {
        at -= QPoint(10, 0);
        const int was = bar->value();
        QTest::mouseMove(bar, at);
        QVERIFY(bar->value() < was);
        for (int n = 1; n <= 3; ++n)
            expected[n][Col::X1] = QString::number(bar->value());
        QCOMPARE(tableDiff(Rects, expected), QString());
        // The picture has to follow during the drag as well, for each area.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(verticalSideDrawn(bar->value(), corners(n)[1], corners(n)[3]));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QCOMPARE(tableDiff(Rects, expected), QString());
}

void tst_Alignment::negativeSizeLabels_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("sizeLabel");

    QTest::newRow("Left right of Width") << 0 << 2;
    QTest::newRow("Top below Height") << 1 << 3;
}

void tst_Alignment::negativeSizeLabels()
{
    QFETCH(int, corner);
    QFETCH(int, sizeLabel);
    // Only 2 pixels wide and high, so five single steps carry the edge past the opposite one.
    setAreas({{100, 100, 102, 102}});
    QVERIFY(open());

    VbScrollBar *bar = slider(corner);
    bar->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 105);
    // The edge is not held back at 102: the size goes below zero and is shown as 102 - 105 = -3.
    QCOMPARE(label(sizeLabel), u"-3"_s);
    QCOMPARE(Rects[1][corner], u"105"_s);
}

void tst_Alignment::modeSwitch()
{
    setAreas(ThreeAreas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    slider(4)->setValue(2);
    // Table, sliders and labels are noted here, since switching the mode must change nothing but
    // the look of the window.
    const RectTable before = Rects;
    const QList<int> values = sliderValues();
    const QStringList labels = valueLabels();
    PictureBox *pic = Form<frmMap>().picPic;
    // A mark the apply step would wipe: a switch that redraws loses it.
    pic->DrawRect(QPointF(300, 200), QPointF(390, 290), 0x00FF00);
    const int drawings = pic->drawingCount();

    struct Mode
    {
        int option;
        QString caption;
        int frameHeight;
        // Height of the whole window with its frame, in twips; frameHeight above is in pixels.
        int heightTwips;
        bool areaShown;
    };
    // The window opens in individual mode, so the second entry checks that switching back restores
    // what the first one changed.
    for (const Mode &mode : {Mode{1, u"Group Alignment"_s, 108, 2600, false},
                             Mode{0, u"Individual Alignment"_s, 128, 2900, true}}) {
        QRadioButton *option = form->optMapNewAreaAlignment[mode.option];
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QVERIFY(option->isChecked());
        QCOMPARE(form->Frame1->title(), mode.caption);
        QCOMPARE(form->Frame1->height(), mode.frameHeight);
        // Twips need not divide into whole pixels: at 15 to the pixel 2600 is 173.3, so a
        // difference of up to one pixel is allowed.
        QVERIFY(qAbs(form->frameGeometry().height() * TwipsPerPixelY(form) - mode.heightTwips) <=
                TwipsPerPixelY(form));
        QCOMPARE(slider(4)->isVisible(), mode.areaShown);
        // Labels 4 and 9 go with the Area slider and have to hide and return with it.
        QCOMPARE(form->lblMapNewAreaAlignment[4]->isVisible(), mode.areaShown);
        QCOMPARE(form->lblMapNewAreaAlignment[9]->isVisible(), mode.areaShown);
        // Buttons and options keep their distance from the lower edge, so they have to move when
        // the window changes its height.
        const int client = form->height();
        QCOMPARE(form->cmdMapNewAreaAlignment[0]->y(), client - 29);
        QCOMPARE(form->cmdMapNewAreaAlignment[1]->y(), client - 29);
        QCOMPARE(form->optMapNewAreaAlignment[0]->y(), client - 30);
        QCOMPARE(form->optMapNewAreaAlignment[1]->y(), client - 14);

        QCOMPARE(tableDiff(Rects, before), QString());
        QCOMPARE(sliderValues(), values);
        QCOMPARE(valueLabels(), labels);
        QCOMPARE(pic->drawingCount(), drawings);
        // The point lies on the left side of the green mark, half way along the stretch from 200
        // to 290; a redraw would have removed it.
        QCOMPARE(pic->Point(300, 250), 0x00FF00);
    }
}

QTEST_MAIN(tst_Alignment)
