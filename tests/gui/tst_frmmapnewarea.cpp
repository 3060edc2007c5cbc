/*
 * Drives a new-area dialog and the map window that opens it through simulated mouse and key input,
 * then checks what reaches the shared tables. Two clicks on the picture add a row to Rects and
 * bring up the dialog. The dialog's properties mode instead renames rows that already exist. The
 * tests compare Rects, RectCount and the text in txtMap with what each way of leaving should give.
 * Helpers carry out the repeated steps and refresh the dialog pointer, because the close command
 * destroys the dialog while OK and Cancel only hide it.
 */
#include "captionfaults.h"
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"
#include "skincode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Ways of leaving the dialog, used as a data column so that one test body can run once for each;
// leave() turns a value into input events.
enum class Way { OkButton, ReturnKey, KeypadEnter, Cancel, CloseCommand };

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// One step to the right, with the scroll bar's own arrow.
void ClickAddLine(QScrollBar *bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, subControlCentre(bar, QStyle::SC_ScrollBarAddLine));
}

// Window activation and the focus that follows it arrive as events.
bool WaitActive(QWidget *window)
{
    // Visibility is tested once, before the wait, so the dialog must already be shown when this is
    // called. A null or hidden window gives false at once; only activation and focus are waited
    // for.
    return window && window->isVisible() &&
           QTest::qWaitFor([window] { return window->isActiveWindow() && window->focusWidget(); });
}

QStringList Column(int column)
{
    QStringList cells;
    // Rows count from 1 up to and including RectCount, so row 0 is never read and rows left over
    // beyond RectCount stay out of the result.
    for (int row = 1; row <= RectCount; ++row)
        cells << Rects[row][column];
    return cells;
}

} // namespace

class tst_FrmMapNewArea : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each test, and again for each row that a matching
    // _data slot supplies, so no row sees the areas or dialog of the one before it.
    void init();
    void cleanup();

    void createdHiddenAtStartUp();
    void controls_data();
    void controls();
    void tabOrder_data();
    void tabOrder();
    void newAreaOk_data();
    void newAreaOk();
    void pastedNameHeldToWhatSaves_data();
    void pastedNameHeldToWhatSaves();
    void repeatedNamesAndRecreation();
    void cancelGivesUpNewestArea_data();
    void cancelGivesUpNewestArea();
    void boxesFillColumns_data();
    void boxesFillColumns();
    void renameThirdOfThree();
    void thumbDragThenUnchangedOk();
    void propertiesWaysOut_data();
    void propertiesWaysOut();
    void propertiesWithNoAreas_data();
    void propertiesWithNoAreas();
    void placementKeptInSettings();
    void everyShowingTakesTypedName_data();
    void everyShowingTakesTypedName();
    void captionsFitTheFont_data();
    void captionsFitTheFont();

private:
    frmMapNewArea *drawArea(QPoint corner1, QPoint corner2);
    frmMapNewArea *openProperties();
    void typeName(const QString &name);
    void leave(Way way);
    void nameArea(QPoint corner1, QPoint corner2, const QString &name);
    QWidget *control(const QString &kind, int index) const;
    bool displaysPosition() const;

    frmMap *map = nullptr;
    // Null when no dialog exists, and stale after the close command or Unload. Only drawArea(),
    // openProperties() or another Loaded call makes it usable again.
    frmMapNewArea *dialog = nullptr;
};

void tst_FrmMapNewArea::init()
{
    // Removed before any form is created, so that a window placement stored by an earlier test
    // cannot influence this one.
    QFile::remove(ConfigPath());
    ResetMapData();
    map = &Form<frmMap>();
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    // The picture is large enough to hold every corner the tests click; the farthest is (250,190).
    showPlainPicture(map->picPic, {300, 200});
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    // Loaded only looks up an existing dialog and gives null if there is none, so the dialog must
    // have come into being along with the map window, without being shown.
    dialog = Loaded<frmMapNewArea>();
}

void tst_FrmMapNewArea::cleanup()
{
    // Also runs after a failed test, so windows left open halfway through do not reach the next
    // one.
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

// Clicks two opposite corners, which completes an area and shows the dialog in new-area mode. The
// pointer is looked up again because an earlier close may have destroyed the previous dialog.
// Returns null if the dialog does not become visible and active, so callers wrap the call in
// QVERIFY.
frmMapNewArea *tst_FrmMapNewArea::drawArea(QPoint corner1, QPoint corner2)
{
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, corner1);
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, corner2);
    dialog = Loaded<frmMapNewArea>();
    return WaitActive(dialog) ? dialog : nullptr;
}

// Triggers the menu action instead of drawing, so RectCount stays as it is and the dialog opens in
// properties mode at area 1. Like drawArea(), it refreshes the pointer and returns null if the
// dialog does not become active.
frmMapNewArea *tst_FrmMapNewArea::openProperties()
{
    map->mnuEditAreaProperties->trigger();
    dialog = Loaded<frmMapNewArea>();
    return WaitActive(dialog) ? dialog : nullptr;
}

