/*
 * Tests the geometry behind editing areas with the mouse and the keyboard: which areas lie under a
 * point, which handle does, and how corners change when a handle is dragged, areas are moved or an
 * arrow key is pressed. Each test fetches one row, calls one or two functions and compares the
 * results, so no window or shared state is involved. Hit tests take widget coordinates together
 * with a zoom, while drags and moves are in picture pixels and are limited to a picture of 300 by
 * 200.
 */
#include "areaediting.h"

#include <QTest>

#include <limits>

// Lets these types be used as columns of test data, which go through Qt's meta type system.
Q_DECLARE_METATYPE(ViewTransform)
Q_DECLARE_METATYPE(Handle)
Q_DECLARE_METATYPE(PixelCorners)
Q_DECLARE_METATYPE(std::optional<Nudge>)

namespace QTest {
// Used by QCOMPARE to print a mismatch, as in "10, 20 : 110, 70". The test library frees the text
// with delete[], so it has to come from qstrdup.
template <> char *toString(const PixelCorners &c)
{
    return qstrdup(QByteArray::number(c.x1) + ", " + QByteArray::number(c.y1) + " : " +
                   QByteArray::number(c.x2) + ", " + QByteArray::number(c.y2));
}
} // namespace QTest

class tst_AreaEditing : public QObject
{
    Q_OBJECT

private slots:
    void hitTesting_data();
    void hitTesting();
    void handlesKeepTheirSize_data();
    void handlesKeepTheirSize();
    void handleUnderPointer_data();
    void handleUnderPointer();
    void handleDrags_data();
    void handleDrags();
    void moves_data();
    void moves();
    void nudges_data();
    void nudges();
};

void tst_AreaEditing::hitTesting_data()
{
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<QList<int>>("found");

    // Covers pixels 10 to 109 across and 10 to 59 down, since a QRect of width 100 ends at 10 +
    // 100 - 1.
    const QRect box(10, 10, 100, 50);
    const QRect text(20, 20, 30, 10); // a text field inside its box
    const QRect twin(10, 10, 100, 50);
    const QRect dot(200, 100, 1, 1); // two presses on one pixel
    const ViewTransform x1;
    const ViewTransform x4(4, 1);
    const ViewTransform quarter(1, 4);
    QTest::newRow("nothing there") << QList{box} << x1 << QPointF(5, 5) << QList<int>{};
    QTest::newRow("on the first pixel") << QList{box} << x1 << QPointF(10, 10) << QList{0};
    // A fraction still belongs to its pixel: 109.9 is in column 109, the last one, while 110 is
    // past it.
    QTest::newRow("on the last pixel") << QList{box} << x1 << QPointF(109.9, 59.9) << QList{0};
    QTest::newRow("just past it") << QList{box} << x1 << QPointF(110, 30) << QList<int>{};
    // The result lists indices, smallest area first, whatever the order in the list. The text
    // field has 300 pixels and the box 5000, so its index comes first in both nested rows.
    QTest::newRow("nested: smaller first")
        << QList{box, text} << x1 << QPointF(25, 25) << QList{1, 0};
    QTest::newRow("nested, drawn first")
        << QList{text, box} << x1 << QPointF(25, 25) << QList{0, 1};
    QTest::newRow("outside the inner one") << QList{box, text} << x1 << QPointF(15, 15) << QList{0};
    // With equal sizes the order in the list decides: the area added later comes first.
    QTest::newRow("equal: the later first")
        << QList{box, twin} << x1 << QPointF(50, 30) << QList{1, 0};
    QTest::newRow("zero size") << QList{box, dot} << x1 << QPointF(200.5, 100.5) << QList{1};
    // At 400% picture pixel 10 fills widget pixels 40 to 43, so 43 is still inside the box and 39
    // belongs to pixel 9.
    QTest::newRow("400%: block of a pixel") << QList{box} << x4 << QPointF(43, 43) << QList{0};
    QTest::newRow("400%: block before it") << QList{box} << x4 << QPointF(39, 43) << QList<int>{};
    QTest::newRow("400%: zero size") << QList{dot} << x4 << QPointF(803, 403) << QList{0};
    // A quarter-size widget pixel shows four picture pixels across: the dot is among them.
    QTest::newRow("25%: zero size") << QList{dot} << quarter << QPointF(50, 25) << QList{0};
    // Widget pixel 5 shows picture pixels 20 to 23, which touch both the box and the text field.
    QTest::newRow("25%: nested") << QList{box, text} << quarter << QPointF(5, 5) << QList{1, 0};
}

