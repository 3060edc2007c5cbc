/*
 * Checks how an area is drawn on the map window's picture: a first press sets a corner, moves
 * redraw a rubber band and a read-out, and a second press stores the corners as texts in Rects and
 * opens the dialog for the new area. Each row starts with a new window and a picture of one plain
 * colour, so that a colour read back tells whether a line was drawn there. Whole positions go
 * through QTest's clicks or Move, fractional ones through SendMouse. Tests that need existing
 * areas fill rows with SetArea and then set RectCount themselves.
 */
#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "inifile.h"
#include "mapdata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// red 18, green 52, blue 86: colour value 5649426, inverse 11127789
const QColor Background(18, 52, 86);
// Red is the lowest byte: 18 + 52 * 256 + 86 * 65536 = 5649426. The inverse is 16777215 less that
// value.
constexpr std::int32_t BackgroundValue = 5649426;
constexpr std::int32_t BackgroundInverse = 11127789;

const QString StatusText = u"Displays the Map Image along with current selected areas."_s;

// For positions a pixel surface never reports (high-DPI fractions) the event is built here.
void SendMouse(QWidget *widget, QEvent::Type type, QPointF pos,
               Qt::MouseButton button = Qt::LeftButton)
{
    // A move is sent with no button held, since the gesture goes on between two presses. For a
    // press the button stands both as the cause and as held.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Move(QWidget *widget, QPointF pos)
{
    SendMouse(widget, QEvent::MouseMove, pos);
}

// Writes the first four columns, which hold x and y of the first corner and then of the second.
// The list needs at least four texts. RectCount is left as it is, so a row beyond it does not
// count as an area yet.
void SetArea(int row, const QStringList &corners)
{
    for (int column = 0; column < 4; ++column)
        Rects[row][column] = corners.at(column);
}

} // namespace

class tst_Drawing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoPressesStoreArea_data();
    void twoPressesStoreArea();
    void fractionalPositions_data();
    void fractionalPositions();
    void readout_data();
    void readout();
    void outlineColour_data();
    void outlineColour();
    void outlineSeenOnPicture_data();
    void outlineSeenOnPicture();
    void movesRedrawBandAndAreas();
    void sixtyFirstArea();

private:
    frmMap *map = nullptr;
};

void tst_Drawing::init()
{
    QFile::remove(ConfigPath());
    ResetMapData();
    map = &Form<frmMap>();
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    // Positions on the picture run from 0, 0 to 299, 199. The rows below use the last pixel and
    // positions just past it.
    showPlainPicture(map->picPic, {300, 200}, Background);
}

