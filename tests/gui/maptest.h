#pragma once

#include "frmmap.h"
#include "frmmapnewarea.h"
#include "guitest.h"
#include "mapdata.h"
#include "modalanswers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

/// Everything an undo step puts back, read from the program-wide data and the pane as shown.
struct MapShot
{
    RectTable rects;
    std::uint8_t count = 0;
    std::int32_t color = 0;
    QString code;

    static MapShot now()
    {
        return {Rects, RectCount, RectColor, Form<frmMap>().txtMap->toPlainText()};
    }
    bool operator==(const MapShot &) const = default;
};

inline bool waitActive(QWidget *window)
{
    return window && QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

/// Two presses on the picture; the New Area dialog that they open.
inline frmMapNewArea *drawArea(QPoint corner1, QPoint corner2)
{
    frmMap &map = Form<frmMap>();
    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, corner1);
    QTest::mouseClick(map.picPic, Qt::LeftButton, {}, corner2);
    frmMapNewArea *dialog = Loaded<frmMapNewArea>();
    return waitActive(dialog) ? dialog : nullptr;
}

/// Types name into the hotspot box in place of its text.
inline void typeHotspot(frmMapNewArea *dialog, const QString &name)
{
    QComboBox *box = dialog->cmbMapNewArea[4];
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, name);
}

/// Draws an area and names it with Enter in the hotspot box.
inline bool drawNamedArea(QPoint corner1, QPoint corner2, const QString &name)
{
    frmMapNewArea *dialog = drawArea(corner1, corner2);
    if (!dialog)
        return false;
    typeHotspot(dialog, name);
    QTest::keyClick(dialog->cmbMapNewArea[4], Qt::Key_Return);
    return !dialog->isVisible() && Form<frmMap>().isEnabled();
}
