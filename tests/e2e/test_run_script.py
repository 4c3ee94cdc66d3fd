"""run.sh, the one command that builds the program and starts it on the demo
images, as a new user would run it: given only a display and a prefix."""

import os

from program_case import MAIN_TITLE, ProgramCase, Tools
from wine_session import poll

# run.sh may have a whole build to do first.
BUILD_TIMEOUT = 900


class RunScriptTest(ProgramCase):

    def test_run_sh_starts_the_viewer_on_the_demo_images(self):
        self.start_program([Tools.run_script])
        poll(lambda: self.probe.visible(MAIN_TITLE) or not self.program.running(), BUILD_TIMEOUT,
             f'run.sh to show "{MAIN_TITLE}"')
        self.assertTrue(self.program.running(), f"run.sh ended first; see {self.output}/program.log")
        self.wait_main_window()
        demo_folder = os.path.join(os.path.dirname(Tools.run_script), "build", "demo")
        self.assert_window_shows(self.expected_picture(0, False, self.client_size(), demo_folder), "page 0")
        self.close_main_window()
