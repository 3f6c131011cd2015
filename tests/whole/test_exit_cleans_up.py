"""A normal exit deletes the four recovery files and rewrites the settings with the run-time values."""

from whole import RECOVERY_FILES, SETTINGS_FILE, check

DANCES = [("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 3)]


def run(t):
    # An older settings file without the country groups, with a display size
    # below the minimum, and a reserved first line that every writer keeps.
    written = t.home.write_settings(programmers=("Ann", "Bob"), lines=36,
                                    replace={1: "kept as read", 34: "0,0,0,5000,12000,0,0,0"})
    t.home.write_database(DANCES)
    # A resumed evening, so that every recovery file is there at exit.
    t.home.write_lines("temp.txt", ["Ann", "international", "20:15:03"])
    t.home.write_lines("queue.txt", ["Hasapiko", "STOP", "Mayim Mayim"])
    t.home.write_lines("holder.txt", ["Ajde Jano"])
    t.home.write_lines("mon2.txt", ["1440,720"])

    player = t.start()
    main = player.main_window("Ann")
    main.wait_find(role="list", name="Dances").wait_find(role="list item", name="Hasapiko")

    exit_button = main.find_all(role="push button", name="Exit")
    if exit_button:
        exit_button[0].press()
    else:
        player.press_menu("File", "Exit", window=main)
    code = player.wait_exit()
    check(code == 0, f"the player ended with exit code {code}")

    left = [name for name in RECOVERY_FILES if t.home.exists(name)]
    check(not left, f"recovery files left after a normal exit: {left}")
    check(t.home.exists("dance_data_int.txt"), "the database is gone")

    lines = t.home.read_lines(SETTINGS_FILE)
    check(len(lines) == 52, f"the settings file has {len(lines)} lines, not 52")
    check(lines[0] == "kept as read", f"line 1 is {lines[0]!r}")
    check(lines[1:33] == written[1:33], "lines 2 to 33 changed although nothing was set up")
    display = lines[33].split(",")
    check(display[3:5] == ["8000", "10000"], f"line 34 is {lines[33]!r}: the display size keeps its minimum")
    check(lines[36:] == [""] * 16, f"lines 37 to 52 are {lines[36:]!r}, not 16 empty country groups")
