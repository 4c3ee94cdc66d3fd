"""What every case relies on from the harness: a program closed and started
again moments later, as consecutive cases do, is probed without delay."""

import time

from program_case import MAIN_TITLE, DemoImagesCase

# Wine closes its desktop about 1 s after the last window program ends, and
# its explorer takes a few seconds to exit.
INTO_DESKTOP_CLOSING = 1.5
# The most a probe call may take: a few seconds of Wine starting the probe.
# A call left waiting on the closing desktop's explorer takes 15 s or more,
# or lasts as long as the next program runs.
PROBE_CALL_BOUND = 8


class RestartTest(DemoImagesCase):

    def test_a_program_started_again_while_the_desktop_closes_is_probed_without_delay(self):
        self.close_main_window()
        time.sleep(INTO_DESKTOP_CLOSING)
        self.probe.calls.clear()
        self.assertFalse(self.probe.exists(MAIN_TITLE), "the closed window")
        self.start_program()
        self.wait_main_window()
        self.assert_window_shows(self.expected_picture(0, False, self.client_size()), "page 0 after the restart")
        self.close_main_window()
        self.assertGreater(len(self.probe.calls), 2)
        slow = [(" ".join(words), round(seconds, 1)) for words, seconds in self.probe.calls
                if seconds > PROBE_CALL_BOUND]
        self.assertEqual([], slow, "probe calls that waited on Wine's desktop")
