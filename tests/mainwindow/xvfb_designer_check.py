#!/usr/bin/env python3
"""Works the interactive view's designer of the real program from outside on an X server (run it
under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/mainwindow/xvfb_designer_check.py \
        "<build>/program/ORVIX 5" <stock design file> <folder for the pictures>

Lays out a program folder of its own in a temporary folder (the program, its tables and the view's
pictures from the build's program folder, and the stock design with one more caption box in a colour
found nowhere else), with a settings file that shows the interactive view in service mode. Starts
the program, switches the designer's mode on in the Options dialog, clicks the marked box so that
the edit panel shows (designer_selected.png), opens the box editor from the edit panel's Edit button
(box_editor.png, 513 x 513), then opens it for a new object with a click on the empty view, creates
a caption box "R.P.M." and saves the design with the view's save button. The design file must then
hold the new box; after a restart the new box must be on the view (designer_restarted.png).
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import ctypes, os, shutil, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_pages_check import (click, fail, grab, mapped_windows, painted, raise_window, steady_shot, stop,  # noqa: E402
                              wait_changed, wait_until, x11)
from xvfb_session import STEP_TIMEOUT, dismiss_start_messages, find_tools_steps, launch, open_display, pick  # noqa: E402

# The marked box: design place and size, and its background colour (0x00BBGGRR in the file).
MARK_LEFT, MARK_TOP, MARK_WIDTH, MARK_HEIGHT, MARK_FRAME = 300, 10, 300, 40, 3
MARK_RGB = (0x5C, 0x6B, 0xC0)
MARK_COLOUR = "$00C06B5C"
# The stock design's background picture ends here (design units), above a band of empty view.
FREE_BAND_TOP = 390
# Places in the Options dialog (its own pixels): the design editor's check box.
OPTIONS_DESIGNER_BOX = (316 + 8 + 9, 174 + 38 + 8)
# Places in the box editor: the first rows of its two lists, the Create button.
EDITOR_OBJECTS_ROW0 = (8 + 40, 8 + 10)
EDITOR_ITEMS_ROW0 = (180 + 40, 8 + 10)
EDITOR_CREATE = (270 + 57, 372 + 13)
EDITOR_FRONT = (270 + 9, 344 + 11)
# The edit panel's Edit button (design pixels inside the panel) and the save button's size.
EDIT_BUTTON = (83 + 19, 64 + 11)
SAVE_HEIGHT = 24


def read_design(path):
    """{key: value} of a parameter file (key padded to 30 characters, value, " {}")."""
    values = {}
    for raw in open(path, "rb").read().splitlines():
        line = raw.decode("latin-1").rstrip()
        if line.endswith("{}"):
            line = line[:-2].rstrip()
        if not line.strip():
            continue
        parts = line.split(None, 1)
        values[parts[0]] = parts[1].strip() if len(parts) > 1 else ""
    return values


def write_lines(path, lines):
    with open(path, "wb") as f:
        for k, v in lines:
            f.write(k.encode("latin-1").ljust(29) + b" " + v.encode("latin-1") + b" {}\r\n")


def add_marked_box(stock, target):
    """The stock design with one more caption box, marked by its colour; returns its number."""
    lines = []
    for raw in open(stock, "rb").read().splitlines():
        line = raw.decode("latin-1").rstrip()
        if line.endswith("{}"):
            line = line[:-2].rstrip()
        if line.strip():
            parts = line.split(None, 1)
            lines.append([parts[0], parts[1].strip() if len(parts) > 1 else ""])
    count = 0
    values = {k: v for k, v in lines}
    for entry in lines:
        if entry[0] == "Caption_Box_Number":
            count = int(entry[1])
        # A picture box over the whole canvas takes every click of the view: the band below it
        # stays free, so that a click there reaches the empty view.
        if entry[0].startswith("Image_") and entry[0].endswith("_Height"):
            stem = entry[0][:-len("_Height")]
            if values.get(stem + "_Width") == "772" and values.get(stem + "_Top") == "0" and int(entry[1]) >= 450:
                entry[1] = str(FREE_BAND_TOP)
    # Boxes of the stock design raised over the place of the marked box would hide part of it: they
    # move below the canvas in this copy, so the marked box shows whole.
    def overlaps(stem):
        try:
            top, left = int(values[stem + "_Top"]), int(values[stem + "_Left"])
            width, height = int(values[stem + "_Width"]), int(values[stem + "_Height"])
        except (KeyError, ValueError):
            return False
        return (left < MARK_LEFT + MARK_WIDTH and MARK_LEFT < left + width
                and top < MARK_TOP + MARK_HEIGHT and MARK_TOP < top + height)

    for entry in lines:
        if entry[0].endswith("_BringToFront") and entry[1].lower() == "true":
            stem = entry[0][:-len("_BringToFront")]
            if overlaps(stem):
                for other in lines:
                    if other[0] == stem + "_Top":
                        other[1] = "460"
    n = count + 1
    lines = [e for e in lines if e[0] != "Caption_Box_Number"] + [["Caption_Box_Number", str(n)]]
    box = {"Caption": "F1_DSG_MAP", "Image": "", "Top": MARK_TOP, "Left": MARK_LEFT, "Width": MARK_WIDTH,
           "Height": MARK_HEIGHT, "Color_Font": "clWhite", "Color_Ground": MARK_COLOUR, "Dimension": 0, "Frame": MARK_FRAME,
           "Transparent": "False", "Assign_CFG": 0, "Logic_CFG": "False", "Data_GEN": 0, "BringToFront": "True"}
    lines += [[f"Caption_{n}_{k}", str(v)] for k, v in box.items()]
    write_lines(target, lines)
    return n


def find_colour(raw, stride, width, height, rgb):
    """Bounding box (left, top, right, bottom) of the pixels of exactly rgb; None when none."""
    pattern = bytes((rgb[2], rgb[1], rgb[0]))
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        line = raw[y * stride: y * stride + width * 4]
        at = line.find(pattern)
        while at != -1:
            if at % 4 == 0:
                x = at // 4
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
            at = line.find(pattern, at + 1)
    return None if right < 0 else (left, top, right, bottom)


def pixel(raw, stride, x, y):
    o = y * stride + x * 4
    return raw[o + 2], raw[o + 1], raw[o]


def region(raw, stride, left, top, width, height):
    return b"".join(raw[(top + r) * stride + left * 4: (top + r) * stride + (left + width) * 4] for r in range(height))


def empty_spot(design, taken, size=(772, 450), margin=4):
    """A point of the canvas (design units) that no box or widget of the design covers, nor any of
    the rectangles (left, top, width, height) in taken; None when there is none."""
    rects = list(taken)
    for prefix in ("Caption_", "Data_", "Image_", "Draw_"):
        for i in range(1, int(design.get(prefix + "Box_Number", "0") or 0) + 1):
            rects.append(tuple(int(design.get(f"{prefix}{i}_{k}", "0")) for k in ("Left", "Top", "Width", "Height")))
    for n in range(1, 9):
        if f"Standart_{n}_Top" in design:
            rects.append(tuple(int(design.get(f"Standart_{n}_{k}", "0")) for k in ("Left", "Top", "Width", "Height")))
    for y in range(size[1] - 8, 20, -6):
        for x in range(20, size[0] - 20, 6):
            if not any(l - margin <= x <= l + w + margin and t - margin <= y <= t + h + margin for l, t, w, h in rects):
                return x, y
    return None


# X events of a window's mapping, read without waiting.
STRUCTURE_NOTIFY_MASK, UNMAP_NOTIFY = 1 << 17, 18
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p]


def watch_mapping(d, window):
    """From now on the window's unmapping is reported to unmapped()."""
    x11.XSelectInput(d, window, STRUCTURE_NOTIFY_MASK)
    x11.XSync(d, 0)