void tst_FrmMapNewArea::typeName(const QString &name)
{
    QComboBox *box = dialog->cmbMapNewArea[4];
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // The line edit hands its focus to the combo box that contains it, so the box is the focus
    // widget and takes the keys below.
    QCOMPARE(QApplication::focusWidget(), box);
    // The old text is selected and deleted first, so an empty name leaves the box truly empty
    // instead of keeping the proposed name.
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, name);
}

void tst_FrmMapNewArea::leave(Way way)
{
    // Enter goes to whichever widget has the focus, as it would from a real keyboard, so the
    // dialog must be active before this is called.
    QWidget *focus = QApplication::focusWidget();
    switch (way) {
    case Way::OkButton:
        // There are two OK buttons in the same place: number 2 shows in properties mode and number
        // 1 in new-area mode. Clicking the hidden one would test nothing.
        QTest::mouseClick(dialog->cmdMapNewArea[dialog->propertiesMode() ? 2 : 1], Qt::LeftButton);
        break;
    case Way::ReturnKey:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Way::KeypadEnter:
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Way::Cancel:
        QTest::mouseClick(dialog->cmdMapNewArea[0], Qt::LeftButton);
        break;
    case Way::CloseCommand: {
        // The QPointer turns null when the dialog is destroyed, which makes the wait below
        // possible. The dialog member itself is not cleared and must not be used until it is
        // looked up again.
        QPointer<frmMapNewArea> closing = dialog;
        userClose(dialog);
        QTRY_VERIFY(!closing); // destroyed once the event loop runs
        break;
    }
    }
}

// Adds one finished area with the given name and leaves the dialog hidden but alive. A failed
// check ends only this helper; the test that called it goes on, though it is recorded as failed.
void tst_FrmMapNewArea::nameArea(QPoint corner1, QPoint corner2, const QString &name)
{
    QVERIFY(drawArea(corner1, corner2));
    typeName(name);
    leave(Way::ReturnKey);
    QVERIFY(!dialog->isVisible());
}

QWidget *tst_FrmMapNewArea::control(const QString &kind, int index) const
{
    if (kind == u"cmb"_s)
        return dialog->cmbMapNewArea[index];
    if (kind == u"lbl"_s)
        return dialog->lblMapNewArea[index];
    if (kind == u"cmd"_s)
        return dialog->cmdMapNewArea[index];
    // Any other kind means the scroll bar, for which the index is ignored.
    return dialog->scrMapNewArea;
}

// The display step's outcome for the scroll bar's position.
bool tst_FrmMapNewArea::displaysPosition() const
{
    // The position doubles as the row number in Rects: at value 2 the label must read "2" and the
    // box must hold the name from row 2.
    const int n = dialog->scrMapNewArea->value();
    return dialog->lblMapNewArea[5]->text() == QString::number(n) &&
           dialog->cmbMapNewArea[4]->currentText() == Rects[n][Col::Hotspot];
}

void tst_FrmMapNewArea::createdHiddenAtStartUp()
{
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), u"New Area"_s);
    QCOMPARE(dialog->size(), QSize(312, 152));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!dialog->propertiesMode());

    QComboBox *hotspots = dialog->cmbMapNewArea[4];
    QCOMPARE(Items(hotspots), HotspotNames());
    QCOMPARE(hotspots->currentText(), u"main"_s);
    QCOMPARE(hotspots->toolTip(), u"Target Window"_s);
    QCOMPARE(dialog->lblMapNewArea[4]->text(), u"Define HotSpots"_s);
    for (QComboBox *box : dialog->cmbMapNewArea) {
        QVERIFY(box->isEditable());
        // With another policy the combo box would add the text itself on Enter, on top of the
        // entry the dialog adds on OK, and the item counts checked in later tests would be off.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(!box->completer());
        // isVisibleTo() tells whether the box would show if the dialog did. isVisible() would be
        // false for every child here, because the dialog is still hidden.
        QCOMPARE(box->isVisibleTo(dialog), box == hotspots);
        if (box != hotspots) {
            QCOMPARE(box->count(), 0);
            QVERIFY(box->currentText().isEmpty());
        }
    }
    // No button may claim Enter as a default button, since Enter has to do the work of whichever
    // OK is showing in the current mode.
    for (QPushButton *button : dialog->cmdMapNewArea)
        QVERIFY(!button->isDefault() && !button->autoDefault());
    QCOMPARE(dialog->cmdMapNewArea[0]->text(), u"&Cancel"_s);
    QCOMPARE(dialog->cmdMapNewArea[1]->toolTip(), u"Accept New Area"_s);
    QVERIFY(dialog->cmdMapNewArea[1]->isVisibleTo(dialog));
    QVERIFY(!dialog->cmdMapNewArea[2]->isVisibleTo(dialog));
    QVERIFY(!dialog->scrMapNewArea->isVisibleTo(dialog));
    QVERIFY(!dialog->lblMapNewArea[5]->isVisibleTo(dialog));
}

