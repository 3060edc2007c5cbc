#include "frameextents.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace toolkit {

const QEvent::Type FrameMarginsChanged = QEvent::Type(QEvent::registerEventType());

namespace {

// The window manager announces new frame margins in a property of the client window
// (_NET_FRAME_EXTENTS), often with no change of its geometry to follow: a window with a frame
// still to meet looks again after every property change of its client window, in an event
// that runs once the platform has taken the change in.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const xcb_window_t changed =
            reinterpret_cast<const xcb_property_notify_event_t *>(event)->window;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->property(PendingFrameProperty).isValid() && window->windowHandle() &&
                window->windowHandle()->winId() == changed)
                QCoreApplication::postEvent(window, new QEvent(FrameMarginsChanged));
        }
        return false;
    }
};

} // namespace

void watchFrameExtents()
{
    static bool watching = false;
    if (watching || QGuiApplication::platformName() != u"xcb"_s)
        return;
    watching = true;
    qApp->installNativeEventFilter(new FrameExtentsWatch(qApp));
}

} // namespace toolkit
