/*
 * Asks Qt's accessibility layer what the program's windows tell a screen reader, and follows the
 * keyboard from pane to pane. Table rows carry window and control names as text: openWindow turns
 * the first into a form, control the second into a widget, and the widget's accessible interface
 * is then compared with the row. Forms are reached through Form and Loaded, so a window and the
 * area table filled in initTestCase carry over from one test to the next. The tool choice and the
 * code text are put back by the tests that change them.
 */
#include "frmabout.h"
#include "frmmap.h"
#include "frmmaparealist.h"
#include "frmmapnew.h"
#include "frmmapnewarea.h"
#include "frmmapnewareaalignment.h"
#include "frmships.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "readoutlabel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

// QTest stores and fetches data columns by meta-type, and announced has a column of roles. The
// macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

/// The windows, each opened by its own command so that it is as the author meets it.
QWidget *openWindow(const QString &name)
{
    // Two of the windows below are opened through menu handlers of this form.
    frmMap &map = Form<frmMap>();
    if (name == u"frmMap"_s)
        return &map;
    if (name == u"frmMapNew"_s)
        return &Form<frmMapNew>();
    if (name == u"frmMapNewArea"_s)
        return &Form<frmMapNewArea>();
    if (name == u"frmMapNewAreaAlignment"_s) {
        // A window still open from an earlier row is reused, and the command runs only when there
        // is none. If the command opens nothing, the result is null and the caller's QVERIFY stops
        // the row.
        if (!Loaded<frmMapNewAreaAlignment>())
            map.mnuEditSelection_Click();
        return Loaded<frmMapNewAreaAlignment>();
    }
    if (name == u"frmAbout"_s)
        return &Form<frmAbout>();
    if (name == u"frmShips"_s)
        return &Form<frmShips>();
    if (name == u"frmMapAreaList"_s) {
        if (!Loaded<frmMapAreaList>())
            map.mnuViewAreaList_Click();
        return Loaded<frmMapAreaList>();
    }
    // An unknown name gives null, which both calling tests check before they use the form.
    return nullptr;
}

/// A control by the name the window's code gives it; empty for the window itself.
QWidget *control(QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return window;
    // These names are resolved through members of the forms, not through object names. Each entry
    // is a function, so building the table does not yet call Form for windows the row is not
    // about.
    const QHash<QString, std::function<QWidget *()>> controls{
        {u"txtMapNew(0)"_s, [] { return Form<frmMapNew>().txtMapNew[0]; }},
        {u"cmdMapNew(1)"_s, [] { return Form<frmMapNew>().cmdMapNew[1]; }},
        {u"cmbMapNewArea(4)"_s, [] { return Form<frmMapNewArea>().cmbMapNewArea[4]; }},
        {u"scrMapNewArea"_s, [] { return Form<frmMapNewArea>().scrMapNewArea; }},
        {u"cmdMapNewArea(0)"_s, [] { return Form<frmMapNewArea>().cmdMapNewArea[0]; }},
        {u"cmdMapNewArea(1)"_s, [] { return Form<frmMapNewArea>().cmdMapNewArea[1]; }},
        {u"cmdMapNewArea(2)"_s, [] { return Form<frmMapNewArea>().cmdMapNewArea[2]; }},
        {u"Command1"_s, [] { return Form<frmAbout>().Command1; }},
    };
    // Looked up first because indexing a constant hash with a missing key gives an empty function,
    // and calling that throws.
    if (controls.contains(name))
        return controls[name]();
    if (auto *alignment = qobject_cast<frmMapNewAreaAlignment *>(window)) {
        // The index stands between the brackets: "scrMapNewAreaAlignment(3)" is cut to "3)", then
        // to "3". A name used with this window therefore has to carry a bracketed index; the
        // window itself, with its empty name, has already returned above.
        const int index = name.section(u'(', 1).chopped(1).toInt();
        if (name.startsWith(u"scrMapNewAreaAlignment"_s))
            return alignment->scrMapNewAreaAlignment[index];
        if (name.startsWith(u"optMapNewAreaAlignment"_s))
            return alignment->optMapNewAreaAlignment[index];
        if (name.startsWith(u"cmdMapNewAreaAlignment"_s))
            return alignment->cmdMapNewAreaAlignment[index];
    }
    // What is left is taken as an object name and searched for at any depth; a name not found
    // gives null.
    return window->findChild<QWidget *>(name);
}

