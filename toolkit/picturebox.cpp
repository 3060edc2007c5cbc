#include "picturebox.h"

#include "toolkit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

namespace {

constexpr double Slack = 1.0 / 1024; // float error of a position scaled to device pixels

// How far origin lies from the first whole device pixel at or after it: in (-1, 0].
QPointF fractionOf(QPointF origin)
{
    return {origin.x() - std::ceil(origin.x() - Slack), origin.y() - std::ceil(origin.y() - Slack)};
}

// The device pixels that the widget pixels of rect touch, counted from the first whole device
// pixel of the widget.
QRect toDevice(const QRect &rect, double scale, QPointF fraction)
{
    const auto first = [scale](int s, double f) { return int(std::floor(s * scale + f + Slack)); };
    const auto last = [scale](int s, double f) {
        return int(std::ceil((s + 1) * scale + f - Slack)) - 1;
    };
    return QRect(QPoint(first(rect.left(), fraction.x()), first(rect.top(), fraction.y())),
                 QPoint(last(rect.right(), fraction.x()), last(rect.bottom(), fraction.y())));
}

// The widget pixels that cover the device pixels of rect; at a fractional ratio one more
// around, as the window system rounds a widget pixel's edges to device pixels its own way.
QRect fromDevice(const QRect &rect, double scale, QPointF fraction)
{
    const int margin = scale == std::floor(scale) ? 0 : 1;
    const auto first = [&](int d, double f) { return int(std::floor((d - f) / scale)) - margin; };
    const auto last = [&](int d, double f) {
        return int(std::ceil((d + 1 - f) / scale)) - 1 + margin;
    };
    return QRect(QPoint(first(rect.left(), fraction.x()), first(rect.top(), fraction.y())),
                 QPoint(last(rect.right(), fraction.x()), last(rect.bottom(), fraction.y())));
}

} // namespace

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
    displayed.clear();
    transform = {};
    ratio = devicePixelRatioF();
    showView();
}

void PictureBox::setView(ViewTransform view)
{
    if (view == transform)
        return;
    transform = view;
    showView();
}

void PictureBox::showView()
{
    unit = deviceView({}, ratio).numerator();
    shown = deviceView(transform, ratio);
    displayed = outlines; // all repainted
    resize(widgetSize(transform));
    update();
    emit ViewChanged();
}

// On a screen of another device pixel ratio the same step shows anew.
void PictureBox::takeScreen()
{
    const double now = devicePixelRatioF();
    if (now == ratio)
        return;
    ratio = now;
    showView();
}

bool PictureBox::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)
        takeScreen();
    return QWidget::event(event);
}

QSize PictureBox::widgetSize(ViewTransform step) const
{
    const QSize device = deviceView(step, ratio).toWidget(stored.size());
    if (ratio == 1 || device.isEmpty())
        return device;
    // At a fractional ratio the picture starts up to a device pixel inside the widget.
    const double spare = ratio == std::floor(ratio) ? 0 : 1;
    const auto side = [&](int d) { return int(std::ceil((d + spare) / ratio - Slack)); };
    return {side(device.width()), side(device.height())};
}

QPointF PictureBox::deviceFraction() const
{
    if (ratio == 1)
        return {};
    return fractionOf(QPointF(mapTo(window(), QPoint())) * ratio);
}

int PictureBox::handleSide() const
{
    return int(std::lround(HandleSize * ratio)) | 1;
}

QRegion PictureBox::widgetRegion(const QRegion &device) const
{
    if (ratio == 1)
        return device;
    const QPointF fraction = deviceFraction();
    QRegion widget;
    for (const QRect &rect : device)
        widget += fromDevice(rect, ratio, fraction);
    return widget;
}

void PictureBox::updateDevice(const QRegion &device)
{
    update(widgetRegion(device));
}

void PictureBox::setPixelGrid(bool visible)
{
    if (grid == visible)
        return;
    grid = visible;
    update();
}

void PictureBox::setDrawingsShown(bool visible)
{
    if (drawings == visible)
        return;
    drawings = visible;
    update();
}

QRegion PictureBox::paintOnDevice(QPainter &painter, const QRegion &exposed)
{
    // Painted in device pixels, from the first whole one inside the widget: wherever a
    // fractional ratio puts the widget's origin, every edge then falls on a device pixel's.
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF());
    const QPointF fraction = fractionOf(origin);
    painter.setWorldTransform(
        QTransform::fromTranslate(origin.x() - fraction.x(), origin.y() - fraction.y()) *
        device.inverted());
    QRegion onDevice;
    for (const QRect &rect : exposed)
        onDevice += toDevice(rect, device.m11(), fraction);
    return onDevice;
}

PictureBox::Pointer PictureBox::pointerOf(const QMouseEvent *event) const
{
    QPointF widget = event->position();
    if (ratio == 1) {
        const QPoint device(int(std::floor(widget.x())), int(std::floor(widget.y())));
        return {transform.isIdentity() ? widget : QPointF(transform.toPicture(widget)), device};
    }
    // Qt hands a child widget its position rounded to whole widget pixels, where the position
    // in the window stays exact; an event sent straight to the widget has both alike.
    const QPointF inWindow = event->scenePosition() - QPointF(mapTo(window(), QPoint()));
    if (std::abs(inWindow.x() - widget.x()) <= 0.5 && std::abs(inWindow.y() - widget.y()) <= 0.5)
        widget = inWindow;
    const QPointF fraction = deviceFraction();
    const auto pixel = [this](double s, double f) {
        return int(std::floor(s * ratio + f + Slack));
    };
    const QPoint device(pixel(widget.x(), fraction.x()), pixel(widget.y(), fraction.y()));
    return {QPointF(shown.toPicture(QPointF(device))), device};
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = pointerOf(event).picture;
    emit MouseDown(VbButton(event->button()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved();
    const QPointF p = pointerOf(event).picture;
    emit MouseMove(VbButton(event->buttons()), VbShift(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = pointerOf(event).picture;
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
