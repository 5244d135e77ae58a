#!/usr/bin/env python3
"""Car files from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/config/xvfb_car_files_check.py \
        <build folder> <folder for the pictures> [offline] [simulated]

The parts named on the command line run (both when none is named).

Without a controller, in a temporary HOME: a car file in the Windows builds' form (written by
config_tests from its line-by-line sample, the program's own name as APP_Name) is placed in the
Config folder as QV000005.cfg; the program opens it through the File
menu's Load item and saves it through the Save item (confirming the overwrite). The file must be
byte-identical afterwards (the sample has the numeric correction view, FAC_Diagram_ON False) and
its history copy History/QV000005/<yyyy.mm>/<dd>_<hh.mm>.cfg must hold
the same bytes. Then a damaged copy of the sample (Level1 1024), QV000006.cfg, is opened the same
way: the program refuses it with a message (refused_message.png, refused_status_line.png), and the
save that follows (the Save As dialog cancelled, as S does) writes QV000005.cfg and leaves
QV000006.cfg byte for byte as it was, without a history copy. The car page (configuration page 10,
shown before the load) is saved as car_page.png.

Then with tools/simulate (the controller simulator), a new car whose register ends at QV000041 is
saved through the Save item with the dialog cancelled: QV000042.cfg must be written, Config.log
must get its line, and the simulator's frame log must show the car-ID write of QV000042.
A real car of the big family (part big_family): a 6.87 car file with a 13 x 24 RPM table, six
cylinders with their own injection factors, automatic winter/summer switching and correction curves
of eight distinct points each. A fresh program (four cylinders, no controller) opens it through the
File menu and saves it: the file comes back byte for byte, its whole table, its six factors and its
curves' points 0..7 with it; configuration page 9 shows the curves (big_family_page9.png). Before
it, the same program opens and saves the file as a four-curve build writes it (no FAC_5_ keys): the
fifth curve is saved in its factory form, not as zeros. Then a fresh program connected to a
simulated 6.87 controller whose vaporiser sensor is of type 1 (parameter 180 = 6), which holds a
fifth curve of its own (axis bytes F4 EC E4 E4 .. B4, -40.0 .. -11.2 degC in that sensor's table, F4
among the bytes 237 .. 255 that all read -40.0) and whose gas sensor, of type 2, has a curve whose
point 6 is 0C (among the bytes 0 .. 16 that all read 150.0 degC in the type-2 table), is first
saved before any file is opened (the Save As dialog cancelled, as S does): the send that follows
gives the controller both curves back with the axis bytes it holds (commands 192 and 200), and its
parameters at the ends of their wire forms (65 = 00 00, 91 = 03 FF, 66 = 03 FF, 67 = 131 = FF FE,
71 = 130 = 155 = 176 = FF FF) and its switches (92 = 80 C0: map adaptation and winter/summer
switching; 85 = 24 64: the petrol-mode buzzer; 86 = 42 58: extra petrol
injection, whose pressure drop this firmware is never sent in parameter 168) as it gave them. The
file that save wrote (the fifth curve with two equal axis values, E4 E4 mid-table) opens again, is
not refused, sends the same and nothing else of them afterwards. It then
opens the four-curve file with "Send_Immediately": the simulator's frame log shows the fifth curve read
(193) before the parameter block (36) at the connection, command 200 with the file's eight points
of curves 1 to 4, command 192 with the controller's fifth curve as it was (factors and axis bytes)
and parameter 92 with the switching's bit 6 set; the save afterwards (the Save As dialog
cancelled, as S does) holds that fifth curve in type-1 temperatures and sends it back as it was
once more.
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import glob, os, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
from xvfb_pages_check import (click, fail, grab, key, mapped_windows, start,  # noqa: E402
                              steady_shot, stop, wait_changed, wait_until, x11, xtst)
from xvfb_session import dismiss_start_messages, main_window_with_keyboard, open_first_menu  # noqa: E402
from xvfb_simulated import (CONFIGURATION_WRITES, PROGRAM_NAME, open_display, read_text, received_frames, settings_file,  # noqa: E402
                            simulated_program, write_settings)


OUT, PART = ".", "offline"


def line(key_text, value):
    return key_text.encode("latin-1").ljust(29) + value + b" {}\r\n"


def type_text(d, text):
    """Types text key by key, with Shift for capitals and the underscore (paths too)."""
    shift = x11.XKeysymToKeycode(d, x11.XStringToKeysym(b"Shift_L"))
    for c in text:
        name = {".": "period", "_": "underscore", "/": "slash", "-": "minus", " ": "space"}.get(c, c.lower())
        code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
        shifted = c.isupper() or c == "_"
        if shifted:
            xtst.XTestFakeKeyEvent(d, shift, 1, 0)
        xtst.XTestFakeKeyEvent(d, code, 1, 0)
        xtst.XTestFakeKeyEvent(d, code, 0, 0)
        if shifted:
            xtst.XTestFakeKeyEvent(d, shift, 0, 0)
        x11.XSync(d, 0)
        time.sleep(0.05)


def titles(d, root):
    return {title: (window, attrs) for title, window, attrs in mapped_windows(d, root)}


def settled_titles(d, root, quiet=0.3, timeout=10):
    """The titles of the mapped windows once they have stayed the same for `quiet` seconds."""
    state = {"titles": None, "since": time.monotonic()}

    def settled():
        now = sorted(t for t, _, _ in mapped_windows(d, root))
        if now != state["titles"]:
            state["titles"], state["since"] = now, time.monotonic()
            return False
        return time.monotonic() - state["since"] >= quiet

    wait_until(settled, timeout)
    return set(state["titles"] or [])


def file_menu_item(d, root, main_window, attrs, wanted):
    """Opens the File menu (the first of the menu bar) and walks down to the item whose window
    carries the title `wanted` ("Open" or "Save As"); windows of other items are closed with Escape.
    Answers the dialog's window."""
    for downs in range(1, 8):
        before = set(titles(d, root))
        open_first_menu(d, root, main_window, attrs)
        key(d, "Down", downs, pause=0.08)
        key(d, "Return", pause=0.08)
        wait_until(lambda: set(titles(d, root)) - before, 3)
        new = settled_titles(d, root) - before
        if wanted in new:
            window, dialog = titles(d, root)[wanted]
            steady_shot(d, root, dialog, os.path.join(OUT, f"{PART}_dialog_{wanted.replace(' ', '_').lower()}.png"))
            return window, dialog
        for _ in new:
            key(d, "Escape", pause=0.2)
        key(d, "Escape", pause=0.2)  # a menu still open
    fail(f"the File menu gave no window {wanted!r}")


