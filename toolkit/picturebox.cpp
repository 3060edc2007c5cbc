#include "picturebox.h"

#include "toolkit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBox::setPicture(QImage picture)
{
    // One decoded copy, in the format the raster engine paints without converting.
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(palette().color(QPalette::Window));
        QPainter(&opaque).drawImage(0, 0, picture);
        stored = std::move(opaque);
    } else {
        picture.convertTo(QImage::Format_RGB32);
        stored = std::move(picture);
    }
    outlines.clear();
    resize(stored.size());
    update();
}

void PictureBox::PaintPicture()
{
    Cls();
}

namespace {

// The four one-pixel sides of an outline: what is painted, repainted and read back.
std::array<QRect, 4> sides(const QRect &r)
{
    return {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
            QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())};
}

} // namespace

// Whole rectangles, not their thin sides: a region of hundreds of one-pixel strips costs more to
// build and paint than the visible part of the picture, which is all Qt repaints of it.
void PictureBox::Cls()
{
    if (outlines.isEmpty())
        return;
    outlines.clear();
    update();
}

void PictureBox::DrawRect(QPointF corner1, QPointF corner2, std::int32_t color)
{
    const QPoint a = corner1.toPoint();
    const QPoint b = corner2.toPoint();
    const QRect rect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    for (qsizetype i = 0; i < outlines.size(); ++i) {
        if (outlines[i].rect == rect) {
            if (outlines[i].color == color && i == outlines.size() - 1)
                return;
            outlines.removeAt(i);
            break;
        }
    }
    outlines.append({rect, color});
    update(rect);
}

std::int32_t PictureBox::Point(int x, int y) const
{
    if (!stored.rect().contains(x, y))
        return -1;
    for (auto it = outlines.crbegin(); it != outlines.crend(); ++it) {
        for (const QRect &side : sides(it->rect)) {
            if (side.contains(x, y))
                return it->color;
        }
    }
    const QRgb pixel = stored.pixel(x, y);
    return std::int32_t(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only what was exposed: a rubber band's move repaints its old and new sides alone.
    for (const QRect &exposed : event->region()) {
        if (stored.isNull())
            painter.fillRect(exposed, palette().color(QPalette::Window));
        else
            painter.drawImage(exposed.topLeft(), stored, exposed);
    }
    const QRect bounds = event->rect();
    for (const Outline &outline : std::as_const(outlines)) {
        if (!outline.rect.intersects(bounds))
            continue;
        const QColor color(outline.color & 0xff, outline.color >> 8 & 0xff,
                           outline.color >> 16 & 0xff);
        for (const QRect &side : sides(outline.rect))
            painter.fillRect(side, color);
    }
    if (!marked.isEmpty())
        paintMarks(painter, bounds);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    emit MouseDown(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    emit MouseMove(VbButton(event->buttons()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    emit MouseUp(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                 float(p.y()));
}

void PictureBox::setMarks(const QList<std::pair<QPointF, QPointF>> &corners, std::int32_t color)
{
    QList<QRect> rects;
    for (const auto &[corner1, corner2] : corners) {
        const QPoint a = corner1.toPoint();
        const QPoint b = corner2.toPoint();
        rects.append(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
    }
    if (rects == marked && (color == markColor || rects.isEmpty()))
        return;
    for (const QRect &rect : std::as_const(marked))
        update(rect.adjusted(-1, -1, 1, 1));
    marked = std::move(rects);
    markColor = color;
    for (const QRect &rect : std::as_const(marked))
        update(rect.adjusted(-1, -1, 1, 1));
}

void PictureBox::paintMarks(QPainter &painter, const QRect &bounds) const
{
    const QColor color(markColor & 0xff, markColor >> 8 & 0xff, markColor >> 16 & 0xff);
    for (const QRect &mark : marked) {
        const QRect r = mark.adjusted(-1, -1, 1, 1);
        if (!r.intersects(bounds))
            continue;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 3), color);
        painter.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), color);
        painter.fillRect(QRect(r.left(), r.top(), 3, r.height()), color);
        painter.fillRect(QRect(r.right() - 2, r.top(), 3, r.height()), color);
    }
}