// One row per control, with its designed place and text and the modes in which it shows. Boxes and
// labels 0 to 3 exist but are visible in neither mode.
void tst_FrmMapNewArea::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("place");
    // Labels may grow leftwards from their right edge where the font is wider than designed.
    QTest::addColumn<bool>("mayWiden");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("family"); // empty: the dialog's own
    QTest::addColumn<bool>("inNewArea");
    QTest::addColumn<bool>("inProperties");

    const QString own; // the dialog's font
    const QString arial = u"Arial"_s;
    QTest::newRow("cmbMapNewArea(0)") << u"cmb"_s << 0 << QRect(88, 4, 220, 21) << false
                                      << QString() << u"Link URL"_s << own << false << false;
    QTest::newRow("lblMapNewArea(0)") << u"lbl"_s << 0 << QRect(4, 8, 78, 13) << true << u"Box's"_s
                                      << QString() << own << false << false;
    QTest::newRow("cmbMapNewArea(1)") << u"cmb"_s << 1 << QRect(88, 28, 220, 21) << false
                                      << QString() << u"Status Bar Text"_s << own << false << false;
    QTest::newRow("lblMapNewArea(1)") << u"lbl"_s << 1 << QRect(4, 32, 78, 13) << true << u"Ships"_s
                                      << QString() << own << false << false;
    QTest::newRow("cmbMapNewArea(2)") << u"cmb"_s << 2 << QRect(88, 52, 220, 21) << false
                                      << QString() << u"Status Bar Text"_s << own << false << false;
    QTest::newRow("lblMapNewArea(2)") << u"lbl"_s << 2 << QRect(4, 56, 78, 13) << true
                                      << u"Button's"_s << QString() << own << false << false;
    QTest::newRow("cmbMapNewArea(3)") << u"cmb"_s << 3 << QRect(88, 76, 220, 21) << false
                                      << QString() << u"ToolTip Text"_s << own << false << false;
    QTest::newRow("lblMapNewArea(3)") << u"lbl"_s << 3 << QRect(4, 80, 78, 13) << true
                                      << u"Define ALT's"_s << QString() << arial << false << false;
    QTest::newRow("cmbMapNewArea(4)") << u"cmb"_s << 4 << QRect(88, 100, 220, 21) << false
                                      << u"main"_s << u"Target Window"_s << own << true << true;
    QTest::newRow("lblMapNewArea(4)") << u"lbl"_s << 4 << QRect(4, 104, 78, 13) << true
                                      << u"Define HotSpots"_s << QString() << arial << true << true;
    // The index is only a filler here, because control() returns the single scroll bar whatever
    // the number.
    QTest::newRow("scrMapNewArea") << u"scr"_s << 0 << QRect(24, 128, 101, 20) << false << QString()
                                   << QString() << own << false << true;
    // The caption "60" is what the label holds before the first display of an area; opening the
    // properties replaces it with the position.
    QTest::newRow("lblMapNewArea(5)") << u"lbl"_s << 5 << QRect(4, 130, 16, 13) << false << u"60"_s
                                      << QString() << own << false << true;
    QTest::newRow("cmdMapNewArea(0)")
        << u"cmd"_s << 0 << QRect(132, 128, 81, 20) << false << u"&Cancel"_s << u"Cancel New Area"_s
        << own << true << true;
    QTest::newRow("cmdMapNewArea(1)") << u"cmd"_s << 1 << QRect(224, 128, 81, 20) << false
                                      << u"&OK"_s << u"Accept New Area"_s << own << true << false;
    // Shares its corner with button 1 and is one pixel taller. The two never show together, as the
    // last two columns state.
    QTest::newRow("cmdMapNewArea(2)") << u"cmd"_s << 2 << QRect(224, 128, 81, 21) << false
                                      << u"&OK"_s << QString() << own << false << true;
}

