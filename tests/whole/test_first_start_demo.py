"""A first start on an empty home sets up the demo, asks for the programmer and opens the demo dances."""

from whole import check


def unnamed_controls(window):
    return [n for n in window.walk() if n.role in ("push button", "check box", "radio button", "list", "menu item")
            and not n.name]


def run(t):
    player = t.start()
    # The demo's tunes are generated and encoded before the chooser comes up:
    # slow in a debug build with sanitizers.
    chooser = player.chooser(timeout=150)
    chooser.wait_find(role="label", name="Please select today's programmer")
    programmers = sorted(b.name for b in chooser.find_all(role="push button"))
    check(programmers == ["Miriam", "Tomas"], f"programmer buttons of the demo: {programmers}")
    check(not unnamed_controls(chooser), f"chooser controls without an accessible name: {unnamed_controls(chooser)}")
    t.screenshot("chooser")

    # The demo names only Database 1: choosing the programmer opens it at once.
    chooser.find(role="push button", name="Miriam").press()
    main = player.main_window("Miriam")
    dances = main.wait_find(role="list", name="Dances")
    rows = [row.name for row in dances.children()]
    check(len(rows) >= 20, f"the demo should list about 30 dances, the Selector shows {rows}")
    check(t.home.exists("dance_data_int.txt") and t.home.exists("quorva_player.ini"), "the demo files are missing")

    # Every control a user works with carries its caption as accessible name.
    for role, name in (("panel", "Selector"), ("list", "Program"), ("list", "Holder")):
        main.find(role=role, name=name)
    check(not unnamed_controls(main), f"controls without an accessible name: {unnamed_controls(main)}")
    t.screenshot("main-window")
