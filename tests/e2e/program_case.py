"""The base of every end-to-end case: a fresh folder with image files, the
real kestovar.exe started there under Wine, its window found by title, its
client area read from the screen and compared with what kestovar-render says
the page should show; and the base of the cases that start on the demo
images."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from pictures import difference_picture, differing_pixels, read_png, write_png
from wine_session import Probe, Program, Timeout, poll

MAIN_TITLE = "Kestovar Font Viewer"
# The question closing asks while a replacement is unsaved, its caption and its No.
CLOSE_CAPTION = "Kestovar Script Viewer"
UNSAVED_QUESTION = "Save changes to Kestovar_Hack.gba?"
IDNO = 7
REFERENCE_FILE = "Kestovar.gba"
WORKING_FILE = "Kestovar_Hack.gba"
# The start-up warning about an image file that does not open.
OPEN_FAILED_TEXT = "Unable to open input file"

# Bounds of the waits, in seconds. A page of demo script paints in well under
# a second under Wine; hiding a window blocks the program for about 2 s.
START_TIMEOUT = 30
PAINT_TIMEOUT = 20
EXIT_TIMEOUT = 20


class Tools:
    """Paths of the programs the cases use; the runner fills them in."""
    kestovar_exe = None
    probe_exe = None
    cli_exe = None
    cli = None
    render = None
    make_demo_images = None
    run_script = None
    output_root = None


class ProgramCase(unittest.TestCase):
    """One case: its own folder under the session, its own output folder."""

    session = None  # the wine_session.Session of the run, set by the runner
    # The locale the programs run in ("pl_PL.UTF-8"), from which Wine takes
    # the system's ANSI code page; None: the session's own.
    locale = None

    def setUp(self):
        # Clean-ups, unlike tearDown, also run when setUp fails part way:
        # a program it started must never stay on screen for the next case.
        self.probe = Probe(self.session, Tools.probe_exe)
        self.folder = tempfile.mkdtemp(prefix="case-", dir=self.session.root)
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.output = os.path.join(Tools.output_root, self.id().split(".", 1)[-1])
        shutil.rmtree(self.output, ignore_errors=True)
        os.makedirs(self.output)
        self.program = None
        self.programs_started = 0
        self.shots = 0

    # ---- Files -------------------------------------------------------------

    def write_demo_images(self):
        subprocess.run([Tools.make_demo_images, self.folder], check=True, capture_output=True, timeout=60)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write_po_with_line(self, exported, offset, text, name):
        """Writes `name`: the PO file `exported` with the entry of the line at
        `offset` (its msgctxt) translated as `text`."""
        with open(self.path(exported), encoding="utf-8") as file:
            po = file.read()
        edited, count = re.subn(rf'(msgctxt "{offset}"\nmsgid ".*"\nmsgstr )".*"',
                                lambda match: f'{match.group(1)}"{text}"', po)
        self.assertEqual(count, 1, f"entries of {offset} in {exported}")
        with open(self.path(name), "w", encoding="utf-8") as file:
            file.write(edited)

    def read_bytes(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()

    def folder_digest(self):
        """{file name: sha256} of the case folder, to show what a run wrote."""
        digest = {}
        for name in sorted(os.listdir(self.folder)):
            with open(self.path(name), "rb") as file:
                digest[name] = hashlib.sha256(file.read()).hexdigest()
        return digest

    # ---- The program -------------------------------------------------------

    def start_program(self, command=None):
        self.programs_started += 1
        log = "program.log" if self.programs_started == 1 else f"program-{self.programs_started}.log"
        command = command or ["wine", Tools.kestovar_exe]
        if self.locale:
            command = ["env", f"LC_ALL={self.locale}", f"LANG={self.locale}", *command]
        program = Program(self.session, command, self.folder, os.path.join(self.output, log))
        self.addCleanup(self.stop_program, program)
        self.program = program

    def stop_program(self, program):
        """Ends a program the case started, if it still runs, and waits for its windows to go."""
        program.stop()
        # A program that was killed can leave its windows with the server
        # for a moment; the next case must not find them.
        poll(lambda: not self.session.x_windows(MAIN_TITLE), EXIT_TIMEOUT, "the old window to go")

    def wait_main_window(self):
        """The X id of the program's main window once it is visible."""
        windows = poll(lambda: self.session.x_windows(MAIN_TITLE) if self.probe.visible(MAIN_TITLE) else None,
                       START_TIMEOUT, f'a visible window "{MAIN_TITLE}"')
        self.assertEqual(len(windows), 1, f'more than one window "{MAIN_TITLE}"')
        return windows[0]

    def client_area(self):
        return self.probe.client_rect(MAIN_TITLE)

    def client_size(self):
        """(width, height) of the main window's client area."""
        return self.client_area()[2:]

    def press(self, window, *keys, delay_ms=12):
        self.session.press(window, *keys, delay_ms=delay_ms)

    def close_main_window(self):
        """The close box; the program must end with exit code 0."""
        self.probe.close(MAIN_TITLE)
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)

    def close_main_window_unsaved(self):
        """The close box while a replacement is unsaved: the question it
        asks, answered No; the program must end with exit code 0."""
        self.probe.close(MAIN_TITLE)
        self.assertEqual(poll(lambda: self.probe.message_box(CLOSE_CAPTION), START_TIMEOUT, "the question on closing"),
                         UNSAVED_QUESTION)
        self.probe.click(CLOSE_CAPTION, IDNO)
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)

    def dismiss_message_box(self, caption):
        """Reads the text of the visible box with that caption and presses Enter on it."""
        text = poll(lambda: self.probe.message_box(caption), START_TIMEOUT, f'a message box "{caption}"')
        boxes = poll(lambda: self.session.x_windows(caption), START_TIMEOUT, f'the X window of "{caption}"')
        self.session.press(boxes[0], "Return")
        poll(lambda: not self.session.x_windows(caption) or self.session.x_windows(caption) != boxes,
             EXIT_TIMEOUT, f'the message box "{caption}" to close')
        return text

    # ---- Pictures ----------------------------------------------------------

    def expected_picture(self, page, working, size, folder=None):
        """kestovar-render's picture of a page of the images in `folder`, the
        case folder unless given."""
        width, height = size
        self.shots += 1
        out = os.path.join(self.output, f"render-{self.shots}.png")
        command = [Tools.render, "--page", str(page), "--size", f"{width}x{height}", "--out", out]
        if working:
            command.insert(1, "--working")
        subprocess.run(command, cwd=folder or self.folder, check=True, capture_output=True, timeout=120)
        picture = read_png(out)
        os.remove(out)
        return picture

    def assert_window_shows(self, expected, what):
        """Waits, with a bound, until the client area on screen equals the
        expected picture. On a mismatch leaves the screen, the expected
        picture, a picture of the differences and their count in the case's
        output folder."""
        x, y, width, height = self.client_area()
        self.assertEqual((width, height), (expected.width, expected.height), "client area size")
        last = []

        def matching():
            last[:] = [self.session.screen_area(x, y, width, height)]
            return last[0] == expected

        try:
            poll(matching, PAINT_TIMEOUT, f"the window to show {what}", interval=0.2)
        except Timeout:
            self.save_mismatch(what, last[0], expected)
            raise

    def save_mismatch(self, what, actual, expected):
        stem = os.path.join(self.output, what.replace(" ", "-").replace("/", "-"))
        write_png(stem + "-screen.png", actual)
        write_png(stem + "-expected.png", expected)
        write_png(stem + "-diff.png", difference_picture(actual, expected))
        positions = differing_pixels(actual, expected)
        with open(stem + "-diff.txt", "w") as file:
            file.write(f"{what}: {len(positions)} of {expected.width}x{expected.height} pixels differ; "
                       f"first at (x, y): {positions[:10]}\n")
        print(f"{what}: {len(positions)} pixels differ; pictures in {self.output}")


class DemoImagesCase(ProgramCase):
    """The demo images in the folder and the program showing its window."""

    # The image files a case takes away before the program starts; each
    # gives one warning at start-up.
    missing_files = ()

    def setUp(self):
        super().setUp()
        self.write_demo_images()
        self.working_before = self.read_bytes(WORKING_FILE)
        for name in self.missing_files:
            os.remove(self.path(name))
        self.prepare_folder()
        self.files_before = self.folder_digest()
        self.start_program()
        for name in self.missing_files:
            self.assertEqual(self.dismiss_message_box("Error"), OPEN_FAILED_TEXT, f"the warning about {name}")
        self.after_start()
        self.window = self.wait_main_window()
        self.size = self.client_size()

    def after_start(self):
        """What a case sees of the program before its window shows (the
        warnings of start-up after the images')."""

    def prepare_folder(self):
        """What a case changes in the folder before the program starts."""