void tst_FrmMapNewArea::controls()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(QRect, place);
    QFETCH(bool, mayWiden);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(QString, family);
    QFETCH(bool, inNewArea);
    QFETCH(bool, inProperties);

    QWidget *widget = control(kind, index);
    QCOMPARE(widget->parentWidget(), dialog);
    auto *label = qobject_cast<QLabel *>(widget);
    if (mayWiden) {
        const QRect at = widget->geometry();
        // The right edge is the fixed side. For a place of x 4 and width 78 it is 81, so a label
        // widened to 80 must start at x 2.
        QCOMPARE(at.right(), place.right());
        QCOMPARE(at.top(), place.top());
        QCOMPARE(at.height(), place.height());
        QVERIFY(at.width() >= place.width());
        QVERIFY(at.width() >= QFontMetrics(widget->font()).horizontalAdvance(text));
    } else {
        QCOMPARE(widget->geometry(), place);
    }

    // Stays empty for the scroll bar, which matches the empty text in its row.
    QString shown;
    if (auto *box = qobject_cast<QComboBox *>(widget))
        shown = box->currentText();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        shown = button->text();
    else if (label)
        shown = label->text();
    QCOMPARE(shown, text);
    if (label)
        QVERIFY(label->alignment() & Qt::AlignRight);
    if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(bar->singleStep(), 1);
    }
    QCOMPARE(widget->toolTip(), tip);
    QCOMPARE(widget->font().family(), family.isEmpty() ? dialog->font().family() : family);
    QCOMPARE(widget->font().pointSizeF(), 8.25);

    // Cancel hides the dialog without destroying it, so the widget pointer stays valid through
    // both showings. It also gives up this area, which makes the next one area 1 for the
    // properties.
    QVERIFY(drawArea({10, 10}, {20, 20}));
    QCOMPARE(widget->isVisible(), inNewArea);
    leave(Way::Cancel);
    nameArea({30, 30}, {40, 40}, u"main"_s);
    QVERIFY(openProperties());
    QCOMPARE(widget->isVisible(), inProperties);
}

void tst_FrmMapNewArea::tabOrder_data()
{
    QTest::addColumn<bool>("properties");
    QTest::newRow("new-area mode") << false;
    QTest::newRow("properties mode") << true;
}

void tst_FrmMapNewArea::tabOrder()
{
    QFETCH(bool, properties);
    // Properties mode needs an existing area: with none, its scroll bar and OK button are disabled
    // and Tab would skip them.
    nameArea({10, 10}, {20, 20}, u"main"_s);
    QVERIFY(properties ? openProperties() : drawArea({30, 30}, {40, 40}));

    QList<QWidget *> expected{dialog->cmbMapNewArea[4], dialog->cmdMapNewArea[0]};
    if (properties)
        expected << dialog->scrMapNewArea << dialog->cmdMapNewArea[2];
    else
        expected << dialog->cmdMapNewArea[1];
    // The first stop is repeated at the end to prove that Tab wraps round. New-area mode has three
    // stops and so takes three Tabs; properties mode has four and takes four.
    expected << expected.first();

    QList<QWidget *> visited{QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
}

void tst_FrmMapNewArea::newAreaOk_data()
{
    QTest::addColumn<Way>("way");
    // Keeps an untouched proposal apart from a name typed as empty; the empty string alone could
    // not tell them.
    QTest::addColumn<bool>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("OK, the proposed name") << Way::OkButton << false << u"main"_s;
    QTest::newRow("OK, a typed name with a space") << Way::OkButton << true << u"my area"_s;
    QTest::newRow("Enter") << Way::ReturnKey << true << u"quit"_s;
    QTest::newRow("keypad Enter") << Way::KeypadEnter << true << u"play"_s;
    // An inline completer would have made this "main" and taken the Enter for itself.
    QTest::newRow("Enter after a prefix of a listed name") << Way::ReturnKey << true << u"ma"_s;
    QTest::newRow("Enter, empty name") << Way::ReturnKey << true << QString();
}

void tst_FrmMapNewArea::newAreaOk()
{
    QFETCH(Way, way);
    QFETCH(bool, type);
    QFETCH(QString, name);

    QVERIFY(drawArea({10, 20}, {110, 70}));
    // The name box must have the focus as soon as the dialog opens, without a click.
    QCOMPARE(QApplication::focusWidget(), dialog->cmbMapNewArea[4]);
    if (type)
        typeName(name);
    leave(way);

    QVERIFY(!dialog->isVisible());
    QVERIFY(map->isEnabled());
    QVERIFY(!dialog->propertiesMode());
    QCOMPARE(RectCount, 1);
    QCOMPARE(Rects[1][Col::Hotspot], name);
    // The text columns around Hotspot, which is column 6. They belong to the hidden boxes, which
    // are empty here.
    for (int column : {4, 5, 7, 8})
        QVERIFY(Rects[1][column].isEmpty());
    // OK adds the accepted name at the end even if the list already has it, so accepting "main"
    // leaves two entries of that name.
    QCOMPARE(Items(dialog->cmbMapNewArea[4]), HotspotNames() + QStringList{name});
    for (int box : {0, 1, 2, 3})
        QCOMPARE(Items(dialog->cmbMapNewArea[box]), QStringList{QString()});
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), name);
    // The generated text uses \r\n, but toPlainText() returns lines that end in \n alone, so the
    // expected text is converted before the comparison.
    QCOMPARE(map->txtMap->toPlainText(),
             QString(HeaderLines() + ImageLine() + name + u" = (10,20,110,70)\r\n"_s)
                 .replace(u"\r\n"_s, u"\n"_s));

    QVERIFY(drawArea({50, 50}, {60, 60}));
    // The next area is offered the name accepted last, not the "main" that a fresh dialog
    // proposes.
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), name);
}

