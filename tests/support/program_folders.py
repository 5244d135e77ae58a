#!/usr/bin/env python3
"""The build's program folders in the test run.

    program_folders.py same --resources <resources/> [--part <name>]... <program folder>...
        Every program folder holds what the build puts beside its executable: each file of
        resources/ with the same bytes, and each part (a drawn folder or a module) that the first
        folder holds, file by file with the same bytes.

    program_folders.py snapshot <listing file> <program folder>...
    program_folders.py unchanged <listing file> <program folder>...
        The listing of the folders (every entry with its kind, size and time of change) written at
        the start of the test run, and compared at its end: a test that left anything new in a
        build's program folder, changed or removed anything there fails the comparison.

    program_folders.py private <build> [--folder <relative>]... -- <command> [<argument>...]
        Runs a command with a build folder of its own: a temporary folder of the build folder's name
        whose entries link to the build's, except the named program folders, which are copies
        (executable files linked, the rest copied). Arguments that name the build folder or a path
        in it name the private one instead, so that what the program writes into its folder stays
        out of the build's. The command's exit status is the script's; the copy is removed after.
"""
import argparse, filecmp, json, os, shutil, signal, subprocess, sys, tempfile


def files_below(folder):
    """The relative paths of the files (and links) below folder, sorted."""
    found = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files + [d for d in dirs if os.path.islink(os.path.join(top, d))]:
            found.append(os.path.relpath(os.path.join(top, name), folder))
    return sorted(found)


def same(args):
    folders = [os.path.abspath(f) for f in args.folders]
    stock = folders[0]
    expected = [(os.path.join(args.resources, rel), rel) for rel in files_below(args.resources)]
    problems = []
    for part in args.part:
        where = os.path.join(stock, part)
        if os.path.isdir(where):
            below = files_below(where)
            if not below:
                problems.append(f"{where}: the part is empty")
            expected += [(os.path.join(where, rel), os.path.join(part, rel)) for rel in below]
        elif os.path.isfile(where):
            expected.append((where, part))
        else:
            problems.append(f"{where}: the part is missing")
    if not expected:
        problems.append("nothing to compare: resources/ holds no file")
    for folder in folders:
        if not os.path.isdir(folder):
            problems.append(f"{folder}: no program folder")
            continue
        for source, rel in expected:
            there = os.path.join(folder, rel)
            if not os.path.isfile(there):
                problems.append(f"{folder}: {rel} is missing")
            elif not filecmp.cmp(source, there, shallow=False):
                problems.append(f"{folder}: {rel} differs from {source}")
    for line in problems:
        print(line)
    print(f"{len(folders)} program folders, {len(expected)} files each: "
          + ("ok" if not problems else f"{len(problems)} faults"))
    return 1 if problems else 0


def listing(folders):
    """Every entry below the folders: kind, and for files size and time of change, for links the
    target. Folders are listed by kind only (a file made and removed again changes their time)."""
    entries = {}
    for folder in folders:
        folder = os.path.abspath(folder)
        if not os.path.isdir(folder):
            entries[folder] = "missing"
            continue
        for top, dirs, files in os.walk(folder):
            for name in dirs + files:
                path = os.path.join(top, name)
                st = os.lstat(path)
                if os.path.islink(path):
                    entries[path] = "link " + os.readlink(path)
                elif os.path.isdir(path):
                    entries[path] = "folder"
                else:
                    entries[path] = f"file {st.st_size} {st.st_mtime_ns}"
    return entries


def snapshot(args):
    with open(args.listing, "w") as f:
        json.dump(listing(args.folders), f)
    return 0


def unchanged(args):
    try:
        with open(args.listing) as f:
            before = json.load(f)
    except (OSError, ValueError) as e:
        print(f"no listing from the start of the run: {e}")
        return 1
    after = listing(args.folders)
    faults = ([f"new: {p}" for p in sorted(after.keys() - before.keys())]
              + [f"removed: {p}" for p in sorted(before.keys() - after.keys())]
              + [f"changed: {p} ({before[p]} -> {after[p]})"
                 for p in sorted(before.keys() & after.keys()) if before[p] != after[p]])
    for line in faults:
        print(line)
    if faults:
        print("tests left the build's program folders other than they found them "
              "(a test that starts the program runs it in a copy of its folder)")
        return 1
    print(f"{len(after)} entries as at the start of the run: ok")
    return 0


def copy_program_folder(source, target):
    """A copy of a program folder: folders made, executable files and links linked, the rest copied."""
    os.makedirs(target)
    for top, dirs, files in os.walk(source):
        there = os.path.join(target, os.path.relpath(top, source))
        for name in dirs + files:
            path, made = os.path.join(top, name), os.path.join(there, name)
            if os.path.isdir(path) and not os.path.islink(path):
                os.mkdir(made)
            elif os.path.islink(path) or os.access(path, os.X_OK):
                os.symlink(path, made)
            else:
                shutil.copy2(path, made)


def mirror(source, target, rel, copied):
    """target mirrors source (at rel below the build): links to its entries, copies of the copied
    program folders, and folders of its own on the way to them."""
    for name in sorted(os.listdir(source)):
        here = os.path.join(rel, name) if rel else name
        path, made = os.path.join(source, name), os.path.join(target, name)
        if here in copied:
            copy_program_folder(path, made)
        elif any(c.startswith(here + os.sep) for c in copied) and os.path.isdir(path):
            os.mkdir(made)
            mirror(path, made, here, copied)
        else:
            os.symlink(path, made)


def private(args):
    build = os.path.abspath(args.build)
    command = args.command
    if not command:
        print("no command to run")
        return 2
    copied = {os.path.normpath(f) for f in args.folder}
    holder = tempfile.mkdtemp(prefix="orvix_build_")
    own = os.path.join(holder, os.path.basename(build))

    def moved(arg):
        return own + arg[len(build):] if arg == build or arg.startswith(build + os.sep) else arg

    def stop(signum, frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    try:
        os.mkdir(own)
        mirror(build, own, "", copied)
        child = subprocess.Popen([moved(a) for a in command])
        try:
            status = child.wait()
        finally:
            if child.poll() is None:
                child.terminate()
                child.wait()
        return status if status >= 0 else 128 - status
    finally:
        shutil.rmtree(holder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    p = sub.add_parser("same")
    p.add_argument("--resources", required=True)
    p.add_argument("--part", action="append", default=[])
    p.add_argument("folders", nargs="+")
    p.set_defaults(run=same)
    for name, run in (("snapshot", snapshot), ("unchanged", unchanged)):
        p = sub.add_parser(name)
        p.add_argument("listing")
        p.add_argument("folders", nargs="+")
        p.set_defaults(run=run)
    p = sub.add_parser("private")
    p.add_argument("build")
    p.add_argument("--folder", action="append", default=[])
    p.set_defaults(run=private)
    # The command to run follows the first "--" as it is.
    argv = sys.argv[1:]
    split = argv.index("--") if "--" in argv else len(argv)
    args = parser.parse_args(argv[:split])
    args.command = argv[split + 1:]
    sys.exit(args.run(args))


if __name__ == "__main__":
    main()
