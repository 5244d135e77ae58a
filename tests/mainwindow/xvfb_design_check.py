#!/usr/bin/env python3
"""The interactive view seen from outside on an X server, against the controller simulator (run it
under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_design_check.py \
        <build folder> <folder for the pictures>

For a controller of each family (small: "BVfluxKC", whose design is F1_Design_KC.ini; big:
"BVflux6", F1_Design_BVf6.ini) it starts tools/simulate --no-build with a temporary HOME whose
settings file turns the interactive view on (F1_Design True, Page_Number 0), waits for the main
window and for the program to poll the identified controller, and saves a picture of the window
(design_<family>_1.png). The stock designs draw two divider lines in one exact colour; from them
the check finds where the 772 x 450 design canvas lies on the screen, so it knows the place of the
tachometer and of the live readings. It then takes pictures until the tachometer and the readings
above the injector rail have both changed (design_<family>_2.png): the needle and the values must
follow the simulated engine. It also checks that the installation's background is on the view
(the amber of its gas pipes) and that the view is not the classic page. Uses only libX11.
Exits with a message and status 1 when a check fails.
"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import fail, grab, save_png, wait_until, x11  # noqa: E402
from xvfb_simulated import arguments, open_display, simulated_program  # noqa: E402

DIVIDER = (0xB0, 0xBE, 0xC5)          # the stock designs' divider lines (draw boxes, exact colour)
# Design units of the stock designs (tools/make-design-art/design_art_designs.cpp).
V_LINE_X, V_LINE_TOP, V_LINE_BOTTOM = 608, 4, 340
H_LINE_LEFT, H_LINE_RIGHT = 212, 768
TACHOMETER = (4, 236, 118, 350)       # left, top, right, bottom
READINGS = (290, 16, 604, 33)         # gas and petrol time, supply voltage, inside temperature
FAMILIES = [("small", "BVfluxKC"), ("big", "BVflux6")]


def pixel(raw, stride, x, y):
    at = y * stride + x * 4
    return raw[at + 2], raw[at + 1], raw[at]


def runs(raw, stride, width, height, rgb):
    """The longest horizontal and the longest vertical run of exactly rgb: (x0, x1, y), (x, y0, y1)."""
    pattern = bytes((rgb[2], rgb[1], rgb[0]))
    hits = set()
    for y in range(height):
        line = raw[y * stride: y * stride + width * 4]
        at = line.find(pattern)
        while at != -1:
            if at % 4 == 0:
                hits.add((at // 4, y))
            at = line.find(pattern, at + 1)
    best_h, best_v = None, None
    for (x, y) in hits:
        if (x - 1, y) not in hits:
            x1 = x
            while (x1 + 1, y) in hits:
                x1 += 1
            if best_h is None or x1 - x > best_h[1] - best_h[0]:
                best_h = (x, x1, y)
        if (x, y - 1) not in hits:
            y1 = y
            while (x, y1 + 1) in hits:
                y1 += 1
            if best_v is None or y1 - y > best_v[2] - best_v[1]:
                best_v = (x, y, y1)
    return best_h, best_v


class Canvas:
    """Where the design canvas lies in a grabbed picture, from the two divider lines."""

    def __init__(self, raw, stride, width, height):
        h, v = runs(raw, stride, width, height, DIVIDER)
        if not h or not v or h[1] - h[0] < 100 or v[2] - v[1] < 100:
            self.found = False
            return
        self.found = True
        self.sx = (h[1] + 1 - h[0]) / (H_LINE_RIGHT - H_LINE_LEFT)
        self.x0 = h[0] - H_LINE_LEFT * self.sx
        self.sy = (v[2] + 1 - v[1]) / (V_LINE_BOTTOM - V_LINE_TOP)
        self.y0 = v[1] - V_LINE_TOP * self.sy
        # The vertical line must be where the horizontal one's scale puts it.
        self.consistent = abs(self.x0 + V_LINE_X * self.sx - v[0]) <= 3

    def rect(self, box):
        left, top, right, bottom = box
        return (int(self.x0 + left * self.sx) + 2, int(self.y0 + top * self.sy) + 2,
                int(self.x0 + right * self.sx) - 2, int(self.y0 + bottom * self.sy) - 2)


def changed(a, b, stride, rect):
    left, top, right, bottom = rect
    for y in range(top, bottom):
        if a[y * stride + left * 4: y * stride + right * 4] != b[y * stride + left * 4: y * stride + right * 4]:
            return True
    return False


def amber_pixels(raw, stride, width, height):
    n = 0
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            r, g, b = pixel(raw, stride, x, y)
            if r >= 0xF0 and 0xA0 <= g <= 0xC8 and b <= 0x40:
                n += 1
    return n


def check_family(d, root, build, out, family, name):
    settings = {"F1_Design": "True", "Page_Number": "0"}
    with simulated_program(build, sim_args=["--family", family, "--name", name], settings=settings, writes_judged=True) as run:
        window, attrs = run.main_window(d, root, 30, f"{family}: no main window")
        run.wait_polling(5, 40, f"{family}: the program never settled into polling the simulator")
        x11.XRaiseWindow(d, window)
        x11.XSync(d, 0)
        first_path = os.path.join(out, f"design_{family}_1.png")
        canvas = [None]

        def view_shown():
            raw, stride = grab(d, root, attrs)
            if raw is None:
                return False
            c = Canvas(raw, stride, attrs.width, attrs.height)
            if not c.found:
                return False
            canvas[0] = (c, raw, stride)
            return True

        if not wait_until(view_shown, 20, step=0.2):
            raw, stride = grab(d, root, attrs)
            if raw is not None:
                save_png(first_path, attrs.width, attrs.height, raw, stride)
            fail(f"{family}: the interactive view with the stock design did not come up (see {first_path})")
        c, first, stride = canvas[0]
        save_png(first_path, attrs.width, attrs.height, first, stride)
        print(f"{family}: window {attrs.width} x {attrs.height}, canvas at {c.x0:.0f},{c.y0:.0f}, "
              f"scale {c.sx:.3f} x {c.sy:.3f}")
        if not c.consistent:
            fail(f"{family}: the divider lines do not stand where the design puts them")
        amber = amber_pixels(first, stride, attrs.width, attrs.height)
        if amber < 200:
            fail(f"{family}: no gas pipes of the installation's background on the view ({amber} amber pixels)")
        tacho, readings = c.rect(TACHOMETER), c.rect(READINGS)
        if min(tacho[2] - tacho[0], tacho[3] - tacho[1], readings[2] - readings[0]) < 10 \
                or tacho[2] > attrs.width or readings[3] > attrs.height:
            fail(f"{family}: the tachometer or the readings lie outside the window")
        moved = {"tachometer": False, "readings": False}
        second = [None]

        def both_moved():
            raw, line = grab(d, root, attrs)
            if raw is None or line != stride:
                return False
            moved["tachometer"] = moved["tachometer"] or changed(first, raw, stride, tacho)
            moved["readings"] = moved["readings"] or changed(first, raw, stride, readings)
            second[0] = raw
            return all(moved.values())

        ok = wait_until(both_moved, 25, step=0.3)
        second_path = os.path.join(out, f"design_{family}_2.png")
        if second[0] is not None:
            save_png(second_path, attrs.width, attrs.height, second[0], stride)
        if not ok:
            still = [k for k, v in moved.items() if not v]
            fail(f"{family}: the view's {' and '.join(still)} did not change while the engine ran "
                 f"(see {first_path} and {second_path})")
        print(f"{family}: the tachometer and the readings follow the engine")


def main():
    build, out = arguments()
    d, root = open_display()
    for family, name in FAMILIES:
        check_family(d, root, build, out, family, name)
    print("OK")


if __name__ == "__main__":
    main()
