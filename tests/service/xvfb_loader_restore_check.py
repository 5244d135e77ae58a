#!/usr/bin/env python3
"""The firmware loader's failure and restore from outside, on an X server (run it under xvfb-run;
CTest does):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/service/xvfb_loader_restore_check.py \
        <build folder> <folder for the pictures>

The program runs from a program folder of its own whose HEX folder holds the fixture folder
tests/data/firmware, against tools/simulate --no-build with a controller running 5.85 (four
correction curves, no fifth) whose calibration curve is not the default one (--curve) and whose
gas-temperature curve has points below 0 degC (--tables). The bootloader expects the 5.90 file
(five correction curves) and loses its power at the third data frame of the first load, then stays
silent for a while.

1. Tools, Loader: the controller is switched to its bootloader and the loader window opens on the
   list, 5.90 selected. Load: the car file is saved with the controller's curve; the fifth
   correction curve, which nothing gave the program, in its factory form (factors 1.00), never
   zeros.
2. The power goes: while the bootloader does not answer, the loader window keeps painting (its
   picture changes as the link counts its tries: loader_silent.png).
3. The bootloader answers again and the list is walked anew: the prompt still says, in red, that
   the last load failed (loader_failed.png).
4. Load again: the load completes, the controller returns as 5.90 and the configuration is written
   back. The curve it is sent is the one it held before the load, not the default curve; the car
   file keeps that curve too; the gas-temperature curve goes back with the controller's axis bytes
   (those below 0 degC too), the fifth curve with factors 1.00 (loader_restored.png).

The part "older" (... xvfb_loader_restore_check.py <build folder> <folder for the pictures> older)
runs the program built as 5.12 instead (the build's orvix_5_12 target, <build folder>/older-5.12/
program), whose car file carries no sensor types, against a 5.88 controller (sensor types and a
fifth curve) whose gas sensor is of type 2 and vaporiser sensor of type 1 (parameter 180 = 6) and
whose fifth curve holds the axis bytes EC E6 DC D2 C8 BE B4 AA. The bootloader expects the 5.90 file
and the load resets the controller: it returns with the sensor types (0, 0) and its fifth curve in
its factory form. Tools, Loader, Load (older_loader_list.png): after the restore the controller must
have been sent parameter 180 as it held it before the load, (6, 0), and the fifth curve (command
192) with the axis bytes it held (older_loader_restored.png).
Uses only libX11 and libXtst.
"""
import glob, os, re, shutil, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "variants"))
from xvfb_pages_check import click, fail, grab, steady_shot, wait_until, window_titled, x11  # noqa: E402
from xvfb_simulated import (BOOT_WRITES, CONFIGURATION_WRITES, arguments, open_display, own_program_folder, read_text,  # noqa: E402
                            settings_file, simulated_program)
from xvfb_loader_check import LOADER_TITLE, firmware_folder, list_rows, listed_and_selected, log_after, open_loader  # noqa: E402
from xvfb_older_build_check import combined_folder, older_program  # noqa: E402

# The controller's curve (petrol, gas in microseconds): not the default one, whose gas starts at 2000.
CURVE = [(0, 0), (2000, 2400), (3000, 3600), (4000, 4800), (5500, 6600), (7000, 8400), (9000, 10800),
         (11000, 13200), (13500, 16200)]
POWER_LOSS_AT = 3      # the data frame at which the bootloader loses its power
POWER_OFF_FRAMES = 20  # bootloader frames left unanswered after it (about 6 s)
LOADED = "flux4_590.hex"
# The controller's gas-temperature curve: axis bytes of points 0..7 (200 reads -1.2 degC with the
# type-0 table); points 1..6 travel back (the program keeps its own first and last).
CURVE_2_AXIS = [240, 220, 200, 185, 170, 150, 130, 100]


def point_ids(i):
    """(gas ID, petrol ID) of point i in a curve write."""
    first = 97 + 3 * i if i < 6 else 118 + 3 * (i - 6)
    return first + 1, first + 2


RX = re.compile(r"^\s*[0-9.]+ RX ((?:[0-9A-F]{2} )+)")


def curve_sent(lines):
    """The gas values of the nine points as last written (commands 50 to 52) in the log lines given;
    None for a point never written."""
    values = {}
    for line in lines:
        m = RX.match(line + " ")
        if not m:
            continue
        frame = [int(b, 16) for b in m.group(1).split()]
        if len(frame) < 6 or frame[0] != 0x1A or frame[1] not in (50, 51, 52):
            continue
        for i in range(2, len(frame) - 3, 3):
            values[frame[i]] = frame[i + 1] << 8 | frame[i + 2]
    return [values.get(point_ids(i)[0]) for i in range(9)]


