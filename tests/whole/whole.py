#!/usr/bin/python3
"""Driver of the whole-program tests.

Runs one test script against the real player binary, as a user would: on its
own X server (Xvfb), inside its own D-Bus session with the accessibility bus,
reading and pressing the player's controls through AT-SPI.

    whole.py --player BIN --artifacts DIR test_something.py

A test script defines `run(t)`; `t` is a `Test` (below). It starts the player
with `t.start()`, which returns a `Player`; windows, message boxes, labels and
buttons are `Node`s. Every wait polls with a timeout and fails with a message
that names what it waited for and what it saw instead. A failure leaves in
DIR: a screenshot of the screen, the accessibility tree of every running
player, the player's output and a copy of the small files of its home.

Exit codes: 0 passed, 1 failed, 77 skipped (Xvfb, D-Bus or pyatspi missing).
"""

import argparse
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

SKIP = 77
DEFAULT_TIMEOUT = float(os.environ.get("QUORVA_WHOLE_TIMEOUT", "30"))
POLL_SECONDS = 0.05
SCREEN = "1366x768x24"
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


class Skip(Exception):
    """Raised by a test that cannot run here; the test counts as skipped."""


class Failure(AssertionError):
    pass


def poll(what, probe, timeout=None, describe=None):
    """Calls probe() until it returns a true value and returns that value.

    Fails after `timeout` seconds with "timed out after Ns waiting for <what>",
    followed by describe() (what was seen instead) when given. Errors raised by
    probe while the program is still changing (a control that vanished between
    two calls) count as "not yet".
    """
    timeout = DEFAULT_TIMEOUT if timeout is None else timeout
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # a stale accessible, a D-Bus hiccup
            last_error = error
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:g}s waiting for {what}"
            if last_error is not None:
                message += f"\n  last error: {last_error!r}"
            if describe is not None:
                try:
                    message += "\n" + describe()
                except Exception as error:
                    message += f"\n  (could not describe the screen: {error!r})"
            raise Failure(message)
        time.sleep(POLL_SECONDS)


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------- environment


def missing_prerequisites():
    missing = []
    for program in ("Xvfb", "dbus-run-session"):
        if shutil.which(program) is None:
            missing.append(program)
    if not any(os.access(p, os.X_OK) for p in BUS_LAUNCHERS):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append(f"pyatspi for {sys.executable} (python3-pyatspi)")
    return missing


