#!/usr/bin/env python3
"""Small X11 helpers for the window benchmarks (libX11 through ctypes).

  xwin.py pixel X Y           the colour of one pixel of the screen: red green blue
  xwin.py unfocus             keyboard focus to nobody, as if another window took it
  xwin.py painted SECONDS CMD…  starts CMD, prints the seconds until the screen's
                               top-left 1200 x 800 shows a drawn page (many colours),
                               then ends CMD
"""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


def open_x():
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return x11, display


def colours(x11, display, root, width=1200, height=800, step=20):
    image = x11.XGetImage(display, root, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return 0
    img = image.contents
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    seen = set()
    for y in range(0, height, step):
        row = y * img.bytes_per_line
        for x in range(0, width, step):
            at = row + x * 4
            seen.add(data[at:at + 3])
    x11.XFree(img.data)
    x11.XFree(image)
    return len(seen)


def painted(timeout, command):
    x11, display = open_x()
    root = x11.XDefaultRootWindow(display)
    blank = colours(x11, display, root)
    started = time.monotonic()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    result = 1
    try:
        while time.monotonic() - started < timeout:
            if colours(x11, display, root) >= blank + 20:
                print(f"{time.monotonic() - started:.3f}")
                result = 0
                break
            time.sleep(0.005)
    finally:
        os.killpg(child.pid, signal.SIGTERM)
        child.wait()
    return result


def main():
    if sys.argv[1:2] == ["unfocus"]:
        x11, display = open_x()
        x11.XSetInputFocus(display, 0, 0, 0)  # None, RevertToNone, CurrentTime
        x11.XSync(display, 0)
        return 0
    if sys.argv[1:2] == ["pixel"]:
        x11, display = open_x()
        root = x11.XDefaultRootWindow(display)
        image = x11.XGetImage(display, root, int(sys.argv[2]), int(sys.argv[3]), 1, 1, 0xFFFFFFFF, 2)
        data = ctypes.string_at(image.contents.data, 4)
        print(data[2], data[1], data[0])  # red, green, blue
        return 0
    if sys.argv[1:2] == ["painted"]:
        return painted(float(sys.argv[2]), sys.argv[3:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
