"""What every case relies on from the harness: a program closed and started
again moments later, as consecutive cases do, is found and probed as usual;
and a case that fails in setUp after starting its program still ends it."""

import time
import unittest

from program_case import MAIN_TITLE, DemoImagesCase, ProgramCase

# Wine closes its desktop about 1 s after the last window program ends, and
# its explorer takes a few seconds to exit.
INTO_DESKTOP_CLOSING = 1.5
# The most a probe call may take to return once the probe has ended (its
# output is two small files). A call that read the probe's output through a
# pipe would wait for the explorer that inherited it: seconds, or as long as
# the next program runs. (The probe itself may take some 10 s in that window,
# while Wine replaces its desktop; the waits of the cases allow for that.)
RETURN_AFTER_END_BOUND = 1


class RestartTest(DemoImagesCase):

    def test_a_program_started_again_while_the_desktop_closes_shows_its_window(self):
        self.close_main_window()
        time.sleep(INTO_DESKTOP_CLOSING)
        self.probe.calls.clear()
        self.assertFalse(self.probe.exists(MAIN_TITLE), "the closed window")
        self.start_program()
        self.wait_main_window()
        self.assert_window_shows(self.expected_picture(0, False, self.client_size()), "page 0 after the restart")
        self.close_main_window()
        self.assertGreater(len(self.probe.calls), 2)
        late = [(" ".join(words), round(running, 1), round(after_end, 1))
                for words, running, after_end in self.probe.calls if after_end > RETURN_AFTER_END_BOUND]
        self.assertEqual([], late, "probe calls (words, seconds running, seconds to return after it ended)")


class CleanupTest(ProgramCase):

    def test_a_case_whose_set_up_fails_after_the_window_shows_ends_its_program(self):
        # tearDown does not run after a failed setUp: only a clean-up can end
        # the program, which would otherwise stay on screen for every later case.
        class FailsAfterTheWindowShows(DemoImagesCase):
            def setUp(inner):
                super().setUp()
                raise AssertionError("setUp fails with the window on screen")

            def test_nothing(inner):
                pass

        case = FailsAfterTheWindowShows("test_nothing")
        # Should the program outlive the case, it goes before the next one.
        self.addCleanup(lambda: case.program and self.stop_program(case.program))
        result = unittest.TestResult()
        case.run(result)
        self.assertEqual(["setUp fails with the window on screen"],
                         [str(error).splitlines()[-1].split(": ", 1)[-1] for _, error in result.failures])
        self.assertIsNotNone(case.program, "the program the case started")
        self.assertFalse(case.program.running(), "the program still runs")
        self.assertEqual([], self.session.x_windows(MAIN_TITLE))
