"""Quick Help opens beside the main window from the Help menu and while "?" is held down."""

from whole import check

FIRST = "Drag a dance name from the SELECTOR to either the PROGRAM or the HOLDER"
LAST = ("A block of dances can be removed by right clicking on the first dance, 'shift right clicking' on the last "
        "dance and hitting delete.")
# 350 twips at the 96 dots per inch of the test's X server.
OFFSET = round(350 * 96 / 1440)


def run(t):
    t.home.write_database([("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2)])
    t.home.write_lines("temp.txt", ["Ann", "international", "20:15:03"])
    t.home.write_settings(programmers=("Ann",))
    player = t.start()
    main = player.main_window("Ann")

    player.press_menu("Help", "Quick Help", window=main)
    help_window = player.wait_window(title="Quick Help")
    text = help_window.wait_find(role="label", startswith=FIRST).text
    check(text.endswith(LAST) and text.count("\n\n") == 5, f"help text: {text!r}")
    main_x, main_y = main.extents()[:2]
    help_x, help_y = help_window.extents()[:2]
    check((help_x - main_x, help_y) == (OFFSET, main_y),
          f"help window at {help_x},{help_y}; main window at {main_x},{main_y}")
    help_window.find(role="push button", name="Quit").press()
    player.wait_no_window(title="Quick Help")

    # Held down, "?" shows the same window; let go, it closes.
    question = main.find(role="push button", name="Quick Help")
    question.mouse_down()
    player.wait_window(title="Quick Help")
    question.mouse_up()
    player.wait_no_window(title="Quick Help")