/// What a screen reader says the control is: the label that names it, else its own name (Qt
/// names a drop-down box on Linux by its text, and ties its label to it).
QString spokenName(QWidget *widget)
{
    // Without an interface the result is an empty string, so everyControlNamed counts such a
    // widget as unnamed.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    // Each entry pairs a related interface with the kind of relation. The first label wins if
    // there are several, and the widget's own name is used only when there is none.
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? face->text(QAccessible::Name)
                            : labels.first().first->text(QAccessible::Name);
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    // These two run once for the whole class. There is no init or cleanup around the single tests,
    // so each test has to cope with the windows as the ones before it left them.
    void initTestCase();
    void cleanupTestCase();

    // QTest calls a function ending in _data first and then runs the test of the same name once
    // for each row it added. Tests run in the order of these declarations.
    void announced_data();
    void announced();
    void everyControlNamed_data();
    void everyControlNamed();
    void readoutIsLiveLabel();
    void hotspotBoxNamedByLabel_data();
    void hotspotBoxNamedByLabel();
    void toolsAreExclusivePair();
    void paneKeyCyclesFocus_data();
    void paneKeyCyclesFocus();
};

void tst_Accessibility::initTestCase()
{
    // Removed before the first window is shown, so that nothing stored by a former run can
    // influence this one.
    QFile::remove(ConfigPath());
    ResetMapData();
    frmMap &map = showMap();
    showPlainPicture(map.picPic, {80, 60});
    // Areas are counted from row 1 of the table and their coordinates are kept as text. This one
    // lies inside the 80 by 60 picture, and its hotspot "main" is the stored value that
    // hotspotBoxNamedByLabel expects to read back.
    RectCount = 1;
    Rects[1][Col::X1] = u"1"_s;
    Rects[1][Col::Y1] = u"2"_s;
    Rects[1][Col::X2] = u"30"_s;
    Rects[1][Col::Y2] = u"40"_s;
    Rects[1][Col::Hotspot] = u"main"_s;
}

void tst_Accessibility::cleanupTestCase()
{
    // Done only at the end, since openWindow reuses these two windows from row to row.
    Unload<frmMapNewAreaAlignment>();
    Unload<frmMapAreaList>();
}

