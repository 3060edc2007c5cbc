#include "frameextents.h"
#include "toolkit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace toolkit {

namespace {

// Per-window toolkit state kept as dynamic properties, so VbForm stays a thin template.
constexpr char ShownProperty[] = "vbShown";
constexpr char HeldProperty[] = "vbFirstShowingHeld";
constexpr char AppliedMarginsProperty[] = "vbAppliedMargins";
constexpr char RequestedProperty[] = "vbRequestedGeometry";
constexpr char MaximizedMarginsProperty[] = "vbMaximizedMargins";
constexpr char MinimumFrameProperty[] = "vbMinimumFrame";

QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QSize marginSize(const QMargins &margins)
{
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void applyMinimum(QWidget *window)
{
    const QVariant stored = window->property(MinimumFrameProperty);
    if (!stored.isValid())
        return;
    const QSize twips = stored.toSize();
    const QSize frame(int(std::ceil(twips.width() / TwipsPerPixelX(window) - 1e-9)),
                      int(std::ceil(twips.height() / TwipsPerPixelY(window) - 1e-9)));
    window->setMinimumSize(frame - marginSize(frameMargins(window)));
}

// The screen that shows most of the frame, if any does.
const QScreen *landingScreen(const QRect &frame)
{
    const QScreen *landing = nullptr;
    qint64 most = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(frame);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > most) {
            most = area;
            landing = screen;
        }
    }
    return landing;
}

// A frame the user can reach: no larger than the free part of the screen it lands on, its
// whole title bar and at least a third of its width on that screen.
QRect reachable(const QWidget *window, const QRect &frame)
{
    const QScreen *screen = landingScreen(frame);
    if (!screen)
        return frame;
    const QRect free = screen->availableGeometry();
    const QSize size = frame.size().boundedTo(free.size());
    const int top = frameMargins(window).top();
    // Before the window is framed its title bar's height is the style's guess.
    const int title = top > 0 ? top : window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int third = (size.width() + 2) / 3;
    const int x =
        std::clamp(frame.x(), free.left() - (size.width() - third), free.right() + 1 - third);
    const int y =
        std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - title));
    return {QPoint(x, y), size};
}

void forgetPendingFrame(QWidget *window)
{
    window->setProperty(PendingFrameProperty, QVariant());
    window->setProperty(AppliedMarginsProperty, QVariant());
    window->setProperty(RequestedProperty, QVariant());
    window->setProperty(MaximizedMarginsProperty, QVariant());
}

// Before the window system has framed a window its frame margins are unknown, so a frame
// set then is met in full once they are. The margins can lag behind the geometry (seen under
// openbox: a restore reported with the maximized window's margins), so the frame is met anew
// whenever they change, until the window system reports the client where it was asked to be.
void applyPendingFrame(QWidget *window, const QEvent *event)
{
    const QVariant pending = window->property(PendingFrameProperty);
    if (!pending.isValid() || !window->isVisible())
        return;
    const QMargins margins = frameMargins(window);
    if (margins.isNull())
        return;
    // A maximized or minimized window gets its normal frame when it is restored. A window
    // manager that drops the side borders of a maximized frame restores other margins, and
    // may report the maximized ones for a while after the restore.
    if (window->windowState() != Qt::WindowNoState) {
        if (window->isMaximized())
            window->setProperty(MaximizedMarginsProperty, QVariant::fromValue(margins));
        return;
    }
    const QVariant applied = window->property(AppliedMarginsProperty);
    const QVariant maximized = window->property(MaximizedMarginsProperty);
    if (!applied.isValid() && maximized.isValid() && maximized.value<QMargins>() == margins &&
        margins.left() == 0 && margins.right() == 0)
        return;
    if (applied.isValid() && applied.value<QMargins>() == margins) {
        if ((event->spontaneous() || event->type() == FrameMarginsChanged) &&
            window->geometry() == window->property(RequestedProperty).toRect())
            forgetPendingFrame(window);
        return;
    }
    const QRect client = reachable(window, pending.toRect()).marginsRemoved(margins);
    window->setProperty(AppliedMarginsProperty, QVariant::fromValue(margins));
    window->setProperty(RequestedProperty, client);
    window->setGeometry(client);
}

const QEvent::Type FirstShowing = QEvent::Type(QEvent::registerEventType());

// Hands a window its first-showing notification once the window system has put it on the
// screen, by when it has also applied the state the window starts in.
class ExposureWatch : public QObject
{
public:
    explicit ExposureWatch(QWidget *window) : QObject(window), window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QEvent shown(FirstShowing);
            QCoreApplication::sendEvent(window, &shown);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window;
};

bool held(const QWidget *window)
{
    return window->property(HeldProperty).toBool();
}

QRect toTwips(const QWidget *window, const QRect &pixels)
{
    const double tx = TwipsPerPixelX(window);
    const double ty = TwipsPerPixelY(window);
    return {qRound(pixels.x() * tx), qRound(pixels.y() * ty), qRound(pixels.width() * tx),
            qRound(pixels.height() * ty)};
}

} // namespace

QRect frameTwips(const QWidget *window)
{
    return toTwips(window, window->frameGeometry());
}

QRect centredFrameTwips(const QWidget *window, QSize frame)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen ? screen->availableGeometry().center() : QPoint();
    return toTwips(window, {centre - QPoint(frame.width() / 2, frame.height() / 2), frame});
}

