/*
 * Checks the alignment dialog as it is built, as it is first shown, and while it loads an area. A
 * dialog that is only constructed gives the initial geometry; open() gives the one whose opening
 * steps have run, and the two are compared control by control under names such as
 * scrMapNewAreaAlignment(2). The loading tests record sliders, labels and table cells after each
 * slider notification, which fixes the order in which the corners are set and shows that loading
 * writes nothing back to the table.
 */
#include "tst_alignment.h"

#include "captionfaults.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using NamedControls = std::vector<std::pair<QString, QWidget *>>;

// Gives every tested control a name with its index in brackets, so data rows and failure messages
// can refer to it. The pointers belong to the form and are valid only as long as it is.
NamedControls controls(const frmMapNewAreaAlignment &form)
{
    NamedControls named{{u"Frame1"_s, form.Frame1}};
    for (int i = 0; i < 5; ++i)
        named.emplace_back(u"scrMapNewAreaAlignment(%1)"_s.arg(i), form.scrMapNewAreaAlignment[i]);
    for (int i = 0; i < 10; ++i)
        named.emplace_back(u"lblMapNewAreaAlignment(%1)"_s.arg(i), form.lblMapNewAreaAlignment[i]);
    for (int i = 0; i < 2; ++i)
        named.emplace_back(u"optMapNewAreaAlignment(%1)"_s.arg(i), form.optMapNewAreaAlignment[i]);
    for (int i = 0; i < 2; ++i)
        named.emplace_back(u"cmdMapNewAreaAlignment(%1)"_s.arg(i), form.cmdMapNewAreaAlignment[i]);
    return named;
}

/// A label beside a slider showing its value, lblMapNewAreaAlignment(0) to (4).
bool isValueLabel(const QString &name)
{
    // The character before the closing bracket is the index, which works while indices have one
    // digit: (4) is a value label, (5) is a caption.
    return name.startsWith(u"lbl") && name.at(name.size() - 2) < u'5';
}

// Null for a name that is not in the list.
QWidget *control(const frmMapNewAreaAlignment &form, const QString &name)
{
    for (const auto &[controlName, widget] : controls(form))
        if (controlName == name)
            return widget;
    return nullptr;
}

/// What a control shows: a caption, or a slider's value and minimum.
QString shownText(const QWidget *widget)
{
    // The minimum is part of the text because the area slider starts at 1 and the corner sliders
    // at 0.
    if (const auto *bar = qobject_cast<const QScrollBar *>(widget))
        return u"value %1, minimum %2"_s.arg(bar->value()).arg(bar->minimum());
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

/// The dialog as one step of an area's loading leaves it, told after that slider's
/// notification has run.
QString loadStep(const frmMapNewAreaAlignment &form, int index, int row)
{
    QStringList sliders, labels, cells;
    for (int i = 0; i < 5; ++i) {
        // Labels 2 and 3 show width and height, not corners: with sliders 10 60 150 260 they read
        // 140 and 200.
        sliders << QString::number(form.scrMapNewAreaAlignment[i]->value());
        labels << form.lblMapNewAreaAlignment[i]->text();
    }
    for (int k = Col::X1; k <= Col::Y2; ++k)
        cells << Rects[row][k];
    // The first arg() fills %1; the second call fills the other three in one pass, so nothing
    // inside the joined texts is taken for a marker.
    return u"%1: sliders %2; labels %3; cells %4"_s.arg(index).arg(
        sliders.join(u' '), labels.join(u' '), cells.join(u' '));
}

} // namespace