void tst_Accessibility::announced_data()
{
    // The column names have to match the QFETCH names in announced, and the values of a row follow
    // the same order.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    // The row's label is made from window and control, as in "frmMap picPic", so a failure names
    // the control. An empty control stands for the window itself.
    const auto row = [](const QString &window, const QString &control, QAccessible::Role role,
                        const QString &name) {
        QTest::addRow("%s %s", qPrintable(window), qPrintable(control))
            << window << control << role << name;
    };
    // The main window and the area list report themselves as windows; the other five forms are
    // dialogs.
    row(u"frmMap"_s, {}, QAccessible::Window, u"Varnok Plindar Maker"_s);
    row(u"frmMap"_s, u"picPic"_s, QAccessible::Graphic, u"Picture"_s);
    row(u"frmMap"_s, u"picMap"_s, QAccessible::Border, u"Picture pane"_s);
    row(u"frmMap"_s, u"txtMap"_s, QAccessible::EditableText, u"Skin code"_s);
    row(u"frmMap"_s, u"scrH"_s, QAccessible::ScrollBar, u"Picture across"_s);
    row(u"frmMap"_s, u"scrV"_s, QAccessible::ScrollBar, u"Picture up and down"_s);
    row(u"frmMap"_s, u"imgSplit"_s, QAccessible::Splitter, u"Splitter"_s);
    row(u"frmMap"_s, u"grpTools"_s, QAccessible::Grouping, u"Tools"_s);
    // Both are tool buttons by class, yet have to be announced as radio buttons because choosing
    // one releases the other. toolsAreExclusivePair checks that behaviour.
    row(u"frmMap"_s, u"cmdDrawAreas"_s, QAccessible::RadioButton, u"Draw Areas"_s);
    row(u"frmMap"_s, u"cmdAdjustAreas"_s, QAccessible::RadioButton, u"Adjust Areas"_s);

    row(u"frmMapNew"_s, {}, QAccessible::Dialog, u"New Map"_s);
    // Names are compared exactly, so the colon counts here, just as its absence counts for the
    // hotspot box below.
    row(u"frmMapNew"_s, u"txtMapNew(0)"_s, QAccessible::EditableText, u"Your Name:"_s);
    row(u"frmMapNew"_s, u"cmdMapNew(1)"_s, QAccessible::Button, u"OK"_s);

    row(u"frmMapNewArea"_s, {}, QAccessible::Dialog, u"New Area"_s);
    row(u"frmMapNewArea"_s, u"cmbMapNewArea(4)"_s, QAccessible::ComboBox, u"Define HotSpots"_s);
    row(u"frmMapNewArea"_s, u"scrMapNewArea"_s, QAccessible::ScrollBar, u"Area"_s);
    row(u"frmMapNewArea"_s, u"cmdMapNewArea(0)"_s, QAccessible::Button, u"Cancel"_s);
    row(u"frmMapNewArea"_s, u"cmdMapNewArea(1)"_s, QAccessible::Button, u"OK"_s);
    row(u"frmMapNewArea"_s, u"cmdMapNewArea(2)"_s, QAccessible::Button, u"OK"_s);

    row(u"frmMapNewAreaAlignment"_s, {}, QAccessible::Dialog, u"Area Alignment"_s);
    // The order follows the index of the slider: i = 2 makes the row for
    // scrMapNewAreaAlignment(2), which has to be called Width.
    const QStringList sliders{u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s, u"Area"_s};
    for (int i = 0; i < 5; ++i)
        row(u"frmMapNewAreaAlignment"_s, u"scrMapNewAreaAlignment(%1)"_s.arg(i),
            QAccessible::ScrollBar, sliders[i]);
    row(u"frmMapNewAreaAlignment"_s, u"optMapNewAreaAlignment(0)"_s, QAccessible::RadioButton,
        u"Individual"_s);
    row(u"frmMapNewAreaAlignment"_s, u"optMapNewAreaAlignment(1)"_s, QAccessible::RadioButton,
        u"Group"_s);
    row(u"frmMapNewAreaAlignment"_s, u"cmdMapNewAreaAlignment(0)"_s, QAccessible::Button,
        u"Cancel"_s);
    row(u"frmMapNewAreaAlignment"_s, u"cmdMapNewAreaAlignment(1)"_s, QAccessible::Button, u"OK"_s);

    row(u"frmAbout"_s, {}, QAccessible::Dialog, u"About"_s);
    row(u"frmAbout"_s, u"Command1"_s, QAccessible::Button, u"Close"_s);

    row(u"frmShips"_s, {}, QAccessible::Dialog, u"ShipSets"_s);
    row(u"frmShips"_s, u"Picture1"_s, QAccessible::Graphic, u"sailboat"_s);

    row(u"frmMapAreaList"_s, {}, QAccessible::Window, u"Areas"_s);
    row(u"frmMapAreaList"_s, u"lstAreas"_s, QAccessible::Tree, u"Areas"_s);
    row(u"frmMapAreaList"_s, u"cmdDelete"_s, QAccessible::Button, u"Delete"_s);
}

void tst_Accessibility::announced()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QWidget *form = openWindow(window);
    QVERIFY(form);
    form->show();
    // The leading colons are needed: QFETCH has declared a local string called control, which
    // hides the function.
    QWidget *widget = ::control(form, control);
    QVERIFY(widget);

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(face);
    // The role is read from the widget's own interface, while the name goes through spokenName, so
    // that a label tied to the widget counts as naming it.
    QCOMPARE(face->role(), role);
    QCOMPARE(spokenName(widget), name);
}

void tst_Accessibility::everyControlNamed_data()
{
    QTest::addColumn<QString>("window");
    // These are all the windows openWindow knows; one added there needs a row here as well.
    for (const QString &window :
         {u"frmMap"_s, u"frmMapNew"_s, u"frmMapNewArea"_s, u"frmMapNewAreaAlignment"_s,
          u"frmAbout"_s, u"frmShips"_s, u"frmMapAreaList"_s})
        QTest::newRow(qPrintable(window)) << window;
}

// What the author can reach with the keyboard or the pointer says what it holds or sets.
void tst_Accessibility::everyControlNamed()
{
    QFETCH(QString, window);
    QWidget *form = openWindow(window);
    QVERIFY(form);
    form->show();
    QStringList unnamed;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // The parts of a box, a list or a text pane are named with it.
        bool part = false;
        // The walk starts at the parent and stops below the form. The typing line inside a
        // drop-down box is skipped because the box is above it, but the box itself is still
        // checked.
        for (QWidget *up = widget->parentWidget(); up && up != form; up = up->parentWidget())
            part = part || qobject_cast<QAbstractScrollArea *>(up) || qobject_cast<QComboBox *>(up);
        // The focus policy alone would miss buttons and sliders that refuse the focus but can
        // still be worked with the pointer, so those kinds are listed by class.
        const bool reachable =
            qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
            qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
            qobject_cast<QAbstractScrollArea *>(widget) || widget->focusPolicy() != Qt::NoFocus;
        // Asks whether the widget would show once the form does, so controls hidden on purpose are
        // left out. Class and object name are noted to make the failure text useful.
        if (!part && reachable && widget->isVisibleTo(form) && spokenName(widget).isEmpty())
            unnamed << widget->metaObject()->className() + (u" "_s + widget->objectName());
    }
    // Checked after the loop, so one run reports every unnamed control of the window instead of
    // stopping at the first.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
}

