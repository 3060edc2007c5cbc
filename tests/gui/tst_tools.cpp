#include "frmmap.h"
#include "frmmaparealist.h"
#include "frmmapnewarea.h"
#include "inifile.h"
#include "maptest.h"
#include "pictureoverlay.h"
#include "recovery.h"
#include "skincode.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

QStringList corners(int area)
{
    return {Rects[area][Col::X1], Rects[area][Col::Y1], Rects[area][Col::X2], Rects[area][Col::Y2]};
}

QString allCode()
{
    return QString(HeaderLines() + ImageLine() + AreaLines()).replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

class tst_Tools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolsShownAndMirrored();
    void dragDrawsAsTwoPresses_data();
    void dragDrawsAsTwoPresses();
    void escapeGivesUpBand();
    void adjustGestures_data();
    void adjustGestures();
    void choosingFollowsList();
    void altPressStepsThroughOverlaps();
    void hoverNamesArea();
    void keysAreThePicturesOwn();

private:
    /// A widget position on the picture surface for a picture pixel at the current zoom.
    QPoint at(QPoint pixel) const;
    void adjust();

    frmMap *map = nullptr;
};

void tst_Tools::init()
{
    QFile::remove(ConfigPath());
    RemoveRecovery(RecoveryFolder());
    ResetMapData();
    map = &showMap();
    map->resize(900, 700);
    showPlainPicture(map->picPic, {300, 200}, QColor(20, 40, 60));
    MapInfo[0] = u"/pictures/bg.jpg"_s;
    MapInfo[1] = u"bg.jpg"_s;
    MapInfo[2] = u"skinner"_s;
    map->document().rebuildCode();
    map->document().opened();
    map->activateWindow();
    QVERIFY(waitActive(map));
    QVERIFY(drawNamedArea({10, 10}, {60, 40}, u"main"_s));
    QVERIFY(drawNamedArea({70, 30}, {40, 20}, u"profbox"_s));  // from its lower right
    QVERIFY(drawNamedArea({100, 100}, {100, 100}, u"play"_s)); // zero size
    QVERIFY(waitActive(map));
}

void tst_Tools::cleanup()
{
    Unload<frmMapAreaList>();
    Unload<frmMapNewArea>();
    Unload<frmMap>();
}

QPoint tst_Tools::at(QPoint pixel) const
{
    const QRect block = map->picPic->view().toWidget(QRect(pixel, QSize(1, 1)));
    return block.topLeft() + QPoint(block.width() / 2, block.height() / 2);
}

void tst_Tools::adjust()
{
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_A);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
}

void tst_Tools::toolsShownAndMirrored()
{
    QVERIFY(map->picToolBar->isVisible());
    auto *draw = map->picToolBar->findChild<QToolButton *>(u"cmdDrawAreas"_s);
    auto *adjusting = map->picToolBar->findChild<QToolButton *>(u"cmdAdjustAreas"_s);
    QVERIFY(draw && adjusting);
    QCOMPARE(draw->text(), u"Draw Areas"_s);
    QVERIFY(draw->isChecked());
    QVERIFY(map->mnuEditDrawAreas->isChecked());
    QTest::mouseClick(adjusting, Qt::LeftButton);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
    QVERIFY(!draw->isChecked());
    map->mnuEditDrawAreas->trigger();
    QVERIFY(draw->isChecked() && !adjusting->isChecked());
}

void tst_Tools::dragDrawsAsTwoPresses_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("zoom");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 1;
    QTest::newRow("middle") << Qt::MiddleButton << 1;
    QTest::newRow("left, 400%") << Qt::LeftButton << 4;
}

void tst_Tools::dragDrawsAsTwoPresses()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, zoom);
    map->picPic->setView(ViewTransform(zoom, 1));
    const QPoint from = at({120, 60});
    const QPoint to = at({90, 80});
    QTest::mousePress(map->picPic, button, {}, from);
    QTest::mouseMove(map->picPic, from + QPoint(QApplication::startDragDistance(), 0));
    QTest::mouseMove(map->picPic, to);
    QTest::mouseRelease(map->picPic, button, {}, to);
    auto *dialog = Loaded<frmMapNewArea>();
    QVERIFY(waitActive(dialog));
    QCOMPARE(RectCount, 4);
    QCOMPARE(corners(4), (QStringList{u"120"_s, u"60"_s, u"90"_s, u"80"_s}));
    typeHotspot(dialog, u"quit"_s);
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_Return);
    QTRY_VERIFY(map->isEnabled());
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QVERIFY(!map->Drawing);

    // A click on one spot keeps the two-press way.
    QTest::mouseClick(map->picPic, button, {}, at({5, 5}));
    QVERIFY(map->Drawing);
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());
}

