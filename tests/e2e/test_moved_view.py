"""The working view of a relocated translation: the demo's "Cat:" message
moved by `import --relocate` through the table beside the working image,
whose /FFFF line ends a message. The window's working page shows the moved
lines where the pointers now lead, pixel for pixel as kestovar-render draws
it, and not the old text that stays at the old place; the reference page
is unchanged."""

import os
import shutil
import subprocess

from program_case import REFERENCE_FILE, WORKING_FILE, DemoImagesCase, Tools

TABLE_FILE = "Kestovar_Hack.tbl"
# "Cat:" (0094EB0) is line 9 of page 1.
PAGE = 1
CAT_PO = ('msgctxt "0094EB0"\nmsgid "Cat:"\nmsgstr "Gato:"\n\n'
          'msgctxt "0094EBC"\nmsgid "Mrrrow."\nmsgstr "Miau."\n')


class MovedMessageViewTest(DemoImagesCase):

    def prepare_folder(self):
        shutil.copyfile(self.path("Kestovar.tbl"), self.path(TABLE_FILE))
        with open(self.path("cat.po"), "w", encoding="utf-8") as file:
            file.write(CAT_PO)
        subprocess.run([Tools.cli, "--table", TABLE_FILE, "import", "cat.po", "--relocate", "--not-pointer", "8C344"],
                       cwd=self.folder, check=True, capture_output=True, timeout=60)
        lines = subprocess.run([Tools.cli, "--table", TABLE_FILE, "lines", "--working", "--from", "94EB0", "--to",
                                "94EC0"], cwd=self.folder, check=True, capture_output=True, text=True, timeout=60)
        self.assertEqual(lines.stdout, "0094EB0  Gato:\n0094EBC  Miau.\n")

    def unmoved_picture(self, working):
        """kestovar-render's page of the same images without the table: what the
        working view drew before it followed the pointers."""
        folder = os.path.join(self.folder, "without-table")
        os.makedirs(folder, exist_ok=True)
        for name in (REFERENCE_FILE, WORKING_FILE):
            shutil.copyfile(self.path(name), os.path.join(folder, name))
        return self.expected_picture(PAGE, working, self.size, folder)

    def test_working_page_shows_the_moved_message(self):
        self.press(self.window, "Down")
        reference = self.expected_picture(PAGE, False, self.size)
        self.assertEqual(reference, self.unmoved_picture(False), "the reference page follows no pointer")
        self.assert_window_shows(reference, "reference page 1")

        self.press(self.window, "Right")
        working = self.expected_picture(PAGE, True, self.size)
        self.assertNotEqual(working, self.unmoved_picture(True), "the moved lines are drawn from their copy")
        self.assert_window_shows(working, "working page 1 with the moved message")
        self.close_main_window()
