#!/usr/bin/env python3
"""Drops one file on an X window as a file manager does: a second X client speaking XDND.

Usage: xdnd_drop.py <window id> <root x> <root y> <path>
Exits 0 once the target has taken the drop and said it is finished, 1 when it refused it,
2 when it did not answer in time.
"""
import sys
import time
import urllib.parse
from ctypes import byref, c_ubyte

from xlib import CLIENT_MESSAGE, SELECTION_REQUEST, Event, selection_reply, x

target = int(sys.argv[1], 0)
root_x, root_y = int(sys.argv[2]), int(sys.argv[3])
uri = ("file://" + urllib.parse.quote(sys.argv[4]) + "\r\n").encode()

display = x.XOpenDisplay(None)
if not display:
    sys.exit(2)
atom = {name: x.XInternAtom(display, name.encode(), 0)
        for name in ("XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
                     "XdndDrop", "XdndFinished", "XdndLeave", "XdndActionCopy",
                     "text/uri-list")}
source = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
x.XSetSelectionOwner(display, atom["XdndSelection"], source, 0)


def send(message, *data):
    event = Event()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = target
    event.xclient.message_type = atom[message]
    event.xclient.format = 32
    event.xclient.data[0] = source
    for i, value in enumerate(data, start=1):
        event.xclient.data[i] = value
    x.XSendEvent(display, target, 0, 0, byref(event))
    x.XFlush(display)


def answer_request(request):
    """Hands the file's address to the target, which asks for it at the drop."""
    reply = selection_reply(request)
    if request.target == atom["text/uri-list"]:
        data = (c_ubyte * len(uri)).from_buffer_copy(uri)
        x.XChangeProperty(display, request.requestor, request.property, request.target, 8, 0,
                          data, len(uri))
        reply.xselection.property = request.property
    x.XSendEvent(display, request.requestor, 0, 0, byref(reply))
    x.XFlush(display)


def wait_for(message, seconds=10):
    """Serves selection requests until the target sends message; returns its data."""
    deadline = time.monotonic() + seconds
    event = Event()
    while time.monotonic() < deadline:
        if not x.XPending(display):
            time.sleep(0.01)
            continue
        x.XNextEvent(display, byref(event))
        if event.type == SELECTION_REQUEST:
            answer_request(event.xselectionrequest)
        elif event.type == CLIENT_MESSAGE and event.xclient.message_type == atom[message]:
            return list(event.xclient.data)
    sys.exit(2)


send("XdndEnter", 5 << 24, atom["text/uri-list"], 0, 0)
send("XdndPosition", 0, (root_x << 16) | root_y, 0, atom["XdndActionCopy"])
status = wait_for("XdndStatus")
if not status[1] & 1:
    send("XdndLeave")
    sys.exit(1)
send("XdndDrop", 0, 0)
finished = wait_for("XdndFinished")
sys.exit(0 if finished[1] & 1 else 1)