void tst_AreaEditing::hitTesting()
{
    QFETCH(QList<QRect>, areas);
    QFETCH(ViewTransform, view);
    QFETCH(QPointF, widget);
    QFETCH(QList<int>, found);
    QCOMPARE(areasAt(areas, widget, view), found);
}

void tst_AreaEditing::handlesKeepTheirSize_data()
{
    QTest::addColumn<ViewTransform>("view");
    // One row for each zoom step; the decimal keeps fractional percentages apart in the row names.
    for (const ViewTransform view : ZoomSteps)
        QTest::newRow(QByteArray::number(view.scale() * 100, 'f', 1) + "%") << view;
}

void tst_AreaEditing::handlesKeepTheirSize()
{
    QFETCH(ViewTransform, view);
    const QRect area(40, 30, 200, 100);
    const QRect shown = view.toWidget(area);
    const std::array<QRect, 8> handles = handleRects(area, view);
    // The size is in widget pixels and must not follow the zoom.
    for (const QRect &handle : handles)
        QCOMPARE(handle.size(), QSize(HandleSize, HandleSize));
    // Handles 0 and 4 are the top left and bottom right corners, 3 and 7 the right and left sides.
    // right() is the last column inside the rectangle, so a handle is centred on the area's last
    // shown pixel and not on the one after it.
    QCOMPARE(handles[0].center(), shown.topLeft());
    QCOMPARE(handles[4].center(), shown.bottomRight());
    QCOMPARE(handles[3].center().x(), shown.right());
    QCOMPARE(handles[7].center().x(), shown.left());
}

void tst_AreaEditing::handleUnderPointer_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<Handle>("handle");

    const QRect area(100, 100, 101, 51); // 100..200 x 100..150
    const ViewTransform x1;
    const ViewTransform x4(4, 1);
    QTest::newRow("top left corner") << area << x1 << QPointF(100, 100) << Handle::TopLeft;
    // A handle is 7 pixels wide and centred on the corner, so here it covers 97 to 103: 97 hits it
    // and 96 does not.
    QTest::newRow("just outside it") << area << x1 << QPointF(97, 97) << Handle::TopLeft;
    QTest::newRow("too far out") << area << x1 << QPointF(96, 96) << Handle::None;
    QTest::newRow("top side") << area << x1 << QPointF(150, 101) << Handle::Top;
    QTest::newRow("top right") << area << x1 << QPointF(202, 99) << Handle::TopRight;
    QTest::newRow("right side") << area << x1 << QPointF(200, 125) << Handle::Right;
    QTest::newRow("bottom right") << area << x1 << QPointF(200, 150) << Handle::BottomRight;
    QTest::newRow("bottom side") << area << x1 << QPointF(150, 152) << Handle::Bottom;
    QTest::newRow("bottom left") << area << x1 << QPointF(99, 151) << Handle::BottomLeft;
    QTest::newRow("left side") << area << x1 << QPointF(101, 125) << Handle::Left;
    QTest::newRow("inside") << area << x1 << QPointF(130, 110) << Handle::Move;
    // The outline itself is no handle: between the handles it moves the area, like the inside.
    QTest::newRow("on a side between handles") << area << x1 << QPointF(130, 100) << Handle::Move;
    QTest::newRow("outside") << area << x1 << QPointF(130, 90) << Handle::None;
    // Handles keep their screen size: at 400% the corner's pixel is 4 wide, its handle 7.
    QTest::newRow("400%: right side")
        << area << x4 << QPointF(4 * 201 - 1 + 3, 500) << Handle::Right;
    // The area's last column ends at widget pixel 803, and the handle covers 800 to 806. The row
    // above takes 806, its last pixel; 796 lies before the handle but inside the area, so it
    // moves.
    QTest::newRow("400%: short of the right handle")
        << area << x4 << QPointF(4 * 200 - 4, 500) << Handle::Move;
    // On an area of 4 by 4 the handles cover the whole inside, which would leave no place to move
    // it. Here the inside wins: (11, 11) moves although the top left handle reaches to 13, and the
    // handle counts only outside, as at (8, 8).
    const QRect small(10, 10, 4, 4);
    QTest::newRow("small: inside moves") << small << x1 << QPointF(11, 11) << Handle::Move;
    QTest::newRow("small: handle outside") << small << x1 << QPointF(8, 8) << Handle::TopLeft;
    // On a single pixel the eight handles lie on top of one another, so the side on which the
    // pointer lies decides: (10, 12) is straight below and gives Bottom, (12, 11) is right of it
    // and below and gives BottomRight.
    const QRect dot(10, 10, 1, 1);
    QTest::newRow("zero size: inside moves") << dot << x1 << QPointF(10, 10) << Handle::Move;
    QTest::newRow("zero size: below it") << dot << x1 << QPointF(10, 12) << Handle::Bottom;
    QTest::newRow("zero size: right below") << dot << x1 << QPointF(12, 11) << Handle::BottomRight;
}

