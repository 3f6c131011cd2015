"""The main window's title and programmer label name the programmer as typed (with "&") and the database."""

from whole import check

TITLE_START = "Quorva Player version: "


def run(t):
    t.home.write_settings(programmers=("Ann", "Tom & Jerry"), nicknames=("International", "Israeli"))
    t.home.write_database([("Hasapiko", "Greece", 2)])
    t.home.write_database([("Hora Medura", "Israel", 1)], name="dance_data_isr.txt")
    player = t.start()

    main = player.choose("Tom & Jerry", database="Israeli")
    check(main.name.startswith(TITLE_START), f"main window title {main.name!r}")
    check(" The programmer is: Tom & Jerry" + " " * 31 + "Database is: Israeli" in main.name,
          f"main window title {main.name!r}")