// A stored area leaves the map window disabled and the dialog open. Unloading both lets the next
// row begin with a new, enabled window.
void tst_Drawing::cleanup()
{
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

void tst_Drawing::twoPressesStoreArea_data()
{
    QTest::addColumn<Qt::MouseButton>("button1");
    QTest::addColumn<Qt::KeyboardModifiers>("shift1");
    QTest::addColumn<QPoint>("corner1");
    QTest::addColumn<Qt::MouseButton>("button2");
    QTest::addColumn<Qt::KeyboardModifiers>("shift2");
    QTest::addColumn<QPoint>("corner2");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QStringList>("stored");

    const Qt::KeyboardModifiers none;
    QTest::newRow("left, drawn down-right")
        << Qt::LeftButton << none << QPoint(10, 20) << Qt::LeftButton << none << QPoint(110, 70)
        << false << QStringList{u"10"_s, u"20"_s, u"110"_s, u"70"_s};
    // The corners are stored in the order pressed, neither sorted nor turned into a size.
    QTest::newRow("drawn up-left, kept as pressed")
        << Qt::LeftButton << none << QPoint(110, 70) << Qt::LeftButton << none << QPoint(10, 20)
        << false << QStringList{u"110"_s, u"70"_s, u"10"_s, u"20"_s};
    QTest::newRow("zero size") << Qt::LeftButton << none << QPoint(30, 30) << Qt::LeftButton << none
                               << QPoint(30, 30) << false
                               << QStringList{u"30"_s, u"30"_s, u"30"_s, u"30"_s};
    QTest::newRow("right button with Shift")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(5, 6)
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(50, 60) << false
        << QStringList{u"5"_s, u"6"_s, u"50"_s, u"60"_s};
    QTest::newRow("middle button, Ctrl+Alt")
        << Qt::MiddleButton << none << QPoint(0, 1) << Qt::MiddleButton
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << QPoint(299, 199) << false
        << QStringList{u"0"_s, u"1"_s, u"299"_s, u"199"_s};
    QTest::newRow("left then right")
        << Qt::LeftButton << none << QPoint(7, 8) << Qt::RightButton << none << QPoint(9, 10)
        << false << QStringList{u"7"_s, u"8"_s, u"9"_s, u"10"_s};
    // Two quick presses: Qt delivers the second one as a double-click only.
    QTest::newRow("second press as a double-click")
        << Qt::LeftButton << none << QPoint(40, 40) << Qt::LeftButton << none << QPoint(42, 41)
        << true << QStringList{u"40"_s, u"40"_s, u"42"_s, u"41"_s};
}

void tst_Drawing::twoPressesStoreArea()
{
    QFETCH(Qt::MouseButton, button1);
    QFETCH(Qt::KeyboardModifiers, shift1);
    QFETCH(QPoint, corner1);
    QFETCH(Qt::MouseButton, button2);
    QFETCH(Qt::KeyboardModifiers, shift2);
    QFETCH(QPoint, corner2);
    QFETCH(bool, doubleClick);
    QFETCH(QStringList, stored);

    QTest::mouseClick(map->picPic, button1, shift1, corner1);
    QVERIFY(map->Drawing);
    // The first press alone stores and draws nothing; the band appears with a move or with the
    // second press.
    QCOMPARE(RectCount, 0);
    QCOMPARE(map->picPic->drawingCount(), 0);
    QCOMPARE(map->StartX, corner1.x());
    QCOMPARE(map->StartY, corner1.y());
    // The outline colour is taken at the first press, from the picture pixel under it, so that the
    // lines stand out.
    QCOMPARE(RectColor, BackgroundInverse);

    if (doubleClick)
        QTest::mouseDClick(map->picPic, button2, shift2, corner2);
    else
        QTest::mouseClick(map->picPic, button2, shift2, corner2);

    QVERIFY(!map->Drawing);
    QCOMPARE(RectCount, 1);
    const QStringList row{Rects[1][Col::X1], Rects[1][Col::Y1], Rects[1][Col::X2],
                          Rects[1][Col::Y2]};
    QCOMPARE(row, stored);
    // The band stays on the picture while the dialog is open, in the colour chosen at the first
    // press.
    QCOMPARE(map->picPic->Point(corner1.x(), corner1.y()), BackgroundInverse);
    QCOMPARE(map->picPic->Point(corner2.x(), corner2.y()), BackgroundInverse);
    QVERIFY(!map->isEnabled());
    frmMapNewArea *dialog = Loaded<frmMapNewArea>();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!dialog->propertiesMode());
}

void tst_Drawing::fractionalPositions_data()
{
    QTest::addColumn<QPointF>("corner1");
    QTest::addColumn<QPointF>("corner2");
    QTest::addColumn<QStringList>("stored");

    // The two corners are treated differently. The first is rounded to a whole number, a half
    // going to the even one: 12.5 becomes 12 and 13.5 becomes 14. The second keeps its fraction in
    // the text.
    QTest::newRow("halves go to the even neighbour")
        << QPointF(12.5, 13.5) << QPointF(30.25, 40.75)
        << QStringList{u"12"_s, u"14"_s, u"30.25"_s, u"40.75"_s};
    QTest::newRow("below a half, above a half")
        << QPointF(12.49, 13.51) << QPointF(1.5, 2.5)
        << QStringList{u"12"_s, u"14"_s, u"1.5"_s, u"2.5"_s};
    // 20.1f is 20.100000381...: the shortest text that reads back as the same float.
    QTest::newRow("shortest single-precision text")
        << QPointF(0, 0) << QPointF(20.1, 30.7)
        << QStringList{u"0"_s, u"0"_s, u"20.1"_s, u"30.7"_s};
    // 40000.5 goes to the even 40000 and 70001.5 to the even 70002. Both are above 32767, so a
    // corner squeezed into a signed 16-bit number would show here.
    QTest::newRow("beyond 16 bits") << QPointF(40000.5, 70001.5) << QPointF(40001.25, 5)
                                    << QStringList{u"40000"_s, u"70002"_s, u"40001.25"_s, u"5"_s};
}

