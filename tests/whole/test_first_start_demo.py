"""A first start on an empty home sets up the demo and shows the main window with named controls."""

from whole import check


def run(t):
    player = t.start()
    # The demo's tunes are generated before the window comes up.
    main = player.wait_window(contains="Quorva", timeout=90)

    dances = main.wait_find(role="list", name="Dances")
    rows = [row.name for row in dances.children()]
    check(len(rows) >= 20, f"the demo should list about 30 dances, the Selector shows {rows}")
    check(t.home.exists("dance_data_int.txt"), "the demo database was not written")

    # Every control a user works with carries its caption as accessible name.
    for role, name in (("panel", "Selector"), ("list", "Program"), ("list", "Holder")):
        main.find(role=role, name=name)
    unnamed = [n for n in main.walk() if n.role in ("push button", "check box", "radio button", "list")
               and not n.name]
    check(not unnamed, f"controls without an accessible name: {unnamed}")
    t.screenshot("main-window")
