#!/usr/bin/env python3
"""The firmware loader from outside, on an X server (run it under xvfb-run; CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_loader_check.py \
        <build folder> <folder for the pictures>

The program runs from a program folder of its own whose HEX folder holds the fixture folder
tests/data/firmware (5.78 and 5.80 of a cylinder-variants family, a file of another family and one
with a bad sum), in the service mode (its hidden word), against tools/simulate --no-build with the
controller in its bootloader: --boot-mode, the family's letter and the 5.80 file as the one it
expects. The application address stays silent until a complete load.

1. Tools, Loader opens the loader window; the bootloader answers its connect frames and the list is
   walked: the two files of the family are listed, the newer selected (loader_list.png).
2. Load: the simulator's frame log shows the records of the file arriving in order and matching,
   the load complete after the last one (so the bootloader's image equals the file), and no record
   that does not match. Load is clicked as soon as the list shows, within the list's closing tick.
   No configuration was ever read from the controller: Load says so (loader_not_read.png) and saves
   nothing, so the car file named in the settings (a real car's, QV000007.cfg) keeps its bytes, and
   neither "Temp.cfg" nor a history copy is written.
3. The controller then answers as the file's firmware: the program identifies it as 5.80 and reads
   its configuration, and nothing is written back to it (no parameter writes in the log after the
   load: the program's defaults are no car's configuration). The car file still keeps its bytes.
   The main window's picture afterwards (loader_restored.png).
Uses only libX11 and libXtst.
"""
import glob, os, shutil, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import click, fail, grab, painted, steady_shot, wait_until, window_titled, x11  # noqa: E402
from xvfb_session import close_menus, open_first_menu, step_right  # noqa: E402
from xvfb_simulated import (BOOT_WRITES, ROOT_DIR, arguments, open_display, own_program_folder, read_text,  # noqa: E402
                            settings_file, simulated_program)

SERVICE_WORD = "QX7391"
LOADER_TITLE = "Firmware loader"
FIXTURES = os.path.join(ROOT_DIR, "tests", "data", "firmware")
LOADED = "flux6_580.hex"


def record_count(data):
    """The records of a firmware file after its family byte: each takes n + 2 bytes with its header
    byte h, n = h AND 15 from 240 (kind 128), else (h AND 127) + 2 (kinds 64 and 192; the fixtures
    use no long mark)."""
    count, pos = 0, 1
    while pos < len(data):
        h = data[pos]
        if h < 240 and h & 0x60 == 0x60:
            fail("a fixture record with the long mark")
        pos += (h & 15 if h >= 240 else (h & 127) + 2) + 2
        count += 1
    if pos != len(data):
        fail("the fixture's last record runs past its end")
    return count


def log_after(log_path, marker):
    """The simulator's log lines after the first line holding marker (none when it has none)."""
    lines = read_text(log_path).splitlines()
    for i, line in enumerate(lines):
        if marker in line:
            return lines[i + 1:]
    return []