void tst_Drawing::fractionalPositions()
{
    QFETCH(QPointF, corner1);
    QFETCH(QPointF, corner2);
    QFETCH(QStringList, stored);

    SendMouse(map->picPic, QEvent::MouseButtonPress, corner1);
    SendMouse(map->picPic, QEvent::MouseMove, corner2);
    // The read-out must show the pointer with the same text that the second press stores. The
    // separators around it make sure that the whole pair matches and not just a part of a longer
    // number.
    const QString pointer = stored[2] + u", "_s + stored[3];
    QVERIFY2(map->lblMap[1]->text().contains(u" : "_s + pointer + u" : "_s),
             qPrintable(map->lblMap[1]->text()));
    SendMouse(map->picPic, QEvent::MouseButtonPress, corner2);

    QCOMPARE(RectCount, 1);
    const QStringList row{Rects[1][Col::X1], Rects[1][Col::Y1], Rects[1][Col::X2],
                          Rects[1][Col::Y2]};
    QCOMPARE(row, stored);
}

void tst_Drawing::readout_data()
{
    QTest::addColumn<QStringList>("lastArea");
    QTest::addColumn<QPoint>("corner1");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QString>("expected");

    // Each bracket holds a corner, the other corner and their difference. The last stored area
    // comes first, 110 - 10 = 100 and 70 - 20 = 50, then the one under way, 260 - 200 = 60 and 95
    // - 50 = 45.
    QTest::newRow("with a last area")
        << QStringList{u"10"_s, u"20"_s, u"110"_s, u"70"_s} << QPoint(200, 50) << QPoint(260, 95)
        << u"(10, 20 : 110, 70 : 100, 50) - (200, 50 : 260, 95 : 60, 45)"_s;
    QTest::newRow("no area") << QStringList() << QPoint(200, 50) << QPoint(260, 95)
                             << u"(200, 50 : 260, 95 : 60, 45)"_s;
    QTest::newRow("drawn up-left") << QStringList() << QPoint(200, 50) << QPoint(150, 30)
                                   << u"(200, 50 : 150, 30 : -50, -20)"_s;
    // Differences keep their sign and fraction: 10.5 - 110 = -99.5 and 20.25 - 70 = -49.75.
    QTest::newRow("last area reversed and fractional")
        << QStringList{u"110"_s, u"70"_s, u"10.5"_s, u"20.25"_s} << QPoint(1, 1) << QPoint(1, 1)
        << u"(110, 70 : 10.5, 20.25 : -99.5, -49.75) - (1, 1 : 1, 1 : 0, 0)"_s;
}

void tst_Drawing::readout()
{
    QFETCH(QStringList, lastArea);
    QFETCH(QPoint, corner1);
    QFETCH(QPoint, pointer);
    QFETCH(QString, expected);

    if (!lastArea.isEmpty()) {
        SetArea(1, lastArea);
        RectCount = 1;
    }
    const QString before = map->lblMap[1]->text();
    // Before the first press a move must leave the read-out alone.
    Move(map->picPic, pointer);
    QCOMPARE(map->lblMap[1]->text(), before);
    QCOMPARE(map->lblMap[0]->text(), StatusText);

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, corner1);
    const QPoint place = map->lblMap[1]->pos();
    // Goes to a neighbouring pixel first, so that the last move is a real change of place even in
    // the row whose pointer equals its first corner.
    Move(map->picPic, pointer + QPoint(1, 1));
    Move(map->picPic, pointer);
    QCOMPARE(map->lblMap[1]->text(), expected);
    // Sized to its text as a label sizes itself, at the place it had.
    QLabel sized(expected);
    sized.setFont(map->lblMap[1]->font());
    sized.setAlignment(map->lblMap[1]->alignment());
    QCOMPARE(map->lblMap[1]->size(), sized.sizeHint());
    QCOMPARE(map->lblMap[1]->pos(), place);
}

