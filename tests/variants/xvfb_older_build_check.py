#!/usr/bin/env python3
"""The program built as 5.12 from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/variants/xvfb_older_build_check.py \
        <build folder> <folder for the pictures>

The 5.12 program is the build's orvix_5_12 target, in <build folder>/older-5.12/program. It runs through tools/simulate --no-build --steady
with a temporary HOME, the simulator of the main build beside it, and settings whose "CFG_File_Path"
names a folder that does not exist and with "Send_Immediately" on.

Configuration page 8: the MAP sensor type box is opened (map_types.png: the three types of 5.12) and
its third type chosen and sent. The car file is saved through the File menu (the dialog
cancelled): the file must be in the data folder's
"Config" (not in the missing folder) with "APP_Version" 5.12 and "APP_Date" 2018.03.22. F4 shows the
oscilloscope page with the lambda column's own labels (osc_lambda_labels.png). After the program
closed, the settings file must name the "Config" folder in "CFG_File_Path". Uses only libX11 and
libXtst.
"""
import glob, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
import xvfb_car_files_check as car_files  # noqa: E402
import xvfb_pages_check as pages  # noqa: E402
from xvfb_simulated import (ROOT_DIR, arguments, config_icon, config_next_button, config_page_area,  # noqa: E402
                            design_point, open_config, open_display, panel_area, settings_file, simulated_program)

OPTION = "5.12"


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


def main():
    build, out = arguments()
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
        with simulated_program(fake, home=home, sim_args=["--steady"], settings=settings) as run:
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

            # Saved through the File menu's Save item, the dialog cancelled: the file is saved all the same.
            car_files.OUT, car_files.PART = out, "older"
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

            # The oscilloscope page with the lambda column's own labels.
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
    print("the 5.12 program from outside: ok", flush=True)


if __name__ == "__main__":
    main()
