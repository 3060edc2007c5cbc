/*
 * Runs short scripts of drawing, wiping and scrolling on a PictureBox inside a smaller viewport.
 * At each "|" it checks that the screen matches a full repaint and, unless the box was scrolled,
 * that exactly the pixels whose colour changed were repainted. An event filter gathers the regions
 * of the box's paint events and is paused while a reference image is grabbed. The reference taken
 * at one "|" is the baseline for the next.
 */
#include "picturebox.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Blue is 100 everywhere, so no outline colour below (blue 0 or 255) matches a picture pixel
// and every pixel an outline covers or uncovers really changes colour.
QImage testPicture()
{
    QImage picture(120, 90, QImage::Format_RGB32);
    // The largest values are 119 * 2 = 238 and 89 * 2 = 178, so no channel overflows and no two
    // pixels share a colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 2, 100));
    return picture;
}

// Collects what the box repaints on its own, not what a grab renders.
class PaintRecorder : public QObject
{
public:
    QRegion painted;
    bool recording = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Regions add up over several paint events until the test resets them. The base class call
        // returns false, so the box still gets the event and paints.
        if (recording && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

QRegion differing(const QImage &a, const QImage &b)
{
    QRegion region;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

// The rectangles of a QRegion do not overlap, so adding up their areas counts each pixel once.
int area(const QRegion &region)
{
    int pixels = 0;
    for (const QRect &r : region)
        pixels += r.width() * r.height();
    return pixels;
}

} // namespace

class TestPictureBox : public QObject
{
    Q_OBJECT
private slots:
    void repaintsOnlyChangedPixels_data();
    void repaintsOnlyChangedPixels();
};

// Each step is "r x1 y1 x2 y2 colour" (DrawRect, colour in hex), "c" (Cls), "s x y" (scroll
// the picture so that x, y is at the viewport's corner) or "|": back to the event loop, then
// the display is read.
void TestPictureBox::repaintsOnlyChangedPixels_data()
{
    QTest::addColumn<QString>("steps");

    // The low byte of a colour is red, so ff0000 is blue. The trailing space keeps the last colour
    // apart from the "|" that the rows append.
    const QString areas = u"r 10 10 40 30 ff0000 r 50 10 80 40 ff0000 r 20 35 60 55 ff0000 "_s;
    QTest::newRow("overlapping outlines")
        << u"r 5 5 30 30 0000ff r 20 20 60 50 00ff00 r 25 10 28 70 ff00ff |"_s;
    // After the wipe the same outlines return before the display is read, so no pixel changes and
    // none may be repainted.
    QTest::newRow("the same outlines again")
        << u"r 5 5 30 30 0000ff r 20 20 60 50 00ff00 | c r 5 5 30 30 0000ff r 20 20 60 50 00ff00 |"_s;
    // Drawing the first outline again, corners swapped, puts it on top: only the crossings at 30,
    // 20 and 20, 30 change colour. The last step changes the same two pixels back.
    QTest::newRow("outline redrawn on top of another")
        << u"r 5 5 30 30 0000ff r 20 20 60 50 00ff00 | r 30 30 5 5 0000ff | r 20 20 60 50 00ff00 |"_s;
    QTest::newRow("colour changes")
        << u"r 5 5 30 30 0000ff r 20 20 60 50 00ff00 | c r 5 5 30 30 00ff00 r 20 20 60 50 00ff00 |"
           u" c r 5 5 30 30 ff0000 r 20 20 60 50 0000ff |"_s;
    // The drawing order changes but no colour does, so the expected repaint is empty.
    QTest::newRow("same colour over another outline")
        << u"r 5 5 30 30 00ff00 r 20 20 60 50 00ff00 | c r 20 20 60 50 00ff00 r 5 5 30 30 00ff00 |"_s;
    QTest::newRow("band crossing outlines")
        << u"c r 30 20 45 25 00ffff "_s + areas + u"| c r 30 20 70 45 00ffff "_s + areas +
               u"| c r 30 20 75 60 00ffff "_s + areas + u"| c r 30 20 10 5 00ffff "_s + areas +
               u"| c r 30 20 31 21 00ffff "_s + areas + u"|"_s;
    // The second band has the corners of the first outline in areas, which is drawn later and
    // hides it completely.
    QTest::newRow("band sharing a side with an outline")
        << u"c r 10 10 40 50 00ffff "_s + areas + u"| c r 10 10 40 30 00ffff "_s + areas +
               u"| c r 10 10 80 30 00ffff "_s + areas + u"|"_s;
    QTest::newRow("band past the picture's edge") << u"c r 60 50 100 80 00ffff "_s + areas +
                                                         u"| c r 60 50 130 100 00ffff "_s + areas +
                                                         u"|"_s;
    QTest::newRow("scrolling in between")
        << u"c r 30 20 70 45 00ffff "_s + areas + u"| s 25 20 | c r 30 20 100 80 00ffff "_s +
               areas + u"| s 0 0 | c r 30 20 50 30 00ffff "_s + areas + u"| s 40 30 |"_s;
    QTest::newRow("cleared") << u"c r 30 20 70 45 00ffff "_s + areas + u"| c |"_s;
}

void TestPictureBox::repaintsOnlyChangedPixels()
{
    QFETCH(QString, steps);

    // A viewport smaller than the picture, as the picture pane is.
    QWidget viewport;
    viewport.resize(90, 70);
    // Declared after its parent, so it is destroyed first and the viewport does not try to delete
    // an object on the stack.
    PictureBox box(&viewport);
    box.setPicture(testPicture());
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    // Lets the paints of the first showing finish before the recorder is installed.
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    box.installEventFilter(&recorder);
    const auto fullRepaint = [&] {
        recorder.recording = false;
        QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        recorder.recording = true;
        return image;
    };
    QImage before = fullRepaint();
    bool scrolled = false;

    const QStringList tokens = steps.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const QString &op = tokens[t];
        if (op == "r"_L1) {
            // The operands are the five tokens after "r". Adding 5 leaves t on the colour, and the
            // loop's own step moves to the next operation.
            box.DrawRect(QPointF(tokens[t + 1].toInt(), tokens[t + 2].toInt()),
                         QPointF(tokens[t + 3].toInt(), tokens[t + 4].toInt()),
                         tokens[t + 5].toInt(nullptr, 16));
            t += 5;
        } else if (op == "c"_L1) {
            box.Cls();
        } else if (op == "s"_L1) {
            // Scrolling moves the box the opposite way: "s 25 20" puts it at -25, -20.
            box.move(-tokens[t + 1].toInt(), -tokens[t + 2].toInt());
            scrolled = true;
            t += 2;
        } else {
            // Any other token fails here, so a mistyped script does not pass unnoticed.
            QCOMPARE(op, u"|"_s);
            // The comparison, then the repaint it asks for, each a posted event.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::sendPostedEvents();

            const QImage after = fullRepaint();
            // In the box's coordinates. With the box at -40, -30 the viewport covers 40, 30, 90 x
            // 70, which the 120 x 90 picture cuts to 80 x 60.
            const QRect visible = QRect(-box.pos(), viewport.size()) & box.rect();
            const QImage screen = viewport.screen()
                                      ->grabWindow(viewport.winId())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            for (int y = visible.top(); y <= visible.bottom(); ++y) {
                for (int x = visible.left(); x <= visible.right(); ++x) {
                    // The screen image starts at the viewport's corner, so box pixel 45, 35 is
                    // read at 5, 5 in that case.
                    const QPoint shown = QPoint(x, y) + box.pos();
                    if (screen.pixel(shown) != after.pixel(x, y))
                        QFAIL(qPrintable(
                            u"pixel %1, %2 differs from a full repaint after step %3"_s.arg(x)
                                .arg(y)
                                .arg(t)));
                }
            }
            // Scrolling repaints what it uncovers; otherwise exactly the changed pixels.
            if (!scrolled) {
                const QRegion painted = recorder.painted & visible;
                const QRegion changed = differing(before, after) & visible;
                // The exclusive or is empty only if both regions are equal, so a needless repaint
                // fails as well as a missed one.
                QVERIFY2((painted ^ changed).isEmpty(),
                         qPrintable(u"after step %1 %2 pixels were repainted, %3 changed"_s.arg(t)
                                        .arg(area(painted))
                                        .arg(area(changed))));
            }
            recorder.painted = QRegion();
            scrolled = false;
            // A grab covers the whole picture wherever the box is scrolled to, so this image also
            // serves as baseline after a scroll.
            before = after;
        }
    }
}

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