void tst_Drawing::outlineColour_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<std::int32_t>("expected");

    QTest::newRow("picture pixel") << QPointF(150, 150) << BackgroundInverse;
    // Area 1's outline is pure red (255): the press reads the outline, not the picture.
    QTest::newRow("on an outline") << QPointF(100, 40) << std::int32_t(16776960);
    // 299.5 rounds to the even 300, one past the last column, 299. There is no pixel to read
    // there, and the colour becomes 0 and not the inverse of something.
    QTest::newRow("rounded off the picture, no colour") << QPointF(299.5, 10) << std::int32_t(0);
}

void tst_Drawing::outlineColour()
{
    QFETCH(QPointF, press);
    QFETCH(std::int32_t, expected);

    // The area's right side is at x = 100, so the press at 100, 40 falls on the red line. The
    // inverse of 255 is 16777215 - 255 = 16776960.
    SetArea(1, {u"10"_s, u"20"_s, u"100"_s, u"80"_s});
    RectCount = 1;
    RectColor = 255;
    map->ShowRects();

    SendMouse(map->picPic, QEvent::MouseButtonPress, press);
    QCOMPARE(RectColor, expected);
    SendMouse(map->picPic, QEvent::MouseMove, QPointF(200, 150));
    // The corner of the stored area and the corner of the band have the same colour: a move
    // redraws the old outlines in the new colour as well.
    QCOMPARE(map->picPic->Point(10, 20), expected);
    QCOMPARE(map->picPic->Point(200, 150), expected);
}

void tst_Drawing::outlineSeenOnPicture_data()
{
    QTest::addColumn<QColor>("picture");
    QTest::addColumn<QColor>("shown");

    // The inverse is taken per channel: 255 - 18 = 237, 255 - 52 = 203, 255 - 86 = 169.
    QTest::newRow("dark blue: the inverse") << Background << QColor(237, 203, 169);
    // The inverse of mid-grey is one step darker: the outlines would vanish.
    QTest::newRow("mid-grey: black") << QColor(128, 128, 128) << QColor(Qt::black);
    // The inverse of 127 is 128, again a single step away. Grey this close to the middle gets
    // black or white, whichever is further from it.
    QTest::newRow("just below mid-grey: white") << QColor(127, 127, 127) << QColor(Qt::white);
}

void tst_Drawing::outlineSeenOnPicture()
{
    QFETCH(QColor, picture);
    QFETCH(QColor, shown);

    showPlainPicture(map->picPic, {300, 200}, picture);
    const QList<QStringList> areas{{u"10"_s, u"10"_s, u"60"_s, u"50"_s},
                                   {u"80"_s, u"10"_s, u"140"_s, u"50"_s},
                                   {u"10"_s, u"70"_s, u"60"_s, u"120"_s}};
    for (int row = 1; row <= 3; ++row)
        SetArea(row, areas[row - 1]);
    RectCount = 3;
    // The fourth area under way: its band and the three outlines take the colour.
    SendMouse(map->picPic, QEvent::MouseButtonPress, QPointF(200, 100));
    Move(map->picPic, QPointF(260, 160));
    QCoreApplication::sendPostedEvents();
    // Looks at what the widget paints on the screen, where the other tests read colours through
    // Point.
    const QImage shot = map->picPic->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb expected = shown.rgb();
    // Two sides of area 1, two of area 2, the bottom of area 3, then the left and bottom sides of
    // the band. The point checked after the loop is inside area 1 and shows that outlines are not
    // filled.
    for (const QPoint &side : {QPoint(10, 30), QPoint(60, 30), QPoint(100, 10), QPoint(140, 40),
                               QPoint(30, 120), QPoint(200, 130), QPoint(230, 160)})
        QCOMPARE(shot.pixel(side), expected);
    QCOMPARE(shot.pixel(QPoint(30, 30)), picture.rgb());
}