// A label, whose name is the text it shows, so that screen readers follow the coordinates.
void tst_Accessibility::readoutIsLiveLabel()
{
    // The cast gives null for a plain label, so this also checks that the control is of the class
    // that has setReadout.
    auto *readout = qobject_cast<ReadoutLabel *>(Form<frmMap>().lblMap[1]);
    QVERIFY(readout);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(readout);
    QCOMPARE(face->role(), QAccessible::StaticText);
    // The interface fetched above is asked again after each change, which shows that its name
    // follows the text. In the longer readout the last two numbers match the corners: 56 - 12 and
    // 78 - 34 are both 44.
    for (const QString &text : {u"(12, 34)"_s, u"(12, 34, 56, 78, 44, 44)"_s}) {
        readout->setReadout(text);
        QCOMPARE(face->text(QAccessible::Name), text);
    }
}

void tst_Accessibility::hotspotBoxNamedByLabel_data()
{
    QTest::addColumn<bool>("properties");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");

    // An empty typed column means that nothing is typed, so the box must still hold what the
    // dialog loaded.
    QTest::newRow("new area, typed") << false << u"pla"_s << u"pla"_s;
    QTest::newRow("area properties, as stored") << true << QString() << u"main"_s;
    QTest::newRow("area properties, renamed") << true << u"quit"_s << u"quit"_s;
}

// The name says what the box is for; the value what it holds, as typed or picked.
void tst_Accessibility::hotspotBoxNamedByLabel()
{
    QFETCH(bool, properties);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    frmMapNewArea &dialog = Form<frmMapNewArea>();
    if (properties)
        dialog.ShowAreaProperties();
    else
        dialog.show();
    QComboBox *box = dialog.cmbMapNewArea[4];
    if (!typed.isEmpty()) {
        // Cleared first so that "quit" replaces the stored "main" and is not added to it. The
        // value expected later is exactly the typed letters.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), typed);
    }
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(face->role(), QAccessible::ComboBox);
    QCOMPARE(face->text(QAccessible::Name), u"Define HotSpots"_s);
    QCOMPARE(face->text(QAccessible::Value), value);
    QVERIFY(face->state().editable);
    // The list of names and the typing line are still there to reach.
    QCOMPARE(face->childCount(), 2);
    // The typing line is the second child, which leaves the list of names as the first.
    QCOMPARE(face->child(1)->object(), box->lineEdit());
    // Going from index to child and back has to give the same place, since a screen reader walks
    // the tree both ways.
    QCOMPARE(face->indexOfChild(face->child(0)), 0);
    // Cancel would take the last area back as the one just drawn.
    if (properties)
        dialog.cmdMapNewArea_Click(0);
    else
        dialog.hide();
}

