/*
 * Shows which area would take the pointer while a skin is tried, and whether it is pressed.
 * pointAt and mousePressEvent look the area up with AreaTakenAt and hand it to take, which stores
 * it, marks the highlight for repainting and emits changed. The highlight's place is worked out
 * from areas and taken each time, so follow has to run whenever the areas, the zoom or the
 * picture's size change.
 */
#include "tryskinview.h"

#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

TrySkinView::TrySkinView(PictureBox *picture) : QWidget(picture), picture(picture)
{
    setObjectName(QStringLiteral("trySkin"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void TrySkinView::follow()
{
    areas = TableAreas();
    setGeometry(picture->rect());
    // take returns early when the same area stays under the pointer, though its rectangle may have
    // moved, so everything repaints here.
    update();
    pointAt(pointer, pointerInside);
}

QRect TrySkinView::highlight() const
{
    for (const NamedArea &area : areas) {
        if (area.number == taken) {
            const PixelCorners &c = area.corners;
            return picture->shownZoom().toWidget(
                QRect(QPoint(c.left(), c.top()), QPoint(c.right(), c.bottom())));
        }
    }
    return {};
}

void TrySkinView::paintEvent(QPaintEvent *)
{
    const QRect r = highlight();
    if (r.isEmpty())
        return;
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(down ? 150 : 70);
    painter.fillRect(r, fill);
    // Two lines, dark and light, so the highlight shows on any picture.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // A pen straddles its path: 2 wide and 1 in, it covers 0 to 2 from the edge, and the white
    // one, 2.5 in, covers 2 to 3.
    painter.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5));
}

void TrySkinView::pointAt(QPoint device, bool inside)
{
    pointer = device;
    pointerInside = inside;
    const int area =
        inside ? AreaTakenAt(areas, picture->deviceZoom().toPicture(QPointF(device))) : 0;
    // Leaving the areas with the button held drops the press, and coming back does not restore it.
    take(area, area != 0 && down);
}

void TrySkinView::take(int area, bool pressed)
{
    if (area == taken && pressed == down)
        return;
    // highlight reads taken, so the old place is marked before the change and the new one after
    // it.
    update(highlight().adjusted(-1, -1, 1, 1));
    taken = area;
    down = pressed;
    update(highlight().adjusted(-1, -1, 1, 1));
    setCursor(taken ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit changed();
}

void TrySkinView::mousePressEvent(QMouseEvent *event)
{
    pointer = picture->pointerOf(event).device;
    pointerInside = true;
    const int area = AreaTakenAt(areas, picture->deviceZoom().toPicture(QPointF(pointer)));
    take(area, area != 0);
}

void TrySkinView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so without this a quick second click
    // would not press.
    mousePressEvent(event);
}

void TrySkinView::mouseMoveEvent(QMouseEvent *event)
{
    pointAt(picture->pointerOf(event).device, rect().contains(event->position().toPoint()));
}

void TrySkinView::mouseReleaseEvent(QMouseEvent *event)
{
    down = false;
    pointAt(picture->pointerOf(event).device, rect().contains(event->position().toPoint()));
}

// The picture's keys edit areas; a try edits nothing.
void TrySkinView::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void TrySkinView::leaveEvent(QEvent *)
{
    if (!down)
        pointAt(pointer, false);
}

void TrySkinView::hideEvent(QHideEvent *)
{
    down = false;
    // Otherwise a later follow would look up an area at the old pointer position.
    pointerInside = false;
    take(0, false);
}