void tst_Drawing::movesRedrawBandAndAreas()
{
    SetArea(1, {u"10"_s, u"10"_s, u"20"_s, u"20"_s});
    SetArea(2, {u"250"_s, u"150"_s, u"290"_s, u"190"_s});
    RectCount = 2;
    RectColor = 255;
    map->ShowRects();

    // With no gesture under way a move redraws nothing: still two outlines, still in the old
    // colour.
    Move(map->picPic, QPoint(60, 60));
    QCOMPARE(map->picPic->drawingCount(), 2);
    QCOMPARE(map->picPic->Point(10, 10), 255);

    QTest::mouseClick(map->picPic, Qt::RightButton, {}, QPoint(100, 100));
    QCOMPARE(map->picPic->drawingCount(), 2);
    Move(map->picPic, QPoint(200, 180));
    // Two outlines and the band. The point 200, 140 is on the band's right side, and 10, 10 shows
    // that the outlines took the new colour.
    QCOMPARE(map->picPic->drawingCount(), 3);
    QCOMPARE(map->picPic->Point(200, 140), BackgroundInverse);
    QCOMPARE(map->picPic->Point(10, 10), BackgroundInverse);

    Move(map->picPic, QPoint(150, 120));
    // The count stays at 3 because the band is replaced, not added to. The picture's colour is
    // back where its right side was, and the new side runs at x = 150.
    QCOMPARE(map->picPic->drawingCount(), 3);
    QCOMPARE(map->picPic->Point(200, 140), BackgroundValue);
    QCOMPARE(map->picPic->Point(150, 110), BackgroundInverse);
    QCOMPARE(map->picPic->Point(290, 190), BackgroundInverse);
}

void tst_Drawing::sixtyFirstArea()
{
    for (int row = 1; row <= MaxRects; ++row) {
        // The first column holds the row's own number, so a row that was lost, moved or
        // overwritten shows up in the comparison with the copy.
        SetArea(row, {QString::number(row), u"1"_s, u"2"_s, u"3"_s});
        Rects[row][Col::Hotspot] = u"main"_s;
    }
    RectCount = MaxRects;
    const RectTable before = Rects;

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton *> buttons;
    // The message box runs its own event loop, so the click that opens it does not return until it
    // is closed. The timer fires inside that loop, and has to be started before the click.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box is not open yet; the timer goes on and looks again 10 ms later.
        if (!box)
            return;
        closer.stop();
        // Copied into locals because the box may be gone once the click returns. Of the buttons
        // just their number is used afterwards.
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->buttons();
        // While the message is shown the area too many is still counted. The checks after the
        // click expect the count back at the limit.
        QCOMPARE(RectCount, MaxRects + 1);
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(10, 10));
    Move(map->picPic, QPoint(50, 50));
    // The outlines of the full table and the band: one drawing more than areas are permitted.
    QCOMPARE(map->picPic->drawingCount(), MaxRects + 1);
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(50, 50));

    QCOMPARE(text, u"Only 60 Areas Permitted!"_s);
    QCOMPARE(title, u"Plindar Maker"_s);
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(RectCount, MaxRects);
    QVERIFY(Rects == before);
    QVERIFY(!map->Drawing);
    QVERIFY(map->isEnabled());
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());

    // The last rubber band stays: moves no longer redraw once the gesture has ended.
    Move(map->picPic, QPoint(80, 80));
    QCOMPARE(map->picPic->drawingCount(), MaxRects + 1);
    // The band ran from 10, 10 to 50, 50, so this point is on its right side. Had the move to 80,
    // 80 redrawn it, the picture's colour would be back here.
    QCOMPARE(map->picPic->Point(50, 30), BackgroundInverse);
}

QTEST_MAIN(tst_Drawing)
#include "tst_drawing.moc"