def unmapped(d, window):
    """True when the watched window has been unmapped since the last call that said so."""
    event = (ctypes.c_long * 24)()   # an XEvent
    x11.XSync(d, 0)
    return bool(x11.XCheckTypedWindowEvent(d, window, UNMAP_NOTIFY, ctypes.byref(event)))


def window_of(d, root, title):
    for t, window, attrs in mapped_windows(d, root):
        if t == title:
            return window, attrs
    return None, None


def start(program, folder, home):
    import subprocess
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def steady_grab(d, root, attrs):
    """(picture, line length) of the area once it holds still."""
    steady_shot(d, root, attrs, os.devnull)
    return grab(d, root, attrs)


def area_changed(d, root, attrs, before, left, top, width, height):
    """The part of the area differs from before (a grab that fails counts as no change)."""
    raw, stride = grab(d, root, attrs)
    return raw is not None and region(raw, stride, left, top, width, height) != before


def shot_main(d, root, window, attrs, path):
    raise_window(d, root, window, attrs)
    steady_shot(d, root, attrs, path)
    return grab(d, root, attrs)


def main():
    program, stock, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    build_program = os.path.dirname(program)
    top = tempfile.mkdtemp()
    folder = os.path.join(top, "prog")
    home = os.path.join(top, "home")
    os.makedirs(os.path.join(folder, "Design"))
    for name in os.listdir(build_program):
        if name != os.path.basename(program) and name != "Design":
            os.symlink(os.path.join(build_program, name), os.path.join(folder, name))
    design = os.path.join(folder, "Design", "F1_Design_.ini")
    mark = add_marked_box(stock, design)
    before = read_design(design)
    ini_dir = os.path.join(home, "Documents", os.path.basename(top), "ORVIX 5")
    os.makedirs(ini_dir)
    # Service mode (the design editor's switch is open only there), the interactive view on page 0,
    # no controller model chosen for the view (the design file is F1_Design_.ini), not full screen.
    write_lines(os.path.join(ini_dir, "ORVIX 5.ini"),
                [("Secret_Key", "QX7391"), ("F1_Design", "True"), ("F1_Design_ECU", "none"), ("Page_Number", "0"),
                 ("Full_Screen", "False")])

    d, root = open_display()
    proc, main_window, attrs = launch(d, root, program, home, lambda: start(program, folder, home))
    try:
        dismiss_start_messages(d, root)
        raw, stride = shot_main(d, root, main_window, attrs, os.path.join(out, "designer_view.png"))
        box = find_colour(raw, stride, attrs.width, attrs.height, MARK_RGB)
        if box is None:
            fail("the marked box is not on the view")
        # The colour is the box's label, set in by the frame on every side.
        ll, lt, lr, lb = box
        fx = (lr - ll + 1) / (MARK_WIDTH - 2 * MARK_FRAME)
        fy = (lb - lt + 1) / (MARK_HEIGHT - 2 * MARK_FRAME)
        origin = (ll - round((MARK_LEFT + MARK_FRAME) * fx), lt - round((MARK_TOP + MARK_FRAME) * fy))
        bl, bt = origin[0] + int(MARK_LEFT * fx), origin[1] + int(MARK_TOP * fy)
        br, bb = bl + int(MARK_WIDTH * fx) - 1, bt + int(MARK_HEIGHT * fy) - 1
        percent = fx * 772 / 800
        print(f"marked box at {box}, view scale {fx:.3f} x {fy:.3f}, view origin {origin}")

        # The designer's mode from the Options dialog.
        tools = find_tools_steps(d, root, main_window, attrs)
        appeared = pick(d, root, main_window, attrs, tools, ["Up"], wanted="Settings")
        options, oattrs = window_of(d, root, "Settings")
        if options is None:
            fail(f"no Options dialog (new: {sorted(appeared)})")
        x11.XRaiseWindow(d, options)
        x11.XSync(d, 0)
        # The check box is clicked once the dialog is painted, and must show the change.
        bx, by = OPTIONS_DESIGNER_BOX[0] - 6, OPTIONS_DESIGNER_BOX[1] - 6
        before_box = region(*steady_grab(d, root, oattrs), bx, by, 12, 12)
        click(d, oattrs.x + OPTIONS_DESIGNER_BOX[0], oattrs.y + OPTIONS_DESIGNER_BOX[1])
        if not wait_until(lambda: area_changed(d, root, oattrs, before_box, bx, by, 12, 12), STEP_TIMEOUT):
            fail("the designer's check box of the Options dialog did not change on a click")
        steady_shot(d, root, oattrs, os.path.join(out, "designer_options.png"))

        # A click on the marked box selects it: the edit panel shows beside it.
        raise_window(d, root, main_window, attrs)
        cx, cy = attrs.x + (ll + lr) // 2, attrs.y + (lt + lb) // 2
        click(d, cx, cy)
        edit_left = br + 1
        beside = region(raw, stride, edit_left + 2, bt + 2, 40, 20)

        def edit_panel_shown():
            now, line = grab(d, root, attrs)
            return now is not None and region(now, line, edit_left + 2, bt + 2, 40, 20) != beside

        wait_until(edit_panel_shown, 10)
        raw2, stride2 = shot_main(d, root, main_window, attrs, os.path.join(out, "designer_selected.png"))
        if region(raw2, stride2, edit_left + 2, bt + 2, 40, 20) == beside:
            fail("no edit panel beside the selected box")

        # The box editor for the selected box, from the edit panel's Edit button.
        click(d, attrs.x + edit_left + round(EDIT_BUTTON[0] * percent), attrs.y + bt + round(EDIT_BUTTON[1] * percent))
        if not wait_until(lambda: window_of(d, root, "Box editor")[0] is not None, 10):
            fail("the Edit button opened no box editor")
        editor, eattrs = window_of(d, root, "Box editor")
        print(f"box editor {eattrs.width} x {eattrs.height}")
        if (eattrs.width, eattrs.height) != (513, 513):
            fail("the box editor is not 513 x 513")
        steady_shot(d, root, eattrs, os.path.join(out, "box_editor.png"))

        # A new caption box: a click on the empty view opens the editor for a new object.
        raise_window(d, root, main_window, attrs)
        # The edit panel beside the marked box and the save button are taken too.
        spot = empty_spot(before, [(MARK_LEFT + MARK_WIDTH, MARK_TOP, 130, 95), (326, 410, 120, 40)])
        if spot is None:
            fail("no empty place on the view")
        spot = (origin[0] + round(spot[0] * fx), origin[1] + round(spot[1] * fy))
        print(f"empty place of the view at {spot}")
        # The editor open for the selected box closes and opens again: it must go first, or the
        # clicks below could reach the old one.
        watch_mapping(d, editor)
        click(d, attrs.x + spot[0], attrs.y + spot[1])
        if not wait_until(lambda: unmapped(d, editor), 10):
            fail("a click on the empty view left the box editor of the selected box as it was")
        if not wait_until(lambda: window_of(d, root, "Box editor")[0] is not None, 10):
            fail("a click on the empty view opened no box editor")
        editor, eattrs = window_of(d, root, "Box editor")
        if not painted(d, root, eattrs):
            fail("the box editor for a new object was not painted")
        # A caption box "R.P.M." in front of the pictures (loaded later than the captions); each
        # click shows in the editor.
        for place in (EDITOR_OBJECTS_ROW0, EDITOR_ITEMS_ROW0, EDITOR_FRONT):
            shown = grab(d, root, eattrs)[0]
            click(d, eattrs.x + place[0], eattrs.y + place[1])
            if not wait_changed(d, root, eattrs, shown):
                fail(f"a click at {place} of the box editor changed nothing")
        steady_shot(d, root, eattrs, os.path.join(out, "box_editor_new.png"))
        click(d, eattrs.x + EDITOR_CREATE[0], eattrs.y + EDITOR_CREATE[1])
        if not wait_until(lambda: window_of(d, root, "Box editor")[0] is None, 10):
            fail("Create left the box editor open")

        # Saved with the view's save button.
        raise_window(d, root, main_window, attrs)
        save_x = origin[0] + round(386 * fx)
        save_y = origin[1] + round(450 * fy) - round((3 + SAVE_HEIGHT // 2) * percent)
        shot_main(d, root, main_window, attrs, os.path.join(out, "designer_created.png"))
        click(d, attrs.x + save_x, attrs.y + save_y)
        if not wait_until(lambda: read_design(design).get("Caption_Box_Number") == str(mark + 1), 10):
            fail("the design file does not hold the new box after saving")
        after = read_design(design)
        n = mark + 1
        print("saved:", {k: after[k] for k in (f"Caption_{n}_Caption", f"Caption_{n}_Top", f"Caption_{n}_Left")})
        if after.get(f"Caption_{n}_Caption") != "F1_DSG_RPM" or after.get(f"Caption_{n}_BringToFront") != "True":
            fail("the new box is not the R.P.M. caption in front")
        # Places survive a load and save within one design unit.
        for k in ("Left", "Top"):
            if abs(int(after.get(f"Caption_{mark}_{k}", "-99")) - int(before[f"Caption_{mark}_{k}"])) > 1:
                fail(f"the marked box moved ({k} {before[f'Caption_{mark}_{k}']} -> {after.get(f'Caption_{mark}_{k}')})")
    finally:
        stop(proc)

    # A second start shows the saved design with the new box in the view's top left corner.
    proc, main_window, attrs = launch(d, root, program, home, lambda: start(program, folder, home),
                                      "no main window after the restart")
    try:
        dismiss_start_messages(d, root)
        raw4, stride4 = shot_main(d, root, main_window, attrs, os.path.join(out, "designer_restarted.png"))
        if find_colour(raw4, stride4, attrs.width, attrs.height, MARK_RGB) is None:
            fail("the marked box is gone after the restart")
        corner = (max(0, origin[0]), max(0, origin[1]), round(50 * fx), round(18 * fy))
        if region(raw4, stride4, *corner) == region(raw, stride, *corner):
            fail("the new box is not on the view after the restart")
    finally:
        stop(proc)
    shutil.rmtree(top, ignore_errors=True)
    print("OK")


if __name__ == "__main__":
    main()
