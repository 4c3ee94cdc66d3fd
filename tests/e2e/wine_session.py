"""The world the end-to-end tests run the program in: one Xvfb display and
one 32-bit Wine prefix of the run's own, shared by all its cases, and the
small operations the cases need on them (windows by title, keys, the screen,
programs started and ended)."""

import contextlib
import json
import os
import pty
import select
import shutil
import signal
import subprocess
import tempfile
import time

from pictures import read_xwd_area

SCREEN = "1280x1024x24"


# xdotool keys of the punctuation a test may type.
KEYS = {" ": "space", ".": "period", ",": "comma", "'": "apostrophe", "-": "minus", "/": "slash",
        ";": "semicolon", "=": "equal", "[": "bracketleft", "]": "bracketright", "!": "shift+1",
        "?": "shift+slash", ":": "shift+semicolon", "(": "shift+9", ")": "shift+0", "+": "shift+equal",
        "_": "shift+minus", "{": "shift+bracketleft", '"': "shift+apostrophe"}


class Timeout(AssertionError):
    pass


def poll(condition, timeout, what, interval=0.1):
    """Calls condition until it gives something true and returns that; fails
    after `timeout` seconds naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


class Session:
    """An Xvfb display and a Wine prefix under one temporary root folder."""

    def __init__(self, root, display, xvfb_pid):
        self.root = root
        self.display = display
        self.xvfb_pid = xvfb_pid

    @property
    def prefix(self):
        return os.path.join(self.root, "prefix")

    @property
    def screen_file(self):
        return os.path.join(self.root, "fb", "Xvfb_screen0")

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=f":{self.display}", WINEPREFIX=self.prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    @classmethod
    def create(cls):
        """Starts a display and boots a fresh prefix (about 12 s)."""
        root = tempfile.mkdtemp(prefix="kestovar-e2e-")
        os.makedirs(os.path.join(root, "fb"))
        read_end, write_end = os.pipe()
        with open(os.path.join(root, "xvfb.log"), "wb") as log:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-fbdir",
                 os.path.join(root, "fb"), "-nolisten", "tcp", "-nocursor"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            display = numbers.readline().strip()
        session = cls(root, display, xvfb.pid)
        if not display:
            session.close()
            raise RuntimeError(f"Xvfb did not start; see {root}/xvfb.log")
        with open(os.path.join(root, "wineboot.log"), "wb") as log:
            boot = subprocess.run(["wineboot", "-i"], env=session.env(), stdin=subprocess.DEVNULL,
                                  stdout=log, stderr=log, timeout=180)
        if boot.returncode != 0:
            session.close()
            raise RuntimeError(f"wineboot -i failed with {boot.returncode}")
        return session

    def save(self, state_file):
        with open(state_file, "w") as file:
            json.dump({"root": self.root, "display": self.display, "xvfb_pid": self.xvfb_pid}, file)

    @classmethod
    def attach(cls, state_file):
        with open(state_file) as file:
            state = json.load(file)
        return cls(state["root"], state["display"], state["xvfb_pid"])

    def close(self):
        """Ends this prefix's programs and server, the display, and removes the root."""
        if os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=self.env(), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        try:
            os.kill(self.xvfb_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)

    # ---- Windows, keys and the screen ------------------------------------

    def x_windows(self, title):
        """X ids of the viewable windows titled exactly `title`."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                env=self.env(), capture_output=True, text=True, timeout=30)
        return [int(word) for word in result.stdout.split()]

    def press(self, x_window, *keys, delay_ms=12):
        """Keys as xdotool names them ("Down", "Return", "shift+h")."""
        subprocess.run(["xdotool", "key", "--window", str(x_window), "--delay", str(delay_ms), *keys],
                       env=self.env(), check=True, capture_output=True, timeout=30)

    def type_text(self, x_window, text):
        """Types text key by key. Wine ignores the shift state of synthetic
        key events, so characters typed with Shift go as shift+key presses
        (on the US layout of Xvfb); Latin-1 letters go by their keysym value,
        other letters by their Unicode keysym."""
        self.press(x_window, *[KEYS.get(character) or (
            "shift+" + character.lower() if character.isupper() and character.isascii() else
            character if character.isascii() and character.isalnum() else
            "0x%x" % ord(character) if ord(character) <= 0xFF else "0x%x" % (0x1000000 + ord(character)))
            for character in text])

    def screen_area(self, x, y, width, height):
        return read_xwd_area(self.screen_file, x, y, width, height)


def run_to_files(command, timeout, **options):
    """Runs a Wine command to its end, its stdout and stderr caught in files
    rather than pipes, and gives its subprocess.CompletedProcess. About a
    second after the last window program ends, Wine closes its desktop; a
    command that needs one in the few seconds its explorer takes to exit
    starts a new explorer, which inherits the command's stdout and stderr.
    A pipe would be read until that explorer exits (many seconds later, or
    never while a window program runs); a file is read when the command
    ends. The result also tells how long the command ran (`seconds_running`)
    and how long its output took to read once it had ended
    (`seconds_after_end`)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.monotonic()
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err, **options)
        try:
            code = process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise
        ended = time.monotonic()
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(command, code, out.read(), err.read())
        result.seconds_running = ended - started
        result.seconds_after_end = time.monotonic() - ended
        return result


