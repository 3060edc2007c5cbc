#include "drawtool.h"

#include "picturehost.h"

#include <QApplication>
#include <QKeyEvent>

void DrawTool::press(const PointerEvent &event)
{
    const bool first = !host.banding();
    host.pressBand(event.button, event.shift, event.picture);
    // Only the first corner's press may go on as a drag.
    pressedButton = first && host.banding() ? event.button : 0;
    pressedAt = event.widget;
    dragged = false;
}

void DrawTool::move(const PointerEvent &event)
{
    if (pressedButton != 0 && !dragged &&
        (event.widget - pressedAt).manhattanLength() >= QApplication::startDragDistance())
        dragged = true;
    host.moveBand(event.button, event.shift, event.picture);
}

void DrawTool::release(const PointerEvent &event)
{
    if (pressedButton == 0 || (event.button & pressedButton) == 0)
        return;
    pressedButton = 0;
    // A drag ends as a second press where it was let go; a click leaves the band to a press.
    if (dragged && host.banding())
        host.pressBand(event.button, event.shift, event.picture);
}

bool DrawTool::key(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !host.banding())
        return false;
    pressedButton = 0;
    host.giveUpBand();
    return true;
}

void DrawTool::finish()
{
    pressedButton = 0;
}

bool DrawTool::busy() const
{
    return host.banding();
}
