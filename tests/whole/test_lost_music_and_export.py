"""Search for Lost Music gives a moved music file its new folder, which the database keeps at exit; Ctrl+E
exports the dances the Selector shows."""

from whole import check, message_text, poll

DANCES = [("Hora", "Israel", 1), ("Sirba", "Romania", 2), ("Zorba", "Greece", 3)]


def run(t):
    t.home.write_settings(programmers=("Ann", "Bob"))
    t.home.write_database(DANCES)  # every dance in the folder "Music" of the program directory
    music = t.home.path / "Music"
    (music / "Moved").mkdir(parents=True)
    (music / "Sirba.mp3").write_bytes(b"in place")
    (music / "Moved" / "Hora.mp3").write_bytes(b"moved")  # Zorba.mp3 is nowhere
    t.home.write_lines("db_probs.txt", ["an old report"])

    player = t.start()
    main = player.choose("Ann", database="International")
    main.wait_find(role="list", name="Dances")

    # The search starts at the program directory.
    player.press_menu("Utilities", "Search for Lost Music", window=main)
    find = player.wait_window(title="Find Dances")
    find.wait_find(role="push button", name="Do it").press()
    box = player.wait_message_box(contains="Are you sure you would like to run this utility?")
    check("This utility may take a long time to run if you have lots of lost files" in message_text(box),
          f"question {message_text(box)!r}")
    box.wait_find(role="push button", name="Yes").press()
    find.wait_find(role="label", name="Done.  See db_probs.txt for a list of files not found.")
    t.screenshot("found")
    find.wait_find(role="push button", name="Finish").press()
    player.wait_no_window(title="Find Dances")

    log = t.home.read_lines("db_probs.txt")
    check(len(log) == 3 and log[0] == '"Zorba.mp3"' and log[2] == "", f"db_probs.txt {log!r}")
    check(log[1].startswith("\"wasn't found here: Music or anywhere else under: /")
          and log[1].endswith(t.home.path.name + '"'), f"db_probs.txt {log!r}")

    player.keys("ctrl+e", window=main)
    export = player.wait_window(title="Export Selected Dance List")
    check(export.find(role="text", name="File Name").text == "Quorva_Player_Export_list",
          "the default file name")
    export.wait_find(role="push button", name="Ok").press()
    player.wait_no_window(title="Export Selected Dance List")
    poll("the exported list", lambda: t.home.exists("Quorva_Player_Export_list.txt"))
    lines = t.home.read_lines("Quorva_Player_Export_list.txt")
    check(lines == ["Files chosen by the Selector settings",
                    "DisplayName\tCountry\tChoreographer\tFilename (tab separated)",
                    "Hora\tIsrael\tTraditional\tHora.mp3",
                    "Sirba\tRomania\tTraditional\tSirba.mp3",
                    "Zorba\tGreece\tTraditional\tZorba.mp3"], f"the export {lines!r}")

    player.press_menu("File", "Exit", window=main)
    code = player.wait_exit()
    check(code == 0, f"the player ended with exit code {code}")
    database = t.home.read_lines("dance_data_int.txt")
    hora = next(line for line in database if line.endswith('"Hora"'))
    check(hora.startswith('"Hora.mp3","Music\\Moved",'), f"Hora's database line {hora!r}")
    zorba = next(line for line in database if line.endswith('"Zorba"'))
    check(zorba.startswith('"Zorba.mp3","Music",'), f"Zorba's database line {zorba!r}")