def car_file_curve(path):
    """The gas values CLB_GasP_Mass_0..8 of a car file (None for a key it lacks)."""
    keys = car_file_keys(path)
    return [int(keys[f"CLB_GasP_Mass_{i}"]) if f"CLB_GasP_Mass_{i}" in keys else None for i in range(9)]


def curve_blocks_sent(lines, command):
    """The last block write of the correction curves (200: curves 1..4, 192: the fifth) in the log
    lines given, as its bytes after address and command; None when none."""
    block = None
    for line in lines:
        m = RX.match(line + " ")
        if m:
            frame = [int(b, 16) for b in m.group(1).split()]
            if len(frame) > 34 and frame[0] == 0x1A and frame[1] == command:
                block = frame[2:-1]
    return block


def params_sent(lines, id):
    """The (high, low) bytes of every write of parameter id (commands 50 to 52) in the log lines given."""
    values = []
    for line in lines:
        m = RX.match(line + " ")
        if not m:
            continue
        frame = [int(b, 16) for b in m.group(1).split()]
        if len(frame) >= 6 and frame[0] == 0x1A and frame[1] in (50, 51, 52):
            values += [(frame[i + 1], frame[i + 2]) for i in range(2, len(frame) - 3, 3) if frame[i] == id]
    return values


def car_file_keys(path):
    keys = {}
    with open(path, "rb") as f:
        for line in f.read().decode("latin-1").splitlines():
            parts = line.split(None, 1)
            if len(parts) == 2:
                keys[parts[0]] = parts[1].replace("{}", "").strip()
    return keys


def fifth_curve_factory(path):
    """The fifth curve of a car file as its points' (axis, factor): factory when it spans -200 to
    1000 with factors 1.00."""
    keys = car_file_keys(path)
    points = [(keys.get(f"FAC_5_X_{i}"), keys.get(f"FAC_5_Y_{i}")) for i in range(8)]
    ok = points[0][0] == "-200" and points[7][0] == "1000" and all(y == "10000" for _, y in points)
    return ok, points


def prompt_red(d, root, w):
    """Pixels of a clear red in the prompt panel (8, 235; 729 x 46 in the window)."""
    raw, stride = grab(d, root, w)
    if raw is None:
        return 0
    count = 0
    for y in range(237, 279):
        for x in range(10, 735):
            b, g, r = raw[y * stride + x * 4: y * stride + x * 4 + 3]
            count += r > 180 and g < 80 and b < 80
    return count


def click_load(d, w, log_path, marker_count):
    """Load until the simulator logs one more record header than marker_count."""
    for _ in range(3):
        click(d, w.x + 671, w.y + 342)
        if wait_until(lambda: read_text(log_path).count("record header") > marker_count, 5):
            return
    fail("Load sent no record")


# The 5.12 program's restore (part "older"): the controller before the load, a level with sensor
# types and a fifth curve; its sensor types (parameter 180: gas type 2, vaporiser type 1) and the
# fifth curve's axis bytes (below 0 degC in the type-1 table).
OLDER_VERSION = 588
OLDER_SENSOR_TYPES = 6
OLDER_CURVE_5_AXIS = [0xEC, 0xE6, 0xDC, 0xD2, 0xC8, 0xBE, 0xB4, 0xAA]


