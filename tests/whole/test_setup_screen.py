"""The Setup screen mid-evening: a type caption renamed and recoloured with the sliders is saved,
the main window takes it at once, and the dance played before the save stays struck through."""

from test_evening_resume import names, press_row_box, write_home

from whole import check, poll

# Type captions of Database 1 are lines 21 to 28; line 30 holds the 16 type
# colours, Database 2's first.
CAPTION_LINE = 21
COLOURS_LINE = 30


def row_marks(dances, name):
    return next((r.description for r in dances.children() if r.name == name), None)


def run(t):
    write_home(t.home)
    player = t.start()
    main = player.choose("Ann", database="International")
    dances = main.wait_find(role="list", name="Dances")
    poll("the Selector's rows", lambda: "Alunelul" in names(dances), describe=lambda: names(dances))

    # 1. A dance plays (a short one: it ends by itself and stays struck through).
    press_row_box(dances, "Alunelul")
    player.keys("F1", window=main)
    poll("Alunelul struck through once played", lambda: row_marks(dances, "Alunelul") == "Played",
         timeout=60, describe=lambda: repr(row_marks(dances, "Alunelul")))

    # 2. Ctrl+I: caption 1 of Database 1 renamed and recoloured to pure blue.
    player.keys("ctrl+i", window=main)
    setup = player.wait_window(title="Setup Program Defaults")
    setup.activate()
    section = setup.wait_find(role="panel", name="International")
    caption = section.find(role="text", name="Type Caption 1")
    caption.click()
    player.keys("ctrl+a")
    for key in "Circle":
        player.keys(key if key.islower() else f"shift+{key.lower()}")
    poll("the caption typed", lambda: caption.text == "Circle", describe=lambda: repr(caption.text))
    for slider, key in (("R", "Home"), ("G", "Home"), ("B", "End")):
        setup.find(role="slider", name=slider).click()
        player.keys(key)
    t.screenshot("setup")
    setup.find(role="push button", name="Save these settings").press()
    player.wait_no_window(title="Setup Program Defaults")

    # 3. The main window's Type option carries the new caption, the file holds
    # caption and colour, and the played dance is still struck through.
    main.wait_find(name="Circle")
    lines = t.home.read_lines("quorva_player.ini")
    check(lines[CAPTION_LINE - 1] == '"Circle"' or lines[CAPTION_LINE - 1] == "Circle",
          f"line {CAPTION_LINE}: {lines[CAPTION_LINE - 1]!r}")
    colours = lines[COLOURS_LINE - 1].split(",")
    check(colours[8] == str(255 << 16), f"Database 1's first type colour: {colours[8]!r}")
    poll("Alunelul still struck through after the save", lambda: row_marks(dances, "Alunelul") == "Played",
         describe=lambda: repr(row_marks(dances, "Alunelul")))

    player.press_menu("File", "Exit", window=main)
    check(player.wait_exit() == 0, "exit code")
    lines = t.home.read_lines("quorva_player.ini")
    check("Circle" in lines[CAPTION_LINE - 1], f"after the exit, line {CAPTION_LINE}: {lines[CAPTION_LINE - 1]!r}")
