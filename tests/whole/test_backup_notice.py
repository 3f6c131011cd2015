"""Ctrl+B writes the database backup and says so in the Notice frame, which hides itself again."""

from whole import check, poll

NOTICE = "  Backup file created (dance_data_int_bu.txt)"


def run(t):
    t.home.write_settings(programmers=("Ann",), nicknames=("International", ""))
    t.home.write_database([("Ajde Jano", "Serbia", 1), ("Hasapiko", "Greece", 2), ("Mayim Mayim", "Israel", 3)])
    player = t.start()
    main = player.choose("Ann")
    main.wait_find(role="list", name="Dances").wait_find(role="list item", name="Hasapiko")
    check(not t.home.exists("dance_data_int_bu.txt"), "a backup exists before Ctrl+B")

    player.keys("ctrl+b", window=main)
    notice = main.wait_find(role="label", name=NOTICE)
    check(notice.text == NOTICE, f"notice text {notice.text!r}")
    backup = poll("the backup file", lambda: t.home.exists("dance_data_int_bu.txt"))
    check(t.home.file("dance_data_int_bu.txt").read_bytes() == t.home.file("dance_data_int.txt").read_bytes(),
          "the backup differs from the database")

    # The notice timer clears it after six seconds.
    main.wait_gone(role="label", name=NOTICE, timeout=15)
