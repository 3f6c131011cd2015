#!/usr/bin/env python3
"""scripts/check-layers on a copy of the tree: clean, then with an upward include planted."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-layers")


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(ROOT, "README.md"), tmp)
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(tmp, "src"))
        clean = run(tmp)
        if clean.returncode != 0:
            failures.append("the tree as it is fails: " + clean.stderr)

        cases = [
            ("src/database/planted.h", '#include "evening/evening.h"\n', "database includes evening"),
            ("src/platform/planted.cpp", '#include "audio/audioengine.h"\n', "platform includes audio"),
            ("src/queue/planted.h", '#include "playback/sequencer.h"\n', "queue includes playback"),
            ("src/lifecycle/planted.cpp", '  #  include "ui/mainwindow.h"\n', "lifecycle includes ui"),
        ]
        for path, line, expected in cases:
            planted = os.path.join(tmp, path)
            with open(planted, "w") as f:
                f.write("#pragma once\n" + line)
            result = run(tmp)
            if result.returncode == 0 or expected not in result.stderr:
                failures.append(f"{path}: not refused ({result.returncode}): {result.stderr}")
            os.remove(planted)

        # A downward include is fine; a folder missing from the table is not.
        with open(os.path.join(tmp, "src/evening/planted.h"), "w") as f:
            f.write('#include "database/dancetable.h"\n')
        if run(tmp).returncode != 0:
            failures.append("a downward include was refused")
        os.makedirs(os.path.join(tmp, "src/newfolder"))
        result = run(tmp)
        if result.returncode == 0 or "not in the README's layer table" not in result.stderr:
            failures.append("a folder outside the table was accepted")

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