def start_xvfb(log):
    """Starts Xvfb on a display it picks itself (-displayfd), so tests can run in parallel."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=log, stderr=log, start_new_session=True)
    os.close(write_end)
    deadline = time.monotonic() + 20
    digits = b""
    os.set_blocking(read_end, False)
    try:
        while not digits.endswith(b"\n"):
            if server.poll() is not None:
                raise Failure(f"Xvfb ended at start (exit {server.returncode}); see {log.name}")
            if time.monotonic() > deadline:
                raise Failure("Xvfb did not report its display within 20s")
            try:
                chunk = os.read(read_end, 16)
                if chunk:
                    digits += chunk
                    continue
            except BlockingIOError:
                pass
            time.sleep(POLL_SECONDS)
    except BaseException:
        stop_group(server)
        raise
    finally:
        os.close(read_end)
    return server, ":" + digits.decode().strip()


def stop_group(process, grace=5.0):
    """Ends a process we started in its own session, and whatever it left in that group."""
    if process is None:
        return
    try:
        pgid = os.getpgid(process.pid)
    except ProcessLookupError:
        pgid = None
    if process.poll() is None:
        try:
            os.killpg(pgid or process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    if pgid is not None:
        try:
            os.killpg(pgid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        pass


def outer_main(args):
    """Sets up the private X server and D-Bus session, then runs the test inside them."""
    missing = missing_prerequisites()
    if missing:
        print("SKIP: missing " + ", ".join(missing))
        return SKIP
    artifacts = Path(args.artifacts)
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    work = Path(tempfile.mkdtemp(prefix="quorva-whole-"))
    xvfb = None
    inner = None
    try:
        env = dict(os.environ)
        for name in ("runtime", "config", "data", "cache"):
            (work / name).mkdir(mode=0o700)
        xvfb, display = start_xvfb(open(artifacts / "xvfb.log", "wb"))
        env.update({
            "DISPLAY": display,
            # Nothing of the user's desktop session leaks in or out.
            "XDG_RUNTIME_DIR": str(work / "runtime"),
            "XDG_CONFIG_HOME": str(work / "config"),
            "XDG_DATA_HOME": str(work / "data"),
            "XDG_CACHE_HOME": str(work / "cache"),
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "0",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "SDL_AUDIODRIVER": "dummy",
            "QUORVA_WHOLE_WORK": str(work),
        })
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        # -B: the scripts are loaded from the source tree, which stays free of bytecode.
        # The services of the session write to its log; the test reports on
        # our own output, handed down as a file descriptor.
        sys.stdout.flush()
        report = os.dup(sys.stdout.fileno())
        command = ["dbus-run-session", "--", sys.executable, "-B", os.path.abspath(__file__), "--inner",
                   "--report-fd", str(report), "--player", args.player, "--artifacts", str(artifacts), args.script]
        with open(artifacts / "session.log", "wb") as session_log:
            inner = subprocess.Popen(command, env=env, stdout=session_log, stderr=session_log, pass_fds=(report,),
                                     start_new_session=True)
            os.close(report)
            try:
                code = inner.wait(args.timeout)
            except subprocess.TimeoutExpired:
                print(f"FAIL: the test did not end within {args.timeout:g}s")
                screenshot(display, artifacts / "timeout.png")
                return 1
        if code not in (0, 1, SKIP):
            print(f"FAIL: the test driver ended with exit code {code}; its session log:")
            print((artifacts / "session.log").read_text(errors="replace")[-4000:])
        return code
    finally:
        stop_group(inner)
        stop_group(xvfb)
        if os.environ.get("QUORVA_WHOLE_KEEP"):
            print(f"kept work directory {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


def screenshot(display, path):
    if shutil.which("import") is None:
        return False
    result = subprocess.run(["import", "-display", display, "-window", "root", str(path)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    return result.returncode == 0


# ---------------------------------------------------------------- AT-SPI side


# How long one question to the player may take. Generous: a debug build with
# sanitizers on a busy machine can be slow to answer.
QUERY_TIMEOUT_MS = 10000
# An action that opens a modal box answers only when the box closes; the driver
# does not wait for that answer.
ACTION_TIMEOUT_MS = 1000
_atspi = None


def atspi():
    global _atspi
    if _atspi is None:
        import pyatspi  # noqa: F401  (sets up the bindings)
        from gi.repository import Atspi
        Atspi.set_timeout(QUERY_TIMEOUT_MS, -1)
        _atspi = Atspi
    return _atspi


def start_action(call):
    """Runs an AT-SPI call that starts a command, without waiting for the command to finish.

    The player answers an action once its handler returns; a handler that shows
    a modal box returns only when the box is closed. Such a call counts as done.
    """
    Atspi = atspi()
    from gi.repository import GLib
    Atspi.set_timeout(ACTION_TIMEOUT_MS, -1)
    try:
        call()
    except GLib.Error as error:
        if "reply" not in str(error).lower() and "timeout" not in str(error).lower():
            raise
    finally:
        Atspi.set_timeout(QUERY_TIMEOUT_MS, -1)


class Node:
    """One accessible object of the player: a window, a label, a button, a row."""

    def __init__(self, accessible):
        self.acc = accessible

    def __repr__(self):
        try:
            return f"<{self.role} {self.name!r}>"
        except Exception:
            return "<gone>"

    @property
    def name(self):
        return self.acc.get_name() or ""

    @property
    def role(self):
        return self.acc.get_role_name()

    @property
    def description(self):
        return self.acc.get_description() or ""

    def children(self):
        out = []
        for i in range(self.acc.get_child_count()):
            child = self.acc.get_child_at_index(i)
            if child is not None:
                out.append(Node(child))
        return out

    def states(self):
        Atspi = atspi()
        state_set = self.acc.get_state_set()
        return {s.value_nick for s in Atspi.StateType.__enum_values__.values() if state_set.contains(s)}

    @property
    def showing(self):
        Atspi = atspi()
        return self.acc.get_state_set().contains(Atspi.StateType.SHOWING)

    @property
    def enabled(self):
        Atspi = atspi()
        return self.acc.get_state_set().contains(Atspi.StateType.ENABLED)

    @property
    def text(self):
        """What the control shows: its text contents where it has them, else its name."""
        text = self.acc.get_text_iface() if hasattr(self.acc, "get_text_iface") else None
        if text is not None:
            count = text.get_character_count()
            if count > 0:
                return text.get_text(0, count)
        return self.name

    def walk(self, hidden=False):
        """This node and every descendant, depth first. Hidden subtrees are left out unless asked."""
        stack = [self]
        while stack:
            node = stack.pop()
            if node is not self and not hidden and not node.showing:
                continue
            yield node
            stack.extend(reversed(node.children()))

    def find_all(self, name=None, role=None, contains=None, startswith=None, hidden=False):
        """Descendants matching every given condition (name exact, role, text contained or at start)."""
        found = []
        for node in self.walk(hidden):
            if node is self:
                continue
            if role is not None and node.role != role:
                continue
            if name is not None and node.name != name:
                continue
            if contains is not None and contains not in node.name:
                continue
            if startswith is not None and not node.name.startswith(startswith):
                continue
            found.append(node)
        return found

    def find(self, name=None, role=None, contains=None, startswith=None, hidden=False):
        """The one descendant matching; fails when none or several match."""
        found = self.find_all(name, role, contains, startswith, hidden)
        wanted = describe_query(name, role, contains, startswith)
        check(found, f"no {wanted} in {self!r}\n{self.dump()}")
        check(len(found) == 1, f"{len(found)} matches for {wanted} in {self!r}: {found}")
        return found[0]

    def wait_find(self, name=None, role=None, contains=None, startswith=None, timeout=None):
        """Polls until exactly one showing descendant matches, and returns it."""
        wanted = describe_query(name, role, contains, startswith)
        return poll(f"{wanted} in {self!r}",
                    lambda: single(self.find_all(name, role, contains, startswith)), timeout, self.dump)

    def wait_gone(self, name=None, role=None, contains=None, startswith=None, timeout=None):
        wanted = describe_query(name, role, contains, startswith)
        poll(f"{wanted} to disappear from {self!r}",
             lambda: not self.find_all(name, role, contains, startswith), timeout, self.dump)

    def labels(self):
        """Texts of the showing labels below this node, in tree order."""
        return [n.text for n in self.walk() if n.role in ("label", "static") and n is not self]

    def press(self):
        """Presses a button, menu item or row through its default action, as a click would."""
        count = self.acc.get_n_actions()
        names = [self.acc.get_action_name(i) for i in range(count)]
        index = next((names.index(w) for w in ("press", "click", "activate", "Press", "Toggle", "toggle")
                      if w in names), 0)
        check(count > 0, f"{self!r} has no action to press (actions: {names})")
        start_action(lambda: self.acc.do_action(index))

    def focus(self):
        """Gives the keyboard focus to this control (it must take focus: a list, a box, a button)."""
        check(self.acc.grab_focus(), f"{self!r} does not take the keyboard focus")

    def extents(self):
        """(x, y, width, height) on the screen."""
        box = self.acc.get_extents(atspi().CoordType.SCREEN)
        return box.x, box.y, box.width, box.height

    def click(self, button=1, double=False):
        """Clicks the middle of this control with the mouse, as a user would."""
        x, y, width, height = self.extents()
        check(width > 0 and height > 0, f"{self!r} has no area on the screen to click")
        atspi().generate_mouse_event(x + width // 2, y + height // 2, f"b{button}{'d' if double else 'c'}")

    def mouse_down(self, button=1):
        """Presses a mouse button over the middle of this control and keeps it down."""
        x, y, width, height = self.extents()
        check(width > 0 and height > 0, f"{self!r} has no area on the screen to press")
        atspi().generate_mouse_event(x + width // 2, y + height // 2, f"b{button}p")

    def mouse_up(self, button=1):
        """Lets go of a mouse button pressed with mouse_down, over the same spot."""
        x, y, width, height = self.extents()
        atspi().generate_mouse_event(x + width // 2, y + height // 2, f"b{button}r")

    def activate(self, timeout=None):
        """Makes this top-level window the active one, so that typed keys reach it.

        There is no window manager under Xvfb: a click inside the window is what
        makes it active. The click goes to a label (nothing happens when a label
        is clicked), or to the middle of the window when it has none.
        """
        if "active" in self.states():
            return
        spot = next((n for n in self.walk() if n.role == "label" and n.extents()[2] > 0), self)
        spot.click()
        poll(f"{self!r} to become the active window", lambda: "active" in self.states(), timeout)

    def dump(self, depth=0, limit=400):
        """The tree below this node as indented text, for failure messages."""
        lines = []

        def visit(node, level):
            if len(lines) >= limit:
                return
            try:
                flags = "" if node.showing else "  (hidden)"
                lines.append("  " * (depth + level) + f"[{node.role}] {node.name!r}{flags}")
                for child in node.children():
                    visit(child, level + 1)
            except Exception as error:
                lines.append("  " * (depth + level) + f"(gone: {error!r})")

        visit(self, 0)
        if len(lines) >= limit:
            lines.append("  ...")
        return "\n".join(lines)


def describe_query(name, role, contains, startswith):
    parts = [role or "control"]
    if name is not None:
        parts.append(f"named {name!r}")
    if contains is not None:
        parts.append(f"with {contains!r} in its name")
    if startswith is not None:
        parts.append(f"whose name starts with {startswith!r}")
    return " ".join(parts)


def single(nodes):
    return nodes[0] if len(nodes) == 1 else None


class Player:
    """One running copy of the player."""

    def __init__(self, test, process, log_path):
        self.test = test
        self.process = process
        self.log_path = log_path
        self._app = None

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def find_app(self):
        """The player's application object on the accessibility bus, or None while it has not registered."""
        if self._app is not None:
            return self._app
        check(self.running(), f"the player ended (exit {self.process.returncode}) before it showed a window;"
                              f" output:\n{self.output()}")
        Atspi = atspi()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                pid = app.get_process_id() if app is not None else None
            except Exception:  # an application that just ended
                continue
            if pid == self.pid:
                # Asked afresh every time: a cached name or child list may be out of date.
                app.set_cache_mask(Atspi.Cache.NONE)
                self._app = Node(app)
                return self._app
        return None

    def app(self, timeout=None):
        """The player's application object (waits for it to register)."""
        return poll(f"the player (pid {self.pid}) on the accessibility bus", self.find_app, timeout)

    def windows(self, hidden=False):
        """The player's top-level windows (every child of its application), shown ones unless `hidden`."""
        app = self.find_app()
        return [] if app is None else [w for w in app.children() if hidden or w.showing]

    def describe_windows(self):
        shown = self.windows()
        if not shown:
            return "  the player shows no window"
        return "  windows shown:\n" + "\n".join(w.dump(depth=2, limit=60) for w in shown)

    def wait_window(self, title=None, contains=None, role=None, timeout=None):
        """A shown top-level window by exact title or title part; fails if several match."""
        wanted = describe_query(title, role or "window", contains, None)

        def probe():
            check(self.running(), f"the player ended (exit {self.process.returncode}) while waiting for {wanted};"
                                  f" output:\n{self.output()}")
            matches = [w for w in self.windows()
                       if (title is None or w.name == title) and (contains is None or contains in w.name)
                       and (role is None or w.role == role)]
            return single(matches)

        return poll(wanted, probe, timeout, self.describe_windows)

    def wait_no_window(self, title=None, contains=None, timeout=None):
        wanted = describe_query(title, "window", contains, None)
        poll(f"{wanted} to close",
             lambda: not [w for w in self.windows() if (title is None or w.name == title)
                          and (contains is None or contains in w.name)],
             timeout, self.describe_windows)

    def wait_message_box(self, contains=None, timeout=None):
        """A shown message box (alert or dialog) whose texts contain `contains`; returns it."""

        def probe():
            check(self.running(), f"the player ended (exit {self.process.returncode}) while waiting for a message box"
                                  f" with {contains!r}; output:\n{self.output()}")
            for window in self.windows():
                if window.role not in ("alert", "dialog"):
                    continue
                if contains is None or contains in message_text(window):
                    return window
            return None

        return poll(f"a message box containing {contains!r}", probe, timeout, self.describe_windows)

    def keys(self, combo, window=None):
        """Types a key or chord such as "ctrl+b", "shift+F1", "Return", "Escape".

        With `window`, that window is made active first; otherwise the keys go to
        whichever window of the screen is active.
        """
        if window is not None:
            window.activate()
        send_keys(combo)

    def chooser(self, timeout=None):
        """The chooser of programmer and database (title "QuorvaPlayer", a dialog)."""
        return self.wait_window(title="QuorvaPlayer", role="dialog", timeout=timeout)

    def main_window(self, programmer=None, timeout=None):
        """The main window (the frame with the menu bar); with `programmer`, once its
        programmer label names that programmer."""
        label = None if programmer is None else f"Programmer: {programmer}"

        def probe():
            check(self.running(), f"the player ended (exit {self.process.returncode}) while waiting for its main"
                                  f" window; output:\n{self.output()}")
            for window in self.windows():
                if window.role != "frame" or not any(c.role == "menu bar" for c in window.children()):
                    continue
                if label is None or window.find_all(role="label", name=label):
                    return window
            return None

        wanted = "the main window" + ("" if label is None else f" showing {label!r}")
        return poll(wanted, probe, timeout, self.describe_windows)

    def choose(self, programmer, database=None, timeout=None):
        """Answers the start-up chooser: presses the programmer, then the database when it is asked.

        Returns the main window, once it shows the programmer in its title.
        """
        chooser = self.chooser(timeout)
        chooser.wait_find(role="label", name="Please select today's programmer")
        chooser.wait_find(role="push button", name=programmer).press()
        if database is not None:
            chooser.wait_find(role="label", name="Please choose a database to open:")
            chooser.wait_find(role="push button", name=database).press()
        return self.main_window(programmer, timeout)

    def menu(self, *path, window=None):
        """A menu item by its captions (without "&"), e.g. menu("File", "Exit"); closed menus count too."""
        window = window or self.main_window()
        node = window
        for caption in path:
            node = poll(f"menu item {caption!r} of {' > '.join(path)}",
                        lambda: single([n for n in node.find_all(role="menu item", name=caption, hidden=True)]),
                        describe=window.dump)
        return node

    def press_menu(self, *path, window=None):
        """Runs a menu command as a click on it would, without opening the menus."""
        item = self.menu(*path, window=window)
        check(item.enabled, f"menu item {' > '.join(path)} is disabled")
        item.press()

    def wait_exit(self, timeout=None):
        """Waits for the player to end by itself and returns its exit code."""
        poll(f"the player (pid {self.pid}) to end", lambda: not self.running(), timeout, self.describe_windows)
        return self.process.returncode

    def output(self):
        try:
            return Path(self.log_path).read_text(errors="replace")[-4000:]
        except OSError:
            return ""

    def stop(self):
        stop_group(self.process)


