/*
 * Exercises the ship palette with synthetic mouse and drag events: how it opens, what its nine
 * pictures show, which drops it takes and how its popup menu restacks Picture1. Positions are
 * written in twips and turned into pixels by px, while deliverDrop plays the window system's part
 * by sending drag events straight to a window handle. The rule behind the drop tests is that an
 * accepted picture lands at the drop point minus the offsets stored by the last left press on
 * Picture1.
 */
#include "frmmap.h"
#include "frmships.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Converts each axis with its own factor and rounds to the nearest pixel. At 15 twips per pixel,
// (240, 840) becomes (16, 56). Sizes are passed through it as points too.
QPoint px(const QWidget *widget, QPointF twips)
{
    return {qRound(twips.x() / TwipsPerPixelX(widget)), qRound(twips.y() / TwipsPerPixelY(widget))};
}

struct Delivery
{
    bool moveAccepted = false;
    bool dropAccepted = false;
};

/// Enter, move and drop at a point of a window, as the window system hands a drag to it;
/// the drop is delivered even where the move was refused.
Delivery deliverDrop(QWidget *window, QPoint at, const QMimeData *data)
{
    // The events go to the native window handle rather than to a widget, so Qt finds the child
    // under the point as in a real drag. The window must have been shown, since a widget without a
    // native window has no handle.
    QWindow *handle = window->windowHandle();
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // The move starts from the answer given on entering, so a target that leaves the move event
    // untouched is still reported with its earlier answer.
    move.setAccepted(enter.isAccepted());
    QCoreApplication::sendEvent(handle, &move);
    QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    return {move.isAccepted(), drop.isAccepted()};
}

// Qt keeps sibling widgets in the parent's child list from bottom to top: raising one moves it to
// the end, lowering it to the front. Picking the pictures out of that list therefore gives their
// stacking order, lowest first.
QList<ShipPicture *> stackingOrder(const frmShips *palette)
{
    QList<ShipPicture *> order;
    for (QObject *child : palette->children())
        if (auto *picture = qobject_cast<ShipPicture *>(child))
            order.append(picture);
    return order;
}

} // namespace

class tst_frmShips : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so offsets,
    // positions and stacking don't carry over from one row to the next.
    void init();
    void cleanup();

    void window();
    void pictures_data();
    void pictures();
    void picturesCoverLabels();
    void pressOffsets_data();
    void pressOffsets();
    void drop_data();
    void drop();
    void dropChangesNothing_data();
    void dropChangesNothing();
    void foreignDrops_data();
    void foreignDrops();
    void popup_data();
    void popup();
    void stacking_data();
    void stacking();
    void opening();

private:
    ShipPicture *picture(const QString &name) const
    {
        return palette->findChild<ShipPicture *>(name);
    }
    /// A left press on a picture (the drag starts and, offscreen, ends at once), the window
    /// system's drop at a point of a window, then the release.
    Delivery drag(ShipPicture *picture, QPoint pressTwips, QWidget *target, QPoint at);
    Delivery dragOnPalette(ShipPicture *picture, QPoint pressTwips, QPoint dropTwips)
    {
        return drag(picture, pressTwips, palette, px(palette, dropTwips));
    }
    void verifyAtHome(const QStringList &except = {});

    // Not owned here: the form comes and goes through Form and Unload. A test that unloads it has
    // to fetch the pointer again before using the helpers.
    frmShips *palette = nullptr;
    // Top-left corners in twips, in the order of pictures(), so Picture3 starts at homes[2].
    const QList<QPoint> homes{{240, 840},  {960, 840},   {1680, 840},  {2400, 840}, {240, 2040},
                              {960, 2040}, {1680, 2040}, {2400, 2040}, {3120, 1320}};
};

Delivery tst_frmShips::drag(ShipPicture *picture, QPoint pressTwips, QWidget *target, QPoint at)
{
    const QPoint press = px(picture, pressTwips);
    QTest::mousePress(picture, Qt::LeftButton, {}, press);
    // Asked for separately because the drag begun by the press is already over. The pointer owns
    // the data and keeps it alive until the drop has been delivered.
    const std::unique_ptr<QMimeData> data(palette->dragData(picture));
    const Delivery delivery = deliverDrop(target, at, data.get());
    QTest::mouseRelease(picture, Qt::LeftButton, {}, press);
    return delivery;
}

