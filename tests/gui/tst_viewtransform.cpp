/*
 * Checks the arithmetic that carries positions, sizes and rectangles between picture pixels and
 * the widget pixels showing them, with the zoom held as a fraction. Table tests pair a _data
 * method, which fills named columns, with a method of the same name that runs once per row and
 * compares one conversion with the expected column. The remaining tests loop over ZoomSteps and
 * check properties that hold between conversions rather than fixed numbers. The last group covers
 * deviceView and widgetView, which adapt a zoom step to a screen's device pixel ratio.
 */
#include "viewtransform.h"

#include <QTest>

#include <limits>

// Makes the type usable as a test table column, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(ViewTransform)

class tst_ViewTransform : public QObject
{
    Q_OBJECT

private slots:
    void pixelUnderPointer_data();
    void pixelUnderPointer();
    void widgetSize_data();
    void widgetSize();
    void widgetRect_data();
    void widgetRect();
    void blocksTileTheWidget();
    void exposedPartNeedsItsPixels();
    void onScaledScreens_data();
    void onScaledScreens();
    void wholeDevicePixelsAtFractionalRatios();
};

// The expected pixel is the widget position divided by the scale and rounded down, so the whole 4
// x 4 block from (8, 12) to (11, 15) reports pixel (2, 3) at 400%.
void tst_ViewTransform::pixelUnderPointer_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<QPoint>("picture");

    const ViewTransform x4(4, 1);
    QTest::newRow("400%, top-left of a block") << x4 << QPointF(8, 12) << QPoint(2, 3);
    QTest::newRow("400%, top-right") << x4 << QPointF(11, 12) << QPoint(2, 3);
    QTest::newRow("400%, bottom-left") << x4 << QPointF(8, 15) << QPoint(2, 3);
    QTest::newRow("400%, bottom-right") << x4 << QPointF(11, 15) << QPoint(2, 3);
    QTest::newRow("400%, next block") << x4 << QPointF(12, 16) << QPoint(3, 4);
    QTest::newRow("400%, a fraction") << x4 << QPointF(11.75, 15.5) << QPoint(2, 3);
    QTest::newRow("400%, last pixel of 300 x 200") << x4 << QPointF(1199, 799) << QPoint(299, 199);
    QTest::newRow("1/16") << ViewTransform(1, 16) << QPointF(10, 3) << QPoint(160, 48);
    QTest::newRow("1/16, last pixel of 300 x 200")
        << ViewTransform(1, 16) << QPointF(18, 12) << QPoint(288, 192);
    // 1 * 2/3 is 0.67 and gives 0, while 2 * 2/3 is 1.33 and gives 1.
    QTest::newRow("150%") << ViewTransform(3, 2) << QPointF(1, 2) << QPoint(0, 1);
    QTest::newRow("150%, on a boundary") << ViewTransform(3, 2) << QPointF(3, 6) << QPoint(2, 4);
    QTest::newRow("2/3") << ViewTransform(2, 3) << QPointF(1, 2) << QPoint(1, 3);
    QTest::newRow("100%") << ViewTransform() << QPointF(299, 7.5) << QPoint(299, 7);
    // A move held outside the widget reports beyond the picture, as at 100%.
    QTest::newRow("left of the picture") << x4 << QPointF(-1, -4) << QPoint(-1, -1);
}

void tst_ViewTransform::pixelUnderPointer()
{
    QFETCH(ViewTransform, view);
    QFETCH(QPointF, widget);
    QTEST(view.toPicture(widget), "picture");
}

// Sizes round up, so that a partly covered last widget pixel still belongs to the widget. At 150%,
// 301 x 3 is 451.5 x 4.5 and becomes 452 x 5.
void tst_ViewTransform::widgetSize_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("widget");

    QTest::newRow("100%") << ViewTransform() << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("400%") << ViewTransform(4, 1) << QSize(300, 200) << QSize(1200, 800);
    QTest::newRow("150%, odd") << ViewTransform(3, 2) << QSize(301, 3) << QSize(452, 5);
    // 300/16 is 18.75 and 200/16 is 12.5, hence 19 x 13.
    QTest::newRow("1/16, a part pixel") << ViewTransform(1, 16) << QSize(300, 200) << QSize(19, 13);
    QTest::newRow("1/16 of one pixel") << ViewTransform(1, 16) << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("3200% of 6000")
        << ViewTransform(32, 1) << QSize(6000, 6000) << QSize(192000, 192000);
}