void tst_Tools::escapeGivesUpBand()
{
    const QString readout = map->lblMap[1]->text();
    const std::int32_t color = RectColor;
    const MapShot before = MapShot::now();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(150, 150));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 180),
                     map->picPic->mapToGlobal(QPointF(200, 180)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(map->picPic, &move);
    QCOMPARE(map->picPic->drawingCount(), 4);
    QTest::keyClick(map->picPic, Qt::Key_Escape);
    QVERIFY(!map->Drawing);
    QCOMPARE(map->picPic->drawingCount(), 3);
    QCOMPARE(map->lblMap[1]->text(), readout);
    QCOMPARE(RectColor, color);
    QVERIFY(MapShot::now() == before);
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(210, 190));
    QVERIFY(map->Drawing); // a first corner again, no area
    QVERIFY(!Loaded<frmMapNewArea>()->isVisible());
}

void tst_Tools::adjustGestures_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("result"); // area 2's corners afterwards
    QTest::addColumn<QString>("step");

    for (const int zoom : {1, 4}) {
        const QByteArray z = zoom == 1 ? "" : ", 400%";
        QTest::newRow("move" + z) << zoom << u"drag 50,25 57,22"_s
                                  << QStringList{u"77"_s, u"27"_s, u"47"_s, u"17"_s}
                                  << u"Move Areas"_s;
        QTest::newRow("move past the edge" + z)
            << zoom << u"drag 50,25 -20,-5"_s << QStringList{u"30"_s, u"10"_s, u"0"_s, u"0"_s}
            << u"Move Areas"_s;
        // Area 2 was drawn from its lower right: its right side is in X1.
        QTest::newRow("resize right side" + z)
            << zoom << u"handle 71,25 +8,+40"_s << QStringList{u"78"_s, u"30"_s, u"40"_s, u"20"_s}
            << u"Resize Area"_s;
        QTest::newRow("resize to zero" + z)
            << zoom << u"handle 39,19 +90,+50"_s << QStringList{u"70"_s, u"30"_s, u"70"_s, u"30"_s}
            << u"Resize Area"_s;
    }
    QTest::newRow("nudges") << 1 << u"keys Right Right Down"_s
                            << QStringList{u"72"_s, u"31"_s, u"42"_s, u"21"_s} << u"Move Areas"_s;
    QTest::newRow("Shift nudge") << 1 << u"keys Shift+Left"_s
                                 << QStringList{u"60"_s, u"30"_s, u"30"_s, u"20"_s}
                                 << u"Move Areas"_s;
    QTest::newRow("Alt nudge resizes")
        << 4 << u"keys Alt+Right Alt+Up"_s << QStringList{u"71"_s, u"29"_s, u"40"_s, u"20"_s}
        << u"Resize Area"_s;
    QTest::newRow("delete") << 1 << u"keys Delete"_s
                            << QStringList{u"100"_s, u"100"_s, u"100"_s, u"100"_s}
                            << u"Delete Area"_s;
}

