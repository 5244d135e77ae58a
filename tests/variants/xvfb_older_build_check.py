#!/usr/bin/env python3
"""The program built as 5.12 from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/variants/xvfb_older_build_check.py \
        <build folder> <folder for the pictures>

The 5.12 program is the build's orvix_5_12 target, in <build folder>/older-5.12/program. It runs through tools/simulate --no-build --steady
with a temporary HOME, the simulator of the main build beside it, and settings whose "CFG_File_Path"
names a folder that does not exist and with "Send_Immediately" on.

The simulated 6.87 controller's gas sensor is of type 2 and its vaporiser sensor of type 1 (parameter
180 = 6). Its fifth curve holds the axis bytes F4 EC E4 E4 .. B4 (below 0 degC in the vaporiser
sensor's table, F4 among the bytes 237 .. 255 that all read its coldest temperature, two equal
mid-table), which the connection
reads (193) before the parameter block (36) that brings the types; its gas-temperature curve's points
1 .. 6 hold C8 B4 A0 8C 78 0C (0C among the bytes 0 .. 16 that all read the type-2 table's hottest
temperature).
Configuration page 8: the MAP sensor type box is opened (map_types.png: the three types of 5.12) and
its third type chosen and sent. The car file is saved through the File menu (the dialog
cancelled): the file must be in the data folder's
"Config" (not in the missing folder) with "APP_Version" 5.12 and "APP_Date" 2018.03.22, and the
send that follows (Send_Immediately) must give the controller its fifth curve back as it holds it
(command 192: factor and axis bytes) and its gas-temperature curve's points 1 .. 6 with the axis
bytes it holds (command 200), each read and written back through its own sensor's table, and its
parameters at the ends of their wire forms (temperatures at the tables' flat ends, the longest RPM
periods, words the decoding divides) as it gave them. The file the save wrote opens again through
the File menu and sends the same curve and parameters. F4 shows the
oscilloscope page with the lambda column's own labels (osc_lambda_labels.png). After the program
closed, the settings file must name the "Config" folder in "CFG_File_Path".

The part "folders" (run on its own by CTest) gives "CFG_File_Path" an existing folder "cars" of the
temporary HOME holding a car file QV000007.cfg with a car model of its own. The main window's caption
must name 5.12 and 2018.03.22. The File menu's Load dialog must open in "cars": the name typed alone
loads the file (dialog_open.png). Save with the dialog cancelled must write QV000007.cfg back into
"cars" with the model read from it, its history copy under "cars/History", no car file in the
data folder's "Config", and none of the keys that came after 5.12 ("PS_Press_Type",
"PS_PressOffset", "PG_TempVapBreak_ON", "TS_Type", the "GLS_" keys).

    ... xvfb_older_build_check.py <build folder> <folder for the pictures> [save] [folders]

The parts named run (both when none is named). Uses only libX11 and libXtst.
"""
import ctypes, glob, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
import xvfb_car_files_check as car_files  # noqa: E402
import xvfb_pages_check as pages  # noqa: E402
from xvfb_session import dismiss_start_messages  # noqa: E402
from xvfb_simulated import (CONFIGURATION_WRITES, ROOT_DIR, arguments, config_icon, config_next_button, config_page_area,  # noqa: E402
                            design_point, open_config, open_display, panel_area, received_frames, settings_file,
                            simulated_program)

OPTION = "5.12"
# The controller's fifth curve (axis bytes, factor bytes), the axis bytes of its gas-temperature curve
# (points 1 .. 6 travel back; the program keeps its own first and last) and its sensor types
# (parameter 180: gas type 2, vaporiser type 1).
CURVE_5 = ([0xF4, 0xEC, 0xE4, 0xE4, 0xD2, 0xC8, 0xBE, 0xB4], [134, 132, 130, 129, 127, 126, 125, 124])
# The parameters at the ends of their wire forms that go back as read (not the pressure: the check
# changes the MAP sensor, and with it what a pressure's bytes read).
WIRE_ENDS = {pid: value for pid, value in car_files.WIRE_ENDS.items() if pid != 66}
CURVE_2_AXIS = [0xF0, 0xC8, 0xB4, 0xA0, 0x8C, 0x78, 0x0C, 0x04]
SENSOR_TYPES = 6


