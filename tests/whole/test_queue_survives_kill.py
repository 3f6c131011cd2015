"""Dances queued from the Selector into the Program and the Holder survive a kill of the player."""

import os
import signal
import time

from whole import atspi, check, poll

DANCES = [("Alunelul", "Romania", 1), ("Hasapiko", "Greece", 2), ("Hora Medura", "Israel", 1),
          ("Lesnoto", "Macedonia", 3), ("Mayim Mayim", "Israel", 1), ("Syrtos", "Greece", 2)]


def names(rows):
    return [row.name for row in rows.children() if row.name.strip()]


def press_row_box(dances, name):
    row = next(r for r in dances.children() if r.name == name)
    x, y, width, height = row.extents()
    atspi().generate_mouse_event(x + 4, y + height // 2, "b1c")


def drag(source, target):
    """Drags the middle of `source` onto the middle of `target` with the left button, in small steps."""
    Atspi = atspi()
    sx, sy, sw, sh = source.extents()
    tx, ty, tw, th = target.extents()
    start = (sx + sw // 2, sy + sh // 2)
    end = (tx + tw // 2, ty + th // 2)
    Atspi.generate_mouse_event(*start, "b1p")
    for step in range(1, 11):
        x = start[0] + (end[0] - start[0]) * step // 10
        y = start[1] + (end[1] - start[1]) * step // 10
        Atspi.generate_mouse_event(x, y, "abs")
        time.sleep(0.05)
    Atspi.generate_mouse_event(*end, "b1r")


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"))
    t.home.write_database(DANCES)
    player = t.start()
    main = player.choose("Ann", database="International")
    dances = main.wait_find(role="list", name="Dances")
    program = main.wait_find(role="list", name="Program")
    holder = main.wait_find(role="list", name="Holder")

    # A left press on a row box queues the dance at the bottom of the Program.
    for name in ("Hasapiko", "Mayim Mayim", "Alunelul"):
        press_row_box(dances, name)
    wanted_program = ["Hasapiko", "Mayim Mayim", "Alunelul"]
    poll(f"the Program {wanted_program}", lambda: names(program) == wanted_program, describe=lambda: names(program))

    # A dance dragged from the Selector onto the Holder is parked there.
    source = next(r for r in dances.children() if r.name == "Lesnoto")
    target = holder.children()[0]
    drag(source, target)
    poll("Lesnoto in the Holder", lambda: names(holder) == ["Lesnoto"], describe=lambda: names(holder))
    t.screenshot("queued")

    poll("queue.txt written", lambda: t.home.exists("queue.txt") and t.home.read_lines("queue.txt") == wanted_program,
         describe=lambda: t.home.exists("queue.txt") and t.home.read_lines("queue.txt"))
    poll("holder.txt written", lambda: t.home.exists("holder.txt") and t.home.read_lines("holder.txt") == ["Lesnoto"])

    # The power goes: nothing gets to run.
    os.killpg(player.pid, signal.SIGKILL)
    player.wait_exit()

    again = t.start()
    main = again.choose("Ann", database="International")
    program = main.wait_find(role="list", name="Program")
    holder = main.wait_find(role="list", name="Holder")
    poll(f"the Program {wanted_program} after the restart", lambda: names(program) == wanted_program,
         describe=lambda: names(program))
    poll("the Holder after the restart", lambda: names(holder) == ["Lesnoto"], describe=lambda: names(holder))
    t.screenshot("restored")