void tst_Tools::adjustGestures()
{
    QFETCH(int, zoom);
    QFETCH(QString, gesture);
    QFETCH(QString, step);
    map->picPic->setView(ViewTransform(zoom, 1));
    adjust();
    const MapShot before = MapShot::now();
    const QString beforeTitle = map->windowTitle();
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, at({50, 25}));
    QCOMPARE(map->document().chosen(), QList<int>{2});

    const QStringList words = gesture.split(u' ');
    const auto point = [](const QString &text) {
        const QStringList xy = text.split(u',');
        return QPoint(xy[0].toInt(), xy[1].toInt());
    };
    if (words[0] == u"drag") {
        QTest::mousePress(map->picPic, Qt::LeftButton, {}, at(point(words[1])));
        QTest::mouseMove(map->picPic, at(point(words[1]) + QPoint(1, 1)));
        QTest::mouseMove(map->picPic, at(point(words[2])));
        QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, at(point(words[2])));
    } else if (words[0] == u"handle") {
        // Pressed just beyond the side, on its handle, then moved by whole picture pixels.
        const QPoint from = at(point(words[1]));
        const QPoint by = point(words[2]) * zoom;
        QTest::mousePress(map->picPic, Qt::LeftButton, {}, from);
        QTest::mouseMove(map->picPic, from + by / 2);
        QTest::mouseMove(map->picPic, from + by);
        QTest::mouseRelease(map->picPic, Qt::LeftButton, {}, from + by);
    } else {
        for (const QString &key : words.mid(1)) {
            const QKeySequence sequence(key);
            QTest::keyClick(map->picPic, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }

    QTEST(corners(2), "result");
    QCOMPARE(map->txtMap->toPlainText(), allCode());
    QCOMPARE(map->document().undoStack()->undoText(), step);
    QCOMPARE(map->document().undoStack()->count(), 4); // three areas, then this one step
    QVERIFY(map->windowTitle().endsWith(u'*') || map->windowTitle().contains(u"*"_s));
    QVERIFY(HasRecovery(RecoveryFolder()));
    const MapShot after = MapShot::now();
    QCOMPARE(map->picPic->drawingCount(), int(RectCount));

    map->document().undoStack()->undo();
    QVERIFY(MapShot::now() == before);
    QCOMPARE(map->windowTitle(), beforeTitle);
    map->document().undoStack()->redo();
    QVERIFY(MapShot::now() == after);
}

void tst_Tools::choosingFollowsList()
{
    adjust();
    QTest::keyClick(map, Qt::Key_F4);
    frmMapAreaList *list = Loaded<frmMapAreaList>();
    QVERIFY(list && QTest::qWaitForWindowExposed(list));
    map->activateWindow();
    QVERIFY(waitActive(map));

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(20, 15));
    QCOMPARE(list->chosenAreas(), QList<int>{1});
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QCOMPARE(list->chosenAreas(), (QList<int>{1, 3}));
    QCOMPARE(map->document().chosen(), (QList<int>{1, 3}));
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 15));
    QCOMPARE(list->chosenAreas(), QList<int>{3});

    list->lstAreas->topLevelItem(1)->setSelected(true);
    QCOMPARE(map->document().chosen(), (QList<int>{2, 3}));
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(250, 150)); // on no area
    QCOMPARE(map->document().chosen(), QList<int>{});
    QCOMPARE(list->chosenAreas(), QList<int>{});

    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(20, 15));
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_Escape);
    QCOMPARE(map->document().chosen(), QList<int>{});
}

void tst_Tools::altPressStepsThroughOverlaps()
{
    adjust();
    // Area 2 lies inside area 1 from 40,20 to 60,30: the smaller one first.
    QTest::mouseClick(map->picPic, Qt::LeftButton, {}, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{2});
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::AltModifier, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{1});
    QTest::mouseClick(map->picPic, Qt::LeftButton, Qt::AltModifier, QPoint(50, 25));
    QCOMPARE(map->document().chosen(), QList<int>{2});
}

void tst_Tools::hoverNamesArea()
{
    const auto *overlay = map->picPic->findChild<PictureOverlay *>();
    QVERIFY(overlay);
    QTest::mouseMove(map->picPic, QPoint(50, 25));
    QCOMPARE(overlay->label(), u"2 profbox"_s);
    QTest::mouseMove(map->picPic, QPoint(15, 35));
    QCOMPARE(overlay->label(), u"1 main"_s);
    QTest::mouseMove(map->picPic, QPoint(250, 150));
    QCOMPARE(overlay->label(), QString());
}

void tst_Tools::keysAreThePicturesOwn()
{
    map->txtMap->setFocus();
    QTest::keyClicks(map->txtMap, u"ad"_s);
    QVERIFY(map->txtMap->toPlainText().endsWith(u"ad"_s));
    QVERIFY(map->mnuEditDrawAreas->isChecked());
    map->picPic->setFocus();
    QTest::keyClick(map->picPic, Qt::Key_A);
    QVERIFY(map->mnuEditAdjustAreas->isChecked());
    QTest::keyClick(map->picPic, Qt::Key_D);
    QVERIFY(map->mnuEditDrawAreas->isChecked());
}

QTEST_MAIN(tst_Tools)
#include "tst_tools.moc"
