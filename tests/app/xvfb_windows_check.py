#!/usr/bin/env python3
"""Looks at the real program's windows from outside on an X server (run it under xvfb-run):

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/app/xvfb_windows_check.py \
        "<build>/program/ORVIX 5" <program folder> <folder for the pictures> [seconds]

Starts the program with the program folder as its working directory (HOME as the caller gives it)
and waits until its main window ("ORVIX", then its full caption) is mapped. For the next seconds (3 unless given) every
top-level window that is mapped is reported when first seen, as a line "window <width> <height>
<title>", and a picture of every other window is saved at once (window_<n>.png, raised first); at
the end the main window is raised and saved as main.png. Uses only libX11.
"""
import ctypes, os, subprocess, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow"))
from xvfb_pages_check import is_main_title, mapped_windows, steady_shot, x11  # noqa: E402




def is_main(title):
    return is_main_title(title.encode("latin-1"))


def shot(d, root, window, attrs, path):
    """Raises the window and saves its picture once its painting is done."""
    x11.XRaiseWindow(d, window)
    x11.XSync(d, 0)
    steady_shot(d, root, attrs, path)


def main():
    program, folder, out = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 3.0
    os.makedirs(out, exist_ok=True)
    proc = subprocess.Popen([program], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        d = x11.XOpenDisplay(None)
        root = x11.XDefaultRootWindow(d)
        deadline = time.time() + 20
        while time.time() < deadline and not any(is_main(t) for t, _, _ in mapped_windows(d, root)):
            time.sleep(0.05)
        seen = set()
        end = time.time() + seconds
        while time.time() < end:
            for title, window, attrs in mapped_windows(d, root):
                if (title, window) not in seen:
                    seen.add((title, window))
                    print(f"window {attrs.width} {attrs.height} {title}", flush=True)
                    if not is_main(title):   # the main window is saved at the end
                        shot(d, root, window, attrs, os.path.join(out, f"window_{len(seen)}.png"))
            time.sleep(0.05)
        for title, window, attrs in mapped_windows(d, root):
            if is_main(title):
                shot(d, root, window, attrs, os.path.join(out, "main.png"))
                break
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == "__main__":
    main()
