"""Dances added from a folder and edited on "Update a dance": the Selector and the database file follow."""

import struct
import wave

from whole import check, message_text, poll

DANCES = [("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 1), ("Sirba", "Romania", 2)]
NEW_FILES = ("Kolo Novo.wav", "Tropanka.wav")


def write_wav(path, seconds):
    """A short mono WAV of a quiet tone: real music as far as the length goes."""
    rate = 8000
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = b"".join(struct.pack("<h", 800 if (i // 20) % 2 else -800) for i in range(int(rate * seconds)))
        out.writeframes(frames)


def shown_rows(dances):
    return [row.name for row in dances.children() if row.name.strip()]


def answer(player, contains, button):
    box = player.wait_message_box(contains=contains)
    box.find(role="push button", name=button).press()
    poll(f"the message {contains!r} to go",
         lambda: not any(contains in message_text(w) for w in player.windows() if w.role in ("alert", "dialog")))


def type_text(player, box, text):
    box.click()
    player.keys("ctrl+a")
    player.keys("backspace")
    for key in text:
        if key == " ":
            player.keys("space")
        elif key.isupper():
            player.keys(f"shift+{key.lower()}")
        else:
            player.keys(key)


def database_line(t, name):
    lines = t.home.read_lines("dance_data_int.txt")
    return next((line for line in lines if line.endswith(f'"{name}"')), None)


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"))
    t.home.write_database(DANCES)
    music = t.home.file("Music")
    music.mkdir(exist_ok=True)
    for number, name in enumerate(NEW_FILES):
        write_wav(music / name, 2 + number)

    player = t.start()
    main = player.choose("Ann", database="International")
    dances = main.wait_find(role="list", name="Dances")
    poll("the three dances", lambda: shown_rows(dances) == [d[0] for d in DANCES],
         describe=lambda: shown_rows(dances))

    # "Add a group of dances" on the add-music folder: its two new files become dances.
    player.press_menu("Add Dances", "Add a group of dances", window=main)
    group = player.wait_window(title="Add all the new dances in selected directory")
    t.screenshot("group-add")
    group.wait_find(role="push button", name="Add NEW dances contained in selected directory.").press()
    answer(player, "Notice: Country is blank", "Yes")
    answer(player, "About to add dances.", "Yes")
    poll("the new dances in the Selector",
         lambda: {"Kolo Novo", "Tropanka"} <= set(shown_rows(dances)), describe=lambda: shown_rows(dances))
    group.wait_find(role="push button", name="Quit").press()
    player.wait_no_window(title="Add all the new dances in selected directory")
    poll("the new dances in the database file", lambda: database_line(t, "Kolo Novo") is not None)

    # Right click on the new dance: "Update a dance" shows it.
    row = poll("the row of Kolo Novo", lambda: next((r for r in dances.children() if r.name == "Kolo Novo"), None))
    row.click(button=3)
    update = player.wait_window(title="Update a dance")
    name_box = update.wait_find(role="text", name="Display Name:")
    poll("the name box showing the dance", lambda: name_box.text == "Kolo Novo", describe=lambda: name_box.text)
    t.screenshot("update")

    # Speed +5 %, and the name of another dance: closing tags it.
    type_text(player, update.find(role="text", name="Speed % Adjustment"), "5")
    type_text(player, name_box, "Hasapiko")
    update.find(role="push button", name="Save and Close Window").press()
    player.wait_no_window(title="Update a dance")
    poll("the tagged name in the Selector", lambda: "Hasapiko#01" in shown_rows(dances),
         describe=lambda: shown_rows(dances))
    check("Kolo Novo" not in shown_rows(dances), f"the old name is gone: {shown_rows(dances)}")
    line = poll("the tagged dance in the database file", lambda: database_line(t, "Hasapiko#01"))
    fields = line.split(",")
    check(fields[0] == '"Kolo Novo.wav"' and fields[2] == "1.05", f"file name and speed in {line!r}")
    check(database_line(t, "Hasapiko") is not None, "the other Hasapiko keeps its name")

    # After the exit the file still holds the edit.
    player.press_menu("File", "Exit", window=main)
    check(player.wait_exit() == 0, "exit code")
    line = database_line(t, "Hasapiko#01")
    check(line is not None and line.split(",")[2] == "1.05", f"the edited dance after the exit: {line!r}")