void moveFrameTwips(QWidget *window, const QRect &frame, const QRect &fallback)
{
    const double tx = TwipsPerPixelX(window);
    const double ty = TwipsPerPixelY(window);
    const auto toPixels = [tx, ty](const QRect &twips) {
        return QRect(qRound(twips.x() / tx), qRound(twips.y() / ty), qRound(twips.width() / tx),
                     qRound(twips.height() / ty));
    };
    QRect pixels = toPixels(frame);
    // Where the window system places windows itself, a stored size holds wherever it was.
    if (!landingScreen(pixels))
        pixels = positionKnown() ? toPixels(fallback)
                                 : QRect(toPixels(fallback).topLeft(), pixels.size());

    forgetPendingFrame(window);
    const QMargins margins = frameMargins(window);
    if (!margins.isNull()) {
        window->setGeometry(reachable(window, pixels).marginsRemoved(margins));
        return;
    }
    // Kept within reach again once the title bar's height is known.
    window->setProperty(PendingFrameProperty, pixels);
    watchFrameExtents();
    const QRect guess = reachable(window, pixels);
    window->move(guess.topLeft());
    window->resize(guess.size());
}

int formState(const QWidget *window)
{
    if (window->isMinimized())
        return FormPlacement::Minimized;
    if (window->isMaximized())
        return FormPlacement::Maximized;
    return FormPlacement::Normal;
}

void setFormState(QWidget *window, int state)
{
    const Qt::WindowStates kept =
        window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (state) {
    case FormPlacement::Normal:
        window->setWindowState(kept);
        break;
    case FormPlacement::Minimized:
        window->setWindowState(kept | Qt::WindowMinimized);
        break;
    case FormPlacement::Maximized:
        window->setWindowState(kept | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

void setFixedClientSize(QWidget *window, int width, int height)
{
    window->setFixedSize(width, height);
    // A dialog type, as the window system names its transient owner only for dialogs.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void setMinimumFrameTwips(QWidget *window, int width, int height)
{
    window->setProperty(MinimumFrameProperty, QSize(width, height));
    applyMinimum(window);
}

void keepAbove(QWidget *window, const QWidget *owner)
{
    // Only a window manager stacks windows. Without one (the offscreen platform) an owned
    // window would leave the activation with its owner.
    const bool placedBySystem = !positionKnown();
    if (QGuiApplication::platformName() != u"xcb"_s && !placedBySystem)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const QWidget *over = owner;
    if (!over && placedBySystem && QApplication::activeWindow() != window)
        over = QApplication::activeWindow();
    if (over && over->windowHandle())
        handle->setTransientParent(over->windowHandle());
    if (placedBySystem && owner)
        window->setWindowModality(owner->isEnabled() ? Qt::NonModal : Qt::WindowModal);
}

bool positionKnown()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

namespace {

Notification stateChanged(QWidget *window, const QWindowStateChangeEvent *event)
{
    const Qt::WindowStates old = event->oldState();
    // A maximized frame has other margins (no borders); the restored one's are known only
    // once the window system has placed it, at its next move or resize. Maximized or
    // minimized again, the window comes back to where it was then.
    if (window->windowState() != Qt::WindowNoState) {
        if (window->property(AppliedMarginsProperty).isValid())
            forgetPendingFrame(window);
    } else if (!(old & Qt::WindowMaximized)) {
        applyPendingFrame(window, event);
    }
    // Window systems repeat states at mapping; only a real change is a notification.
    return window->isVisible() && !held(window) && old != window->windowState()
               ? Notification::Resize
               : Notification::None;
}

} // namespace

Notification formEvent(QWidget *window, const QEvent *event)
{
    const auto notifyIf = [](bool notify) {
        return notify ? Notification::Resize : Notification::None;
    };
    switch (event->type()) {
    case QEvent::Show: {
        // Restoring a minimized window sends Show too, also while it is hidden.
        const bool first = window->isVisible() && !window->property(ShownProperty).toBool();
        if (first) {
            window->setProperty(ShownProperty, true);
            // A sizeable window has its client size only once the window system shows it:
            // framed, and maximized if it starts so.
            if (window->minimumSize() != window->maximumSize() && !window->isMinimized() &&
                !window->windowHandle()->isExposed()) {
                window->setProperty(HeldProperty, true);
                new ExposureWatch(window);
            }
        }
        applyMinimum(window);
        applyPendingFrame(window, event);
        return notifyIf(first && !held(window));
    }
    case QEvent::Move:
        applyMinimum(window);
        applyPendingFrame(window, event);
        return window->isVisible() && !held(window) && window->windowState() == Qt::WindowNoState
                   ? Notification::Move
                   : Notification::None;
    case QEvent::Resize:
        applyMinimum(window);
        applyPendingFrame(window, event);
        return notifyIf(window->isVisible() && !held(window));
    case QEvent::WindowStateChange:
        return stateChanged(window, static_cast<const QWindowStateChangeEvent *>(event));
    default:
        if (event->type() == FrameMarginsChanged)
            applyPendingFrame(window, event);
        if (event->type() != FirstShowing)
            return Notification::None;
        window->setProperty(HeldProperty, QVariant());
        return Notification::Resize;
    }
}

} // namespace toolkit