def older_build_restore(real_build, out):
    """The 5.12 program through a load that resets the controller: the restore gives it back the
    sensor types and the fifth curve it held before the load."""
    d, root = open_display()
    fake = combined_folder(real_build, older_program(real_build))
    try:
        hex_dir, letter, _ = firmware_folder(fake, LOADED)
        tables = os.path.join(fake, "controller_tables.txt")
        with open(tables, "w") as f:
            f.write("curve-axis 5 " + " ".join(str(b) for b in OLDER_CURVE_5_AXIS) + "\n")
        sim_args = ["--version", str(OLDER_VERSION), "--name", "BVflux4", "--steady", "--tables", tables,
                    "--param", f"180={OLDER_SENSOR_TYPES << 8}",
                    "--boot-file", os.path.join(hex_dir, LOADED), "--boot-family", letter, "--boot-version", "12"]
        with simulated_program(fake, sim_args=sim_args, writes_judged=True) as run:
            main_window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 30)
            # Opening the loader puts the controller in petrol mode before its bootloader is called.
            run.writes.action("opening the loader", [34])
            window, w = open_loader(d, root, main_window, attrs)
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            if not wait_until(lambda: listed_and_selected(list_rows(d, root, w)) is not None, 30):
                steady_shot(d, root, w, os.path.join(out, "older_loader_no_list.png"))
                fail("the loader window lists no firmware file selected")
            steady_shot(d, root, w, os.path.join(out, "older_loader_list.png"))
            run.writes.action("Load", BOOT_WRITES | CONFIGURATION_WRITES)
            click_load(d, w, run.log_path, 0)
            if not wait_until(lambda: "load complete" in read_text(run.log_path), 40):
                fail("the load did not complete:\n" + read_text(run.log_path)[-3000:])

            def restored():
                after = log_after(run.log_path, "load complete")
                return any(" TX " in line and " 35 2E 39 30 " in line for line in after) \
                    and params_sent(after, 180) and curve_blocks_sent(after, 192) is not None \
                    and window_titled(d, root, LOADER_TITLE)[0] is None
            if not wait_until(restored, 40):
                fail("the controller did not return as 5.90 with its sensor types and fifth curve written back:\n"
                     + "\n".join(log_after(run.log_path, "load complete")[-60:]))
            # Whatever the restore sends goes before the polls after it.
            run.wait_more_polls(3, 30)
            after = log_after(run.log_path, "load complete")
            types = params_sent(after, 180)
            if types[-1] != (OLDER_SENSOR_TYPES, 0):
                fail(f"after the load the controller was sent the sensor types {types} (parameter 180), "
                     f"it held {(OLDER_SENSOR_TYPES, 0)} before the load")
            fifth = curve_blocks_sent(after, 192)
            axis_5 = [fifth[4 * i + 3] for i in range(8)]
            if axis_5 != OLDER_CURVE_5_AXIS:
                fail(f"after the load the fifth curve went out with the axis bytes {[f'{b:02X}' for b in axis_5]}, "
                     f"the controller held {[f'{b:02X}' for b in OLDER_CURVE_5_AXIS]} before the load")
            print(f"the 5.12 program's restore: sensor types {types[-1]} and the fifth curve's axis bytes "
                  f"{[f'{b:02X}' for b in axis_5]} as the controller held them before the load", flush=True)
            x11.XRaiseWindow(d, main_window)
            x11.XSync(d, 0)
            steady_shot(d, root, attrs, os.path.join(out, "older_loader_restored.png"))
    finally:
        shutil.rmtree(fake, ignore_errors=True)
    print("the 5.12 program's restore after a load that resets the controller, from outside: ok", flush=True)


