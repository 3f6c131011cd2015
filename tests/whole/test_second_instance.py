"""A second copy on the same home says "Already running ... ", ends, and touches no file of the first."""

from whole import check, message_text

DANCES = [("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 3)]


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"))
    t.home.write_database(DANCES)
    first = t.start()
    first.chooser()
    before = t.home.wait_still()

    second = t.start()
    box = second.wait_message_box(contains="Already running ... ")
    text = message_text(box)
    check(text.startswith("Already running ... "), f"message: {text!r}")
    check("- If you forgot, X this window and use that one" in text, f"message: {text!r}")
    check("wait for that one to finish starting up" in text, f"message: {text!r}")
    box.wait_find(role="push button", name="OK").press()
    second.wait_exit()

    changed = t.home.changes_since(before)
    check(not changed, f"the second copy touched files of the first: {changed}")
    check(first.running(), "the first copy ended too")
    first.chooser()
