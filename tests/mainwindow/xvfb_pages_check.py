#!/usr/bin/env python3
"""Looks at the real program from outside on an X server (run it under xvfb-run):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_pages_check.py \
        "<build>/program/ORVIX 5" <folder for the pictures>

Starts the program in its program folder with a temporary HOME, finds the main window, raises it,
reports its size, presses F1 .. F6 through the XTest extension and saves a picture of the window
after each key (page_F1.png .. page_F6.png) and one at the start. Uses only libX11 and libXtst.
"""
import ctypes, os, struct, subprocess, sys, tempfile, time, zlib

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
V, U, I, UL = ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong
x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = V, [ctypes.c_char_p]
x11.XDefaultRootWindow.restype, x11.XDefaultRootWindow.argtypes = UL, [V]
x11.XGetImage.restype, x11.XGetImage.argtypes = V, [V, UL, I, I, U, U, UL, I]
x11.XStringToKeysym.restype, x11.XStringToKeysym.argtypes = UL, [ctypes.c_char_p]
x11.XKeysymToKeycode.restype, x11.XKeysymToKeycode.argtypes = ctypes.c_ubyte, [V, UL]
x11.XQueryTree.argtypes = [V, UL, ctypes.POINTER(UL), ctypes.POINTER(UL), ctypes.POINTER(ctypes.POINTER(UL)),
                           ctypes.POINTER(U)]
x11.XFetchName.argtypes = [V, UL, ctypes.POINTER(ctypes.c_char_p)]
x11.XRaiseWindow.argtypes = [V, UL]
x11.XFlush.argtypes = [V]
xtst.XTestFakeKeyEvent.argtypes = [V, U, I, UL]
xtst.XTestFakeButtonEvent.argtypes = [V, U, I, UL]
xtst.XTestFakeMotionEvent.argtypes = [V, I, I, I, UL]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", I), ("y", I), ("width", I), ("height", I), ("border_width", I), ("depth", I),
                ("visual", V), ("root", UL), ("c_class", I), ("bit_gravity", I), ("win_gravity", I),
                ("backing_store", I), ("backing_planes", UL), ("backing_pixel", UL), ("save_under", I),
                ("colormap", UL), ("map_installed", I), ("map_state", I), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", I), ("screen", V)]


class XImage(ctypes.Structure):
    _fields_ = [("width", I), ("height", I), ("xoffset", I), ("format", I), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", I), ("bitmap_unit", I), ("bitmap_bit_order", I), ("bitmap_pad", I), ("depth", I),
                ("bytes_per_line", I), ("bits_per_pixel", I)]


x11.XGetWindowAttributes.argtypes = [V, UL, ctypes.POINTER(XWindowAttributes)]


def save_png(path, width, height, raw, stride):
    rows = []
    for r in range(height):
        line = raw[r * stride: r * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def main():
    program, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    proc = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(4)
        d = x11.XOpenDisplay(None)
        root = x11.XDefaultRootWindow(d)
        r, p, children, n = UL(), UL(), ctypes.POINTER(UL)(), U()
        x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
        main_window, best = None, 0
        for i in range(n.value):
            name = ctypes.c_char_p()
            attrs = XWindowAttributes()
            x11.XGetWindowAttributes(d, children[i], ctypes.byref(attrs))
            if x11.XFetchName(d, children[i], ctypes.byref(name)) and name.value == b"ORVIX" \
                    and attrs.map_state == 2 and attrs.width * attrs.height > best:
                main_window, best = children[i], attrs.width * attrs.height
        if main_window is None:
            sys.exit("no main window")
        attrs = XWindowAttributes()
        x11.XGetWindowAttributes(d, main_window, ctypes.byref(attrs))
        print(f"main window {attrs.width} x {attrs.height} at {attrs.x}, {attrs.y}")
        x11.XRaiseWindow(d, main_window)
        # A click on the info bar gives the window the keyboard.
        xtst.XTestFakeMotionEvent(d, -1, attrs.x + attrs.width - 100, attrs.y + attrs.height - 10, 0)
        xtst.XTestFakeButtonEvent(d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        x11.XFlush(d)
        time.sleep(0.5)

        def shot(name):
            image = ctypes.cast(x11.XGetImage(d, root, attrs.x, attrs.y, attrs.width, attrs.height, 0xFFFFFFFF, 2),
                                ctypes.POINTER(XImage)).contents
            save_png(os.path.join(out, name), attrs.width, attrs.height,
                     ctypes.string_at(image.data, image.bytes_per_line * attrs.height), image.bytes_per_line)

        shot("start.png")
        for key in ("F1", "F2", "F3", "F4", "F5", "F6"):
            code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(key.encode()))
            xtst.XTestFakeKeyEvent(d, code, 1, 0)
            xtst.XTestFakeKeyEvent(d, code, 0, 0)
            x11.XFlush(d)
            time.sleep(0.8)
            shot(f"page_{key}.png")
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == "__main__":
    main()