def run_in_terminal(command, timeout, **options):
    """Runs a Wine command with a pseudo-terminal for its stdin, stdout and
    stderr, as from a terminal window, and gives (exit code, what the
    terminal received). The terminal is read until the command has ended and
    nothing more came for half a second, never to its end of file, which an
    explorer Wine starts meanwhile could hold (see run_to_files)."""
    master, slave = pty.openpty()
    received = b""
    try:
        process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, **options)
        os.close(slave)
        slave = None
        deadline = time.monotonic() + timeout
        quiet_since = None
        while True:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    data = os.read(master, 65536)
                except OSError:  # the terminal's last writer closed it
                    data = b""
                received += data
                quiet_since = None if data else quiet_since
            if process.poll() is not None:
                quiet_since = quiet_since or time.monotonic()
                if time.monotonic() - quiet_since > 0.5:
                    break
            if time.monotonic() > deadline:
                process.kill()
                process.wait()
                raise subprocess.TimeoutExpired(command, timeout)
        return process.returncode, received
    finally:
        if slave is not None:
            os.close(slave)
        os.close(master)


class Probe:
    """kestovar-probe.exe, run in the session's prefix."""

    def __init__(self, session, exe):
        self.session = session
        self.exe = exe
        # (command words, seconds the probe ran, seconds from its end to
        # the call's return) of each call, for the cases that bound them.
        self.calls = []

    def run(self, *words):
        """(exit code, output lines) of one command."""
        words = [str(word) for word in words]
        result = run_to_files(["wine", self.exe, *words], 60, env=self.session.env())
        self.calls.append((words, result.seconds_running, result.seconds_after_end))
        # Control and message texts come in UTF-8, titles in the ANSI code page (ASCII here).
        return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r\n", "\n").splitlines()

    def _require(self, *words):
        """The output lines of a command that must succeed."""
        code, lines = self.run(*words)
        if code != 0:
            raise AssertionError(f"{' '.join(str(word) for word in words)}: {lines}")
        return lines

    def visible(self, title):
        # Polled while a program starts: on a loaded machine one call can
        # hang in Wine's start-up of the prefix; that call counts as "not yet".
        try:
            code, lines = self.run("visible", title)
        except subprocess.TimeoutExpired:
            return False
        return code == 0 and lines == ["1"]

    def exists(self, title):
        return self.run("visible", title)[0] == 0

    def window_rect(self, title):
        """(x, y, width, height) of the whole window on screen."""
        return self._rect("window-rect", title)

    def client_rect(self, title):
        """(x, y, width, height) of the client area on screen."""
        return self._rect("client-rect", title)

    def _rect(self, command, title):
        return tuple(int(word) for word in self._require(command, title)[0].split())

    def controls(self, title):
        """{id: (class, enabled, text)} of the window's child controls."""
        controls = {}
        for line in self._require("controls", title):
            ident, window_class, enabled, text = line.split("\t", 3)
            controls[int(ident)] = (window_class, enabled == "1", text)
        return controls

    def window_info(self, title):
        """(class name, class style, window style, enabled) of the window."""
        window_class, class_style, style, enabled = self._require("window", title)[0].split("\t")
        return window_class, int(class_style, 16), int(style, 16), enabled == "1"

    def layout(self, title):
        """(style, client width, client height) of the window and, in creation
        order, (id, class, style, (x, y, width, height)) of each child control,
        placed in the window's client area."""
        lines = self._require("layout", title)
        style, size = lines[0].split("\t")
        width, height = (int(word) for word in size.split())
        children = []
        for line in lines[1:]:
            ident, window_class, child_style, rect = line.split("\t")
            children.append((int(ident), window_class, int(child_style, 16), tuple(int(w) for w in rect.split())))
        return int(style, 16), width, height, children

    def text(self, title, control_id):
        lines = self._require("text", title, control_id)
        return lines[0] if lines else ""

    def click(self, title, control_id):
        """Presses an enabled push button; fails on a disabled one, as a mouse would."""
        self._require("click", title, control_id)

    def close(self, title):
        self._require("close", title)

    def message_box(self, caption):
        """The text of a visible message box with that caption, or None."""
        code, lines = self.run("message-box", caption)
        return "\n".join(lines) if code == 0 else None

    @contextlib.contextmanager
    def holding(self, folder, name, timeout=60):
        """Keeps the file `name` of `folder` open in a program of the prefix,
        readable by others but not to be written or replaced, while the block
        runs."""
        process = subprocess.Popen(["wine", self.exe, "hold", name], cwd=folder, env=self.session.env(),
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            ready, _, _ = select.select([process.stdout], [], [], timeout)
            line = process.stdout.readline().decode("cp1252").strip() if ready else "nothing"
            if line != "held":
                raise AssertionError(f"hold {name}: {line}")
            yield
        finally:
            process.stdin.close()
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout)
            process.stdout.close()

    def owner(self, title):
        """The title of the owner of the window with that title, or None when it has none."""
        code, lines = self.run("owner", title)
        return lines[0] if code == 0 and lines else None


class Program:
    """A Windows program started with `wine` in a folder of its own."""

    def __init__(self, session, command, folder, log_path):
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(command, cwd=folder, env=session.env(), stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log, start_new_session=True)

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, once the program has ended within `timeout` seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"the program was still running after {timeout} s")

    def stop(self):
        """Ends the program, and whatever it started, if it still runs (a failed case)."""
        if self.running():
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(30)
        self.log.close()