def value_of(contents, key):
    """The value of a parameter-file key (the key padded to 29 characters, the value, " {}")."""
    for line in contents.split(b"\r\n"):
        if line[:29].rstrip().lower() == key.lower().encode():
            return line[29:].split(b" {}")[0].decode("latin-1").strip()
    return None


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def older_program(build):
    """<build>/older-5.12: the folder whose program/ holds the program made as 5.12."""
    older = os.path.join(build, "older-" + OPTION)
    if not os.access(os.path.join(older, "program", "ORVIX 5"), os.X_OK):
        pages.fail("no 5.12 program in " + older + " (the build's orvix_5_12 target makes it)")
    return older


def combined_folder(build, older):
    """A build folder for tools/simulate: the 5.12 program folder (links), the main build's simulator."""
    fake = tempfile.mkdtemp(prefix="orvix_512_")
    program = os.path.join(fake, "program")
    os.makedirs(program)
    source = os.path.join(older, "program")
    for name in os.listdir(source):
        if name not in {"Passwords.txt", "Bv_TxRx.err", "Messanger", "Viewer"}:
            os.symlink(os.path.join(source, name), os.path.join(program, name))
    os.makedirs(os.path.join(fake, "tools"))
    os.symlink(os.path.join(build, "tools", "controller-sim"), os.path.join(fake, "tools", "controller-sim"))
    return fake