void tst_AreaEditing::handleUnderPointer()
{
    QFETCH(QRect, area);
    QFETCH(ViewTransform, view);
    QFETCH(QPointF, widget);
    QFETCH(Handle, handle);
    QCOMPARE(handleAt(area, widget, view), handle);
}

void tst_AreaEditing::handleDrags_data()
{
    QTest::addColumn<PixelCorners>("start");
    QTest::addColumn<Handle>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<PixelCorners>("result");

    // The same area drawn in opposite directions. A handle means the side as seen, not the first
    // or second corner, and the corners keep their order: dragging Right by 5 changes x2 to 115 in
    // the one and x1 to 115 in the other. The 9 down is ignored, as a side moves along one axis.
    const PixelCorners drawn{10, 20, 110, 70};    // from the upper left
    const PixelCorners reversed{110, 70, 10, 20}; // from the lower right
    QTest::newRow("right side out")
        << drawn << Handle::Right << QPoint(5, 9) << PixelCorners{10, 20, 115, 70};
    QTest::newRow("right side, reversed")
        << reversed << Handle::Right << QPoint(5, 9) << PixelCorners{115, 70, 10, 20};
    QTest::newRow("left side in") << drawn << Handle::Left << QPoint(30, 0)
                                  << PixelCorners{40, 20, 110, 70};
    QTest::newRow("left side, reversed")
        << reversed << Handle::Left << QPoint(30, 0) << PixelCorners{110, 70, 40, 20};
    QTest::newRow("top left corner")
        << drawn << Handle::TopLeft << QPoint(-3, -4) << PixelCorners{7, 16, 110, 70};
    QTest::newRow("top left, reversed")
        << reversed << Handle::TopLeft << QPoint(-3, -4) << PixelCorners{110, 70, 7, 16};
    QTest::newRow("bottom right") << drawn << Handle::BottomRight << QPoint(1, 2)
                                  << PixelCorners{10, 20, 111, 72};
    QTest::newRow("top side keeps x")
        << drawn << Handle::Top << QPoint(50, 5) << PixelCorners{10, 25, 110, 70};
    // A side stops where the area becomes one pixel wide or high; it does not cross over and swap
    // the corners.
    QTest::newRow("stops at the opposite side")
        << drawn << Handle::Right << QPoint(-500, 0) << PixelCorners{10, 20, 10, 70};
    QTest::newRow("stops at the opposite, reversed")
        << reversed << Handle::Bottom << QPoint(0, -500) << PixelCorners{110, 20, 10, 20};
    QTest::newRow("stops at the picture's edge")
        << drawn << Handle::Left << QPoint(-500, 0) << PixelCorners{0, 20, 110, 70};
    // The picture is 300 wide, so its last column is 299.
    QTest::newRow("stops at the last column")
        << drawn << Handle::Right << QPoint(500, 0) << PixelCorners{10, 20, 299, 70};
    // With both corners on one pixel nothing tells left from right, so the handle chooses: Right
    // moves the second corner to 54, Left the first one to 46.
    QTest::newRow("zero wide grows") << PixelCorners{50, 50, 50, 50} << Handle::Right
                                     << QPoint(4, 0) << PixelCorners{50, 50, 54, 50};
    QTest::newRow("zero wide, left") << PixelCorners{50, 50, 50, 50} << Handle::Left
                                     << QPoint(-4, 0) << PixelCorners{46, 50, 50, 50};
    // A corner already outside is not pulled to the edge. It may not go further out, so it stays
    // at -20, but the next row shows that it can come back by any amount, here to -15, without
    // having to reach the picture.
    QTest::newRow("outside stays, no further") << PixelCorners{-20, 20, 110, 70} << Handle::Left
                                               << QPoint(-5, 0) << PixelCorners{-20, 20, 110, 70};
    QTest::newRow("outside comes back") << PixelCorners{-20, 20, 110, 70} << Handle::Left
                                        << QPoint(5, 0) << PixelCorners{-15, 20, 110, 70};
}