void tst_ViewTransform::widgetSize()
{
    QFETCH(ViewTransform, view);
    QFETCH(QSize, picture);
    QTEST(view.toWidget(picture), "widget");
}

// QRect's right and bottom are inclusive, so the far side comes from the edge after the last
// pixel, less one. For area at 400% the right side is (41 + 1) * 4 - 1 = 167; scaling 41 itself
// would give 164 and cut the last block short.
void tst_ViewTransform::widgetRect_data()
{
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("widget");

    const QRect area(QPoint(10, 20), QPoint(41, 31));
    QTest::newRow("100%") << ViewTransform() << area << area;
    QTest::newRow("400%") << ViewTransform(4, 1) << area << QRect(QPoint(40, 80), QPoint(167, 127));
    QTest::newRow("50%") << ViewTransform(1, 2) << area << QRect(QPoint(5, 10), QPoint(20, 15));
    QTest::newRow("150%") << ViewTransform(3, 2) << area << QRect(QPoint(15, 30), QPoint(62, 47));
    // A side one picture pixel wide stays at least one widget pixel wide.
    QTest::newRow("1/16, one side")
        << ViewTransform(1, 16) << QRect(35, 20, 1, 12) << QRect(2, 1, 1, 1);
    QTest::newRow("400%, one pixel")
        << ViewTransform(4, 1) << QRect(2, 3, 1, 1) << QRect(8, 12, 4, 4);
    // Widget positions stop at a quarter of the int range, so that their sums stay ints.
    constexpr int last = std::numeric_limits<int>::max();
    QTest::newRow("100%, to the last int")
        << ViewTransform() << QRect(QPoint(0, 0), QPoint(last, 0))
        << QRect(QPoint(0, 0), QPoint(last / 4, 0));
    // Left and right both run into the upper limit, while the rows show that negative positions
    // scale as usual: the top is -2 * 32 = -64 and the bottom (-1 + 1) * 32 - 1 = -1.
    QTest::newRow("3200%, at the last int")
        << ViewTransform(32, 1) << QRect(QPoint(last - 1, -2), QPoint(last, -1))
        << QRect(QPoint(last / 4, -64), QPoint(last / 4, -1));
}

void tst_ViewTransform::widgetRect()
{
    QFETCH(ViewTransform, view);
    QFETCH(QRect, picture);
    QTEST(view.toWidget(picture), "widget");
}

// Goes both ways for each widget column: column to picture pixel, then that pixel back to its
// block, which must contain the column. This is what makes a press land on the pixel that is seen
// there.
void tst_ViewTransform::blocksTileTheWidget()
{
    // From 100% up, the widget pixels a picture pixel maps to are exactly those that report it.
    for (const ViewTransform view : ZoomSteps) {
        // Below 100% several picture pixels share one widget pixel, so blocks cannot tile the
        // widget.
        if (view.scale() < 1)
            continue;
        // The width is rounded up, so at 150% the 97 pixels take 146 columns, and the last one,
        // 145, must still report pixel 96 and not 97.
        const QSize widget = view.toWidget(QSize(97, 1));
        for (int s = 0; s < widget.width(); ++s) {
            const QPoint pixel = view.toPicture(QPointF(s, 0));
            QVERIFY(pixel.x() >= 0 && pixel.x() < 97);
            const QRect block = view.toWidget(QRect(pixel, QSize(1, 1)));
            QVERIFY2(s >= block.left() && s <= block.right(),
                     qPrintable(QStringLiteral("%1/%2 at %3")
                                    .arg(view.numerator())
                                    .arg(view.denominator())
                                    .arg(s)));
            QCOMPARE(block.left(), view.edge(pixel.x()));
        }
    }
}

// The picture part computed for an exposed widget part must hold the pixel under each exposed
// column and under the bottom right corner. Were it smaller, a partial repaint would lack source
// pixels at its rim.
void tst_ViewTransform::exposedPartNeedsItsPixels()
{
    for (const ViewTransform view : ZoomSteps) {
        const QRect exposed(7, 3, 13, 5);
        const QRect needed = view.toPicture(exposed);
        for (int s = exposed.left(); s <= exposed.right(); ++s)
            QVERIFY(needed.contains(view.toPicture(QPointF(s, exposed.top())).x(), needed.top()));
        QVERIFY(needed.contains(view.toPicture(QPointF(exposed.right(), exposed.bottom()))));
    }
}

