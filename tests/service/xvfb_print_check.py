#!/usr/bin/env python3
"""The service report from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_print_check.py \
        <build folder> <folder for the pictures>

Without a controller, in a temporary HOME: a car file in the Windows builds' form (written by
config_tests from its sample, with the car model, owner and a two-line remark of this check) is
placed in the Config folder as QV000007.cfg, and a print layout with a car box, an owner box, a
remarks box and a three-row service-time table as Print/Shop.prn, named in the settings. The
program opens the car file through the File menu's Load item, then the print window through the
File menu; the print window (print_window.png) and, with Page settings pressed, the layout window
(layout_window.png) are pictured. Print (on the PDF-file printer: the X server has no printers)
must write Print/QV000007.pdf, whose text (pdftotext) holds the car model, the owner, both remark
lines and the service row of the car file, and no "Today". The car model is far too long for its box:
it must be printed whole inside it, in a smaller font, not cut at the box's edge (its words end left
of the remarks box beside it). The printed page is pictured from the PDF (printed_page.png).
The part "save" (... xvfb_print_check.py <build folder> <folder for the pictures> save) runs the
program against tools/simulate --no-build with a controller of six cylinders that holds no car number,
so that no car file of this car was ever saved: once the program polls, File, Print service page
opens the print window (save_print_window.png), and the program is then ended with SIGTERM. The car
file the print page saves when it closes must be in the Config folder, one file of a new number,
with the controller's six cylinders.
Uses only libX11 and libXtst. Exits with a message and status 1 when a check fails.
"""
import glob, html, os, re, shutil, subprocess, sys, tempfile, time, unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainwindow"))
sys.path.insert(0, os.path.join(HERE, "..", "config"))
from xvfb_pages_check import (click, fail, grab, key, mapped_windows, start,  # noqa: E402
                              steady_shot, stop, wait_changed, wait_until, x11)
from xvfb_session import main_window_with_keyboard, open_first_menu  # noqa: E402
from xvfb_simulated import (PROGRAM_NAME, open_display, settings_file, simulated_program,  # noqa: E402
                            write_settings)
from xvfb_session import dismiss_start_messages  # noqa: E402
from xvfb_car_files_check import type_text, settled_titles, wait_gone  # noqa: E402


# A car model far wider than its box at the page's font.
MODEL = "Volkswagen Passat Variant 2.0 TSI Highline 4Motion"


def line(key_text, value):
    return key_text.encode("latin-1").ljust(29) + value + b" {}\r\n"


def titles(d, root):
    return {title: (window, attrs) for title, window, attrs in mapped_windows(d, root)}


def file_menu_item(d, root, main_window, attrs, wanted):
    """Walks down the File menu to the item whose window has a title starting with `wanted`."""
    for downs in range(1, 10):
        before = set(titles(d, root))
        open_first_menu(d, root, main_window, attrs)
        key(d, "Down", downs, pause=0.08)
        key(d, "Return", pause=0.08)
        wait_until(lambda: set(titles(d, root)) - before, 3)
        new = settled_titles(d, root) - before
        for title in new:
            if title.startswith(wanted):
                return titles(d, root)[title]
        for _ in new:
            key(d, "Escape", pause=0.2)
        key(d, "Escape", pause=0.2)
    fail(f"the File menu gave no window {wanted!r}")


LAYOUT = [
    ("PRN_General_ST_Number", "3"),
    ("PRN_Label_Num_1", "5"), ("PRN_Label_Num_2", "9"),
    ("PRN_Edit_Num_1", "5"), ("PRN_Edit_Num_2", "9"), ("PRN_Memo_Num_1", "16"),
    ("PRN_GroupBox_Num_1", "3"), ("PRN_GroupBox_Top_1", "20"), ("PRN_GroupBox_Left_1", "120"),
    ("PRN_GroupBox_Width_1", "380"), ("PRN_GroupBox_Height_1", "44"),
    ("PRN_GroupBox_Num_2", "4"), ("PRN_GroupBox_Top_2", "90"), ("PRN_GroupBox_Left_2", "120"),
    ("PRN_GroupBox_Width_2", "380"), ("PRN_GroupBox_Height_2", "44"),
    ("PRN_GroupBox_Num_3", "7"), ("PRN_GroupBox_Top_3", "20"), ("PRN_GroupBox_Left_3", "540"),
    ("PRN_GroupBox_Width_3", "230"), ("PRN_GroupBox_Height_3", "120"),
    ("PRN_GroupBox_Num_4", "10"), ("PRN_GroupBox_Top_4", "180"), ("PRN_GroupBox_Left_4", "120"),
    ("PRN_GroupBox_Width_4", "650"), ("PRN_GroupBox_Height_4", "120"),
]


