/*
 * Fetches the clipboard's text without letting an unresponsive owner hold the caller up. Off X11,
 * or when the program owns the clipboard, Qt answers directly; otherwise a private xcb connection
 * makes a tiny window, asks for the selection to be converted into a property of that window, and
 * reads it there. Both waits, for the notice and for each piece of a long text, share one
 * deadline. An empty string means there is no text, nullopt that time ran out or the connection
 * failed.
 */
#include "clipboardtext.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// xcb hands out replies and events from malloc, so free, not delete, must release them.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The next event of the given response type, or none once the deadline has passed.
Reply<xcb_generic_event_t> waitFor(xcb_connection_t *connection, uint8_t type,
                                   const QDeadlineTimer &deadline)
{
    for (;;) {
        // Queued events are drained before sleeping, since poll sees only the socket, not what xcb
        // has already buffered. Events of other types are dropped here.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> held(event, &std::free);
            // The top bit marks an event sent by another client, as a selection notice is, so it
            // is masked off before comparing.
            if ((event->response_type & 0x7f) == type)
                return held;
        }
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0 || xcb_connection_has_error(connection) || poll(&wait, 1, int(left)) <= 0)
            return {nullptr, &std::free};
    }
}

/// The property's bytes, deleted as they are read; empty when there are none.
QByteArray takeProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                        xcb_atom_t *type = nullptr)
{
    // Deleting on read also drives an INCR transfer: the owner writes the next piece only once the
    // last is gone. The length counts 32-bit units, hence the division by 4.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    if (type)
        *type = reply->type;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

/// Asks the owner of CLIPBOARD for UTF-8 text through a connection of its own, so that the
/// wait is the program's to bound; large texts come in pieces (INCR).
std::optional<QString> askX(std::chrono::milliseconds bound)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> held(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t *connection = held.get();
    if (xcb_connection_has_error(connection))
        return QGuiApplication::clipboard()->text();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t incr = atom(connection, "INCR");
    const xcb_atom_t property = atom(connection, "PLINDAR_PASTE");
    const xcb_window_t window = xcb_generate_id(connection);
    // Selected before the request goes out, so that no notice of a new piece is missed.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    const QDeadlineTimer deadline(bound);
    const Reply<xcb_generic_event_t> notified = waitFor(connection, XCB_SELECTION_NOTIFY, deadline);
    if (!notified)
        return std::nullopt;
    if (reinterpret_cast<const xcb_selection_notify_event_t *>(notified.get())->property ==
        XCB_ATOM_NONE)
        return QString(); // no owner, or no text
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray bytes = takeProperty(connection, window, property, &type);
    if (type == incr) {
        // With INCR the property holds a size hint, not text.
        bytes.clear();
        xcb_flush(connection);
        for (;;) {
            const Reply<xcb_generic_event_t> changed =
                waitFor(connection, XCB_PROPERTY_NOTIFY, deadline);
            if (!changed)
                return std::nullopt;
            const auto *notify =
                reinterpret_cast<const xcb_property_notify_event_t *>(changed.get());
            // Our own deletions raise this event too, with the state XCB_PROPERTY_DELETE.
            if (notify->atom != property || notify->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const QByteArray piece = takeProperty(connection, window, property);
            xcb_flush(connection);
            // A zero-length piece ends the transfer.
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    // Decoded only when whole, as a piece may end inside a character: é is C3 A9, and either byte
    // alone is invalid.
    return QString::fromUtf8(bytes);
}

} // namespace

std::optional<QString> ClipboardText(std::chrono::milliseconds bound)
{
    // The program's own copy is at hand without asking the X server.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != u"xcb"_s || clipboard->ownsClipboard())
        return clipboard->text();
    return askX(bound);
}