// A failed QCOMPARE returns from this helper alone; the calling test is marked as failed but
// carries on with its next line.
void tst_frmShips::verifyAtHome(const QStringList &except)
{
    for (int i = 0; i < 9; ++i) {
        const ShipPicture *shown = palette->pictures()[i];
        if (!except.contains(shown->objectName()))
            QCOMPARE(shown->pos(), px(palette, homes[i]));
    }
}

void tst_frmShips::init()
{
    palette = &Form<frmShips>();
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
}

void tst_frmShips::cleanup()
{
    Unload<frmShips>();
    palette = nullptr;
}

void tst_frmShips::window()
{
    QCOMPARE(palette->objectName(), u"frmShips"_s);
    QCOMPARE(palette->windowTitle(), u"ShipSets"_s);
    const QPoint size = px(palette, {3915, 2850});
    const QRect client(px(palette, {1995, 1035}), QSize(size.x(), size.y()));
    QCOMPARE(palette->geometry(), client);
    QCOMPARE(palette->minimumSize(), client.size());
    QCOMPARE(palette->maximumSize(), client.size());
    const Qt::WindowFlags flags = palette->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!palette->mnuPopUp->isVisible());
    QCOMPARE(palette->mnuFront->text(), u"Send to &Front"_s);
    QCOMPARE(palette->mnuBack->text(), u"Send to &Back"_s);
    QCOMPARE(palette->DragOffsetX, 0);
    QCOMPARE(palette->DragOffsetY, 0);
    QVERIFY(!palette->PopupTarget);
}

void tst_frmShips::pictures_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 9; ++i)
        QTest::addRow("Picture%d", i + 1) << i;
}

void tst_frmShips::pictures()
{
    QFETCH(int, index);
    ShipPicture *shown = palette->pictures()[index];
    QCOMPARE(shown->objectName(), u"Picture%1"_s.arg(index + 1));
    const QPoint size = px(palette, {615, 615});
    QCOMPARE(shown->geometry(), QRect(px(palette, homes[index]), QSize(size.x(), size.y())));

    // The resource is an indexed 8-bit image of its own, shown unscaled at the top-left.
    const QImage &image = shown->image();
    QCOMPARE(image.size(), QSize(36, 36));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() > 1 && image.colorCount() <= 256);
    // Each row compares its image with the earlier ones, so the nine rows together cover every
    // pair.
    for (int other = 0; other < index; ++other)
        QVERIFY(palette->pictures()[other]->image() != image);

    const QImage grabbed = shown->grab().toImage();
    QCOMPARE(grabbed.copy(0, 0, 36, 36).convertToFormat(QImage::Format_RGB32),
             image.convertToFormat(QImage::Format_RGB32));
    // Pixel (38, 38) is past the 36-pixel image but, at 15 twips per pixel, inside the 41-pixel
    // picture (615 / 15), so it must show the plain window colour.
    QCOMPARE(grabbed.pixelColor(38, 38), palette->palette().window().color());
}

void tst_frmShips::picturesCoverLabels()
{
    // Dropped on the background just below the heading, Picture1 covers its start and the
    // first label, whatever the stacking order.
    QVERIFY(dragOnPalette(palette->Picture1, {300, 300}, {540, 420}).dropAccepted);
    // Setting the target by hand stands in for the right click that would have opened the menu.
    // Picture1 then lies below the other pictures, and the grab shows that it still covers the
    // labels.
    palette->PopupTarget = palette->Picture1;
    palette->mnuBack_Click();
    const QPoint at = px(palette, {240, 120});
    QCOMPARE(palette->Picture1->pos(), at);
    const QImage grabbed = palette->grab().toImage();
    QCOMPARE(grabbed.copy(at.x(), at.y(), 36, 36).convertToFormat(QImage::Format_RGB32),
             palette->Picture1->image().convertToFormat(QImage::Format_RGB32));
}