def message_text(window):
    """Every text a message box shows, one per line: its labels, then its description."""
    texts = [t for t in Node(window.acc).labels() if t]
    if window.description and window.description not in texts:
        texts.append(window.description)
    return "\n".join(texts)


# X modifier masks, locked around the key press.
MODIFIER_MASKS = {"shift": 1 << 0, "ctrl": 1 << 2, "control": 1 << 2, "alt": 1 << 3}
NAMED_KEYSYMS = {
    "return": 0xFF0D, "enter": 0xFF0D, "escape": 0xFF1B, "esc": 0xFF1B, "tab": 0xFF09, "space": 0x20,
    "backspace": 0xFF08, "delete": 0xFFFF, "up": 0xFF52, "down": 0xFF54, "left": 0xFF51, "right": 0xFF53,
    "home": 0xFF50, "end": 0xFF57,
}


def keysym(name):
    lower = name.lower()
    if lower in NAMED_KEYSYMS:
        return NAMED_KEYSYMS[lower]
    if len(lower) >= 2 and lower[0] == "f" and lower[1:].isdigit():
        return 0xFFBE + int(lower[1:]) - 1
    if len(name) == 1:
        return ord(lower)
    raise Failure(f"unknown key {name!r}")


def send_keys(combo):
    Atspi = atspi()
    *modifiers, key = combo.split("+")
    mask = 0
    for modifier in modifiers:
        bit = MODIFIER_MASKS.get(modifier.lower())
        check(bit is not None, f"unknown modifier {modifier!r} in {combo!r}")
        mask |= bit
    sym = keysym(key)
    if mask:
        Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(sym, None, Atspi.KeySynthType.SYM)
    finally:
        if mask:
            Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