void tst_FrmMapNewArea::pastedNameHeldToWhatSaves_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("name");

    QTest::newRow("a tab") << u"a\tb"_s << u"a\tb"_s;
    // The literal keeps its embedded NUL, because the _s suffix takes the length from the literal
    // and does not stop at a terminator. The whole paste is refused, not just the offending
    // character.
    QTest::newRow("a NUL") << u"ma\0in"_s << QString();
    QTest::newRow("a control character") << u"ma\x01in"_s << QString();
    // 1,048,576 characters go in and the first 1024 are kept: text that is only too long is cut,
    // while text with a forbidden character is dropped altogether.
    QTest::newRow("1 MB") << QString(qsizetype(1024) * 1024, u'n') << QString(1024, u'n');
}

void tst_FrmMapNewArea::pastedNameHeldToWhatSaves()
{
    QFETCH(QString, pasted);
    QFETCH(QString, name);

    QVERIFY(drawArea({10, 20}, {110, 70}));
    typeName(QString());
    QApplication::clipboard()->setText(pasted);
    // Goes through the clipboard and the paste shortcut, because setting the text from code would
    // bypass the path a user's paste takes.
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), name);
    leave(Way::ReturnKey);
    QCOMPARE(Rects[1][Col::Hotspot], name);
}

void tst_FrmMapNewArea::repeatedNamesAndRecreation()
{
    nameArea({10, 10}, {20, 20}, u"ship1"_s);
    nameArea({30, 30}, {40, 40}, u"ship1"_s);
    // The built-in list has "ship1" once and each of the two areas adds it again, giving 3. The
    // total is the 23 built-in names plus 2.
    QCOMPARE(Items(dialog->cmbMapNewArea[4]).count(u"ship1"_s), 3);
    QCOMPARE(dialog->cmbMapNewArea[4]->count(), 25);

    QVERIFY(drawArea({50, 50}, {60, 60}));
    leave(Way::CloseCommand);
    // The close command destroys the dialog and gives up the third area: RectCount falls back to 2
    // and the coordinates in row 3 are emptied.
    QVERIFY(!Loaded<frmMapNewArea>());
    QCOMPARE(RectCount, 2);
    QVERIFY(Rects[3][Col::X1].isEmpty());
    QVERIFY(map->isEnabled());

    QVERIFY(drawArea({70, 70}, {80, 80}));
    // A recreated dialog starts from the built-in names alone; the two "ship1" entries went with
    // the old one.
    QCOMPARE(Items(dialog->cmbMapNewArea[4]), HotspotNames());
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), u"main"_s);
    QVERIFY(!dialog->propertiesMode());
}

void tst_FrmMapNewArea::cancelGivesUpNewestArea_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Cancel") << Way::Cancel;
    QTest::newRow("close command") << Way::CloseCommand;
}

void tst_FrmMapNewArea::cancelGivesUpNewestArea()
{
    QFETCH(Way, way);
    for (int i = 0; i < 4; ++i)
        nameArea({10 + 10 * i, 10}, {15 + 10 * i, 100}, HotspotNames().at(i));
    // Row 5 is the one the next area will use. Text is put in its columns from 4 on, so the
    // comparison with the copy taken below shows that giving the area up clears its coordinates
    // and leaves these columns alone.
    for (int column = 4; column < RectColumns; ++column)
        Rects[5][column] = u"old %1"_s.arg(column);
    const RectTable before = Rects;
    const QString code = map->txtMap->toPlainText();

    QVERIFY(drawArea({200, 150}, {250, 190}));
    QCOMPARE(RectCount, 5);
    leave(way);

    QTRY_VERIFY(map->isEnabled());
    QCOMPARE(RectCount, 4);
    QVERIFY(Rects == before);
    QCOMPARE(map->txtMap->toPlainText(), code);
    // The outline given up goes at once, also from a zoomed view of the picture.
    QCOMPARE(map->picPic->drawingCount(), 4);
    // (250,190) is the lower right corner of the outline given up and (200,170) lies on its left
    // edge.
    QVERIFY(map->picPic->Point(250, 190) != RectColor);
    QVERIFY(map->picPic->Point(200, 170) != RectColor);
    map->mnuViewZoomIn->trigger();
    const ViewTransform view = map->picPic->view();
    QVERIFY(!view.isIdentity());
    const QImage shown = map->picPic->grab().toImage();
    // Compares a point where the left edge ran with one 20 pixels further inside, where no line
    // was drawn. On the plain picture they match only if the outline is gone from the zoomed view
    // too.
    QCOMPARE(shown.pixel(view.toWidget(QRect(200, 170, 1, 1)).topLeft()),
             shown.pixel(view.toWidget(QRect(220, 170, 1, 1)).topLeft()));
}

void tst_FrmMapNewArea::boxesFillColumns_data()
{
    QTest::addColumn<bool>("properties");
    QTest::newRow("new-area OK") << false;
    QTest::newRow("properties OK") << true;
}