void tst_frmShips::pressOffsets_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPoint>("offsets");
    QTest::newRow("whole twips") << QPointF(300, 150) << QPoint(300, 150);
    // Both values end in a half and go to the even neighbour: 307.5 up to 308, 172.5 down to 172.
    // Rounding halves up would give 173 for the second.
    QTest::newRow("halves to even") << QPointF(307.5, 172.5) << QPoint(308, 172);
    QTest::newRow("corner") << QPointF(0, 0) << QPoint(0, 0);
}

void tst_frmShips::pressOffsets()
{
    QFETCH(QPointF, press);
    QFETCH(QPoint, offsets);
    // The fraction is kept and sent in a hand-made event, because QTest::mousePress takes whole
    // pixels. At 15 twips per pixel, 307.5 twips is 20.5 pixels.
    const QPointF local(press.x() / TwipsPerPixelX(palette), press.y() / TwipsPerPixelY(palette));
    QMouseEvent down(QEvent::MouseButtonPress, local, palette->Picture1->mapToGlobal(local),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(palette->Picture1, &down);
    QCOMPARE(QPoint(palette->DragOffsetX, palette->DragOffsetY), offsets);
    QVERIFY(!palette->mnuPopUp->isVisible());
    verifyAtHome();
}

// Each expected place is the drop point minus the offsets in force: (1500, 1200) less (300, 150)
// gives (1200, 1050). Without a press on Picture1 the offsets are zero, so the picture's corner
// lands on the drop point itself.
void tst_frmShips::drop_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<bool>("pressPicture1");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QPoint>("dropAt");
    QTest::addColumn<QPoint>("expected");

    // The point (1500, 1200) lies over Picture2 at its home, so Picture2 is moved off first.
    QTest::newRow("Picture1 to the background")
        << u"Picture1"_s << true << u"Picture2"_s << QPoint(1500, 1200) << QPoint(1200, 1050);
    QTest::newRow("Picture1 a few twips over itself")
        << u"Picture1"_s << true << QString() << QPoint(585, 1020) << QPoint(285, 870);
    QTest::newRow("Picture3 before any press of Picture1")
        << u"Picture3"_s << false << QString() << QPoint(1500, 1500) << QPoint(1500, 1500);
    QTest::newRow("Picture3 with the offsets of Picture1's press")
        << u"Picture3"_s << true << QString() << QPoint(1500, 1500) << QPoint(1200, 1350);
    QTest::newRow("Picture6 on Picture1")
        << u"Picture6"_s << false << QString() << QPoint(340, 1040) << QPoint(340, 1040);
    QTest::newRow("Picture8 on Picture1 with offsets")
        << u"Picture8"_s << true << QString() << QPoint(340, 1040) << QPoint(40, 890);
    QTest::newRow("Picture4 partly outside the client area")
        << u"Picture4"_s << true << QString() << QPoint(60, 2805) << QPoint(-240, 2655);
}

void tst_frmShips::drop()
{
    QFETCH(QString, dragged);
    QFETCH(bool, pressPicture1);
    QFETCH(QString, cleared);
    QFETCH(QPoint, dropAt);
    QFETCH(QPoint, expected);

    QStringList moved{dragged};
    if (!cleared.isEmpty()) {
        // This move has to come before Picture1 is pressed, while the offsets are still zero; the
        // press on the cleared picture doesn't set them. Done later, it would land 300 by 150
        // twips short of (3200, 2100).
        QVERIFY(dragOnPalette(picture(cleared), {300, 300}, {3200, 2100}).dropAccepted);
        QCOMPARE(picture(cleared)->pos(), px(palette, {3200, 2100}));
        moved << cleared;
    }
    ShipPicture *source = picture(dragged);
    const QPoint press(300, 150);
    if (pressPicture1 && source != palette->Picture1)
        QTest::mouseClick(palette->Picture1, Qt::LeftButton, {}, px(palette, press));

    const Delivery delivery = dragOnPalette(source, press, dropAt);
    QVERIFY(delivery.moveAccepted);
    QVERIFY(delivery.dropAccepted);
    QCOMPARE(source->pos(), px(palette, expected));
    QCOMPARE(source->size(), palette->Picture9->size());
    verifyAtHome(moved);
}