# ---------------------------------------------------------------- the home


SETTINGS_FILE = "quorva_player.ini"
RECOVERY_FILES = ("temp.txt", "queue.txt", "holder.txt", "mon2.txt")


def quoted(items):
    return ",".join(f'"{item}"' for item in items)


def settings_lines(programmers, nicknames, trad_popups):
    """The 52 lines of a settings file with the Setup screen's initial values."""
    names = list(programmers) + [""] * (16 - len(programmers))
    type_colours = [(255, 0, 0), (255, 128, 0), (255, 255, 0), (0, 255, 0), (103, 125, 250), (183, 41, 243),
                    (117, 90, 28), (255, 128, 128)]
    colours = [r | (g << 8) | (b << 16) for r, g, b in type_colours] * 2
    captions = [f"Caption {i}" for i in range(1, 9)]

    def yes_no(on):
        return "#TRUE#" if on else "#FALSE#"

    lines = [
        "",                                            # 1 reserved
        quoted(["Unused"] * 16),                       # 2 repertoire captions
        quoted([nicknames[1], nicknames[0]]),          # 3 nicknames: Database 2, Database 1
        quoted([f"Style {i}" for i in range(1, 9)] * 2),  # 4 style captions
        "#TRUE#,#TRUE#",                               # 5 country of the playing dance
        "INI-version-2",                               # 6
        "Music",                                       # 7 add-music folder, Database 1
        "Music",                                       # 8 add-music folder, Database 2
        quoted(["5", "5"]),                            # 9 pauses
        "Logs",                                        # 10 log folder, Database 2
        "Logs",                                        # 11 log folder, Database 1
        "e:",                                          # 12 CD drive
        *captions,                                     # 13-20 type captions, Database 2
        *captions,                                     # 21-28 type captions, Database 1
        "1,1",                                         # 29 duplicate warning
        ",".join(str(c) for c in colours),             # 30 type colours
        quoted(names),                                 # 31 programmers
        "10,10",                                       # 32 teaser times
        "-1,0,0,0,0,0,6,1",                            # 33
        "0,0,0,0,0,0,0,0",                             # 34 display window, substrings, scheme
        f'"","15790320","OFF",{yes_no(trad_popups)},#FALSE#,#FALSE#,"10",0.5,#FALSE#',  # 35
        '"0","",#FALSE#,#FALSE#,#FALSE#,"Future_use","Future_use","Future_use"',  # 36
        *[""] * 16,                                    # 37-52 country groups
    ]
    assert len(lines) == 52
    return lines


