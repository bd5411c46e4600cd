#!/usr/bin/env python3
"""A hand on an X display (Xvfb) for window checks of match3: real pointer events through XTest,
so they reach the game as a player's mouse does, and a capture of the screen as PNG.

    xwindow.py window                 x y width height of the largest mapped top-level window
    xwindow.py click X Y [HOLD_S]     left button down and up at X, Y (screen pixels)
    xwindow.py drag X1 Y1 X2 Y2       down at the first point, moved in steps, up at the second
    xwindow.py key NAME[+NAME...]     keys down in order and up in reverse (X key names: F11, Alt_L+Return)
    xwindow.py shot FILE.png          the whole screen
    xwindow.py resize WIDTH HEIGHT    asks that window to take this size, as dragging its corner does
    xwindow.py close                  asks that window to close, as its close button does

DISPLAY names the display. Only libX11 and libXtst are needed (no xdotool, no ImageMagick).
"""
import ctypes
import ctypes.util
import struct
import sys
import time
import zlib

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("xwindow.py: cannot open the display (DISPLAY)")
root = x11.XDefaultRootWindow(display)


def viewable_children(parent):
    rootOut, parentOut, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
    children = ctypes.POINTER(ctypes.c_ulong)()
    x11.XQueryTree(display, parent, ctypes.byref(rootOut), ctypes.byref(parentOut), ctypes.byref(children),
                   ctypes.byref(count))
    for i in range(count.value):
        attributes = XWindowAttributes()
        x11.XGetWindowAttributes(display, children[i], ctypes.byref(attributes))
        if attributes.map_state == 2:  # IsViewable
            yield attributes, children[i]


def largest(windows):
    best = None
    for attributes, window in windows:
        area = attributes.width * attributes.height
        if not best or area > best[4]:
            best = (attributes.x, attributes.y, attributes.width, attributes.height, area, window)
    return best


def shown_window():
    best = largest(viewable_children(root))
    if not best:
        sys.exit("xwindow.py: no window is shown")
    # Under a window manager the top-level window is its frame: the game's window is inside.
    x, y = best[0], best[1]
    while True:
        inner = largest(viewable_children(best[5]))
        if not inner:
            return best
        x, y = x + inner[0], y + inner[1]
        best = (x, y) + inner[2:]


def window():
    best = shown_window()
    print(best[0], best[1], best[2], best[3])


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(XClientMessageEvent)]


def close():
    target = shown_window()[5]
    event = XClientMessageEvent()
    event.type = 33  # ClientMessage
    event.window = target
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, target, 0, 0, ctypes.byref(event))
    x11.XSync(display, 0)


x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]


def resize(width, height):
    x11.XResizeWindow(display, shown_window()[5], int(width), int(height))
    x11.XSync(display, 0)


def move(x, y):
    xtst.XTestFakeMotionEvent(display, -1, int(x), int(y), 0)
    x11.XFlush(display)


def button(down):
    xtst.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
    x11.XFlush(display)


def click(x, y, hold=0.1):
    move(x, y)
    time.sleep(0.1)
    button(True)
    time.sleep(hold)
    button(False)
    x11.XSync(display, 0)


def drag(x1, y1, x2, y2):
    move(x1, y1)
    time.sleep(0.1)
    button(True)
    time.sleep(0.1)
    for step in range(1, 6):
        move(x1 + (x2 - x1) * step / 5, y1 + (y2 - y1) * step / 5)
        time.sleep(0.05)
    time.sleep(0.1)
    button(False)
    x11.XSync(display, 0)


def key(names):
    codes = []
    for name in names.split("+"):
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if not code:
            sys.exit(f"xwindow.py: no key named {name} on this display")
        codes.append(code)
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        x11.XFlush(display)
        time.sleep(0.05)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)


def shot(path):
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, root, ctypes.byref(attributes))
    width, height = attributes.width, attributes.height
    image = x11.XGetImage(display, root, 0, 0, width, height, 0xFFFFFFFF, 2).contents  # ZPixmap
    if image.bits_per_pixel != 32:
        sys.exit("xwindow.py: only 32-bit screens are captured")
    raw = ctypes.string_at(image.data, image.bytes_per_line * height)
    rows = bytearray()
    for y in range(height):
        line = raw[y * image.bytes_per_line: y * image.bytes_per_line + width * 4]
        rows.append(0)
        for x in range(width):
            b, g, r = line[4 * x], line[4 * x + 1], line[4 * x + 2]
            rows += bytes((r, g, b))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


command = sys.argv[1] if len(sys.argv) > 1 else ""
args = [float(a) for a in sys.argv[2:]] if command in ("click", "drag") else sys.argv[2:]
if command == "window":
    window()
elif command == "click" and len(args) in (2, 3):
    click(*args)
elif command == "drag" and len(args) == 4:
    drag(*args)
elif command == "key" and len(args) == 1:
    key(args[0])
elif command == "resize" and len(args) == 2:
    resize(*args)
elif command == "close":
    close()
elif command == "shot" and len(args) == 1:
    shot(args[0])
else:
    sys.exit(__doc__)