// These places refuse a drop: (1987, 1147) is the middle of Picture3, (1267, 1147) the middle of
// Picture2, and the last three rows aim at the heading and labels. Picture1 differs from the other
// pictures here, as drop_data has rows where it takes both itself and others.
void tst_frmShips::dropChangesNothing_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QPoint>("dropAt");

    QTest::newRow("Picture2 on Picture3") << u"Picture2"_s << QPoint(1987, 1147);
    QTest::newRow("Picture3 on itself") << u"Picture3"_s << QPoint(1987, 1147);
    QTest::newRow("Picture1 on Picture2") << u"Picture1"_s << QPoint(1267, 1147);
    QTest::newRow("Picture1 on Picture9") << u"Picture1"_s << QPoint(3400, 1500);
    QTest::newRow("Picture5 on the heading") << u"Picture5"_s << QPoint(500, 200);
    QTest::newRow("Picture9 on its label") << u"Picture9"_s << QPoint(3300, 1100);
    QTest::newRow("Picture1 on a ship label") << u"Picture1"_s << QPoint(400, 1800);
}

void tst_frmShips::dropChangesNothing()
{
    QFETCH(QString, dragged);
    QFETCH(QPoint, dropAt);
    const Delivery delivery = dragOnPalette(picture(dragged), {300, 150}, dropAt);
    QVERIFY(!delivery.moveAccepted);
    QVERIFY(!delivery.dropAccepted);
    verifyAtHome();
}

void tst_frmShips::foreignDrops_data()
{
    QTest::addColumn<bool>("fromOtherPalette");
    QTest::newRow("another palette's picture") << true;
    QTest::newRow("text") << false;
}

void tst_frmShips::foreignDrops()
{
    // The two points used below, bare background and Picture1, are places where the palette
    // accepts its own pictures, so a refusal comes from the data and not the place. The text row
    // carries the name of an existing picture, so a matching name must not be enough.
    QFETCH(bool, fromOtherPalette);
    frmShips other;
    // The caller owns what dragData returns. Declared after other, it is destroyed before the
    // palette it came from.
    const std::unique_ptr<QMimeData> data(fromOtherPalette ? other.dragData(other.Picture2)
                                                           : new QMimeData);
    if (!fromOtherPalette)
        data->setText(u"Picture2"_s);
    for (const QPoint at : {QPoint(1500, 1500), QPoint(300, 1000)}) {
        const Delivery delivery = deliverDrop(palette, px(palette, at), data.get());
        QVERIFY(!delivery.moveAccepted);
        QVERIFY(!delivery.dropAccepted);
    }
    verifyAtHome();
}

void tst_frmShips::popup_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");

    QTest::newRow("right on Picture1") << u"Picture1"_s << Qt::RightButton << true;
    QTest::newRow("middle on Picture1") << u"Picture1"_s << Qt::MiddleButton << true;
    QTest::newRow("right on Picture3") << u"Picture3"_s << Qt::RightButton << false;
    QTest::newRow("middle on Picture9") << u"Picture9"_s << Qt::MiddleButton << false;
}

void tst_frmShips::popup()
{
    QFETCH(QString, pressed);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);

    QTest::mousePress(picture(pressed), button, {}, QPoint(20, 10));
    QCOMPARE(palette->mnuPopUp->isVisible(), opens);
    QCOMPARE(palette->PopupTarget.data(),
             opens ? static_cast<QWidget *>(palette->Picture1) : nullptr);
    palette->mnuPopUp->close();
    QTest::mouseRelease(picture(pressed), button, {}, QPoint(20, 10));
    QCOMPARE(QPoint(palette->DragOffsetX, palette->DragOffsetY), QPoint(0, 0));
    verifyAtHome();
    const std::array<ShipPicture *, 9> created = palette->pictures();
    // pictures() is in creation order, which is also the untouched stacking order, so opening the
    // menu must not restack anything.
    QCOMPARE(stackingOrder(palette), QList<ShipPicture *>(created.begin(), created.end()));
}

void tst_frmShips::stacking_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("onTop");

    QTest::newRow("Send to Front") << QStringList{u"mnuFront"_s} << u"Picture1"_s;
    QTest::newRow("Send to Back") << QStringList{u"mnuBack"_s} << u"Picture2"_s;
    QTest::newRow("Send to Back, then Front")
        << QStringList{u"mnuBack"_s, u"mnuFront"_s} << u"Picture1"_s;
}

