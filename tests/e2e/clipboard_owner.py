#!/usr/bin/env python3
"""Owns the X clipboard as another program would, and writes the name of each format asked
for to a log, one a line.

Usage: clipboard_owner.py <log> [text]
With text, it hands it over as UTF8_STRING (and refuses other formats); without, it never
answers, as a program that hangs. It says "ready" on its output once it owns the clipboard.
"""
import ctypes
import sys
import time
from ctypes import POINTER, Structure, Union, byref, c_char_p, c_int, c_long, c_ubyte, c_ulong
from ctypes import c_void_p

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XCreateSimpleWindow.restype = c_ulong
x.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_int, c_int, c_int,
                                  c_ulong, c_ulong]
x.XInternAtom.restype = c_ulong
x.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
x.XGetAtomName.restype = c_char_p
x.XGetAtomName.argtypes = [c_void_p, c_ulong]
x.XSetSelectionOwner.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong]
x.XGetSelectionOwner.restype = c_ulong
x.XGetSelectionOwner.argtypes = [c_void_p, c_ulong]
x.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, c_void_p]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int,
                              POINTER(c_ubyte), c_int]
x.XFlush.argtypes = [c_void_p]


class SelectionRequest(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("owner", c_ulong), ("requestor", c_ulong),
                ("selection", c_ulong), ("target", c_ulong), ("property", c_ulong),
                ("time", c_ulong)]


class SelectionNotify(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("requestor", c_ulong), ("selection", c_ulong),
                ("target", c_ulong), ("property", c_ulong), ("time", c_ulong)]


class Event(Union):
    _fields_ = [("type", c_int), ("xselectionrequest", SelectionRequest),
                ("xselection", SelectionNotify), ("pad", c_long * 24)]


SELECTION_REQUEST, SELECTION_NOTIFY = 30, 31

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
    reply = Event()
    reply.xselection.type = SELECTION_NOTIFY
    reply.xselection.requestor = request.requestor
    reply.xselection.selection = request.selection
    reply.xselection.target = request.target
    reply.xselection.time = request.time
    reply.xselection.property = 0
    if request.target == utf8:
        data = (c_ubyte * len(text)).from_buffer_copy(text)
        x.XChangeProperty(display, request.requestor, request.property, utf8, 8, 0, data,
                          len(text))
        reply.xselection.property = request.property
    x.XSendEvent(display, request.requestor, 0, 0, byref(reply))
    x.XFlush(display)