class Home:
    """The program directory given to the player with --home."""

    def __init__(self, path):
        self.path = Path(path)
        self.path.mkdir(parents=True, exist_ok=True)

    def file(self, name):
        return self.path / name

    def exists(self, name):
        return self.file(name).exists()

    def write_lines(self, name, lines):
        """Writes a data file as the player writes them: Windows-1252, CR LF after every line."""
        data = "".join(line + "\r\n" for line in lines).encode("cp1252")
        self.file(name).write_bytes(data)

    def write_bytes(self, name, data):
        self.file(name).write_bytes(data)

    def read_lines(self, name):
        data = self.file(name).read_bytes().decode("cp1252")
        lines = data.split("\r\n")
        if lines and lines[-1] == "":
            lines.pop()
        return lines

    def write_database(self, dances, name="dance_data_int.txt"):
        """A small database file from (display name, country, type) rows; the music files need not exist."""
        lines = []
        for display, country, dance_type in sorted(dances, key=lambda d: d[0].lower()):
            lines.append(f'"{display}.mp3","Music",1,-1000,120,"{country}",1,{dance_type},3,#1900-01-01#,'
                         f'"Traditional",0,1,#1900-01-01#,1,0,"","{display}"')
        self.write_lines(name, lines)

    def write_settings(self, programmers=("Ann", "Bob"), nicknames=("International", "Israeli"),
                       trad_popups=False, replace=None, lines=52):
        """A settings file (quorva_player.ini) as the Setup screen saves it.

        `programmers`: up to 16 names in button order ("" for an unused slot);
        `nicknames`: Database 1, Database 2 ("" for none); `replace`: {line
        number: text} to put a line of the test's own; `lines`: 36 for an older
        file without the country groups. Returns the lines written.
        """
        content = settings_lines(programmers, nicknames, trad_popups)
        for number, text in (replace or {}).items():
            content[number - 1] = text
        content = content[:lines]
        self.write_lines(SETTINGS_FILE, content)
        return content

    def snapshot(self):
        """Every file below the home with its size, modification time and bytes."""
        state = {}
        for path in sorted(self.path.rglob("*")):
            if path.is_file():
                info = path.stat()
                state[str(path.relative_to(self.path))] = (info.st_mtime_ns, info.st_size, path.read_bytes())
        return state

    def wait_still(self, quiet=0.5, timeout=None):
        """Waits until no file below the home has changed for `quiet` seconds."""
        state = {"snapshot": self.snapshot(), "since": time.monotonic()}

        def settled():
            now = self.snapshot()
            if now != state["snapshot"]:
                state.update(snapshot=now, since=time.monotonic())
                return False
            return time.monotonic() - state["since"] >= quiet

        poll(f"the files of {self.path} to stop changing", settled, timeout)
        return state["snapshot"]

    def changes_since(self, snapshot):
        """Names of files added, removed or changed (time or bytes) since `snapshot`."""
        now = self.snapshot()
        changed = [f"added {n}" for n in now if n not in snapshot]
        changed += [f"removed {n}" for n in snapshot if n not in now]
        changed += [f"changed {n}" for n in now if n in snapshot and now[n] != snapshot[n]]
        return changed


