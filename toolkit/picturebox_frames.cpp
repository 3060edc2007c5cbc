#include "picturebox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>

namespace {

constexpr double AssumedRate = 60; // frames a second, where the screen reports none

/// Holds a window's repaints to one per display frame while the pointer moves over a picture
/// in it: a move comes every few milliseconds from a fast mouse, and the display shows a frame
/// of them. The first change after a frame's rest paints at once and starts the frames; a
/// change in a frame that has painted waits for the next one to start, so that no move's
/// result waits longer than a frame and every frame of the moves shows their latest.
/// Only updates are held, and only while the pointer moves: an expose, and any paint once the
/// pointer has rested a frame, go through as they come. A picture compares its drawings with
/// the display only before the paint that shows them.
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

    /// Whether a change now waits for the next frame's paint.
    bool holding() const
    {
        return moved.isValid() && moved.nsecsElapsed() < frameNanoseconds() && frames.isValid() &&
               currentFrame() <= paintedFrame;
    }
    /// Runs work right before the next paint, which the frame brings.
    void beforePaint(QObject *owner, std::function<void()> work)
    {
        waiting.append({owner, std::move(work)});
        holdUntilFrame();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window || event->type() != QEvent::UpdateRequest || passing)
            return false;
        if (!holding()) {
            due->stop();
            painting(paintedFrame);
            return false;
        }
        holdUntilFrame();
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

    // The frames are counted from the paint that ends a rest; -1 before any.
    qint64 currentFrame() const
    {
        return frames.isValid() ? frames.nsecsElapsed() / frameNanoseconds() : -1;
    }

    void holdUntilFrame()
    {
        if (due->isActive())
            return;
        const auto wait = std::chrono::nanoseconds((paintedFrame + 1) * frameNanoseconds() -
                                                   frames.nsecsElapsed());
        // A timer counts whole milliseconds: it comes early rather than late, and its paint
        // counts as the next frame's.
        due->start(std::max(std::chrono::milliseconds(0),
                            std::chrono::floor<std::chrono::milliseconds>(wait)));
    }

    // The changes held for this paint ask for their repaints before it looks for them.
    void painting(qint64 atLeast)
    {
        const qint64 now = currentFrame();
        if (now < 0 || now > paintedFrame + 1) {
            frames.start();
            paintedFrame = 0;
        } else {
            paintedFrame = std::max(now, atLeast);
        }
        const auto held = std::exchange(waiting, {});
        for (const auto &[owner, work] : held) {
            if (owner)
                work();
        }
    }

    void paintNow()
    {
        painting(paintedFrame + 1);
        passing = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &request);
        passing = false;
    }

    QWidget *window;
    QTimer *due = new QTimer(this); // running while a paint waits for its frame
    QElapsedTimer frames;
    qint64 paintedFrame = -1; // the frame the window last painted its changes in
    QElapsedTimer moved;      // since the pointer last moved over the picture
    bool passing = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

// The window's pacer, which the surface keeps at hand as a move asks for it each time; made
// at the first move.
FramePacer *pacerOf(QWidget *window, QPointer<QObject> &known, bool make)
{
    if (!known || known->parent() != window) {
        known =
            window->findChild<QObject *>(QStringLiteral("framePacer"), Qt::FindDirectChildrenOnly);
        if (!known && make)
            known = new FramePacer(window);
    }
    return static_cast<FramePacer *>(known.data());
}

} // namespace

void PictureBox::pointerMoved()
{
    pacerOf(window(), framePacer, true)->pointerMoved();
}

bool PictureBox::holdChanges()
{
    FramePacer *pacer = pacerOf(window(), framePacer, false);
    if (!pacer || !pacer->holding())
        return false;
    pacer->beforePaint(this, [this] { repaintChanges(); });
    return true;
}