def save_part(build, out):
    older = older_program(build)
    fake = combined_folder(build, older)
    home = tempfile.mkdtemp(prefix="orvix_512_home_")
    try:
        ini = settings_file(home, fake)
        data = os.path.dirname(ini)
        config = os.path.join(data, "Config")
        missing = os.path.join(home, "gone", "cars")
        d, root = open_display()
        settings = {"Send_Immediately": "True", "CFG_File_Path": missing}
        tables = os.path.join(home, "controller_tables.txt")
        with open(tables, "w") as f:
            f.write("curve-axis 5 " + " ".join(str(b) for b in CURVE_5[0]) + "\n")
            f.write("curve 5 " + " ".join(f"{r / 128:.7f}" for r in CURVE_5[1]) + "\n")
            f.write("curve-axis 2 " + " ".join(str(b) for b in CURVE_2_AXIS) + "\n")
        sim_args = ["--steady", "--tables", tables, "--param", f"180={SENSOR_TYPES << 8}"] \
            + car_files.wire_ends_args(WIRE_ENDS)
        with simulated_program(fake, home=home, sim_args=sim_args, settings=settings, writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 60)
            pages.x11.XRaiseWindow(d, window)
            at = design_point(attrs)
            page = config_page_area(attrs)
            open_config(d, window, at)
            for n in range(1, 9):
                shown = pages.grab(d, root, page)[0]
                pages.click(d, *(config_icon(at, 1) if n == 1 else config_next_button(at)))
                if not pages.wait_changed(d, root, page, shown):
                    pages.fail(f"configuration page {n} did not show")

            # The MAP sensor type box: the first row of the pressure group, right of the level group
            # (design: about 110 x 22 ending 10 pixels before the page's right edge, 34 down).
            before = pages.grab(d, root, page)[0]
            run.writes.action("the MAP sensor type box", {50})
            pages.click(d, *at(168 + 563, 34))
            if not pages.wait_changed(d, root, page, before):
                pages.fail("the MAP sensor type box did not open")
            pages.steady_shot(d, root, page, os.path.join(out, "map_types.png"))
            # "ANOTHER" (the third): a one-bar value unlike the stored one, so that the change is sent.
            pages.key(d, "Home", pause=0.2)
            pages.key(d, "Down", 2, pause=0.2)
            pages.key(d, "Return", pause=0.3)

            def saved():
                for path in glob.glob(os.path.join(config, "*.cfg")):
                    if value_of(read(path), "APP_Version") == OPTION:
                        return path
                return None

            # Saved through the File menu's Save item, the dialog cancelled: the file is saved all the
            # same, and sent.
            car_files.OUT, car_files.PART = out, "older"
            frames_before_save = len(received_frames(run.log_path))
            run.writes.action("Save As with Send_Immediately", CONFIGURATION_WRITES)
            car_files.file_menu_item(d, root, window, attrs, "Save As")
            pages.key(d, "Escape", pause=0.3)
            car_files.wait_gone(d, root, "Save As")
            if not pages.wait_until(saved, 20, step=0.2):
                pages.fail("the save wrote no car file of 5.12 in %s (there: %s)"
                           % (config, sorted(os.listdir(config)) if os.path.isdir(config) else "no folder"))
            car = read(saved())
            if value_of(car, "APP_Date") != "2018.03.22":
                pages.fail("the car file's APP_Date is %r" % value_of(car, "APP_Date"))
            if os.path.exists(missing):
                pages.fail("the missing car-file folder was made: " + missing)
            print("car file saved:", saved(), flush=True)
            # The fifth curve, read at the connection before the block that brought its sensor's
            # type, goes back as the controller holds it.
            commands = [f[1] for f in received_frames(run.log_path) if len(f) > 1 and f[0] == 0x1A]
            if 193 not in commands or 36 not in commands or commands.index(193) > commands.index(36):
                pages.fail(f"the connection did not read the fifth curve (193) before the parameter block (36): {commands[:20]}")

            def fifth_sent():
                return [f for f in received_frames(run.log_path)[frames_before_save:] if f[:2] == [0x1A, 192]]
            if not pages.wait_until(fifth_sent, 20, step=0.2):
                pages.fail("the save sent no fifth curve (command 192)")
            frame = fifth_sent()[-1]
            got = ([frame[2 + 4 * i + 3] for i in range(8)], [frame[2 + 4 * i + 2] for i in range(8)])
            if got != CURVE_5:
                pages.fail(f"the fifth curve went back with the axis and factor bytes {got}, the controller holds {CURVE_5}")
            print("fifth curve sent back as the type-1 controller holds it:", got, flush=True)
            # The gas-temperature curve (type 2) goes back in the same send with the axis bytes held.
            def curves_sent():
                return [f for f in received_frames(run.log_path)[frames_before_save:] if f[:2] == [0x1A, 200]]
            if not pages.wait_until(curves_sent, 20, step=0.2):
                pages.fail("the save sent no correction curves (command 200)")
            axis_2 = [curves_sent()[-1][2 + 32 + 4 * i + 3] for i in range(8)]
            if axis_2[1:7] != CURVE_2_AXIS[1:7]:
                pages.fail(f"the gas-temperature curve went back with the axis bytes {axis_2[1:7]} at points 1-6, "
                           f"the type-2 controller holds {CURVE_2_AXIS[1:7]}")
            print("gas-temperature curve's points 1-6 sent back as the type-2 controller holds them:", axis_2[1:7],
                  flush=True)
            sent = received_frames(run.log_path)[frames_before_save:]
            if car_files.wire_ends_changed(sent, WIRE_ENDS):
                pages.fail(f"the save sent parameters otherwise than the controller gave them: "
                           f"{car_files.wire_ends_changed(sent, WIRE_ENDS)}")

            # The file the save wrote opens again and sends what was read.
            frames_before_open = len(received_frames(run.log_path))

            def open_sent():
                frames = received_frames(run.log_path)[frames_before_open:]
                return frames if any(f[:2] == [0x1A, 192] for f in frames) \
                    and any(f[:2] == [0x1A, 50] for f in frames) else None
            run.writes.action("Open with Send_Immediately", CONFIGURATION_WRITES)
            car_files.open_car_file(d, root, window, attrs, os.path.basename(saved()))
            if not pages.wait_until(open_sent, 20, step=0.2):
                pages.fail(f"opening {saved()}, which the program wrote, sent nothing")
            frame = [f for f in open_sent() if f[:2] == [0x1A, 192]][-1]
            got = ([frame[2 + 4 * i + 3] for i in range(8)], [frame[2 + 4 * i + 2] for i in range(8)])
            if got != CURVE_5:
                pages.fail(f"opening the program's file sent the fifth curve as {got}, the controller holds {CURVE_5}")
            if not pages.wait_until(lambda: not car_files.wire_ends_changed(open_sent(), WIRE_ENDS), 10, step=0.2):
                pages.fail(f"opening the program's file sent parameters otherwise than the controller gave them: "
                           f"{car_files.wire_ends_changed(open_sent(), WIRE_ENDS)}")
            print("the saved file opened again: the fifth curve and the parameters sent as read", flush=True)

            # The oscilloscope page with the lambda column's own labels.
            run.wait_more_polls(6, 30)
            run.writes.idle("the oscilloscope page")
            pages.click(d, *at(700, 530))
            area = panel_area(at)
            before = pages.grab(d, root, area)[0]
            pages.key(d, "F4", pause=0)
            if not pages.wait_changed(d, root, area, before, 10):
                pages.fail("F4 did not show the oscilloscope page")
            pages.steady_shot(d, root, area, os.path.join(out, "osc_lambda_labels.png"))
        # Closed: the settings remember the folder the car file went into.
        kept = value_of(read(ini), "CFG_File_Path")
        if kept is None or os.path.realpath(kept) != os.path.realpath(config):
            pages.fail("the settings name %r as CFG_File_Path, not %s" % (kept, config))
        print("settings: CFG_File_Path", kept)
    finally:
        shutil.rmtree(fake, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
    print("the 5.12 program's save into a missing folder from outside: ok", flush=True)


def window_title(d, window):
    name = ctypes.c_char_p()
    if pages.x11.XFetchName(d, window, ctypes.byref(name)) and name.value:
        return name.value.decode("latin-1")
    return ""


LATER_KEYS = ("PS_Press_Type", "PS_PressOffset", "PG_TempVapBreak_ON", "TS_Type")


def folders_part(build, out):
    older = older_program(build)
    fake = combined_folder(build, older)
    home = tempfile.mkdtemp(prefix="orvix_512_folders_")
    try:
        ini = settings_file(home, fake)
        config = os.path.join(os.path.dirname(ini), "Config")
        cars = os.path.join(home, "cars")
        os.makedirs(cars)
        car = os.path.join(cars, "QV000007.cfg")
        with open(car, "wb") as f:
            f.write(car_files.line("APP_Name", b"ORVIX 5") + car_files.line("Car_Model", b"Outside 512"))
        d, root = open_display()
        settings = {"Send_Immediately": "False", "CFG_File_Path": cars, "CFG_File_Name": ""}
        with simulated_program(fake, home=home, sim_args=["--steady"], settings=settings,
                               writes_judged=True) as run:
            window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 60)
            dismiss_start_messages(d, root, quiet=1.0)

            # The caption names the build the program was made as.
            if not pages.wait_until(lambda: "5.12" in window_title(d, window), 10):
                pages.fail("the main window's caption is %r, without 5.12" % window_title(d, window))
            title = window_title(d, window)
            if "2018.03.22" not in title or "5.20" in title:
                pages.fail("the main window's caption is %r" % title)
            print("caption:", title, flush=True)

            # Load: the dialog opens in the settings' folder, so the name alone finds the file.
            car_files.OUT, car_files.PART = out, "folders"
            # The walk down the File menu to Open and Save As passes its Transmit item, which sends.
            run.writes.action("the File menu walked to Open and Save As", CONFIGURATION_WRITES)
            car_files.file_menu_item(d, root, window, attrs, "Open")
            car_files.type_text(d, "QV000007.cfg")
            pages.key(d, "Return", pause=0.3)
            car_files.wait_gone(d, root, "Open")

            # Save, the dialog cancelled: the file read is written back where it was read from.
            car_files.file_menu_item(d, root, window, attrs, "Save As")
            pages.key(d, "Escape", pause=0.3)
            car_files.wait_gone(d, root, "Save As")
            if not pages.wait_until(lambda: value_of(read(car), "APP_Version") == OPTION, 20, step=0.2):
                pages.fail("QV000007.cfg in %s was not saved by 5.12 (files: %s)" % (cars, sorted(os.listdir(cars))))
            saved = read(car)
            if value_of(saved, "Car_Model") != "Outside 512":
                pages.fail("the saved file's Car_Model is %r: the file loaded was not the one in %s"
                           % (value_of(saved, "Car_Model"), cars))
            later = [k for k in LATER_KEYS if value_of(saved, k) is not None]
            later += sorted({line[:29].rstrip().decode("latin-1") for line in saved.split(b"\r\n")
                             if line.upper().startswith(b"GLS_")})
            if later:
                pages.fail("the 5.12 car file holds keys of later builds: %s" % ", ".join(later))
            # (The history copy is written after the file itself.)
            if not pages.wait_until(lambda: glob.glob(os.path.join(cars, "History", "QV000007", "*", "*.cfg")),
                                    10, step=0.2):
                pages.fail("no history copy under " + os.path.join(cars, "History"))
            stray = glob.glob(os.path.join(config, "*.cfg"))
            if stray:
                pages.fail("car files in the data folder's Config: %s" % stray)
            print("QV000007.cfg loaded from and saved into", cars, flush=True)
    finally:
        shutil.rmtree(fake, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
    print("the 5.12 program's car-file folder from outside: ok", flush=True)


def main():
    build, out = arguments()
    parts = sys.argv[3:] or ["save", "folders"]
    if "save" in parts:
        save_part(build, out)
    if "folders" in parts:
        folders_part(build, out)


if __name__ == "__main__":
    main()