def wait_gone(d, root, title, timeout=10):
    if not wait_until(lambda: title not in titles(d, root), timeout):
        fail(f"the window {title!r} stayed open")


def configuration_page_shown(d, root):
    """The started program's main window with its start-up messages closed, the keyboard taken
    (a click on the info bar) and F2's configuration page shown: (window, attributes)."""
    main_window, attrs = main_window_with_keyboard(d, root)
    before = grab(d, root, attrs)[0]
    key(d, "F2", pause=0)
    if not wait_changed(d, root, attrs, before):
        fail("F2 did not show the configuration page")
    return main_window, attrs


def save_over_the_file_opened(d, root, main_window, attrs, name):
    """Save As under the name the dialog offers (the file opened last, preselected), the question to
    replace it answered Yes."""
    file_menu_item(d, root, main_window, attrs, "Save As")
    windows = len(mapped_windows(d, root))
    key(d, "Return", pause=0)
    if not wait_until(lambda: len(mapped_windows(d, root)) > windows, 10):
        fail(f"saving over {name} asked nothing")
    key(d, "y", pause=0.3)
    wait_gone(d, root, "Save As")


def offline_part(build, out):
    home = tempfile.mkdtemp()
    ini = settings_file(home, build)
    config = os.path.join(os.path.dirname(ini), "Config")
    # A history copy of another car: the open dialog shows the History folder, the save dialog not.
    os.makedirs(os.path.join(config, "History", "QV000001", "2020.01"), exist_ok=True)
    car = os.path.join(config, "QV000005.cfg")
    # The sample of the tests, formed line by line in the Windows form.
    # With the numeric correction view: the view read from the file must survive the load (the
    # box shows the curves from start-up) and come back as it was, without curve points.
    env = dict(os.environ, ORVIX_WINDOWS_CAR_FILE=car, ORVIX_WINDOWS_CAR_FILE_FAC="False", QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "config_tests"),
                    "--gtest_filter=CarFilesUi.WindowsCarFileForTheCheckFromOutside"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    with open(car, "rb") as f:
        lines = f.read().split(b"\r\n")
    sample = b"\r\n".join(line("APP_Name", PROGRAM_NAME.encode())[:-2] if l.startswith(b"APP_Name ") else l
                          for l in lines)
    with open(car, "wb") as f:
        f.write(sample)

    d, root = open_display()
    proc = start(os.path.join(build, "program", PROGRAM_NAME), home)
    try:
        # The car page first (configuration page, then page by page to the last), so that the load
        # fills it.
        main_window, attrs = configuration_page_shown(d, root)
        key(d, "Right", 10, pause=0.15)
        empty_page = steady_shot(d, root, attrs, os.path.join(out, "car_page_empty.png"))

        file_menu_item(d, root, main_window, attrs, "Open")
        type_text(d, "QV000005.cfg")  # the name typed into the dialog's name field
        key(d, "Return", pause=0.3)
        wait_gone(d, root, "Open")
        # The car page shows the loaded file.
        if not wait_changed(d, root, attrs, empty_page):
            fail("the car page did not change when QV000005.cfg was loaded")

        save_over_the_file_opened(d, root, main_window, attrs, "QV000005.cfg")
        history = []
        if not wait_until(lambda: history.extend(glob.glob(os.path.join(config, "History", "QV000005", "*", "*.cfg")))
                          or history, 10):
            fail("no history copy of QV000005.cfg")
        with open(car, "rb") as f:
            saved = f.read()
        # The sample holds the configuration's keys; the RPM table's keys, which the running program
        # also writes, come after them as new keys. Every line of the sample must stand as it was.
        if saved.startswith(sample):
            saved = sample
        if saved != sample:
            a, b = saved.split(b"\n"), sample.split(b"\n")
            diff = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            fail(f"QV000005.cfg changed by load and save; first differing line {diff}:\n  "
                 f"{a[diff] if diff < len(a) else b''!r}\n  {b[diff] if diff < len(b) else b''!r}")
        with open(history[0], "rb") as f:
            if not f.read().startswith(sample):
                fail(f"the history copy {history[0]} differs from the file")
        print("load and save byte-identical; history copy", os.path.relpath(history[0], config))
        refused_file_part(d, root, main_window, attrs, config, sample)

        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)
        steady_shot(d, root, attrs, os.path.join(out, "car_page.png"))
    finally:
        stop(proc)