void tst_FrmMapNewArea::boxesFillColumns()
{
    QFETCH(bool, properties);
    nameArea({10, 10}, {20, 20}, u"main"_s);
    nameArea({30, 30}, {40, 40}, u"quit"_s);
    QVERIFY(properties ? openProperties() : drawArea({50, 50}, {60, 60}));
    // Properties open at area 1, whereas the area just drawn is the third.
    const int row = properties ? 1 : 3;

    // The hidden boxes cannot be reached by the user; only the program fills them.
    const QStringList texts{u"link"_s, u"ships"_s, u"button"_s, u"alt"_s, u"target"_s};
    std::array<QStringList, 5> lists;
    for (int box = 0; box < 5; ++box) {
        dialog->cmbMapNewArea[box]->setEditText(texts[box]);
        // The expected list is the current entries plus the box's own text, taken before OK. It
        // holds for both modes, since either OK adds one entry to each box.
        lists[box] = Items(dialog->cmbMapNewArea[box]) << texts[box];
    }
    leave(Way::OkButton);

    QVERIFY(!dialog->isVisible());
    const QStringList stored{Rects[row].begin() + 4, Rects[row].end()};
    // Columns do not follow the order of the boxes. Columns 4 to 8 take boxes 0, 3, 4, 2 and 1, so
    // box 1 with "ships" ends up last, in column 8.
    QCOMPARE(stored, (QStringList{u"link"_s, u"alt"_s, u"target"_s, u"button"_s, u"ships"_s}));
    for (int box = 0; box < 5; ++box)
        QCOMPARE(Items(dialog->cmbMapNewArea[box]), lists[box]);
}

void tst_FrmMapNewArea::renameThirdOfThree()
{
    nameArea({10, 10}, {20, 20}, u"main"_s);
    nameArea({30, 30}, {40, 40}, u"quit"_s);
    nameArea({50, 50}, {60, 60}, u"zones"_s);

    QVERIFY(openProperties());
    QVERIFY(dialog->isVisible());
    QVERIFY(!map->isEnabled());
    QVERIFY(dialog->propertiesMode());
    QCOMPARE(dialog->lblMapNewArea[5]->text(), u"1"_s);
    QVERIFY(dialog->lblMapNewArea[5]->isVisible());
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), u"main"_s);
    QCOMPARE(dialog->scrMapNewArea->maximum(), 3);

    // Three clicks from position 1 would lead to 4, but the maximum is 3, so the last click must
    // change nothing.
    for (int i = 0; i < 3; ++i)
        ClickAddLine(dialog->scrMapNewArea);
    QCOMPARE(dialog->lblMapNewArea[5]->text(), u"3"_s);
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), u"zones"_s);
    typeName(u"play"_s);
    leave(Way::OkButton);

    QCOMPARE(Column(Col::Hotspot), (QStringList{u"main"_s, u"quit"_s, u"play"_s}));
    QVERIFY(map->txtMap->toPlainText().endsWith(u"\nplay = (50,50,60,60)\n"_s));
    QVERIFY(!dialog->isVisible());
    QVERIFY(map->isEnabled());
    QVERIFY(!dialog->propertiesMode());
    QVERIFY(!dialog->scrMapNewArea->isVisibleTo(dialog));
    // 23 built-in names, one more for each of the three new areas, and one for the rename.
    QCOMPARE(dialog->cmbMapNewArea[4]->count(), 23 + 4);

    // A new area after a rename must be appended as row 4 and must not overwrite the row that was
    // being edited.
    nameArea({70, 70}, {80, 80}, u"trace"_s);
    QCOMPARE(Column(Col::Hotspot), (QStringList{u"main"_s, u"quit"_s, u"play"_s, u"trace"_s}));
}

