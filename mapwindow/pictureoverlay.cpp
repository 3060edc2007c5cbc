/*
 * Paints the handles and the label on a see-through child widget that lies over the picture.
 * setHandles and setLabel store what to show and request repaints of just the places the old and
 * new contents cover, while paintEvent works out the positions afresh from the picture's current
 * zoom. A zoom or scroll therefore needs a viewChanged call; a resize of the picture arrives
 * through the event filter.
 */
#include "pictureoverlay.h"

#include "areaediting.h"
#include "picturebox.h"

#include <QEvent>
#include <QPainter>

PictureOverlay::PictureOverlay(QWidget *picture) : QWidget(picture), picture(picture)
{
    setObjectName(QStringLiteral("pictureOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
}

namespace {

ViewTransform viewOf(const QWidget *picture)
{
    // The cast is unchecked, so the widget given to the constructor must be a PictureBox.
    return static_cast<const PictureBox *>(picture)->shownZoom();
}

} // namespace

QRect PictureOverlay::handlesBounds(const QRect &area) const
{
    QRect bounds;
    for (const QRect &handle : handleRects(area, viewOf(picture)))
        bounds |= handle;
    return bounds.adjusted(-1, -1, 1, 1);
}

void PictureOverlay::setHandles(const QList<QRect> &areas)
{
    if (areas == handleAreas)
        return;
    // The old places are marked before the list is replaced, or the former handles would stay on
    // screen.
    for (const QRect &area : std::as_const(handleAreas))
        update(handlesBounds(area));
    handleAreas = areas;
    for (const QRect &area : std::as_const(handleAreas))
        update(handlesBounds(area));
}

QRect PictureOverlay::labelRect() const
{
    if (labelText.isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const QSize size(metrics.horizontalAdvance(labelText) + 6, metrics.height() + 2);
    const QRect shown = viewOf(picture).toWidget(labelArea);
    // Above the area's upper left corner, or inside it where the picture ends above it.
    QPoint at(shown.left(), shown.top() - size.height() - 1);
    if (at.y() < 0)
        at.setY(shown.top() + 2);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires: a label 130 wide on an overlay 100 wide gets the limits 0 and 0 and starts at the
    // left edge.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - size.width())));
    return QRect(at, size);
}

void PictureOverlay::setLabel(const QString &text, const QRect &area)
{
    if (text == labelText && (text.isEmpty() || area == labelArea))
        return;
    update(labelRect());
    labelText = text;
    labelArea = area;
    update(labelRect());
}

void PictureOverlay::viewChanged()
{
    setGeometry(picture->rect());
    update();
}

void PictureOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ViewTransform view = viewOf(picture);
    for (const QRect &area : std::as_const(handleAreas)) {
        for (const QRect &handle : handleRects(area, view)) {
            painter.fillRect(handle, Qt::white);
            painter.setPen(Qt::black);
            // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
            // height, so a 7-pixel box is drawn as 6 to stay inside its fill.
            painter.drawRect(handle.adjusted(0, 0, -1, -1));
        }
    }
    if (const QRect box = labelRect(); !box.isEmpty()) {
        painter.fillRect(box, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, labelText);
    }
}

bool PictureOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picture && event->type() == QEvent::Resize)
        setGeometry(picture->rect());
    return QWidget::eventFilter(watched, event);
}