# ---------------------------------------------------------------- the test


class Test:
    """What a test script's run(t) receives."""

    def __init__(self, player, artifacts, work):
        self.player_binary = player
        self.artifacts = Path(artifacts)
        self.home = Home(Path(work) / "home")
        self.players = []

    def start(self, *args, home=None):
        """Starts the player on `home` (the test's home by default) with --home and extra arguments."""
        home_path = Path(home) if home is not None else self.home.path
        number = len(self.players) + 1
        log_path = self.artifacts / f"player{number}.log"
        log = open(log_path, "wb")
        process = subprocess.Popen([self.player_binary, "--home", str(home_path), *args],
                                   stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        log.close()
        player = Player(self, process, log_path)
        self.players.append(player)
        return player

    def screenshot(self, name):
        path = self.artifacts / f"{name}.png"
        return path if screenshot(os.environ["DISPLAY"], path) else None

    def log(self, message):
        print(message, flush=True)

    def save_failure_state(self):
        self.screenshot("failure")
        with open(self.artifacts / "failure-tree.txt", "w") as out:
            for number, player in enumerate(self.players, 1):
                out.write(f"player {number} (pid {player.pid}, "
                          f"{'running' if player.running() else f'exit {player.process.returncode}'}):\n")
                if player.running():
                    try:
                        out.write(player.app(timeout=2).dump() + "\n")
                    except Exception as error:
                        out.write(f"  no accessibility tree: {error!r}\n")
        copy = self.artifacts / "home"
        for path in self.home.path.rglob("*"):
            if path.is_file() and path.stat().st_size < 1_000_000:
                target = copy / path.relative_to(self.home.path)
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(path, target)

    def stop_all(self):
        for player in self.players:
            player.stop()


def load_script(path):
    spec = importlib.util.spec_from_file_location(Path(path).stem, path)
    module = importlib.util.module_from_spec(spec)
    sys.modules[spec.name] = module
    spec.loader.exec_module(module)
    return module


def inner_main(args):
    """Runs inside the private D-Bus session: loads the script and runs it."""
    sys.stdout = open(args.report_fd, "w", buffering=1, closefd=True)
    sys.path.insert(0, str(Path(__file__).parent))
    # The scripts' "from whole import ..." gets this running module, not a second copy.
    sys.modules.setdefault("whole", sys.modules[__name__])
    test = Test(args.player, args.artifacts, os.environ["QUORVA_WHOLE_WORK"])
    name = Path(args.script).stem
    started = time.monotonic()
    try:
        script = load_script(args.script)
        script.run(test)
    except Skip as reason:
        print(f"SKIP: {reason}")
        return SKIP
    except BaseException as error:
        # The screen and the files first, while the players still run.
        try:
            test.save_failure_state()
        except Exception as problem:
            print(f"(could not save the failure state: {problem!r})")
        test.stop_all()
        if isinstance(error, Failure):
            # Where in the test it failed, then what it waited for and saw.
            frames = [f for f in traceback.extract_tb(error.__traceback__) if f.filename != __file__]
            print("".join(traceback.format_list(frames)), end="")
            print(f"FAIL {name}: {error}")
        else:
            traceback.print_exc(file=sys.stdout)
        for number, player in enumerate(test.players, 1):
            print(f"--- player {number} output (tail) ---\n{player.output()}")
        print(f"failure artifacts: {args.artifacts}")
        return 1
    finally:
        test.stop_all()
    print(f"PASS {name} ({time.monotonic() - started:.1f}s)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True, help="the quorva-player binary")
    parser.add_argument("--artifacts", required=True, help="folder for logs and failure screenshots")
    parser.add_argument("--timeout", type=float, default=240, help="seconds for the whole test")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--report-fd", type=int, help=argparse.SUPPRESS)
    parser.add_argument("script", help="the test script")
    args = parser.parse_args()
    sys.exit(inner_main(args) if args.inner else outer_main(args))


if __name__ == "__main__":
    main()
