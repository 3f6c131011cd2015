"""temp.txt naming a programmer resumes the evening: no chooser, the programmer and database are back."""

from whole import check, poll

DANCES = [("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 3)]


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"), nicknames=("International", "Israeli"))
    t.home.write_database(DANCES)
    # A programmer change during the evening: Bob took over from Ann.
    t.home.write_lines("temp.txt", ["Ann", "international", "20:15:03", "Programmer: Bob"])
    player = t.start()

    main = player.main_window("Bob")
    check(not [w for w in player.windows() if w.role == "dialog"],
          f"a dialog is shown while resuming:\n{player.describe_windows()}")
    main.wait_find(role="label", name="Programmer: Bob")
    main.wait_find(role="list", name="Dances").wait_find(role="list item", name="Hasapiko")

    # The header of the evening stays; the replay continues after it.
    lines = poll("temp.txt rewritten", lambda: t.home.exists("temp.txt") and t.home.read_lines("temp.txt"))
    check(lines[:3] == ["Ann", "international", "20:15:03"], f"temp.txt after resuming: {lines}")