void tst_frmShips::stacking()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, onTop);

    for (const QString &command : commands) {
        QTest::mouseClick(palette->Picture1, Qt::RightButton, {}, QPoint(20, 10));
        QMenu *menu = palette->mnuPopUp;
        QVERIFY(menu->isVisible());
        QAction *action = menu->findChild<QAction *>(command);
        QVERIFY(action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
        const QList<ShipPicture *> order = stackingOrder(palette);
        QCOMPARE(command == u"mnuFront"_s ? order.last() : order.first(), palette->Picture1);
    }

    // Picture2 dropped over Picture1, so that the two overlap by half.
    QVERIFY(dragOnPalette(palette->Picture2, {0, 0}, {540, 1140}).dropAccepted);
    ShipPicture *top = picture(onTop);
    ShipPicture *below = top == palette->Picture1 ? palette->Picture2 : palette->Picture1;
    const QList<ShipPicture *> order = stackingOrder(palette);
    // Picture1 had right clicks alone, so the offsets are zero and Picture2 landed exactly at the
    // drop point, 300 twips right of and below Picture1. The drop itself must not restack: in two
    // of the rows Picture1 has to stay on top.
    QVERIFY(order.indexOf(top) > order.indexOf(below));

    const QRect overlap = top->geometry() & below->geometry();
    QVERIFY(!overlap.isEmpty());
    const QImage grabbed = palette->grab().toImage();
    int compared = 0;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
            const QPoint inTop = QPoint(x, y) - top->pos();
            const QPoint inBelow = QPoint(x, y) - below->pos();
            if (!top->image().rect().contains(inTop) || !below->image().rect().contains(inBelow))
                continue;
            const QColor topColor = top->image().pixelColor(inTop);
            if (topColor == below->image().pixelColor(inBelow))
                continue;
            QCOMPARE(grabbed.pixelColor(x, y), topColor);
            ++compared;
        }
    }
    QVERIFY(compared > 0);
    QCOMPARE(palette->childAt(overlap.center()), top);
}

void tst_frmShips::opening()
{
    Unload<frmShips>();
    frmMap &map = Form<frmMap>();
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));

    // The menu entry is disabled, and so is its shortcut.
    QVERIFY(!map.mnuviewShips->isEnabled());
    QTest::keyClick(&map, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!Loaded<frmShips>());

    map.mnuviewShips_Click();
    palette = Loaded<frmShips>();
    QVERIFY(palette);
    QVERIFY(palette->isVisible());
    QVERIFY(map.isEnabled());
    QVERIFY(!palette->isModal());
    QVERIFY(dragOnPalette(palette->Picture1, {300, 150}, {1500, 1500}).dropAccepted);

    // With the map active again, a second call has to bring the same palette forward. Picture1
    // keeps its moved place, (1500 - 300, 1500 - 150), so the form was not made anew.
    map.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&map));
    map.mnuviewShips_Click();
    QCOMPARE(Loaded<frmShips>(), palette);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(palette));
    QCOMPARE(palette->Picture1->pos(), px(palette, {1200, 1350}));

    // A drop on the map window's code pane changes nothing there or in the palette.
    const QString code = map.txtMap->toPlainText();
    const QPoint onCode = map.txtMap->mapTo(&map, map.txtMap->rect().center());
    QVERIFY(!drag(palette->Picture3, {300, 300}, &map, onCode).dropAccepted);
    QCOMPARE(map.txtMap->toPlainText(), code);
    QCOMPARE(palette->Picture3->pos(), px(palette, homes[2]));

    // Closing unloads the form, which is why the next opening starts over, with a zero offset and
    // the pictures at home.
    palette->close();
    QTRY_VERIFY(!Loaded<frmShips>());
    map.mnuviewShips_Click();
    palette = Loaded<frmShips>();
    QVERIFY(palette);
    QVERIFY(palette->isVisible());
    QCOMPARE(palette->DragOffsetX, 0);
    verifyAtHome();
    // cleanup unloads just the palette, so the map has to go here.
    Unload<frmMap>();
}

QTEST_MAIN(tst_frmShips)
#include "tst_frmships.moc"
