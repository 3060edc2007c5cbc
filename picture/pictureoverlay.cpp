/*
 * Paints the handle squares of the chosen areas and one label over the picture. setHandles and
 * setLabel return early when nothing differs from what is shown, and otherwise mark the old and
 * new places for repainting. The squares are worked out anew at each paint, while the label's
 * place is kept in labelBox. A change of zoom reaches neither setter, so viewChanged has to be
 * called for it; a resize of the picture comes in through the event filter.
 */
#include "pictureoverlay.h"

#include "areaediting.h"
#include "picturebox.h"

#include <QEvent>
#include <QPainter>

PictureOverlay::PictureOverlay(PictureBox *picture) : QWidget(picture), picture(picture)
{
    setObjectName(QStringLiteral("pictureOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture->rect());
    // A child widget does not follow its parent's size by itself; eventFilter does it from the
    // picture's resize events.
    picture->installEventFilter(this);
}

namespace {

constexpr qsizetype MaxLayouts = 256;

// A scaled screen rounds a widget pixel's edges to device pixels its own way: the label's old
// and new places repaint a pixel around them.
QRect damageOf(const QRect &box)
{
    // An empty box stays empty: widened, a default QRect would become 2 by 2 pixels.
    return box.isEmpty() ? box : box.adjusted(-1, -1, 1, 1);
}

ViewTransform viewOf(const PictureBox *picture)
{
    return picture->shownZoom();
}

} // namespace

QRegion PictureOverlay::handlesBounds(const QRect &area) const
{
    const PictureBox *surface = picture;
    QRect bounds;
    for (const QRect &handle : handleRects(area, surface->deviceZoom(), surface->handleSide()))
        bounds |= handle;
    return surface->widgetRegion(bounds.adjusted(-1, -1, 1, 1));
}

void PictureOverlay::setHandles(const QList<QRect> &areas)
{
    if (areas == handleAreas)
        return;
    // The old squares are found from the old list, so they are marked before it is replaced; this
    // holds only while the view is the one they were painted in.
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
    const QSize text = labelLayout.size().toSize();
    const QSize size(text.width() + 6, fontMetrics().height() + 2);
    const QRect shown = viewOf(picture).toWidget(labelArea);
    // Above the area's upper left corner, or inside it where the picture ends above it.
    QPoint at(shown.left(), shown.top() - size.height() - 1);
    // With the area's top at 10 and a label 17 high, y comes to -8, so the label goes to 12.
    if (at.y() < 0)
        at.setY(shown.top() + 2);
    // The inner max keeps the upper bound from falling below 0 when the label is wider than the
    // widget, as std::clamp needs. A label 60 wide for an area at 180 in a widget 200 wide moves
    // to 140.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - size.width())));
    return QRect(at, size);
}

void PictureOverlay::placeLabel()
{
    const QRect box = labelRect();
    if (box == labelBox)
        return;
    update(damageOf(labelBox));
    labelBox = box;
    update(damageOf(labelBox));
}

void PictureOverlay::setLabel(int area, const QString &hotspot, const QRect &pixels)
{
    if (area == labelNumber && (area == 0 || (hotspot == labelName && pixels == labelArea)))
        return;
    labelNumber = area;
    labelName = hotspot;
    labelArea = pixels;
    labelText = area == 0             ? QString()
                : labelName.isEmpty() ? QString::number(area)
                                      : QString::number(area) + u' ' + labelName;
    auto layout = layouts.constFind(labelText);
    if (layout == layouts.cend()) {
        // Clearing makes the iterator layout invalid; the insert below sets it again.
        if (layouts.size() >= MaxLayouts)
            layouts.clear();
        QStaticText text(labelText);
        text.prepare(QTransform(), font());
        layout = layouts.insert(labelText, text);
    }
    labelLayout = *layout;
    // A new text repaints even where the label stays.
    update(damageOf(labelBox));
    labelBox = {};
    placeLabel();
}

void PictureOverlay::viewChanged()
{
    setGeometry(picture->rect());
    labelBox = labelRect();
    update();
}

void PictureOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!handleAreas.isEmpty()) {
        // In device pixels, as the picture paints the outlines and finds the handle pressed.
        const PictureBox *surface = picture;
        const int side = surface->handleSide();
        const int line = surface->lineWidth();
        painter.save();
        PictureBox::paintOnDevice(painter);
        for (const QRect &area : std::as_const(handleAreas)) {
            for (const QRect &handle : handleRects(area, surface->deviceZoom(), side)) {
                painter.fillRect(handle, Qt::black);
                painter.fillRect(handle.adjusted(line, line, -line, -line), Qt::white);
            }
        }
        // Back to widget pixels, in which labelBox is measured.
        painter.restore();
    }
    if (!labelBox.isEmpty()) {
        // The border is filled inside the box: a pen's line straddles its edge on a scaled
        // screen and would leave half of it outside.
        painter.fillRect(labelBox, palette().color(QPalette::ToolTipText));
        painter.fillRect(labelBox.adjusted(1, 1, -1, -1), palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        const QSizeF text = labelLayout.size();
        painter.drawStaticText(QPointF(labelBox.left() + (labelBox.width() - text.width()) / 2,
                                       labelBox.top() + (labelBox.height() - text.height()) / 2),
                               labelLayout);
    }
}

void PictureOverlay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached layouts were prepared in the old font. labelLayout is a copy outside the
        // cache, so it is laid out again on its own, before placeLabel reads its size.
        layouts.clear();
        labelLayout.prepare(QTransform(), font());
        placeLabel();
    }
}

bool PictureOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picture && event->type() == QEvent::Resize) {
        setGeometry(picture->rect());
        placeLabel();
    }
    // The base returns false, so the picture still gets its own resize event.
    return QWidget::eventFilter(watched, event);
}
