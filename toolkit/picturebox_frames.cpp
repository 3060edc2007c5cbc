#include "picturebox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

constexpr double AssumedRate = 60; // frames a second, where the screen reports none

/// Holds a window's repaints to one per display frame while the pointer moves over a picture
/// in it: a move comes every few milliseconds from a fast mouse, and the display shows a frame
/// of them. The first change after a frame's rest paints at once, a later one when the frame
/// since the last paint has passed, so that no move's result waits longer than a frame.
/// Only the update a change asks for is held: a repaint the window asks for at once, an expose
/// and any paint while the pointer rests go through as they come.
class FramePacer : public QObject
{
public:
    explicit FramePacer(QWidget *window) : QObject(window), window(window)
    {
        setObjectName(QStringLiteral("framePacer"));
        due->setSingleShot(true);
        due->setTimerType(Qt::PreciseTimer);
        connect(due, &QTimer::timeout, this, &FramePacer::paintNow);
        window->installEventFilter(this);
    }

    void pointerMoved() { moved.start(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window || event->type() != QEvent::UpdateRequest || passing)
            return false;
        const qint64 frame = frameNanoseconds();
        const bool moving = moved.isValid() && moved.nsecsElapsed() < frame;
        if (!moving || !painted.isValid() || painted.nsecsElapsed() >= frame) {
            due->stop();
            painted.start();
            return false;
        }
        if (!due->isActive()) {
            const auto wait = std::chrono::nanoseconds(frame - painted.nsecsElapsed());
            due->start(std::chrono::ceil<std::chrono::milliseconds>(wait));
        }
        return true;
    }

private:
    qint64 frameNanoseconds() const
    {
        const QScreen *screen = window->screen();
        const double rate =
            screen && screen->refreshRate() > 0 ? screen->refreshRate() : AssumedRate;
        return std::llround(1e9 / rate);
    }

    void paintNow()
    {
        painted.start();
        passing = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &request);
        passing = false;
    }

    QWidget *window;
    QTimer *due = new QTimer(this); // running while a paint waits for its frame
    QElapsedTimer painted;          // since the window last painted its changes
    QElapsedTimer moved;            // since the pointer last moved over the picture
    bool passing = false;
};

} // namespace

void PictureBox::pointerMoved()
{
    QWidget *shownIn = window();
    auto *pacer = static_cast<FramePacer *>(
        shownIn->findChild<QObject *>(QStringLiteral("framePacer"), Qt::FindDirectChildrenOnly));
    if (!pacer)
        pacer = new FramePacer(shownIn);
    pacer->pointerMoved();
}