def main():
    real_build, out = arguments()
    if sys.argv[3:] == ["older"]:
        older_build_restore(real_build, out)
        return
    d, root = open_display()
    with own_program_folder(real_build, "orvix_loader_restore_") as build:
        hex_dir, letter, _ = firmware_folder(build, LOADED)
        tables = os.path.join(build, "controller_tables.txt")
        with open(tables, "w") as f:
            f.write("curve-axis 2 " + " ".join(str(b) for b in CURVE_2_AXIS) + "\n")
        sim_args = ["--version", "585", "--name", "BVflux4", "--steady", "--tables", tables,
                    "--curve", ",".join(f"{p}:{g}" for p, g in CURVE),
                    "--boot-file", os.path.join(hex_dir, LOADED), "--boot-family", letter, "--boot-version", "12",
                    "--boot-power-loss", str(POWER_LOSS_AT), "--boot-power-off", str(POWER_OFF_FRAMES)]
        with simulated_program(build, sim_args=sim_args, writes_judged=True) as run:
            main_window, attrs = run.main_window(d, root, 30)
            run.wait_polling(3, 30)
            config_dir = os.path.join(os.path.dirname(settings_file(run.home, build)), "Config")
            # Opening the loader puts the controller in petrol mode before its bootloader is called.
            run.writes.action("opening the loader", [34])
            window, w = open_loader(d, root, main_window, attrs)
            x11.XRaiseWindow(d, window)
            x11.XSync(d, 0)
            print(f"{LOADER_TITLE}: {w.width} x {w.height} at {w.x}, {w.y}", flush=True)
            if not wait_until(lambda: listed_and_selected(list_rows(d, root, w)) is not None, 30):
                steady_shot(d, root, w, os.path.join(out, "loader_no_list.png"))
                fail("the loader window lists no firmware file selected")

            # 1, 2. The first load; the power goes at its third data frame.
            run.writes.action("Load", BOOT_WRITES | CONFIGURATION_WRITES)
            click_load(d, w, run.log_path, 0)
            if not wait_until(lambda: "power lost" in read_text(run.log_path), 20):
                fail("the bootloader never lost its power:\n" + read_text(run.log_path)[-2000:])
            cars = [p for p in glob.glob(os.path.join(config_dir, "*.cfg")) if os.path.basename(p) != "Temp.cfg"]
            if len(cars) != 1:
                fail(f"one car file saved at Load expected in {config_dir}, found {cars}")
            car = cars[0]
            saved = car_file_curve(car)
            if saved != [g for _, g in CURVE]:
                fail(f"the car file saved at Load holds the curve {saved}, not the controller's")
            factory, points = fifth_curve_factory(car)
            if not factory:
                fail(f"the car file saved at Load holds the fifth curve {points}, not its factory form")
            # The window goes on painting while nothing answers: its picture changes (the try count).
            pictures = set()

            def three_pictures():
                raw = grab(d, root, w)[0]
                if raw is not None:
                    pictures.add(hash(raw))
                return len(pictures) >= 3

            painting = wait_until(three_pictures, 2.5)
            steady_shot(d, root, w, os.path.join(out, "loader_silent.png"), timeout=1.0)
            if not painting:
                fail(f"the loader window showed {len(pictures)} pictures in 2.5 s while the bootloader was silent")
            print(f"{len(pictures)} pictures of the loader window while the bootloader was silent", flush=True)

            # 3. The bootloader is back: the list walked again, the failure still told in red.
            answered = len(log_after(run.log_path, "power lost"))
            if not wait_until(lambda: any(line.endswith("bootloader connect") for line in
                                          log_after(run.log_path, "power lost")[answered:]), 30):
                fail("the bootloader never answered again")
            if not wait_until(lambda: listed_and_selected(list_rows(d, root, w)) is not None
                              and prompt_red(d, root, w) > 50, 20):
                steady_shot(d, root, w, os.path.join(out, "loader_failed.png"))
                fail("after the bootloader answered again the prompt does not tell the failed load in red")
            steady_shot(d, root, w, os.path.join(out, "loader_failed.png"))

            # 4. Load again: it completes, the controller returns as 5.90 and gets its curve back.
            run.writes.action("Load", BOOT_WRITES | CONFIGURATION_WRITES)
            click_load(d, w, run.log_path, read_text(run.log_path).count("record header"))
            if not wait_until(lambda: "load complete" in read_text(run.log_path), 40):
                fail("the second load did not complete:\n" + read_text(run.log_path)[-3000:])

            def restored():
                after = log_after(run.log_path, "load complete")
                return any(" TX " in line and " 35 2E 39 30 " in line for line in after) \
                    and None not in curve_sent(after) and window_titled(d, root, LOADER_TITLE)[0] is None
            if not wait_until(restored, 40):
                fail("the controller did not return as 5.90 with its curve written back:\n"
                     + "\n".join(log_after(run.log_path, "load complete")[-60:]))
            # The whole configuration goes once the restore has run: wait for the polls after it.
            run.wait_more_polls(3, 30)
            sent = curve_sent(log_after(run.log_path, "load complete"))
            if sent != [g for _, g in CURVE]:
                fail(f"after the load the controller was sent the curve {sent}, not {[g for _, g in CURVE]}")
            kept = car_file_curve(car)
            if kept != [g for _, g in CURVE]:
                fail(f"after the restore the car file holds the curve {kept}")
            print("the curve sent back and kept in the car file:", sent, flush=True)
            # The correction curves written back: the gas-temperature curve with the controller's
            # axis bytes, the fifth with factors 1.00 (128), in the car file in its factory form.
            after = log_after(run.log_path, "load complete")
            curves = curve_blocks_sent(after, 200)
            fifth = curve_blocks_sent(after, 192)
            if curves is None or fifth is None:
                fail("after the load no correction curves were written back (commands 200 and 192):\n"
                     + "\n".join(after[-60:]))
            axis_2 = [curves[32 + 4 * i + 3] for i in range(8)]
            if axis_2[1:7] != CURVE_2_AXIS[1:7]:
                fail(f"the gas-temperature curve went back with the axis bytes {axis_2}, the controller held {CURVE_2_AXIS}")
            factors_5 = [fifth[4 * i + 2] for i in range(8)]
            if factors_5 != [128] * 8:
                fail(f"the fifth curve went out with the factor bytes {factors_5}, not 1.00 at every point")
            factory, points = fifth_curve_factory(car)
            if not factory:
                fail(f"after the restore the car file holds the fifth curve {points}")
            print("gas-temperature curve back with the axis bytes", axis_2, "; fifth curve factors", factors_5,
                  flush=True)
            x11.XRaiseWindow(d, main_window)
            x11.XSync(d, 0)
            steady_shot(d, root, attrs, os.path.join(out, "loader_restored.png"))
    print("firmware loader failure and restore from outside: ok", flush=True)


if __name__ == "__main__":
    main()