void tst_FrmMapNewArea::thumbDragThenUnchangedOk()
{
    nameArea({10, 10}, {20, 20}, u"main"_s);
    nameArea({30, 30}, {40, 40}, u"quit"_s);
    nameArea({50, 50}, {60, 60}, u"zones"_s);
    QVERIFY(openProperties());
    VbScrollBar *bar = dialog->scrMapNewArea;

    // One drag: to the right end, then back to area 2; the display follows every move.
    QPoint at = subControlCentre(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QVERIFY(bar->isSliderDown());
    QList<int> positions{bar->value()};
    // Moves the held thumb by a few pixels and notes the bar's value only when it changes, so
    // positions becomes the list of areas passed on the way.
    const auto dragBy = [&](int dx) {
        at.rx() += dx;
        QTest::mouseMove(bar, at);
        if (bar->value() != positions.last())
            positions << bar->value();
    };
    while (at.x() < bar->width()) {
        dragBy(4);
        QVERIFY(displaysPosition());
    }
    // The second condition ends the loop at the left edge if the value never gets back to 2, so a
    // failure shows up in the checks below instead of hanging the test.
    while (bar->value() > 2 && at.x() > 0) {
        dragBy(-4);
        QVERIFY(displaysPosition());
    }
    QVERIFY(bar->isSliderDown());
    // Area 2 comes up on the way out and on the way back, and no area is skipped or reported twice
    // in a row.
    QCOMPARE(positions, (QList<int>{1, 2, 3, 2}));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QCOMPARE(bar->value(), 2);
    QVERIFY(displaysPosition());

    const int listed = dialog->cmbMapNewArea[4]->count();
    leave(Way::OkButton);
    QCOMPARE(Column(Col::Hotspot), (QStringList{u"main"_s, u"quit"_s, u"zones"_s}));
    // An OK without any edit still adds the displayed name to the list, while the names in Rects
    // stay as they were.
    QCOMPARE(dialog->cmbMapNewArea[4]->count(), listed + 1);
    QCOMPARE(Items(dialog->cmbMapNewArea[4]).last(), u"quit"_s);
}

void tst_FrmMapNewArea::propertiesWaysOut_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("renames");

    QTest::newRow("OK") << Way::OkButton << true;
    QTest::newRow("Enter does the visible OK") << Way::ReturnKey << true;
    QTest::newRow("Cancel gives nothing up") << Way::Cancel << false;
    QTest::newRow("close command gives nothing up") << Way::CloseCommand << false;
}

void tst_FrmMapNewArea::propertiesWaysOut()
{
    QFETCH(Way, way);
    QFETCH(bool, renames);
    nameArea({10, 10}, {20, 20}, u"main"_s);
    nameArea({30, 30}, {40, 40}, u"quit"_s);
    nameArea({50, 50}, {60, 60}, u"zones"_s);
    const RectTable before = Rects;
    const QString code = map->txtMap->toPlainText();

    QVERIFY(openProperties());
    QVERIFY(!map->isEnabled());
    // While renaming, presses on the picture complete no area.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(RectCount, 3);
    QVERIFY(!map->Drawing);

    ClickAddLine(dialog->scrMapNewArea);
    QCOMPARE(dialog->cmbMapNewArea[4]->currentText(), u"quit"_s);
    typeName(u"profile"_s);
    // Tells the two outcomes apart: it turns null if the dialog is destroyed and stays set if the
    // dialog is only hidden.
    QPointer<frmMapNewArea> shown = dialog;
    leave(way);

    QTRY_VERIFY(map->isEnabled());
    QTRY_VERIFY(!shown || !shown->isVisible());
    // The map has to be the active window again before the next area is drawn on it.
    QTRY_VERIFY(map->isActiveWindow());
    QCOMPARE(RectCount, 3);
    if (renames) {
        QCOMPARE(Column(Col::Hotspot), (QStringList{u"main"_s, u"profile"_s, u"zones"_s}));
        QVERIFY(map->txtMap->toPlainText().contains(u"\nprofile = (30,30,40,40)\n"_s));
    } else {
        QVERIFY(Rects == before);
        QCOMPARE(map->txtMap->toPlainText(), code);
    }
    if (shown) {
        // A dialog that was only hidden must be back in new-area mode, with the scroll bar and its
        // label gone and the first OK button in place, since the next drawn area uses it again.
        QVERIFY(!shown->propertiesMode());
        QVERIFY(!shown->scrMapNewArea->isVisibleTo(shown));
        QVERIFY(!shown->lblMapNewArea[5]->isVisibleTo(shown));
        QVERIFY(shown->cmdMapNewArea[1]->isVisibleTo(shown));
    } else {
        // Only the close command may have destroyed the dialog; in the other rows a null pointer
        // is a failure.
        QCOMPARE(way, Way::CloseCommand);
    }

    nameArea({70, 70}, {80, 80}, u"trace"_s);
    QCOMPARE(RectCount, 4);
    QCOMPARE(Rects[4][Col::Hotspot], u"trace"_s);
    QCOMPARE(Rects[2][Col::Hotspot], renames ? u"profile"_s : u"quit"_s);
}

void tst_FrmMapNewArea::propertiesWithNoAreas_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Cancel") << Way::Cancel;
    QTest::newRow("close command") << Way::CloseCommand;
}

