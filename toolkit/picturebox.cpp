#include "picturebox.h"

#include "toolkit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstring>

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
    transform = {};
    resize(stored.size());
    update();
    emit ViewChanged();
}

void PictureBox::setView(ViewTransform view)
{
    if (view == transform)
        return;
    transform = view;
    resize(transform.toWidget(stored.size()));
    update();
    emit ViewChanged();
}

void PictureBox::setPixelGrid(bool shown)
{
    if (grid == shown)
        return;
    grid = shown;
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
    update(transform.toWidget(rect));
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

namespace {

constexpr int GridFrom = 8; // times the natural size
constexpr int StripRows = 32;

} // namespace

void PictureBox::paintPicture(QPainter &painter, const QRect &exposed) const
{
    if (transform.isIdentity()) {
        painter.drawImage(exposed.topLeft(), stored, exposed);
        return;
    }
    if (!transform.magnifies()) {
        // Scaled from the one decoded copy; the clip keeps the work to the exposed part.
        painter.save();
        painter.setClipRect(exposed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), stored);
        painter.restore();
        return;
    }
    // Nearest pixel, sampled here rather than by the painter so that every widget pixel shows
    // exactly the picture pixel a press on it reports; a strip at a time keeps it small.
    const QRect target = exposed & rect();
    if (target.isEmpty())
        return;
    QVarLengthArray<int, 1024> columns(target.width());
    for (int i = 0; i < target.width(); ++i)
        columns[i] = transform.toPicture(QPointF(target.left() + i, 0)).x();
    QImage strip(target.width(), std::min(StripRows, target.height()), QImage::Format_RGB32);
    const qsizetype lineBytes = qsizetype(target.width()) * 4;
    for (int top = target.top(); top <= target.bottom(); top += strip.height()) {
        const int rows = std::min(strip.height(), target.bottom() + 1 - top);
        int sourceRow = -1;
        for (int r = 0; r < rows; ++r) {
            auto *out = reinterpret_cast<QRgb *>(strip.scanLine(r));
            const int y = transform.toPicture(QPointF(0, top + r)).y();
            if (y == sourceRow) {
                std::memcpy(out, strip.constScanLine(r - 1), lineBytes);
                continue;
            }
            sourceRow = y;
            const auto *in = reinterpret_cast<const QRgb *>(stored.constScanLine(y));
            for (int i = 0; i < target.width(); ++i)
                out[i] = in[columns[i]];
        }
        painter.drawImage(QPoint(target.left(), top), strip, QRect(0, 0, target.width(), rows));
    }
}

void PictureBox::paintGrid(QPainter &painter, const QRect &exposed) const
{
    if (!grid || transform.numerator() < GridFrom * transform.denominator())
        return;
    const QColor faint(128, 128, 128, 56);
    const QRect pixels = transform.toPicture(exposed);
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        const int edge = transform.edge(x);
        if (edge >= exposed.left() && edge <= exposed.right())
            painter.fillRect(edge, exposed.top(), 1, exposed.height(), faint);
    }
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const int edge = transform.edge(y);
        if (edge >= exposed.top() && edge <= exposed.bottom())
            painter.fillRect(exposed.left(), edge, exposed.width(), 1, faint);
    }
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only what was exposed: a rubber band's move repaints its old and new sides alone.
    for (const QRect &exposed : event->region()) {
        if (stored.isNull()) {
            painter.fillRect(exposed, palette().color(QPalette::Window));
            continue;
        }
        paintPicture(painter, exposed);
        paintGrid(painter, exposed);
    }
    const QRect bounds = transform.toPicture(event->rect());
    for (const Outline &outline : std::as_const(outlines)) {
        if (!outline.rect.intersects(bounds))
            continue;
        const QColor color(outline.color & 0xff, outline.color >> 8 & 0xff,
                           outline.color >> 16 & 0xff);
        // One widget pixel wide at every zoom, along the edges of the outlined pixels.
        for (const QRect &side : sides(transform.toWidget(outline.rect)))
            painter.fillRect(side, color);
    }
}

QPointF PictureBox::picturePosition(QPointF widget) const
{
    return transform.isIdentity() ? widget : QPointF(transform.toPicture(widget));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = picturePosition(event->position());
    emit MouseDown(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = picturePosition(event->position());
    emit MouseMove(VbButton(event->buttons()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = picturePosition(event->position());
    emit MouseUp(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                 float(p.y()));
}

void PictureBox::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A fine-grained wheel turns in fractions of a notch; each whole notch is one step.
    wheelTurned += event->angleDelta().y();
    const int steps = wheelTurned / QWheelEvent::DefaultDeltasPerStep;
    wheelTurned -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit ZoomWheel(steps, event->position());
    event->accept();
}
