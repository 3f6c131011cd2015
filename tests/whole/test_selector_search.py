"""Typing in the search box narrows the Selector's rows; a right press on a row box shows the dance's info."""

from whole import atspi, check, poll

DANCES = [
    ("Alunelul", "Romania", 1), ("Ciuleandra", "Romania", 2), ("Debka Kurdit", "Israel", 3),
    ("Hasapiko", "Greece", 2), ("Hora Agadati", "Israel", 1), ("Hora Medura", "Israel", 1),
    ("Hora Pe Loc", "Romania", 1), ("Horehronsky Czardas", "Slovakia", 4), ("Kalamatianos", "Greece", 2),
    ("Lesnoto", "Macedonia", 3), ("Makedonsko Devojce", "Macedonia", 3), ("Mayim Mayim", "Israel", 1),
    ("Nebesko Kolo", "Serbia", 5), ("Pravo Horo", "Bulgaria", 1), ("Rachenitsa", "Bulgaria", 6),
    ("Sirba", "Romania", 2), ("Syrtos", "Greece", 2), ("Tino Mori", "Macedonia", 3), ("Tsamikos", "Greece", 7),
    ("Ve David", "Israel", 1), ("Vranjanka", "Serbia", 3), ("Zemer Atik", "Israel", 8), ("Ziogelis", "Lithuania", 4),
    ("Zonaradikos", "Greece", 2), ("Hora de la Botosani", "Romania", 1), ("Ersko Kolo", "Serbia", 5),
]


def shown_rows(dances):
    return [row.name for row in dances.children() if row.name.strip()]


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"))
    t.home.write_database(DANCES)
    player = t.start()
    main = player.choose("Ann", database="International")
    dances = main.wait_find(role="list", name="Dances")
    poll("23 rows of dances", lambda: len(shown_rows(dances)) == 23, describe=lambda: shown_rows(dances))
    check(shown_rows(dances)[0] == "Alunelul", f"first row {shown_rows(dances)[:3]}")

    # "*hor" keeps the dances whose name holds "HOR", in name order.
    search = main.find(role="text", name="Search")
    search.click()
    for key in ("*", "h", "o", "r"):
        player.keys(key)
    wanted = sorted((name for name, _, _ in DANCES if "HOR" in name.upper()), key=str.lower)
    poll(f"the rows {wanted}", lambda: shown_rows(dances) == wanted, describe=lambda: shown_rows(dances))
    main.wait_find(role="label", name=f"Found: {len(wanted)}")
    t.screenshot("narrowed")

    # A right press on the first row's box shows the info of its dance while it is held.
    row = next(r for r in dances.children() if r.name == wanted[0])
    x, y, width, height = row.extents()
    atspi().generate_mouse_event(x + 4, y + height // 2, "b3p")
    try:
        info = main.wait_find(name="Dance info")
        poll("the info window on screen", lambda: info.showing)
        check(wanted[0] in info.description and "From:" in info.description,
              f"info text {info.description!r}")
        t.screenshot("info")
    finally:
        atspi().generate_mouse_event(x + 4, y + height // 2, "b3r")
    poll("the info window gone after the release", lambda: not info.showing)

    # Super Clear with the keyboard, wherever the focus is: every dance again.
    player.keys("ctrl+s")
    poll("all rows back", lambda: shown_rows(dances)[:1] == ["Alunelul"] and len(shown_rows(dances)) == 23,
         describe=lambda: shown_rows(dances))