void tst_Alignment::initialState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    // A row without a tool tip expects the control to have none.
    const auto row = [](const QString &name, bool inFrame, QRect geometry, const QString &text,
                        const QString &toolTip = {}) {
        QTest::newRow(qPrintable(name)) << name << inFrame << geometry << text << toolTip;
    };
    row(u"Frame1"_s, false, {4, 4, 297, 129}, u"Individual Alignment"_s);
    for (int i = 0; i < 4; ++i)
        row(u"scrMapNewAreaAlignment(%1)"_s.arg(i), true, {57, 20 + 20 * i, 189, 17},
            u"value 1, minimum 0"_s);
    // The area slider stands one pixel further left than the others and cannot go below area 1.
    row(u"scrMapNewAreaAlignment(4)"_s, true, {56, 100, 189, 17}, u"value 1, minimum 1"_s);
    // An empty size: the value labels take the size of their text.
    for (int i = 0; i < 5; ++i)
        row(u"lblMapNewAreaAlignment(%1)"_s.arg(i), true, {252, 21 + 20 * i, 0, 0}, u"99999"_s);
    const QStringList names{u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s, u"Area"_s};
    // Captions are labels 5 to 9, each 5 above the value label of the same line.
    for (int i = 0; i < 5; ++i)
        row(u"lblMapNewAreaAlignment(%1)"_s.arg(5 + i), true, {8, 21 + 20 * i, 45, 13}, names[i]);
    row(u"optMapNewAreaAlignment(0)"_s, false, {8, 140, 101, 13}, u"Individual"_s,
        u"Indivdually Align Areas"_s);
    row(u"optMapNewAreaAlignment(1)"_s, false, {8, 158, 101, 13}, u"Group"_s, u"Align All Areas"_s);
    row(u"cmdMapNewAreaAlignment(0)"_s, false, {128, 144, 81, 21}, u"&Cancel"_s,
        u"Cancel Alignment"_s);
    row(u"cmdMapNewAreaAlignment(1)"_s, false, {216, 144, 81, 21}, u"&OK"_s, u"Accept Alignment"_s);
}

void tst_Alignment::initialState()
{
    QFETCH(QString, name);
    QFETCH(bool, inFrame);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    // Built as every opening builds it, before its opening steps.
    const frmMapNewAreaAlignment form;
    QCOMPARE(form.size(), QSize(306, 174));

    QWidget *widget = control(form, name);
    QVERIFY(widget);
    // Position is relative to the parent, so the geometry below means something only with the
    // right parent.
    QCOMPARE(widget->parentWidget(),
             inFrame ? static_cast<QWidget *>(form.Frame1) : static_cast<const QWidget *>(&form));
    // A zero width or height in the data stands for the size of the text, which depends on the
    // font.
    if (geometry.isEmpty())
        geometry.setSize(widget->sizeHint());
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(shownText(widget), text);
    QCOMPARE(widget->toolTip(), toolTip);
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // Unfilled, so what lies behind the label shows through.
        QVERIFY(!label->autoFillBackground());
        if (!isValueLabel(name))
            QVERIFY(label->alignment() & Qt::AlignRight);
    }
    if (const auto *option = qobject_cast<const QRadioButton *>(widget))
        QVERIFY(!option->isChecked());
}

void tst_Alignment::windowAndFont()
{
    setAreas(ThreeAreas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"Area Alignment"_s);
    QCOMPARE(form->width(), 306);
    // Equal limits mean the user cannot resize the dialog.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // Where Verdana is not installed, the controls are expected to use the system's general font.
    const QString family = QFontDatabase::hasFamily(u"Verdana"_s)
                               ? u"Verdana"_s
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const auto &[name, widget] : controls(*form)) {
        QCOMPARE(widget->font().family(), family);
        // Compared as a fraction, since pointSize() gives whole points only.
        QCOMPARE(widget->font().pointSizeF(), 8.25);
    }
}

void tst_Alignment::captionsFitTheFont_data()
{
    QTest::addColumn<bool>("group");
    QTest::newRow("individual") << false;
    QTest::newRow("group") << true;
}