// Radio buttons of one group, checked as the tool chosen, each choosing its tool when pressed.
void tst_Accessibility::toolsAreExclusivePair()
{
    frmMap &map = Form<frmMap>();
    auto *draw = map.findChild<QToolButton *>(u"cmdDrawAreas"_s);
    auto *adjust = map.findChild<QToolButton *>(u"cmdAdjustAreas"_s);
    QVERIFY(draw && adjust);
    QAccessibleInterface *drawFace = QAccessible::queryAccessibleInterface(draw);
    QAccessibleInterface *adjustFace = QAccessible::queryAccessibleInterface(adjust);
    QAccessibleInterface *group = drawFace->parent();
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->childCount(), 2);
    // Compared by the object behind the interface: both buttons must lie in the same group.
    QCOMPARE(adjustFace->parent()->object(), group->object());

    // Relies on drawing being the chosen tool when the test starts; the last press below chooses
    // it again for the tests that follow.
    QVERIFY(map.mnuEditDrawAreas->isChecked());
    QVERIFY(drawFace->state().checkable && drawFace->state().checked);
    QVERIFY(adjustFace->state().checkable && !adjustFace->state().checked);
    // Pressed through the action interface, the way a screen reader does it, with no mouse event.
    // The menu item has to follow, so button and menu cannot disagree about the tool.
    QAccessibleActionInterface *press = adjustFace->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(map.mnuEditAdjustAreas->isChecked());
    QVERIFY(adjustFace->state().checked && !drawFace->state().checked);
    // Pressed again, the chosen tool stays chosen: one of the two always is.
    press->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(adjustFace->state().checked && !drawFace->state().checked);
    drawFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(map.mnuEditDrawAreas->isChecked() && !map.mnuEditAdjustAreas->isChecked());
    // The menu's items, of the same group, say which one is chosen.
    QAccessibleInterface *menu =
        QAccessible::queryAccessibleInterface(map.menuBar()->findChild<QMenu *>(u"mnuEdit"_s));
    int checkable = 0;
    for (int i = 0; i < menu->childCount(); ++i) {
        const QAccessibleInterface *item = menu->child(i);
        // Other entries of the menu are passed over by name and by being checkable. Drawing was
        // chosen last, so the entry starting with "Draw" must be checked and the other one not.
        if (item->text(QAccessible::Name).contains(u"Areas"_s) && item->state().checkable) {
            ++checkable;
            QCOMPARE(item->state().checked, item->text(QAccessible::Name).startsWith(u"Draw"_s));
        }
    }
    // Without this count the loop would also pass if it had found no matching entry.
    QCOMPARE(checkable, 2);
}

void tst_Accessibility::paneKeyCyclesFocus_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QStringList>("panes"); // where the focus is after each press

    const QKeyCombination f6(Qt::Key_F6);
    const QKeyCombination shiftF6(Qt::SHIFT | Qt::Key_F6);
    // Each row starts from picPic, which is not in its list. Without the area list there are two
    // panes, so both keys lead to the other one. With it F6 goes picPic, txtMap, lstAreas and
    // round again, and Shift+F6 goes the opposite way.
    QTest::newRow("F6") << false << f6 << QStringList{u"txtMap"_s, u"picPic"_s, u"txtMap"_s};
    QTest::newRow("Shift+F6") << false << shiftF6 << QStringList{u"txtMap"_s, u"picPic"_s};
    QTest::newRow("F6 with the list")
        << true << f6 << QStringList{u"txtMap"_s, u"lstAreas"_s, u"picPic"_s, u"txtMap"_s};
    QTest::newRow("Shift+F6 with the list")
        << true << shiftF6 << QStringList{u"lstAreas"_s, u"txtMap"_s, u"picPic"_s, u"lstAreas"_s};
}

// Tab types a tab in the code pane; F6 and Shift+F6 go round the panes, from window to window.
void tst_Accessibility::paneKeyCyclesFocus()
{
    QFETCH(bool, list);
    QFETCH(QKeyCombination, key);
    QFETCH(QStringList, panes);
    // The list may be open from an earlier test or row, and it would add a third pane to the rows
    // that expect two.
    Unload<frmMapAreaList>();
    frmMap &map = Form<frmMap>();
    map.show();
    QApplication::setActiveWindow(&map);
    if (list) {
        map.mnuViewAreaList_Click();
        QVERIFY(QTest::qWaitForWindowExposed(Loaded<frmMapAreaList>()));
    }
    // Activated again because opening the list may have made that the active window, and a widget
    // gets the keyboard focus only in the active one.
    QApplication::setActiveWindow(&map);
    map.picPic->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), map.picPic);

    map.txtMap->setFocus();
    const QString before = map.txtMap->toPlainText();
    QTest::keyClick(map.txtMap, Qt::Key_Tab);
    // The tab is expected behind the old text, which holds when the pane is empty or its cursor
    // stands at the end.
    QCOMPARE(map.txtMap->toPlainText(), before + u'\t');
    map.txtMap->setPlainText(before);
    map.picPic->setFocus();

    for (const QString &pane : std::as_const(panes)) {
        // The key goes to whichever widget has the focus now, since the press before may have
        // moved it into the other window.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        // The focus may be nowhere for a moment while it changes windows, so null reads as an
        // empty name and the comparison is tried again until it matches or times out.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : QString(),
                     pane);
        // When the focus crosses to the list, its window has to become active too.
        QCOMPARE(QApplication::activeWindow(), QApplication::focusWidget()->window());
    }
    QVERIFY(map.mnuViewNextPane->text().contains(u"Next Pane"_s));
    QCOMPARE(map.mnuViewNextPane->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(map.mnuViewPreviousPane->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    Unload<frmMapAreaList>();
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