void tst_AreaEditing::handleDrags()
{
    QFETCH(PixelCorners, start);
    QFETCH(Handle, handle);
    QFETCH(QPoint, delta);
    QFETCH(PixelCorners, result);
    // The picture size sets the limits: columns 0 to 299 and rows 0 to 199.
    QCOMPARE(resized(start, handle, delta, QSize(300, 200)), result);
}

void tst_AreaEditing::moves_data()
{
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("allowed");

    // Ends at column 110 and row 70. That leaves 10 pixels to the left edge and 199 - 70 = 129 to
    // the bottom, the limits in the rows below.
    const QRect inner(10, 20, 101, 51);
    QTest::newRow("free") << QList{inner} << QPoint(5, -5) << QPoint(5, -5);
    QTest::newRow("to the left edge") << QList{inner} << QPoint(-50, 0) << QPoint(-10, 0);
    QTest::newRow("to the bottom edge") << QList{inner} << QPoint(0, 500) << QPoint(0, 129);
    // Areas move together, so the least room counts: the second one ends at 289 and has 10 columns
    // left, though the first could go 189.
    QTest::newRow("the nearest area stops all")
        << QList{inner, QRect(250, 20, 40, 10)} << QPoint(50, 0) << QPoint(10, 0);
    QTest::newRow("outside: no further out")
        << QList{QRect(-5, 20, 20, 20)} << QPoint(-3, 0) << QPoint(0, 0);
    QTest::newRow("outside: back in")
        << QList{QRect(-5, 20, 20, 20)} << QPoint(3, 0) << QPoint(3, 0);
    // This area sticks out on both sides, from -5 to 314, so a step either way would take one side
    // further out. Only the vertical part of the move remains.
    QTest::newRow("wider than the picture")
        << QList{QRect(-5, 20, 320, 20)} << QPoint(3, 1) << QPoint(0, 1);
    // At the smallest int a plain left + delta would overflow for a move to the left, so the limit
    // has to be found without that sum.
    const QRect farLeft(QPoint(std::numeric_limits<int>::min(), 20), QSize(20, 20));
    QTest::newRow("at the first int: no further out")
        << QList{farLeft} << QPoint(-10, 0) << QPoint(0, 0);
    QTest::newRow("at the first int: back in") << QList{farLeft} << QPoint(10, 0) << QPoint(10, 0);
}

void tst_AreaEditing::moves()
{
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, allowed);
    QCOMPARE(allowedMove(areas, delta, QSize(300, 200)), allowed);
    // The corners run from lower right to upper left: a move shifts both by the same amount and
    // keeps their order.
    QCOMPARE(
        moved(PixelCorners{110, 70, 10, 20}, allowed),
        (PixelCorners{110 + allowed.x(), 70 + allowed.y(), 10 + allowed.x(), 20 + allowed.y()}));
}

void tst_AreaEditing::nudges_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<Nudge>>("nudge");

    using M = Qt::KeyboardModifiers;
    // A plain arrow moves the area by one pixel and Shift makes it ten. Alt resizes instead, using
    // the right side for left and right and the bottom side for up and down, so Alt+left makes the
    // area narrower.
    QTest::newRow("left") << int(Qt::Key_Left) << M{}
                          << std::optional(Nudge{Handle::Move, {-1, 0}});
    QTest::newRow("down") << int(Qt::Key_Down) << M{} << std::optional(Nudge{Handle::Move, {0, 1}});
    QTest::newRow("Shift+right") << int(Qt::Key_Right) << M(Qt::ShiftModifier)
                                 << std::optional(Nudge{Handle::Move, {10, 0}});
    QTest::newRow("Alt+right") << int(Qt::Key_Right) << M(Qt::AltModifier)
                               << std::optional(Nudge{Handle::Right, {1, 0}});
    QTest::newRow("Alt+left") << int(Qt::Key_Left) << M(Qt::AltModifier)
                              << std::optional(Nudge{Handle::Right, {-1, 0}});
    QTest::newRow("Shift+Alt+up") << int(Qt::Key_Up) << M(Qt::AltModifier | Qt::ShiftModifier)
                                  << std::optional(Nudge{Handle::Bottom, {0, -10}});
    // An empty optional means the key is not a nudge, which a nudge of zero could not express as
    // clearly.
    QTest::newRow("not an arrow") << int(Qt::Key_A) << M{} << std::optional<Nudge>();
}

void tst_AreaEditing::nudges()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<Nudge>, nudge);
    QCOMPARE(nudgeFor(key, modifiers), nudge);
}

// Runs without an application object, which is enough because the functions work on plain
// rectangles and points and create no widgets.
QTEST_APPLESS_MAIN(tst_AreaEditing)
#include "tst_areaediting.moc"
