#!/usr/bin/env python3
"""Takes the keyboard focus away from every other window, as switching to
another program does: maps a small window of its own and gives it the input
focus, prints "ready", and keeps it until its standard input closes.
Usage: focus_elsewhere.py"""
import ctypes
import ctypes.util
import sys


def main() -> int:
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open display", file=sys.stderr)
        return 1
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0)
    x11.XMapRaised(display, window)
    x11.XSync(display, 0)
    x11.XSetInputFocus(display, window, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(display, 0)
    print("ready", flush=True)
    sys.stdin.read()
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
