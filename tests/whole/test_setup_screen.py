"""The Setup screen mid-evening: a type caption renamed and recoloured with the sliders is saved,
the main window takes it at once, and the dance played before the save stays struck through; a
region defined in "Define Country Hierarchy" selects its countries' dances and is written at exit."""

from test_evening_resume import DANCES, names, press_row_box, write_home

from whole import atspi, check, poll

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

    # 4. Ctrl+H: a region of Greece and Macedonia, saved, then picked in the Country list.
    player.keys("ctrl+h", window=main)
    hierarchy = player.wait_window(title="Define Country Hierarchy")
    hierarchy.activate()
    region = hierarchy.wait_find(role="text", name="Region 1")
    region.click()
    for key in ("shift+s", "o", "u", "t", "h"):
        player.keys(key)
    add = hierarchy.wait_find(name="Add countries to list")
    poll("the drop-down beside the clicked row", lambda: add.showing)
    countries = hierarchy.find(role="text", name="List of countries in region 1")
    listed = ""
    for country in ("Greece", "Macedonia"):
        add.click()
        item = poll(f"{country} in the open drop-down", lambda: next(
            (n for w in player.windows() for n in w.walk() if n.name == country and n.role in ("list item", "menu item")
             and n.showing), None))
        item.click()
        listed += country + ", "
        poll(f"the region's countries {listed!r}", lambda: countries.text == listed,
             describe=lambda: repr(countries.text))
    hierarchy.find(role="push button", name="Save Hierarchy").press()
    main.activate()
    panel = main.find(role="panel", name="Country")
    combo = next(n for n in panel.children() if n.role == "combo box")
    x, y, width, height = combo.extents()
    atspi().generate_mouse_event(x + width - 6, y + height // 2, "b1c")  # the arrow opens the list
    entry = " South (Greece, Macedonia, )"
    poll("the region in the open Country list", lambda: next(
        (n for w in player.windows() for n in w.walk() if n.name == entry and n.role == "list item" and n.showing),
        None)).click()
    wanted = sorted(name for name, country, _ in DANCES if country in ("Greece", "Macedonia"))
    poll(f"only the region's dances {wanted}", lambda: names(dances) == wanted, describe=lambda: names(dances))

    # 5. Exit: line 37 holds the region.
    player.press_menu("File", "Exit", window=main)
    check(player.wait_exit() == 0, "exit code")
    lines = t.home.read_lines("quorva_player.ini")
    check("Circle" in lines[CAPTION_LINE - 1], f"after the exit, line {CAPTION_LINE}: {lines[CAPTION_LINE - 1]!r}")
    check(lines[36] == " South (Greece, Macedonia, )", f"line 37: {lines[36]!r}")