void tst_FrmMapNewArea::propertiesWithNoAreas()
{
    QFETCH(Way, way);
    // An earlier map's area 1, forgotten by File > Open.
    Rects[1] = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, {}, {}, u"old"_s, {}, {}};
    const RectTable before = Rects;

    // RectCount is 0 although row 1 still holds data, so the dialog has to go by the count. The
    // name box must stay empty and not show "old".
    QVERIFY(openProperties());
    QVERIFY(!map->isEnabled());
    QVERIFY(!dialog->scrMapNewArea->isEnabled());
    QVERIFY(!dialog->lblMapNewArea[5]->isEnabled());
    QCOMPARE(dialog->lblMapNewArea[5]->text(), u"1"_s);
    QVERIFY(!dialog->cmdMapNewArea[2]->isEnabled());
    QVERIFY(dialog->cmbMapNewArea[4]->currentText().isEmpty());

    // Neither a click on the disabled OK nor Enter may close the dialog, write to Rects or add a
    // list entry; the count stays at the 23 built-in names.
    QTest::mouseClick(dialog->cmdMapNewArea[2], Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QVERIFY(Rects == before);
    QCOMPARE(dialog->cmbMapNewArea[4]->count(), 23);

    leave(way);
    QTRY_VERIFY(map->isEnabled());
    QCOMPARE(RectCount, 0);
    QVERIFY(Rects == before);
    QVERIFY(map->txtMap->toPlainText().isEmpty());

    nameArea({10, 10}, {20, 20}, u"main"_s);
    // The first real area enables the scroll bar again and replaces the leftover coordinates in
    // row 1.
    QVERIFY(dialog->scrMapNewArea->isEnabled());
    QCOMPARE(Rects[1][Col::X1], u"10"_s);
    QCOMPARE(Rects[1][Col::Hotspot], u"main"_s);
}

void tst_FrmMapNewArea::placementKeptInSettings()
{
    const QString section = u"frmMapNewAreapos"_s;
    QVERIFY(drawArea({10, 10}, {20, 20}));
    dialog->move(dialog->pos() + QPoint(40, 30));
    // Taken before leaving and in the units of frameTwips(), the same numbers that are expected in
    // the settings.
    const QRect moved = dialog->frameTwips();
    leave(Way::Cancel);
    // Read while the dialog still exists, which shows that the placement is stored on leaving and
    // does not wait for the unload.
    QCOMPARE(ReadIni(section, u"left"_s, ConfigPath()), QString::number(moved.left()));
    QCOMPARE(ReadIni(section, u"top"_s, ConfigPath()), QString::number(moved.top()));

    // Destroys the dialog so that the next one has to take its position from the settings. The
    // pointer is stale until drawArea() renews it.
    Unload<frmMapNewArea>();
    QVERIFY(drawArea({10, 10}, {20, 20}));
    QCOMPARE(dialog->frameTwips().topLeft(), moved.topLeft());
}

void tst_FrmMapNewArea::everyShowingTakesTypedName_data()
{
    QTest::addColumn<bool>("firstProperties");
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("nextProperties");

    // A button clicked with the mouse takes the focus, and a hidden window keeps its focus.
    QTest::newRow("OK clicked, then a new area") << false << Way::OkButton << false;
    QTest::newRow("Cancel clicked, then a new area") << false << Way::Cancel << false;
    QTest::newRow("OK clicked, then Area Properties") << false << Way::OkButton << true;
    QTest::newRow("properties OK clicked, then a new area") << true << Way::OkButton << false;
    QTest::newRow("properties Cancel clicked, then Area Properties") << true << Way::Cancel << true;
}

void tst_FrmMapNewArea::everyShowingTakesTypedName()
{
    QFETCH(bool, firstProperties);
    QFETCH(Way, way);
    QFETCH(bool, nextProperties);
    nameArea({10, 10}, {20, 20}, u"main"_s);
    QVERIFY(firstProperties ? openProperties() : drawArea({30, 30}, {40, 40}));
    leave(way);
    QVERIFY(!dialog->isVisible());

    QVERIFY(nextProperties ? openProperties() : drawArea({50, 50}, {60, 60}));
    QComboBox *box = dialog->cmbMapNewArea[4];
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!box->currentText().isEmpty());
    // The whole name must be selected, so that the first typed character replaces it. The keys
    // below are sent without a click or a delete, unlike in typeName().
    QCOMPARE(box->lineEdit()->selectedText(), box->currentText());
    QTest::keyClicks(QApplication::focusWidget(), u"quit"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // Properties open at area 1 and therefore rename row 1; a drawn area is the newest and sits in
    // row RectCount.
    QCOMPARE(Rects[nextProperties ? 1 : RectCount][Col::Hotspot], u"quit"_s);
}

void tst_FrmMapNewArea::captionsFitTheFont_data()
{
    QTest::addColumn<bool>("properties");
    QTest::newRow("new area") << false;
    QTest::newRow("area properties") << true;
}

// Run once more with a larger font: the dialog grows until every caption shows whole.
void tst_FrmMapNewArea::captionsFitTheFont()
{
    QFETCH(bool, properties);
    QVERIFY(drawArea({10, 20}, {110, 70}));
    if (properties) {
        // Accepts the drawn area, so the properties have one to show.
        leave(Way::OkButton);
        QVERIFY(openProperties());
        QVERIFY(dialog->scrMapNewArea->isVisible());
    }
    // The dialog is measured while visible and in the mode under test; the returned list becomes
    // the failure message.
    const QStringList faults = CaptionFaults(dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

// Supplies main() with the application object. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_FrmMapNewArea)
#include "tst_frmmapnewarea.moc"