// The device column is the step times the ratio. At a fractional ratio, steps from 100% up are
// rounded to a whole number of device pixels, and the widget column is that result divided by the
// ratio again. At whole ratios nothing is rounded, so 150% at ratio 3 stays 9/2.
void tst_ViewTransform::onScaledScreens_data()
{
    QTest::addColumn<ViewTransform>("step");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<ViewTransform>("device");
    QTest::addColumn<ViewTransform>("widget");

    const ViewTransform actual;
    const ViewTransform x4(4, 1);
    QTest::newRow("plain screen") << ViewTransform(3, 2) << 1.0 << ViewTransform(3, 2)
                                  << ViewTransform(3, 2);
    QTest::newRow("2, 100%") << actual << 2.0 << ViewTransform(2, 1) << actual;
    QTest::newRow("2, 150%") << ViewTransform(3, 2) << 2.0 << ViewTransform(3, 1)
                             << ViewTransform(3, 2);
    QTest::newRow("2, 50%: one device pixel each")
        << ViewTransform(1, 2) << 2.0 << actual << ViewTransform(1, 2);
    QTest::newRow("3, 150%: as uneven as on a plain screen")
        << ViewTransform(3, 2) << 3.0 << ViewTransform(9, 2) << ViewTransform(3, 2);
    // 1 * 1.25 rounds to 1 device pixel, which is 1 / 1.25 = 4/5 of a widget pixel.
    QTest::newRow("1.25, 100%") << actual << 1.25 << actual << ViewTransform(4, 5);
    QTest::newRow("1.25, 400%") << x4 << 1.25 << ViewTransform(5, 1) << x4;
    // Steps below 100% keep their exact product, here 2/3 * 5/4 = 5/6.
    QTest::newRow("1.25, 2/3") << ViewTransform(2, 3) << 1.25 << ViewTransform(5, 6)
                               << ViewTransform(2, 3);
    QTest::newRow("1.5, 100%: a half rounds up")
        << actual << 1.5 << ViewTransform(2, 1) << ViewTransform(4, 3);
    QTest::newRow("1.5, 150%") << ViewTransform(3, 2) << 1.5 << ViewTransform(2, 1)
                               << ViewTransform(4, 3);
    // 3 * 1.5 = 4.5 rounds up to 5, and 5 / 1.5 = 10/3.
    QTest::newRow("1.5, 300%") << ViewTransform(3, 1) << 1.5 << ViewTransform(5, 1)
                               << ViewTransform(10, 3);
    QTest::newRow("1.5, 2/3") << ViewTransform(2, 3) << 1.5 << actual << ViewTransform(2, 3);
}

void tst_ViewTransform::onScaledScreens()
{
    QFETCH(ViewTransform, step);
    QFETCH(double, ratio);
    QTEST(deviceView(step, ratio), "device");
    QTEST(widgetView(step, ratio), "widget");
}

// Covers each zoom step at ratios beyond the table above. From 100% up a picture pixel must take a
// whole number of device pixels, so that blocks come out equally wide.
void tst_ViewTransform::wholeDevicePixelsAtFractionalRatios()
{
    for (const double ratio : {1.25, 1.5, 1.75, 2.5}) {
        for (const ViewTransform step : ZoomSteps) {
            const ViewTransform device = deviceView(step, ratio);
            if (step.scale() >= 1)
                QCOMPARE(device.denominator(), 1);
            // Rounding moves the device scale by at most 0.5, which is 0.5 / ratio in widget
            // terms. 100% at ratio 1.5 reaches that limit exactly, 2 / 1.5 - 1 = 0.5 / 1.5, so the
            // small tolerance absorbs floating-point error.
            QVERIFY(std::abs(device.scale() / ratio - step.scale()) <= 0.5 / ratio + 1e-9);
        }
    }
}

// Plain arithmetic needs no application object.
QTEST_APPLESS_MAIN(tst_ViewTransform)
#include "tst_viewtransform.moc"