def list_rows(d, root, attrs):
    """The list box's rows (62..232 in the window, 729 wide) as seen now: for each pixel row inside
    its frame, "sel" when most of it is one coloured (not grey) selection bar, "text" when it holds
    pixels other than the white ground, else "". None when the window cannot be grabbed."""
    raw, stride = grab(d, root, attrs)
    if raw is None:
        return None
    rows = []
    for y in range(64, 230):
        line = raw[y * stride + 12 * 4: y * stride + 732 * 4]
        pixels = [line[x:x + 3] for x in range(0, len(line), 4)]
        middle = pixels[len(pixels) // 2]
        coloured = len(set(middle)) > 1 and max(middle) - min(middle) > 40
        if coloured and pixels.count(middle) > len(pixels) // 2:
            rows.append("sel")
        elif any(p != b"\xff\xff\xff" for p in pixels):
            rows.append("text")
        else:
            rows.append("")
    return rows


def listed_and_selected(rows):
    """(entries above the selection, entries below it) when one entry is selected, else None: an
    entry is a band of rows with text, the selection one band of bar rows."""
    if not rows or "sel" not in rows:
        return None
    first = rows.index("sel")
    last = len(rows) - 1 - rows[::-1].index("sel")
    if any(r != "sel" for r in rows[first:last + 1]):
        return None

    def bands(part):
        return sum(1 for i, r in enumerate(part) if r == "text" and (i == 0 or part[i - 1] != "text"))

    return bands(rows[:first]), bands(rows[last + 1:])


def open_loader(d, root, main_window, attrs):
    """Tools (the sixth menu of the menu bar), its first item: the loader window."""
    for _ in range(3):
        shown = open_first_menu(d, root, main_window, attrs)
        for _ in range(5):
            shown = step_right(d, root, main_window, attrs, shown)
        if shown is not None:
            menu = shown[1]
            click(d, menu.x + 30, menu.y + menu.height // 22)
            if wait_until(lambda: window_titled(d, root, LOADER_TITLE)[0] is not None, 10):
                return window_titled(d, root, LOADER_TITLE)
        close_menus(d, root, main_window, attrs)
    fail("the Tools menu did not open the loader window")


def firmware_folder(build, loaded=LOADED):
    """The fixture firmware files as the program folder's HEX folder; that folder, the loaded file's
    family letter and its bytes."""
    hex_dir = os.path.join(build, "program", "HEX")
    if os.path.lexists(hex_dir):
        os.remove(hex_dir)
    shutil.copytree(FIXTURES, hex_dir)
    with open(os.path.join(hex_dir, loaded), "rb") as f:
        firmware = f.read()
    return hex_dir, chr(firmware[0] & 0x7F), firmware


def main():
    real_build, out = arguments()
    d, root = open_display()
    with own_program_folder(real_build, "orvix_loader_") as build:
        hex_dir, letter, firmware = firmware_folder(build)
        sim_args = ["--boot-mode", "--boot-file", os.path.join(hex_dir, LOADED), "--boot-family", letter,
                    "--boot-version", "12"]
        # A real car's file, named in the settings as the current one.
        home = tempfile.mkdtemp(prefix="orvix_loader_home_")
        config = os.path.join(os.path.dirname(settings_file(home, build)), "Config")
        os.makedirs(config, exist_ok=True)
        car = os.path.join(config, "QV000007.cfg")
        car_bytes = b"Car_Model                    Real car {}\r\nInject_Num                   6 {}\r\n"
        with open(car, "wb") as f:
            f.write(car_bytes)

        def car_kept(when):
            with open(car, "rb") as f:
                if f.read() != car_bytes:
                    fail(f"{when} the car file QV000007.cfg was written over")
            others = sorted(os.path.relpath(p, config) for p in glob.glob(os.path.join(config, "**", "*.cfg"),
                                                                            recursive=True) if p != car)
            if others:
                fail(f"{when} car files were written: {others}")

        with simulated_program(build, home=home, sim_args=sim_args, program_args=[SERVICE_WORD],
                               settings={"CFG_File_Name": "QV000007.cfg"}, writes_judged=True) as run:
            main_window, attrs = run.main_window(d, root, 30)
            window, w = open_loader(d, root, main_window, attrs)
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            painted(d, root, w)
            print(f"{LOADER_TITLE}: {w.width} x {w.height} at {w.x}, {w.y}", flush=True)
            if not wait_until(lambda: "bootloader connect" in read_text(run.log_path), 20):
                fail("the loader sent no connect frame the bootloader answered")
            # The walk takes a tick per file: the two files of the family listed, the newer (the
            # last) selected; the other family's file and the broken one are not.
            if not wait_until(lambda: listed_and_selected(list_rows(d, root, w)) is not None, 20):
                steady_shot(d, root, w, os.path.join(out, "loader_no_list.png"))
                fail("the loader window lists no firmware file selected")
            steady_shot(d, root, w, os.path.join(out, "loader_list.png"))
            shown = listed_and_selected(list_rows(d, root, w))
            if shown != (1, 0):
                fail(f"the list shows {shown[0]} entries above the selected one and {shown[1]} below, not 1 and 0")

            # Load.
            run.writes.action("Load", BOOT_WRITES)
            for _ in range(3):
                click(d, w.x + 671, w.y + 342)
                if wait_until(lambda: "record header" in read_text(run.log_path), 5):
                    break
            else:
                fail("Load sent no record")
            car_kept("at Load")
            steady_shot(d, root, attrs, os.path.join(out, "loader_not_read.png"))
            if not wait_until(lambda: "load complete" in read_text(run.log_path), 30):
                fail("the load did not complete:\n" + read_text(run.log_path)[-3000:])
            # The bootloader counts a load complete only after the file's last record arrived in
            # order and matched, from the first on (a restart begins at the first again): its image
            # then equals the file. No record may have differed from the file's.
            data = [line for line in log_after(run.log_path, "record header") if "record data" in line]
            expected = record_count(firmware)
            if len(data) < expected or any("does not match" in line for line in data) \
                    or not data[-1].endswith("load complete"):
                fail(f"{len(data)} data frames for the {expected} records of {LOADED}:\n" + "\n".join(data))
            print(f"{len(data)} data frames for the {expected} records, the load complete", flush=True)

            # The controller returns as the file's firmware: its identification answers 5.80 and its
            # configuration is read; nothing was saved at Load, so nothing is written back.
            def returned():
                after = log_after(run.log_path, "load complete")
                replies = [after[i + 1] for i, line in enumerate(after[:-1]) if line.endswith(" identification")]
                return any(" TX " in r and " 35 2E 38 30 " in r for r in replies) and run.polls() >= 3
            if not wait_until(returned, 30):
                shown = window_titled(d, root, LOADER_TITLE)
                steady_shot(d, root, shown[1] if shown[0] is not None else attrs,
                            os.path.join(out, "loader_not_returned.png"))
                trace = os.path.join(build, "program", "Bv_TxRx.err")
                if os.path.exists(trace):
                    shutil.copy(trace, os.path.join(out, "Bv_TxRx.err"))
                fail("the controller did not return as 5.80 and was not read:\n"
                     + "\n".join(log_after(run.log_path, "load complete")[-60:]))
            # The restore would come within a second of the connection: a few more polls.
            run.wait_more_polls(6, 30)
            written = [line for line in log_after(run.log_path, "load complete") if line.endswith("triples written")]
            if written:
                fail("the program's defaults were written to the controller after the load:\n" + "\n".join(written))
            car_kept("after the load")
            if window_titled(d, root, LOADER_TITLE)[0] is not None:
                fail("the loader window stayed open after the load")
            x11.XRaiseWindow(d, main_window)
            x11.XSync(d, 0)
            steady_shot(d, root, attrs, os.path.join(out, "loader_restored.png"))
    print("firmware loader from outside: ok", flush=True)


if __name__ == "__main__":
    main()
