#!/usr/bin/env python3
"""The layer check on a small tree of its own: include loops are allowed per library, so a loop in
a library without an allowance fails even while another library stays under its own figure."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers")

CMAKE = """orvix_library(orvix_low DIR low DEPS Qt6::Core)
orvix_library(orvix_high DIR high DEPS orvix_low)
"""

FILES = {
    # low: a.cpp -> b.h, b.cpp -> a.h (one loop of two units); c stands apart
    "low/a.h": "#pragma once\n",
    "low/a.cpp": '#include "low/a.h"\n#include "low/b.h"\n',
    "low/b.h": "#pragma once\n",
    "low/b.cpp": '#include "low/b.h"\n#include "low/a.h"\n',
    "low/c.h": '#pragma once\n#include "low/a.h"\n',
    # high: x.h -> y.h, y.cpp -> x.h (one loop of two units), z -> low
    "high/x.h": '#pragma once\n#include "high/y.h"\n',
    "high/y.h": "#pragma once\n",
    "high/y.cpp": '#include "high/y.h"\n#include "high/x.h"\n',
    "high/z.cpp": '#include "low/c.h"\n',
}


def run(root, *allowances):
    r = subprocess.run([sys.executable, CHECK, root, *allowances], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"CMakeLists.txt": CMAKE, **FILES}.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        cases = [
            # allowances, expected exit code, texts the output must hold
            (["low=2", "high=2"], 0, ["low: 2 units", "high: 2 units", "4 units include each other"]),
            (["low=2", "high=5"], 0, []),
            # the total stays under 4, but high has no allowance of its own
            (["low=4"], 1, ["src/high: 2 units in include loops, more than the 0 allowed"]),
            (["low=1", "high=2"], 1, ["src/low: 2 units in include loops, more than the 1 allowed"]),
            (["low=2", "high=2", "nowhere=1"], 1, ["names nowhere, which is no library"]),
            (["low"], 2, ["is not LIBRARY=COUNT"]),
        ]
        for allowances, want_rc, texts in cases:
            rc, out = run(root, *allowances)
            if rc != want_rc:
                failures.append(f"{allowances}: exit {rc}, expected {want_rc}\n{out}")
            for t in texts:
                if t not in out:
                    failures.append(f"{allowances}: {t!r} missing from\n{out}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
