#!/usr/bin/python3
"""What a screen reader's search costs with a large dance table.

Starts the real player twice through the whole-program driver (its own Xvfb,
D-Bus session and accessibility bus), once on a database of 300 dances (the
baseline) and once on a database of the given size (default 32667), with 200
countries and 500 choreographers, and times in each: the search through the
main window for the menu item File > Exit (hidden controls included, as the
driver's menu search goes) and the exit it starts. Prints the figures and
their ratio against the baseline.

    /usr/bin/python3 -B bench/accessibility_walk.py build/release/src/quorva-player [DANCES]

The same file is the script the driver runs (it defines run(t)).
"""

import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
DRIVER = HERE.parent / "tests" / "whole" / "whole.py"


def run(t):
    """One measurement, inside the driver; the size and the result file come from the environment."""
    count = int(os.environ["QUORVA_WALK_DANCES"])
    t.home.write_settings(programmers=("Ann", "Bob"))
    lines = []
    for i in range(count):
        name = f"Dance {i:05d}"
        lines.append(f'"{name}.mp3","Music",1,-1000,120,"Country {i % 200:03d}",1,{1 + i % 3},3,#1900-01-01#,'
                     f'"Teacher {i % 500:03d}",0,1,#1900-01-01#,1,0,"","{name}"')
    t.home.write_lines("dance_data_int.txt", lines)
    player = t.start()
    main = player.choose("Ann", "International", timeout=600)
    started = time.monotonic()
    item = player.menu("File", "Exit", window=main)
    search = time.monotonic() - started
    started = time.monotonic()
    item.press()
    code = player.wait_exit(timeout=600)
    leave = time.monotonic() - started
    Path(os.environ["QUORVA_WALK_RESULT"]).write_text(json.dumps({"search": search, "exit": leave, "code": code}))


def measure(player, count):
    with tempfile.TemporaryDirectory(prefix="quorva-walk-") as work:
        result = Path(work) / "result.json"
        env = dict(os.environ, QUORVA_WALK_DANCES=str(count), QUORVA_WALK_RESULT=str(result),
                   QUORVA_WHOLE_TIMEOUT="600")
        done = subprocess.run([sys.executable, "-B", str(DRIVER), "--player", player, "--artifacts",
                               str(Path(work) / "artifacts"), "--timeout", "1800", str(Path(__file__).resolve())],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0 or not result.exists():
            sys.exit(f"the run with {count} dances failed:\n{done.stdout[-3000:]}")
        return json.loads(result.read_text())


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    player = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 32667
    base = measure(player, 300)
    large = measure(player, count)
    for what in ("search", "exit"):
        print(f"{what:<8} {count} dances {large[what]:8.2f} s / 300 dances {base[what]:8.2f} s"
              f" = {large[what] / base[what]:6.2f}x")


if __name__ == "__main__":
    main()