def word_boxes(pdf):
    """(word, xMin, xMax) of every word of the PDF's first page, as pdftotext -bbox finds them
    (ligatures read as their letters)."""
    listing = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True).stdout.decode()
    return [(unicodedata.normalize("NFKC", html.unescape(m.group(3))), float(m.group(1)), float(m.group(2)))
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>',
                                 listing)]


def car_file_keys(path):
    keys = {}
    with open(path, "rb") as f:
        for text in f.read().decode("latin-1").splitlines():
            parts = text.split(None, 1)
            if len(parts) == 2:
                keys[parts[0]] = parts[1].replace("{}", "").strip()
    return keys


def save_part(build, out):
    """The print page's save of a new car's file, made when the program is ended with the print
    window open."""
    home = tempfile.mkdtemp(prefix="orvix_print_save_")
    config = os.path.join(os.path.dirname(settings_file(home, build)), "Config")
    d, root = open_display()
    with simulated_program(build, home=home, sim_args=["--steady", "--cylinders", "6"],
                           settings={"CFG_File_Name": ""}, writes_judged=True) as run:
        main_window, attrs = run.main_window(d, root, 30)
        run.wait_polling(3, 40)
        dismiss_start_messages(d, root, quiet=1.0)
        # Straight to the fifth item of the File menu (Send, Receive, Load, Save, Print service page):
        # the items before it send, read or save, which would make a car file of their own.
        before = set(titles(d, root))
        # The print page saves the car file (at once, or at the close): a save registers the car, and
        # a car whose number the controller does not hold gets its ID.
        run.writes.action("the print page and its save", {45})
        open_first_menu(d, root, main_window, attrs)
        key(d, "Down", 5, pause=0.08)
        key(d, "Return", pause=0.08)
        wait_until(lambda: set(titles(d, root)) - before, 5)
        new = [t for t in settled_titles(d, root) - before if t.startswith("Print service page")]
        if not new:
            fail(f"the File menu's fifth item opened no print window: {sorted(set(titles(d, root)) - before)}")
        prn = titles(d, root)[new[0]][1]
        steady_shot(d, root, prn, os.path.join(out, "save_print_window.png"))
        cars = glob.glob(os.path.join(config, "*.cfg"))
        if cars:
            fail(f"a car file before the print window closed: {cars}")
        # SIGTERM, as the session's end sends it.
        run.stop()
    cars = [p for p in glob.glob(os.path.join(config, "*.cfg")) if os.path.basename(p) != "Temp.cfg"]
    if len(cars) != 1:
        fail("the print page's car file was not saved at the close (Config: %s)"
             % (sorted(os.listdir(config)) if os.path.isdir(config) else "none"))
    keys = car_file_keys(cars[0])
    if keys.get("Inject_Num") != "6":
        fail(f"{os.path.basename(cars[0])} holds Inject_Num {keys.get('Inject_Num')}, the controller has 6 cylinders")
    print("the print page's save at the close:", os.path.basename(cars[0]), "with Inject_Num", keys["Inject_Num"])
    print("OK")


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    if sys.argv[3:] == ["save"]:
        save_part(build, out)
        return
    if not shutil.which("pdftotext"):
        fail("pdftotext is missing (tools/setup installs poppler-utils)")
    home = tempfile.mkdtemp()
    ini = settings_file(home, build)
    data = os.path.dirname(ini)
    config, prints = os.path.join(data, "Config"), os.path.join(data, "Print")
    os.makedirs(config, exist_ok=True)
    os.makedirs(prints, exist_ok=True)
    write_settings(ini, {"PRN_Config": "Shop"})
    with open(os.path.join(prints, "Shop.prn"), "wb") as f:
        f.write(b"".join(line(k, v.encode()) for k, v in LAYOUT))

    car = os.path.join(config, "QV000007.cfg")
    env = dict(os.environ, ORVIX_WINDOWS_CAR_FILE=car, ORVIX_WINDOWS_CAR_FILE_FAC="False", QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "config_tests"),
                    "--gtest_filter=CarFilesUi.WindowsCarFileForTheCheckFromOutside"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    own = {b"APP_Name": PROGRAM_NAME.encode(), b"Car_Model": MODEL.encode(), b"User_Name": b"Kowalski",
           b"Car_Comments": b"first remark line\x1D\x1Asecond remark line"}
    with open(car, "rb") as f:
        lines = f.read().split(b"\r\n")
    kept = []
    for l in lines:
        k = l.split(b" ", 1)[0]
        kept.append(line(k.decode("latin-1"), own[k])[:-2] if k in own else l)
    body = b"\r\n".join(kept)
    body = body.rstrip(b"\r\n") + b"\r\n" + line("PRN_ST_Number", b"3") + line("PRN_ST_Data_1", b"Oilchange") \
        + line("PRN_ST_Sign_1", b"Nowak") + line("PRN_ST_Date_1", b"14.02.2021")
    with open(car, "wb") as f:
        f.write(body)

    d, root = open_display()
    proc = start(os.path.join(build, "program", PROGRAM_NAME), home)
    try:
        main_window, attrs = main_window_with_keyboard(d, root)

        file_menu_item(d, root, main_window, attrs, "Open")
        type_text(d, "QV000007.cfg")
        key(d, "Return", pause=0.3)
        wait_gone(d, root, "Open")

        window, prn = file_menu_item(d, root, main_window, attrs, "Print service page")
        prn_title = next(t for t, (w, _) in titles(d, root).items() if w == window)
        settled_titles(d, root)
        prn = titles(d, root)[prn_title][1]  # its place once shown
        print("print window at", prn.x, prn.y, prn.width, prn.height)
        if steady_shot(d, root, prn, os.path.join(out, "print_window.png")) is None:
            fail("no picture of the print window")

        # Page settings: the layout window opens.
        before = set(titles(d, root))
        click(d, prn.x + 476, prn.y + 29)
        if not wait_until(lambda: set(titles(d, root)) - before, 10):
            fail("Page settings opened no layout window")
        new = settled_titles(d, root) - before
        layout = titles(d, root)[sorted(new)[0]][1]
        print("layout window at", layout.x, layout.y, layout.width, layout.height)
        if steady_shot(d, root, layout, os.path.join(out, "layout_window.png")) is None:
            fail("no picture of the layout window")
        x11.XRaiseWindow(d, window)  # the layout window stands over the button
        x11.XSync(d, 0)
        click(d, prn.x + 476, prn.y + 29)
        if not wait_until(lambda: not (set(titles(d, root)) - before), 10):
            fail("Page settings released left the layout window open")

        pdf = os.path.join(prints, "QV000007.pdf")
        click(d, prn.x + 758, prn.y + 29)
        if not wait_until(lambda: os.path.exists(pdf), 20):
            fail("Print wrote no %s (Print folder: %s)" % (pdf, sorted(os.listdir(prints))))
        text = unicodedata.normalize("NFKC", subprocess.run(["pdftotext", pdf, "-"], capture_output=True,
                                                              check=True).stdout.decode("utf-8", "replace"))
        for want in (MODEL, "Kowalski", "first remark line", "second remark line", "Oilchange", "Nowak",
                     "14.02.2021"):
            if want not in text:
                fail(f"the PDF lacks {want!r}:\n{text}")
        if "Today" in text:
            fail("the PDF shows the Today button")
        # The car model, too long for its box at the page's font, is printed whole inside it: every
        # word ends left of the remarks box beside it (a text cut at its box's edge would still be
        # in the PDF whole, running on under the remarks).
        words = word_boxes(pdf)
        remarks = min(x0 for word, x0, _ in words if word == "first")
        past = [(word, x1) for word, _, x1 in words if word in MODEL.split() and x1 >= remarks]
        if past:
            fail(f"the car model runs past its box (the remarks begin at {remarks}): {past}")
        subprocess.run(["pdftoppm", "-png", "-r", "80", "-singlefile", pdf, os.path.join(out, "printed_page")],
                       check=True)
        print("printed:", os.path.relpath(pdf, data))
    finally:
        stop(proc)
    print("OK")


if __name__ == "__main__":
    main()
