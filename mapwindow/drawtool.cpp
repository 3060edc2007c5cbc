#include "drawtool.h"

#include "frmmap.h"

#include <QApplication>
#include <QKeyEvent>

void DrawTool::press(const PointerEvent &event)
{
    const bool first = !map.Drawing;
    map.picPic_MouseDown(event.button, event.shift, float(event.picture.x()),
                         float(event.picture.y()));
    // Only the first corner's press may go on as a drag.
    pressedButton = first && map.Drawing ? event.button : 0;
    pressedAt = event.widget;
    dragged = false;
}

void DrawTool::move(const PointerEvent &event)
{
    if (pressedButton != 0 && !dragged &&
        (event.widget - pressedAt).manhattanLength() >= QApplication::startDragDistance())
        dragged = true;
    map.picPic_MouseMove(event.button, event.shift, float(event.picture.x()),
                         float(event.picture.y()));
}

void DrawTool::release(const PointerEvent &event)
{
    // Tested as a bit, so another button's release does not end the drag.
    if (pressedButton == 0 || (event.button & pressedButton) == 0)
        return;
    pressedButton = 0;
    // A drag ends as a second press where it was let go; a click leaves the band to a press.
    if (dragged && map.Drawing)
        map.picPic_MouseDown(event.button, event.shift, float(event.picture.x()),
                             float(event.picture.y()));
}

bool DrawTool::key(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !map.Drawing)
        return false;
    pressedButton = 0;
    map.giveUpBand();
    return true;
}

void DrawTool::finish()
{
    // Drawing is left set: the band stays and waits for a second press.
    pressedButton = 0;
}

bool DrawTool::busy() const
{
    return map.Drawing;
}
