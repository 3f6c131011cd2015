"""The chooser shows only the programmers that have a name ("Guest" first), then the databases."""

from whole import check

DANCES = [("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 3)]


def run(t):
    # Names only in slots 3, 7 and 12; the first slot is empty.
    names = [""] * 16
    names[2], names[6], names[11] = "Carol", "Gil", "Tom & Jerry"
    t.home.write_settings(programmers=names, nicknames=("International", "Israeli"))
    t.home.write_database(DANCES)
    t.home.write_database([("Hora Medura", "Israel", 1)], name="dance_data_isr.txt")
    player = t.start()

    chooser = player.chooser()
    chooser.wait_find(role="label", name="Please select today's programmer")
    shown = sorted(b.name for b in chooser.find_all(role="push button"))
    check(shown == sorted(["Guest", "Carol", "Gil", "Tom & Jerry"]), f"programmer buttons shown: {shown}")
    t.screenshot("chooser-programmers")

    chooser.find(role="push button", name="Gil").press()
    chooser.wait_find(role="label", name="Please choose a database to open:")
    databases = sorted(b.name for b in chooser.find_all(role="push button"))
    check(databases == ["International", "Israeli"], f"buttons while the database is asked: {databases}")

    chooser.find(role="push button", name="Israeli").press()
    main = player.main_window("Gil")
    main.wait_find(role="list", name="Dances").wait_find(role="list item", name="Hora Medura")
    check(not [w for w in player.windows() if w.role == "dialog"], "the chooser is still shown")
