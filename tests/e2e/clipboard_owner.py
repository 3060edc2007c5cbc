#!/usr/bin/env python3
"""Owns the X clipboard as another program would, and writes the name of each format asked
for to a log, one a line.

Usage: clipboard_owner.py <log> [text]
With text, it hands it over as UTF8_STRING (and refuses other formats); without, it never
answers, as a program that hangs. It says "ready" on its output once it owns the clipboard.
"""
import sys
import time
from ctypes import byref, c_ubyte

from xlib import SELECTION_REQUEST, Event, selection_reply, x

log = open(sys.argv[1], "a", buffering=1)
text = sys.argv[2].encode() if len(sys.argv) > 2 else None

display = x.XOpenDisplay(None)
if not display:
    sys.exit(2)
clipboard = x.XInternAtom(display, b"CLIPBOARD", 0)
utf8 = x.XInternAtom(display, b"UTF8_STRING", 0)
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
x.XSetSelectionOwner(display, clipboard, window, 0)
if x.XGetSelectionOwner(display, clipboard) != window:
    sys.exit(2)
print("ready", flush=True)

event = Event()
while True:
    if not x.XPending(display):
        time.sleep(0.01)
        continue
    x.XNextEvent(display, byref(event))
    if event.type != SELECTION_REQUEST:
        continue
    request = event.xselectionrequest
    log.write(x.XGetAtomName(display, request.target).decode() + "\n")
    if text is None:
        continue
    reply = selection_reply(request)
    if request.target == utf8:
        data = (c_ubyte * len(text)).from_buffer_copy(text)
        x.XChangeProperty(display, request.requestor, request.property, utf8, 8, 0, data,
                          len(text))
        reply.xselection.property = request.property
    x.XSendEvent(display, request.requestor, 0, 0, byref(reply))
    x.XFlush(display)
