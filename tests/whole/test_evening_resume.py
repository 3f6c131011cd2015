"""An evening killed while its second dance plays comes back at the next start without the chooser:
the dances played, the rest of the Program and the running log temp.txt are as they were."""

import math
import os
import signal
import struct
import wave

from whole import atspi, check, poll

# Real tunes: the first ends on its own within seconds; the second lasts long
# enough to be seen playing however slowly the screen is read.
SHORT_SECONDS = 3
LONG_SECONDS = 40
DANCES = [("Alunelul", "Romania", 1), ("Hasapiko", "Greece", 2), ("Hora Medura", "Israel", 1),
          ("Lesnoto", "Macedonia", 3), ("Syrtos", "Greece", 2)]
QUEUED = ["Alunelul", "Hasapiko", "Hora Medura"]


def write_tune(path, seconds, pitch):
    """A mono 16-bit WAV file holding a plain tone."""
    rate = 22050
    frames = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * pitch * i / rate)))
                      for i in range(int(seconds * rate)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def write_home(home):
    """A database whose every dance has its music file in the home's Music folder."""
    music = home.file("Music")
    music.mkdir()
    lines = []
    for number, (name, country, dance_type) in enumerate(sorted(DANCES, key=lambda d: d[0].lower())):
        seconds = LONG_SECONDS if name == QUEUED[1] else SHORT_SECONDS
        write_tune(music / f"{name}.wav", seconds, 330 + 55 * number)
        lines.append(f'"{name}.wav","Music",1,-1000,{seconds},"{country}",1,{dance_type},3,#1900-01-01#,'
                     f'"Traditional",0,1,#1900-01-01#,1,0,"","{name}"')
    home.write_lines("dance_data_int.txt", lines)
    home.write_settings(programmers=("Ann", "Bob"))


def names(rows):
    return [row.name for row in rows.children() if row.name.strip()]


def press_row_box(dances, name):
    row = next(r for r in dances.children() if r.name == name)
    x, y, width, height = row.extents()
    atspi().generate_mouse_event(x + 4, y + height // 2, "b1c")


def now_playing(main):
    """The text of the now-playing line; the label carries it as its tool tip, read as its description."""
    return main.find(role="label", name="Now playing").description


def temp_lines(t):
    return t.home.read_lines("temp.txt") if t.home.exists("temp.txt") else None


def started(t, main, name):
    """True once `name` has started: on the now-playing line, and not only queued up during the
    pause, since a start appends the name to temp.txt."""
    lines = temp_lines(t)
    return now_playing(main) == name and bool(lines) and lines[-1] == name


def run(t):
    write_home(t.home)
    player = t.start()
    main = player.choose("Ann", database="International")
    dances = main.wait_find(role="list", name="Dances")
    program = main.wait_find(role="list", name="Program")
    poll("the Selector's rows", lambda: names(dances)[:3] == QUEUED, describe=lambda: names(dances))

    for name in QUEUED:
        press_row_box(dances, name)
    poll(f"the Program {QUEUED}", lambda: names(program) == QUEUED, describe=lambda: names(program))

    pause = main.find(role="text", name="Pause between dances")
    pause.click()
    player.keys("ctrl+a")
    player.keys("1")
    player.keys("Tab")
    poll("a pause of 1 s in the box", lambda: pause.text == "1", describe=lambda: repr(pause.text))

    played_earlier = main.find(role="list", name="Played Earlier")
    player.keys("F1", window=main)
    # The first tune ends by itself; after the pause the next entry starts.
    poll("the second dance playing", lambda: started(t, main, QUEUED[1]), timeout=SHORT_SECONDS + 30,
         describe=lambda: f"{now_playing(main)!r}, temp.txt {temp_lines(t)}")
    before_kill = {
        "played": names(played_earlier),
        "program": names(program),
        "temp": temp_lines(t),
        "queue": t.home.read_lines("queue.txt") if t.home.exists("queue.txt") else None,
    }
    t.screenshot("second-dance-playing")

    # The power goes while the second dance plays: nothing gets to run.
    os.killpg(player.pid, signal.SIGKILL)
    player.wait_exit()

    # What the player showed and wrote just before: the two started dances,
    # the third still queued, and the running log holding the evening.
    check([e for e in before_kill["played"] if not e.startswith("Programmer")] == QUEUED[:2],
          f"Played Earlier before the kill: {before_kill['played']}")
    check(before_kill["program"] == QUEUED[2:], f"the Program before the kill: {before_kill['program']}")
    header, logged = before_kill["temp"][:3], before_kill["temp"][3:]
    check(header[:2] == ["Ann", "international"] and header[2].strip(),
          f"temp.txt header before the kill: {before_kill['temp']}")
    check(logged == QUEUED[:2], f"temp.txt dances before the kill: {before_kill['temp']}")
    check(before_kill["queue"] == QUEUED[2:], f"queue.txt before the kill: {before_kill['queue']}")

    again = t.start()
    main = again.main_window("Ann")
    check(not [w for w in again.windows() if w.role == "dialog"],
          f"a dialog is shown while resuming:\n{again.describe_windows()}")
    program = main.wait_find(role="list", name="Program")
    played_earlier = main.wait_find(role="list", name="Played Earlier")
    poll("the played dances in Played Earlier", lambda: names(played_earlier) == before_kill["played"],
         describe=lambda: f"{names(played_earlier)}, before the kill {before_kill['played']}")
    poll("the unplayed dance left in the Program", lambda: names(program) == QUEUED[2:],
         describe=lambda: names(program))
    # The replay leaves the last dance on the now-playing line, stopped.
    poll("the second dance on the now-playing line", lambda: now_playing(main) == QUEUED[1],
         describe=lambda: repr(now_playing(main)))
    t.screenshot("resumed")

    # The running log is rewritten by the replay with the same header and names.
    poll("temp.txt as before the kill", lambda: temp_lines(t) == before_kill["temp"],
         describe=lambda: f"{temp_lines(t)}, before the kill {before_kill['temp']}")
    check(t.home.read_lines("queue.txt") == QUEUED[2:], f"queue.txt after resuming: {t.home.read_lines('queue.txt')}")

    # The evening goes on: Play starts the interrupted dance again (the log
    # counts every start), Next moves on to the dance still in the Program.
    again.keys("F1", window=main)
    poll("the second dance started again", lambda: temp_lines(t) == before_kill["temp"] + [QUEUED[1]],
         describe=lambda: temp_lines(t))
    again.keys("F4", window=main)
    poll("the third dance playing", lambda: started(t, main, QUEUED[2]),
         describe=lambda: f"{now_playing(main)!r}, temp.txt {temp_lines(t)}")
    check(temp_lines(t) == before_kill["temp"] + QUEUED[1:], f"temp.txt with the third dance: {temp_lines(t)}")
    poll("Played Earlier with the third dance",
         lambda: names(played_earlier) == before_kill["played"] + [QUEUED[2]], describe=lambda: names(played_earlier))
    check(not names(program), f"the Program after the third dance started: {names(program)}")
    again.keys("F2", window=main)