// Run once more with a larger font: the dialog grows until every caption shows whole.
void tst_Alignment::captionsFitTheFont()
{
    QFETCH(bool, group);
    setAreas(ThreeAreas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    // Before the captions are checked, because the dialog's height depends on the mode.
    if (group)
        chooseGroup();
    const QStringList faults = CaptionFaults(form);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

void tst_Alignment::firstShowing_data()
{
    QTest::addColumn<AreaList>("areas");

    QTest::newRow("several areas") << ThreeAreas;
    QTest::newRow("one area") << AreaList{{7, 8, 9, 300}};
    QTest::newRow("no areas") << AreaList{};
}

void tst_Alignment::firstShowing()
{
    QFETCH(AreaList, areas);
    setAreas(areas);
    frmMapNewAreaAlignment *form = open();
    QVERIFY(form);
    // Constructed but never opened, so it still has the geometry that the opening starts from.
    const frmMapNewAreaAlignment initial;

    // Only the buttons and options follow the client's bottom; the frame has Individual's height.
    const int bottom = form->height();
    // Distances from the bottom, not a common shift. At a client height of 174 the buttons would
    // stand at 145 and the options at 144 and 160, against 144, 140 and 158 as built.
    const std::map<QString, int> tops{{u"cmdMapNewAreaAlignment(0)"_s, bottom - 29},
                                      {u"cmdMapNewAreaAlignment(1)"_s, bottom - 29},
                                      {u"optMapNewAreaAlignment(0)"_s, bottom - 30},
                                      {u"optMapNewAreaAlignment(1)"_s, bottom - 14}};
    for (const auto &[name, widget] : controls(*form)) {
        QRect expected = control(initial, name)->geometry();
        if (tops.contains(name))
            expected.moveTop(tops.at(name));
        // One pixel less than the 129 it is built with.
        if (name == u"Frame1")
            expected.setHeight(128);
        // The labels are built with the text 99999 and now show a real value, so the size differs
        // while the position stays.
        if (isValueLabel(name))
            expected.setSize(widget->sizeHint());
        QVERIFY2(widget->geometry() == expected, qPrintable(name));
    }
}

// Each step begins with the slider that raised the notification. The corners are set one after the
// other, so sizes in between mix old and new corners. Going from area 3 to area 1, setting X1 to
// 10 while X2 is still 150 gives a width of 140; once X2 is 111 it is 101. The area slider moves
// first but reports last, as the corners are loaded inside its own notification.
void tst_Alignment::loadNestsEachCorner_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("atOpening");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("steps");

    // Cells with fractions show that loading writes nothing back: the sliders show a corner
    // rounded, and the area keeps its text.
    QTest::newRow("choosing area 1 after area 3")
        << 3 << false << QStringList{u"10.5"_s, u"20.25"_s, u"110.75"_s, u"119.5"_s}
        << QStringList{
               u"0: sliders 10 60 150 260 1; labels 10 60 140 200 1; cells 10.5 20.25 110.75 119.5"_s,
               u"1: sliders 10 20 150 260 1; labels 10 20 140 240 1; cells 10.5 20.25 110.75 119.5"_s,
               u"2: sliders 10 20 111 260 1; labels 10 20 101 240 1; cells 10.5 20.25 110.75 119.5"_s,
               u"3: sliders 10 20 111 120 1; labels 10 20 101 100 1; cells 10.5 20.25 110.75 119.5"_s,
               u"4: sliders 10 20 111 120 1; labels 10 20 101 100 1; cells 10.5 20.25 110.75 119.5"_s};
    // Y1 = 60.5 rounds to 60, where the slider already stands after area 3. An unchanged value
    // raises no notification, so step 1 is missing and the cell keeps 60.5.
    QTest::newRow("a corner already in place raises nothing and keeps its text")
        << 3 << false << QStringList{u"10.5"_s, u"60.5"_s, u"110.75"_s, u"119.5"_s}
        << QStringList{
               u"0: sliders 10 60 150 260 1; labels 10 60 140 200 1; cells 10.5 60.5 110.75 119.5"_s,
               u"2: sliders 10 60 111 260 1; labels 10 60 101 200 1; cells 10.5 60.5 110.75 119.5"_s,
               u"3: sliders 10 60 111 120 1; labels 10 60 101 60 1; cells 10.5 60.5 110.75 119.5"_s,
               u"4: sliders 10 60 111 120 1; labels 10 60 101 60 1; cells 10.5 60.5 110.75 119.5"_s};
    // The corner sliders start at 1, hence the negative sizes on the way: X1 = 50 with X2 still 1
    // shows a width of -49, and Y1 = 60 with Y2 still 1 a height of -59. Halves go to the even
    // number, so 50.5 shows as 50 and 259.5 as 260.
    QTest::newRow("opening loads the last area")
        << 3 << true << QStringList{u"50.5"_s, u"60"_s, u"150"_s, u"259.5"_s}
        << QStringList{
               u"0: sliders 50 1 1 1 3; labels 50 1 -49 0 3; cells 50.5 60 150 259.5"_s,
               u"1: sliders 50 60 1 1 3; labels 50 60 -49 -59 3; cells 50.5 60 150 259.5"_s,
               u"2: sliders 50 60 150 1 3; labels 50 60 100 -59 3; cells 50.5 60 150 259.5"_s,
               u"3: sliders 50 60 150 260 3; labels 50 60 100 200 3; cells 50.5 60 150 259.5"_s,
               u"4: sliders 50 60 150 260 3; labels 50 60 100 200 3; cells 50.5 60 150 259.5"_s};
    // The area slider already stands at 1: the opening loads the area without its notification.
    QTest::newRow("opening with one area")
        << 1 << true << QStringList{u"7.5"_s, u"8"_s, u"9"_s, u"299.5"_s}
        << QStringList{u"0: sliders 8 1 1 1 1; labels 8 1 -7 0 1; cells 7.5 8 9 299.5"_s,
                       u"1: sliders 8 8 1 1 1; labels 8 8 -7 -7 1; cells 7.5 8 9 299.5"_s,
                       u"2: sliders 8 8 9 1 1; labels 8 8 1 -7 1; cells 7.5 8 9 299.5"_s,
                       u"3: sliders 8 8 9 300 1; labels 8 8 1 292 1; cells 7.5 8 9 299.5"_s};
}

void tst_Alignment::loadNestsEachCorner()
{
    QFETCH(int, count);
    QFETCH(bool, atOpening);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, steps);
    setAreas(ThreeAreas.first(count));
    // Opening loads the last area; otherwise the Home key below leads to area 1.
    const int loaded = atOpening ? count : 1;
    // Written before the dialog exists, so the fractions are in the table when the area is loaded.
    for (int k = Col::X1; k <= Col::Y2; ++k)
        Rects[loaded][k] = cells[k];

    // The opening's own notifications can be watched only on a dialog whose opening steps
    // have not run yet.
    std::unique_ptr<frmMapNewAreaAlignment> fresh;
    frmMapNewAreaAlignment *form = nullptr;
    if (atOpening) {
        fresh = std::make_unique<frmMapNewAreaAlignment>();
        form = fresh.get();
    } else {
        form = open();
        QVERIFY(form);
    }
    QStringList recorded;
    // Connected after the dialog's own handlers. Slots run in the order they were connected, so a
    // record shows the labels already updated for that step.
    for (int i = 0; i < 5; ++i)
        connect(form->scrMapNewAreaAlignment[i], &VbScrollBar::Change, form,
                [&, i] { recorded << loadStep(*form, i, loaded); });

    if (atOpening) {
        // Called directly, with the recorders in place, which open() would not allow.
        form->Form_Load();
    } else {
        slider(4)->setFocus();
        // Home takes the slider to its minimum, area 1, in a single change from area 3.
        QTest::keyClick(slider(4), Qt::Key_Home);
    }
    QCOMPARE(recorded, steps);
}
