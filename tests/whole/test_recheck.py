"""Ctrl+R rechecks the database: a moved music file is reported and marked in the Selector, lengths are measured
anew, and the database written at exit keeps both."""

import math
import struct
import wave

from whole import check, message_text, poll


def write_wav(path, seconds):
    """A real music file: a 440 Hz tone, 16-bit stereo at 44.1 kHz."""
    path.parent.mkdir(parents=True, exist_ok=True)
    frames = int(seconds * 44100)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(44100)
        samples = (int(8000 * math.sin(2 * math.pi * 440 * i / 44100)) for i in range(frames))
        out.writeframes(b"".join(struct.pack("<hh", s, s) for s in samples))


def line(name, seconds):
    return (f'"{name}.wav","Music",1,-1000,{seconds},"Romania",1,1,3,#1900-01-01#,"Traditional",0,1,'
            f'#1900-01-01#,1,0,"","{name}"')


def shown_rows(dances):
    return [row.name for row in dances.children() if row.name.strip()]


def run(t):
    t.home.write_settings(programmers=("Ann",), nicknames=("International", ""))
    t.home.write_lines("dance_data_int.txt", [line("Alunelul", 120), line("Hora", 120), line("Sirba", 0)])
    write_wav(t.home.file("Music/Alunelul.wav"), 1.5)
    write_wav(t.home.file("Music/Sirba.wav"), 2.25)
    # Hora's file was moved outside of the player.
    write_wav(t.home.file("Music/Moved/Hora.wav"), 1.0)

    player = t.start()
    main = player.choose("Ann")
    dances = main.wait_find(role="list", name="Dances")
    poll("the three dances", lambda: shown_rows(dances) == ["Alunelul", "Hora", "Sirba"],
         describe=lambda: shown_rows(dances))

    player.keys("ctrl+r", window=main)
    question = player.wait_message_box(contains="About to check database")
    question.wait_find(role="push button", name="Yes").press()

    report = player.wait_message_box(contains="dance with database problems")
    text = message_text(report)
    check("There was 1 dance with database problems." in text, f"report {text!r}")
    check("db_probs.txt for the file name" in text, f"report {text!r}")
    report.wait_find(role="push button", name="OK").press()
    poll("the marked dance in the Selector",
         lambda: shown_rows(dances) == ["Alunelul", "Hora_FileMoved??", "Sirba"],
         describe=lambda: shown_rows(dances))

    log = t.home.read_lines("db_probs.txt")
    check('"Music","Hora.wav"' in log, f"db_probs.txt {log}")

    player.press_menu("File", "Exit", window=main)
    code = player.wait_exit()
    check(code == 0, f"the player ended with exit code {code}")
    fields = {row.split(",")[-1].strip('"'): row.split(",") for row in t.home.read_lines("dance_data_int.txt")}
    check(sorted(fields) == ["Alunelul", "Hora_FileMoved??", "Sirba"], f"database names {sorted(fields)}")
    check(abs(float(fields["Alunelul"][4]) - 1.5) < 1e-9, f"Alunelul's length {fields['Alunelul'][4]}")
    check(abs(float(fields["Sirba"][4]) - 2.25) < 1e-9, f"Sirba's length {fields['Sirba'][4]}")
    check(float(fields["Hora_FileMoved??"][4]) == 120, f"Hora's length {fields['Hora_FileMoved??'][4]}")