def refused_file_part(d, root, main_window, attrs, config, sample):
    """A damaged car file (Level1 1024, which its parameter cannot carry) opened through Load is
    refused with a message; the save that follows (the Save As dialog cancelled, as S does) writes
    the current file, QV000005.cfg, and leaves the refused one's bytes as they were."""
    refused = os.path.join(config, "QV000006.cfg")
    lines = sample.split(b"\r\n")
    if not any(l.startswith(b"Level1 ") for l in lines):
        fail("the sample holds no Level1 line")
    damaged = b"\r\n".join(line("Level1", b"1024")[:-2] if l.startswith(b"Level1 ") else l for l in lines)
    with open(refused, "wb") as f:
        f.write(damaged)
    current = os.path.join(config, "QV000005.cfg")
    saved_at = os.stat(current).st_mtime_ns
    open_car_file(d, root, main_window, attrs, "QV000006.cfg")
    if not wait_until(lambda: "Message" in titles(d, root), 10):
        fail("opening the damaged QV000006.cfg told nothing")
    message = titles(d, root)["Message"][1]
    steady_shot(d, root, message, os.path.join(OUT, "refused_message.png"))
    click(d, message.x + message.width // 2, message.y + message.height * 9 // 10)  # its OK button
    wait_gone(d, root, "Message")
    x11.XRaiseWindow(d, main_window)
    x11.XSync(d, 0)
    steady_shot(d, root, attrs, os.path.join(OUT, "refused_status_line.png"))
    file_menu_item(d, root, main_window, attrs, "Save As")
    key(d, "Escape", pause=0.3)  # cancelled: saved under the current name
    wait_gone(d, root, "Save As")
    def refused_bytes():
        with open(refused, "rb") as f:
            return f.read()

    if not wait_until(lambda: os.stat(current).st_mtime_ns != saved_at or refused_bytes() != damaged, 10):
        fail("the save after the refused file wrote nothing")
    now = refused_bytes()
    if now != damaged:
        fail(f"the refused QV000006.cfg was written over by the save ({len(damaged)} bytes before, {len(now)} after)")
    if os.stat(current).st_mtime_ns == saved_at:
        fail("the save after the refused file did not write the current file QV000005.cfg")
    if glob.glob(os.path.join(config, "History", "QV000006", "*", "*.cfg")):
        fail("the save made a history copy of the refused QV000006.cfg")
    print("the refused QV000006.cfg kept its bytes; the save wrote QV000005.cfg")


def simulated_part(build, out):
    global PART
    PART = "simulated"
    home = tempfile.mkdtemp()
    ini = settings_file(home, build)
    config = os.path.join(os.path.dirname(ini), "Config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Config.log"), "wb") as f:
        f.write(b'QV000041 01.02.2020 01.02.2020 10:00 "ORVIX 5" 5.20 2020.05.25 "QV - KA" 4.65 2019.11.02\r\n')
    d, root = open_display()
    with simulated_program(build, home=home, sim_args=["--steady"], settings={"CFG_File_Name": ""},
                           writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        dismiss_start_messages(d, root, quiet=1.0)
        # The walk down the File menu to Save As passes its Transmit item, which sends.
        run.writes.action("the File menu walked to Save As", CONFIGURATION_WRITES)
        file_menu_item(d, root, main_window, attrs, "Save As")
        key(d, "Escape", pause=0.3)  # cancelled: the file is saved all the same
        wait_gone(d, root, "Save As")
        car = os.path.join(config, "QV000042.cfg")
        if not wait_until(lambda: os.path.exists(car), 20):
            fail("no QV000042.cfg after the save (files: %s)" % sorted(os.listdir(config)))
        if not wait_until(lambda: 'car ID written "QV000042"' in read_text(run.log_path), 20):
            fail("the simulator's log shows no car-ID write of QV000042")
        # The register line follows the car file's write: wait for it as for the file.
        log = os.path.join(config, "Config.log")
        registered = lambda: read_text(log).splitlines()
        wait_until(lambda: len(registered()) >= 2, 20)
        register = registered()
        if len(register) != 2 or not register[1].startswith("QV000042 "):
            fail(f"Config.log has no line of QV000042: {register!r}")
        print("new car QV000042 saved, registered:", register[1])
        steady_shot(d, root, attrs, os.path.join(out, "simulated_save.png"))


# ---- A real car of the big family ----------------------------------------------------------------

# The five curves' points 0..7 (axis, raw factor byte; the factor in the file is raw x 10000 / 128):
# differential pressure (kPa), gas temperature (0.1 degC), supply voltage (0.01 V; values the
# controller's bytes hold, 8 per step), manifold pressure (kPa), vaporiser temperature (0.1 degC).
BIG_CURVES = {
    1: ([0, 50, 100, 150, 200, 250, 300, 400], [141, 138, 135, 132, 130, 128, 126, 124]),
    2: ([-200, -50, 100, 250, 400, 550, 700, 1000], [136, 133, 130, 128, 126, 124, 122, 120]),
    3: ([800, 904, 1000, 1104, 1200, 1304, 1400, 1600], [140, 136, 133, 130, 128, 126, 125, 124]),
    4: ([0, 30, 60, 90, 120, 150, 180, 240], [128, 129, 130, 131, 133, 135, 137, 139]),
    5: ([-200, -50, 100, 250, 400, 550, 700, 1000], [134, 132, 130, 129, 128, 127, 126, 125]),
}
BIG_FACTORS = [120, 124, 128, 132, 136, 140]   # ACB_Inject_Factor1 .. 6


def big_family_sample(build, path):
    """The Windows form of config_tests' sample, made the file of a 6.87 car: six cylinders, their
    factors first (as the Windows builds write them), a stock injector type with the switching on,
    the curves above and the 13 x 24 table after the configuration's keys."""
    env = dict(os.environ, ORVIX_WINDOWS_CAR_FILE=path, QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "config_tests"),
                    "--gtest_filter=CarFilesUi.WindowsCarFileForTheCheckFromOutside"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    # A stock injector type with the timings it brings (doubled duty, eight times the period for the
    # big family): a user-defined type has no automatic switching. The sensors in use.
    values = {"APP_Name": PROGRAM_NAME, "Program_Version": "6.87", "Inject_Num": "6", "Inject_Auto": "True",
              "Sensor_OFF": "False", "Inject_Type": "RAIL IG7", "Inject_Start": "3000", "Inject_Duty": "240",
              "Inject_Period": "800", "Inject_Accelerator": "10"}
    for c, (axis, raws) in BIG_CURVES.items():
        for i in range(8):
            values[f"FAC_{c}_X_{i}"] = str(axis[i])
            values[f"FAC_{c}_Y_{i}"] = str(raws[i] * 10000 // 128)
    with open(path, "rb") as f:
        lines = [l for l in f.read().split(b"\r\n") if l]
    out = [line(f"ACB_Inject_Factor{k + 1}", str(v).encode()) for k, v in enumerate(BIG_FACTORS)]
    for l in lines:
        k = l[:29].strip().decode("latin-1")
        out.append(line(k, values[k].encode("latin-1")) if k in values else l + b"\r\n")
    cols = [str(500 * c) for c in range(13)]                   # 0 .. 6000 rpm
    rows = [str(r) for r in range(24)]                         # 0 .. 23 ms (a byte of tenths)
    out += [line("Cols_Number", b"13"), line("Rows_Number", b"24")]
    out += [line(f"Cols_{c + 1}", v.encode()) for c, v in enumerate(cols)]
    out += [line(f"Rows_{r + 1}", v.encode()) for r, v in enumerate(rows)]
    out += [line(f"Cell_{c}_{r}", f"{0.90 + 0.01 * ((c + r) % 20):.2f}".replace(".", ",").encode())
            for c in range(13) for r in range(24)]
    sample = b"".join(out)
    with open(path, "wb") as f:
        f.write(sample)
    return sample


def open_car_file(d, root, main_window, attrs, name):
    file_menu_item(d, root, main_window, attrs, "Open")
    type_text(d, name)
    key(d, "Return", pause=0.3)
    wait_gone(d, root, "Open")


def big_family_offline(build, out, sample_path):
    """A fresh program without a controller first opens the file as a four-curve build wrote it and
    saves it: the fifth curve, which nothing gave the program, is saved in its factory form (-200 to
    1000, factors 1.00), never zeros. Then it opens the whole file and saves it: byte for byte."""
    home = tempfile.mkdtemp()
    config = os.path.join(os.path.dirname(settings_file(home, build)), "Config")
    os.makedirs(config, exist_ok=True)
    car = os.path.join(config, "QV000007.cfg")
    with open(sample_path, "rb") as f:
        sample = f.read()
    with open(car, "wb") as f:
        f.write(sample)
    four = os.path.join(config, "QV000008.cfg")
    four_curve_file(sample, four)
    d, root = open_display()
    proc = start(os.path.join(build, "program", PROGRAM_NAME), home)
    try:
        main_window, attrs = configuration_page_shown(d, root)
        key(d, "Right", 9, pause=0.15)                         # page 9: the correction curves
        page9 = steady_shot(d, root, attrs, os.path.join(out, "big_family_page9_before.png"))
        open_car_file(d, root, main_window, attrs, "QV000008.cfg")
        save_over_the_file_opened(d, root, main_window, attrs, "QV000008.cfg")
        if not wait_until(lambda: "FAC_5_Y_7" in file_keys(four), 10):
            fail("QV000008.cfg was saved without the fifth curve")
        keys = file_keys(four)
        fifth = [(keys[f"FAC_5_X_{i}"], keys[f"FAC_5_Y_{i}"]) for i in range(8)]
        if fifth[0][0] != "-200" or fifth[7][0] != "1000" or any(y != "10000" for _, y in fifth):
            fail(f"the four-curve file was saved with the fifth curve {fifth}, not its factory form")
        print("four-curve file saved offline with the fifth curve's factory form:", fifth)
        open_car_file(d, root, main_window, attrs, "QV000007.cfg")
        if not wait_changed(d, root, attrs, page9):
            fail("page 9 did not change when QV000007.cfg was loaded")
        x11.XRaiseWindow(d, main_window)
        x11.XSync(d, 0)
        steady_shot(d, root, attrs, os.path.join(out, "big_family_page9.png"))
        save_over_the_file_opened(d, root, main_window, attrs, "QV000007.cfg")
        if not wait_until(lambda: glob.glob(os.path.join(config, "History", "QV000007", "*", "*.cfg")), 10):
            fail("no history copy of QV000007.cfg")
        with open(car, "rb") as f:
            saved = f.read()
        keys = saved.split(b"\r\n")
        for wanted in (b"Cols_13 ", b"Rows_24 ", b"Cell_12_23 ", b"ACB_Inject_Factor6 ", b"FAC_5_Y_7 "):
            if not any(k.startswith(wanted) for k in keys):
                fail(f"QV000007.cfg lost its key {wanted.decode().strip()} by load and save")
        # The running program adds its calibration masses and service-book cells after the sample's keys.
        if not saved.startswith(sample):
            a, b = saved.split(b"\n"), sample.split(b"\n")
            diff = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            fail(f"QV000007.cfg changed by load and save; first differing line {diff}:\n  "
                 f"{a[diff] if diff < len(a) else b''!r}\n  {b[diff] if diff < len(b) else b''!r}")
        print("6.87 car file: 13 x 24 table, six factors and the curves kept by load and save")
    finally:
        stop(proc)


# The 6.87 controller's own fifth curve (vaporiser temperature): axis bytes all below 0 degC in the
# table of its sensor (type 1), the first in the run of bytes that read the table's coldest
# temperature, and factor bytes other than 1.00; the controller's sensor types (parameter 180): gas
# sensor type 2, vaporiser sensor type 1.
CONTROLLER_CURVE_5 = ([0xF4, 0xEC, 0xE4, 0xE4, 0xD2, 0xC8, 0xBE, 0xB4], [134, 132, 130, 129, 127, 126, 125, 124])
CONTROLLER_SENSOR_TYPES = 6
# Those bytes in the shipped type-1 table, tenths of a degree: two equal mid-table.
CONTROLLER_CURVE_5_DEGREES = [-400, -395, -335, -335, -235, -191, -150, -112]
# Parameters at the ends of their wire forms, as the program writes them (first byte high): the
# temperatures at the flat ends of the sensors' tables, a pressure at the sensor's full scale, the
# longest RPM periods, words the decoding divides. They go back as the controller gave them.
WIRE_ENDS = {65: 0x0000, 91: 0x03FF, 66: 0x03FF, 67: 0xFFFE, 131: 0xFFFE, 71: 0xFFFF, 130: 0xFFFF, 155: 0xFFFF,
             176: 0xFFFF}
# Switches of the controller that its own car file brings back: map adaptation and winter/summer
# switching (92, bits 7 and 6 of its second byte) with sequential injection, the
# petrol-mode buzzer (85, bit 5 of its first byte), extra petrol injection by the pressure drop (86; this
# firmware is never sent parameter 168, which carries the drop on others).
HELD_SWITCHES = {92: 0x80C0, 85: 0x2464, 86: 0x4258}


def wire_ends_args(ends):
    """The simulator's options that put the parameters of ends into its controller."""
    return [a for pid, value in ends.items() for a in ("--param", f"{pid}={value:#06x}")]


def wire_ends_changed(frames, ends):
    """The parameters of ends that the parameter writes among frames carried otherwise (the last
    write of each counts), with what they carried (None: not sent)."""
    sent = {t[0]: (t[1] << 8) | t[2] for f in frames if len(f) > 2 and f[0] == 0x1A and f[1] in (50, 51, 52)
            for t in triples(f)}
    return {pid: (None if sent.get(pid) is None else f"{sent[pid]:04X}")
            for pid, value in ends.items() if sent.get(pid) != value}
# The axis bytes of the controller's gas-temperature curve (type-2 sensor): points 1 .. 6 travel
# back (the program keeps its own first and last), point 6 in the run of bytes that read the
# table's hottest temperature.
CONTROLLER_CURVE_2_AXIS = [0xF0, 0xC8, 0xB4, 0xA0, 0x8C, 0x78, 0x0C, 0x04]


def four_curve_file(sample, path):
    """The sample as a four-curve build writes it (no FAC_5_ keys, no sensor types) at path."""
    with open(path, "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in sample.split(b"\r\n")
                         if l and not l.startswith(b"FAC_5_") and not l.startswith(b"TS_Type ")))


def file_keys(path):
    keys = {}
    with open(path, "rb") as f:
        for l in f.read().decode("latin-1").split("\r\n"):
            parts = l.split(None, 1)
            if len(parts) == 2:
                keys[parts[0]] = parts[1].replace("{}", "").strip()
    return keys


def triples(frame):
    """(ID, high, low) of a parameter write (commands 50 to 52)."""
    return [(frame[i], frame[i + 1], frame[i + 2]) for i in range(2, len(frame) - 3, 3)]


def big_family_simulated(build, out, sample_path):
    """A fresh program connected to a 6.87 controller, which holds a fifth curve of its own, opens
    the file as a four-curve build wrote it (no FAC_5_ keys) with Send_Immediately."""
    home = tempfile.mkdtemp()
    config = os.path.join(os.path.dirname(settings_file(home, build)), "Config")
    os.makedirs(config, exist_ok=True)
    with open(sample_path, "rb") as f:
        four_curve_file(f.read(), os.path.join(config, "QV000007.cfg"))
    tables = os.path.join(home, "controller_tables.txt")
    axis, raws = CONTROLLER_CURVE_5
    with open(tables, "w") as f:
        f.write("curve-axis 5 " + " ".join(str(b) for b in axis) + "\n")
        f.write("curve 5 " + " ".join(f"{r / 128:.7f}" for r in raws) + "\n")
        f.write("curve-axis 2 " + " ".join(str(b) for b in CONTROLLER_CURVE_2_AXIS) + "\n")
    d, root = open_display()
    settings = {"CFG_File_Name": "", "Send_Immediately": "True"}
    with simulated_program(build, home=home, sim_args=["--steady", "--version", "687", "--cylinders", "6",
                                                       "--tables", tables,
                                                       "--param", f"180={CONTROLLER_SENSOR_TYPES << 8}"]
                           + wire_ends_args(WIRE_ENDS) + wire_ends_args(HELD_SWITCHES), settings=settings,
                           writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        dismiss_start_messages(d, root, quiet=1.0)

        def fifth_sent(frames):
            fifth = [f for f in frames if f[:2] == [0x1A, 192]][-1]
            return [fifth[2 + 4 * i + 3] for i in range(8)], [fifth[2 + 4 * i + 2] for i in range(8)]

        # Saved before any file (the dialog cancelled, as S does): the send that follows gives the
        # controller its curves back with the axis bytes it holds, those that read the ends of their
        # sensors' tables too.
        frames_before_save = len(received_frames(run.log_path))

        def first_send():
            frames = received_frames(run.log_path)[frames_before_save:]
            return frames if any(f[:2] == [0x1A, 192] for f in frames) \
                and any(f[:2] == [0x1A, 200] for f in frames) else None
        run.writes.action("Save As with Send_Immediately", CONFIGURATION_WRITES)
        file_menu_item(d, root, main_window, attrs, "Save As")
        key(d, "Escape", pause=0.3)
        wait_gone(d, root, "Save As")
        if not wait_until(first_send, 20):
            fail("the first save sent no correction curves (commands 200 and 192)")
        got = fifth_sent(first_send())
        if got != CONTROLLER_CURVE_5:
            fail(f"the first save sent the fifth curve as {got}, the controller holds {CONTROLLER_CURVE_5}")
        curves = [f for f in first_send() if f[:2] == [0x1A, 200]][-1]
        axis_2 = [curves[2 + 32 + 4 * i + 3] for i in range(8)]
        if axis_2[1:7] != CONTROLLER_CURVE_2_AXIS[1:7]:
            fail(f"the first save sent the gas-temperature curve's points 1-6 with the axis bytes {axis_2[1:7]}, "
                 f"the controller holds {CONTROLLER_CURVE_2_AXIS[1:7]}")
        held = {**WIRE_ENDS, **HELD_SWITCHES}
        if not wait_until(lambda: not wire_ends_changed(first_send(), held), 10):
            fail(f"the first save sent parameters otherwise than the controller gave them: "
                 f"{wire_ends_changed(first_send(), held)}")
        print(f"first save: the fifth curve {got}, the gas-temperature curve's points 1-6 {axis_2[1:7]} and the "
              "parameters at the ends of their wire forms sent back as the controller holds them", flush=True)

        # The file the save wrote opens again (its fifth curve with two equal axis values too) and
        # sends what was read.
        def own_files():
            return [p for p in glob.glob(os.path.join(home, "**", "*.cfg"), recursive=True)
                    if os.path.basename(p) != "QV000007.cfg" and os.sep + "History" + os.sep not in p]
        if not wait_until(lambda: len(own_files()) == 1, 10):
            fail(f"the first save wrote {own_files()} under {home}")
        own = own_files()
        if os.path.dirname(own[0]) != config:
            fail(f"the first save wrote {own[0]}, not into {config}")
        frames_before_open = len(received_frames(run.log_path))

        def own_sent():
            frames = received_frames(run.log_path)[frames_before_open:]
            return frames if any(f[:2] == [0x1A, 192] for f in frames) \
                and any(f[:2] == [0x1A, 50] for f in frames) else None
        run.writes.action("Open of the file the save wrote, with Send_Immediately", CONFIGURATION_WRITES)
        open_car_file(d, root, main_window, attrs, os.path.basename(own[0]))
        if not wait_until(own_sent, 20):
            fail(f"opening {os.path.basename(own[0])}, which the program wrote, sent nothing:\n"
                 + read_text(run.log_path)[-3000:])
        if fifth_sent(own_sent()) != CONTROLLER_CURVE_5:
            fail(f"opening the program's file sent the fifth curve as {fifth_sent(own_sent())}, "
                 f"the controller holds {CONTROLLER_CURVE_5}")
        if not wait_until(lambda: not wire_ends_changed(own_sent(), held), 10):
            fail(f"opening the program's file sent parameters otherwise than the controller gave them: "
                 f"{wire_ends_changed(own_sent(), held)}")
        # Nothing that the open changed goes out on its own after it (a switch the fill cleared
        # would be sent 700 ms after the fill).
        run.wait_more_polls(4, 30)
        if wire_ends_changed(own_sent(), held):
            fail(f"after opening the program's file the parameters went out otherwise than the controller "
                 f"gave them: {wire_ends_changed(own_sent(), held)}")
        print(f"{os.path.basename(own[0])} opened again: the fifth curve, the parameters and the switches "
              f"{sorted(HELD_SWITCHES)} sent as read", flush=True)

        run.writes.action("Open of QV000007.cfg with Send_Immediately", CONFIGURATION_WRITES)
        open_car_file(d, root, main_window, attrs, "QV000007.cfg")
        marker = 'car ID written "QV000007"'

        def after():
            """The frames the simulator received after the open wrote the file's car ID."""
            text = read_text(run.log_path)
            at = text.find(marker)
            if at < 0:
                return []
            before = sum(1 for l in text[:at].splitlines() if len(l.split()) > 1 and l.split()[1] == "RX")
            return received_frames(run.log_path)[before + 1:]

        def curves_and_92():
            frames = after()
            return any(f[:2] == [0x1A, 200] for f in frames) and \
                any(t[0] == 92 for f in frames if len(f) > 2 and f[1] in (50, 51, 52) for t in triples(f))
        if not wait_until(curves_and_92, 30):
            fail("opening QV000007.cfg sent no correction curves and no parameter 92:\n"
                 + read_text(run.log_path)[-3000:])
        frame = [f for f in after() if f[:2] == [0x1A, 200]][-1]
        for c in range(1, 5):
            axis, raws = BIG_CURVES[c]
            got = [frame[2 + 32 * (c - 1) + 4 * i + 2] for i in range(8)]
            if got != raws:
                fail(f"curve {c} was sent with the factor bytes {got}, the file holds {raws}")
        # Points 1-6 of the axis as the file gives them; its ends, where the file gives the values
        # the program holds at them, go back as the controller holds them.
        got_axis = [frame[2 + 64 + 4 * i + 3] for i in range(1, 7)]
        if got_axis != [v // 8 for v in BIG_CURVES[3][0][1:7]]:
            fail(f"the supply-voltage curve was sent with the axis bytes {got_axis}")
        d2 = [t for f in after() if len(f) > 2 and f[1] in (50, 51, 52) for t in triples(f) if t[0] == 92][-1][2]
        if not d2 & 0x40:
            fail(f"parameter 92 went with D2 {d2:02X}: automatic winter/summer switching cleared")
        # The fifth curve, which the file does not hold, goes back as the controller holds it: its
        # factors and its axis bytes, those below 0 degC too, although the connection read it
        # before the parameter block that brought its sensor's type.
        commands = [f[1] for f in received_frames(run.log_path) if len(f) > 1 and f[0] == 0x1A]
        if 193 not in commands or 36 not in commands or commands.index(193) > commands.index(36):
            fail(f"the connection did not read the fifth curve (193) before the parameter block (36): {commands[:20]}")
        if not wait_until(lambda: any(f[:2] == [0x1A, 192] for f in after()), 30):
            fail("opening QV000007.cfg sent no fifth curve (command 192)")
        got = fifth_sent(after())
        if got != CONTROLLER_CURVE_5:
            fail(f"the fifth curve went back with the axis and factor bytes {got}, the controller holds {CONTROLLER_CURVE_5}")
        run.wait_more_polls(3, 30)
        with open(os.path.join(config, "QV000007.cfg"), "rb") as f:
            if line("Inject_Auto", b"True") not in f.read():
                fail("QV000007.cfg no longer holds Inject_Auto True")
        # Saved (the save dialog cancelled saves under the current name, and with Send_Immediately
        # sends): the controller's fifth curve in its sensor's temperatures, sent back as it was.
        frames_before_save = len(received_frames(run.log_path))
        run.writes.action("Save As of QV000007.cfg with Send_Immediately", CONFIGURATION_WRITES)
        file_menu_item(d, root, main_window, attrs, "Save As")
        key(d, "Escape", pause=0.3)
        wait_gone(d, root, "Save As")
        car = os.path.join(config, "QV000007.cfg")
        if not wait_until(lambda: "FAC_5_Y_7" in file_keys(car), 20):
            fail("QV000007.cfg was saved without the fifth curve")
        keys = file_keys(car)
        saved = [keys.get(f"FAC_5_Y_{i}") for i in range(8)]
        if saved != [str(r * 10000 // 128) for r in CONTROLLER_CURVE_5[1]]:
            fail(f"QV000007.cfg holds the fifth curve's factors {saved}, the controller's are {CONTROLLER_CURVE_5[1]}")
        degrees = [keys.get(f"FAC_5_X_{i}") for i in range(8)]
        if degrees != [str(v) for v in CONTROLLER_CURVE_5_DEGREES]:
            fail(f"QV000007.cfg holds the fifth curve's axis {degrees}, the controller's bytes read "
                 f"{CONTROLLER_CURVE_5_DEGREES} with its type-1 sensor")

        def sent_after_save():
            return [f for f in received_frames(run.log_path)[frames_before_save:] if f[:2] == [0x1A, 192]]
        if not wait_until(sent_after_save, 20):
            fail("the save sent no fifth curve (command 192)")
        if fifth_sent(sent_after_save()) != CONTROLLER_CURVE_5:
            fail(f"the save sent the fifth curve as {fifth_sent(sent_after_save())}, the controller holds {CONTROLLER_CURVE_5}")
        print(f"connected open: the file's eight points of curves 1-4 sent, parameter 92 D2 {d2:02X}; "
              f"the controller's fifth curve sent back and saved as it was: {got}")


def main():
    global OUT, PART
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    OUT = out
    parts = sys.argv[3:] or ["offline", "simulated", "big_family"]
    if "offline" in parts:
        offline_part(build, out)
    if "simulated" in parts:
        simulated_part(build, out)
    if "big_family" in parts:
        PART = "big_family"
        sample = os.path.join(tempfile.mkdtemp(), "QV000007.cfg")
        big_family_sample(build, sample)
        big_family_offline(build, out, sample)
        big_family_simulated(build, out, sample)
    print("OK")


if __name__ == "__main__":
    main()
