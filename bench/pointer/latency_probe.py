"""Pointer motion to pixels: moves the pointer with XTest along the band's path at a pace and
watches the window's damage (the X server's record of what the program drew into the window,
rectangle by rectangle, as it arrives). A move is on the screen once a rectangle drawn after it
covers the corner it put the band's at, or that of a later move: a frame that shows the newer
move shows this one's result too. Prints the latency's median, 95th percentile and maximum in
milliseconds, and how many moves no drawing showed.
Usage: latency_probe.py <window> <picture x> <picture y> <pace ms> <moves> [scale]"""
import bisect
import ctypes
import select
import sys
import time
from ctypes import POINTER, Structure, c_int, c_long, c_short, c_ulong, c_ushort, c_void_p

x = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
damage = ctypes.cdll.LoadLibrary("libXdamage.so.1")
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XConnectionNumber.argtypes = [c_void_p]
x.XPending.argtypes = [c_void_p]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XFlush.argtypes = [c_void_p]
x.XSync.argtypes = [c_void_p, c_int]
x.XTranslateCoordinates.argtypes = [c_void_p, c_ulong, c_ulong, c_int, c_int, POINTER(c_int),
                                    POINTER(c_int), POINTER(c_ulong)]
xtst.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
damage.XDamageQueryExtension.argtypes = [c_void_p, POINTER(c_int), POINTER(c_int)]
damage.XDamageCreate.restype = c_ulong
damage.XDamageCreate.argtypes = [c_void_p, c_ulong, c_int]

REPORT_RAW_RECTANGLES = 0


class Rectangle(Structure):
    _fields_ = [("x", c_short), ("y", c_short), ("width", c_ushort), ("height", c_ushort)]


class DamageNotify(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("drawable", c_ulong), ("damage", c_ulong),
                ("level", c_int), ("more", c_int), ("timestamp", c_ulong),
                ("area", Rectangle), ("geometry", Rectangle)]


class Event(ctypes.Union):
    _fields_ = [("type", c_int), ("damage", DamageNotify), ("pad", c_long * 24)]


def path(moves, scale):
    """The band's path of pointer_moves.sh: bouncing inside picture pixels 40..560 from 300, 300."""
    px, py, dx, dy = 300, 300, 7, 5
    for _ in range(moves):
        px += dx
        py += dy
        if px < 40 or px > 560:
            dx = -dx
            px += 2 * dx
        if py < 40 or py > 560:
            dy = -dy
            py += 2 * dy
        yield px * scale, py * scale


def main():
    window = int(sys.argv[1], 0)
    x0, y0, pace, moves = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
    scale = int(sys.argv[6]) if len(sys.argv) > 6 else 1
    display = x.XOpenDisplay(None)
    base, error = c_int(), c_int()
    if not display or not damage.XDamageQueryExtension(display, ctypes.byref(base),
                                                       ctypes.byref(error)):
        sys.exit("no X display with the DAMAGE extension")
    root = x.XDefaultRootWindow(display)
    wx, wy, child = c_int(), c_int(), c_ulong()
    x.XTranslateCoordinates(display, root, window, 0, 0, ctypes.byref(wx), ctypes.byref(wy),
                            ctypes.byref(child))
    damage.XDamageCreate(display, window, REPORT_RAW_RECTANGLES)
    x.XSync(display, 0)
    fd = x.XConnectionNumber(display)
    drawn = []  # (time, rectangle in window pixels)
    event = Event()

    def drain(until):
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == base.value:
                    a = event.damage.area
                    drawn.append((time.perf_counter(), (a.x, a.y, a.width, a.height)))
            left = until - time.perf_counter()
            if left <= 0:
                return
            select.select([fd], [], [], left)

    corners, sent = [], []
    drain(time.perf_counter() + 0.2)
    drawn.clear()
    start = time.perf_counter()
    for i, (px, py) in enumerate(path(moves, scale)):
        drain(start + i * pace / 1000)
        xtst.XTestFakeMotionEvent(display, -1, x0 + px, y0 + py, 0)
        x.XFlush(display)
        sent.append(time.perf_counter())
        # In window pixels: the band's new corner.
        corners.append((x0 + px + wx.value, y0 + py + wy.value))
    drain(time.perf_counter() + 0.5)

    def covers(rect, corner):
        # A pixel around the rectangle: a scaled screen rounds the corner's edges its own way.
        rx, ry, rw, rh = rect
        cx, cy = corner
        return rx - 1 <= cx <= rx + rw and ry - 1 <= cy <= ry + rh

    latencies, unseen = [], 0
    first = 0  # the first drawing that can still be after the move in hand
    for i, at in enumerate(sent):
        while first < len(drawn) and drawn[first][0] < at:
            first += 1
        shown = None
        for when, rect in drawn[first:]:
            if any(covers(rect, c) for c in corners[i:bisect.bisect_right(sent, when)]):
                shown = when
                break
        if shown is None:
            unseen += 1
        else:
            latencies.append((shown - at) * 1000)
    latencies.sort()
    if not latencies:
        sys.exit("no move was seen drawn")

    def at(q):
        return latencies[min(len(latencies) - 1, int(q * len(latencies)))]

    print(f"{at(0.5):.2f} {at(0.95):.2f} {latencies[-1]:.2f} {unseen}")


main()
