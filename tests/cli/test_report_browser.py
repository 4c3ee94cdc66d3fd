"""report in a real browser: the proof sheet opened from its file in headless
Chromium (Debian's chromium and chromium-driver, driven by Selenium) with the
network off. Every picture loads at its own size, each line's picture,
scrolled into view, shows on screen what the document says it holds, the
rows are diff's, a #L link scrolls to its row, and nothing but the file is
requested. A
screenshot of the first rows is left in KESTOVAR_ARTIFACTS."""

import base64
import io
import json
import os
import pathlib
import re
import shutil
import unittest

from selenium import webdriver
from PIL import Image
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.print_page_options import PrintOptions

from cli_case import WORKING_FILE, CliCase
from report_page import ReportPage, redraw_glyph

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
ARTIFACTS = os.environ.get("KESTOVAR_ARTIFACTS")


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1280,900", "--hide-scrollbars", "--no-first-run", "--force-device-scale-factor=1",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    return driver


@unittest.skipUnless(os.path.exists(CHROMIUM) and os.path.exists(CHROMEDRIVER), "chromium and chromedriver")
class ReportBrowserTest(CliCase):

    def setUp(self):
        super().setUp()
        working = bytearray(self.working_before)
        redraw_glyph(working, 57)
        self.write_bytes(WORKING_FILE, bytes(working))
        self.assert_success(self.cli("report", "r.html"))
        self.url = pathlib.Path(self.path("r.html")).as_uri()
        diff = self.assert_success(self.cli("diff")).stdout.split("\n")
        self.offsets = [line.split()[0] for line in diff[0:-1:3]]
        self.driver = start_browser()
        self.addCleanup(self.driver.quit)

    def requested(self):
        """Every address the browser asked for since the last call."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def test_opened_offline_every_picture_whole_and_only_the_file_requested(self):
        driver = self.driver
        driver.get(self.url)
        self.assertEqual(driver.execute_script("return document.readyState"), "complete")
        pictures = driver.execute_script(
            "return [...document.images].map(i => [i.complete, i.naturalWidth, i.naturalHeight,"
            " +i.getAttribute('width'), +i.getAttribute('height')])")
        self.assertEqual(len(pictures), 2, "the redrawn glyph's two; the lines' pictures are of the fonts' strips")
        for complete, width, height, shown_width, shown_height in pictures:
            self.assertTrue(complete)
            self.assertGreater(width, 0, "the picture decoded")
            self.assertEqual((shown_width, shown_height), (2 * width, 2 * height))
        rows = driver.execute_script("return [...document.querySelectorAll('tr[id^=L]')].map(r => r.id)")
        self.assertEqual(rows, ["L" + offset for offset in self.offsets])
        for selector in ("img", ".lines .p"):
            self.assertEqual(driver.execute_script(
                f"return getComputedStyle(document.querySelector('{selector}')).imageRendering"), "pixelated")

        # Only the file itself; the pictures are inside it.
        for url in self.requested():
            self.assertTrue(url.split("#")[0] == self.url or url.startswith("data:"), url[:80])
        resources = driver.execute_script("return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertTrue(all(name.startswith("data:") for name in resources), resources)

        if ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            driver.execute_script("document.getElementById('lines').scrollIntoView()")
            self.assertTrue(driver.save_screenshot(os.path.join(ARTIFACTS, "report-first-rows.png")))

    def test_each_line_picture_scrolled_into_view_is_its_line_whole(self):
        page = ReportPage(self.read_text("r.html"))
        driver = self.driver
        driver.get(self.url)
        # The first, one in a later table the browser has not laid out yet, and the last.
        for index in (0, len(page.rows) // 2, len(page.rows) - 1):
            row = page.rows[index]
            driver.execute_script(f"document.getElementById('{row['id']}').scrollIntoView()")
            shown = driver.find_elements(By.CSS_SELECTOR, f"#{row['id']} .p")
            self.assertEqual(len(shown), 2, row["id"])
            for version, element in zip(("reference", "working"), shown):
                with self.subTest(row=row["id"], version=version):
                    expected = page.line_picture(version, row[version]["picture"])
                    expected = expected.resize((2 * expected.width, 2 * expected.height), Image.NEAREST)
                    on_screen = Image.open(io.BytesIO(element.screenshot_as_png)).convert("RGB")
                    self.assertEqual(on_screen.size, expected.size)
                    self.assertEqual(on_screen.tobytes(), expected.tobytes())

    def test_a_line_link_scrolls_to_its_row(self):
        target = "L" + self.offsets[len(self.offsets) // 2]
        self.driver.get(f"{self.url}#{target}")
        top, scrolled = self.driver.execute_script(
            f"return [document.getElementById('{target}').getBoundingClientRect().top, window.scrollY]")
        self.assertGreater(scrolled, 0)
        self.assertAlmostEqual(top, 0, delta=1.5)
        self.assertEqual(self.driver.execute_script("return document.querySelector('tr:target').id"), target)

    def test_prints_as_a_proof_on_paper(self):
        self.driver.get(self.url)
        options = PrintOptions()
        options.background = True
        pdf = base64.b64decode(self.driver.print_page(options))
        self.assertTrue(pdf.startswith(b"%PDF-"))
        pages = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
        self.assertGreater(pages, 1, "the changed lines take more than one sheet")
        self.assertEqual(self.driver.execute_script(
            "return [...document.styleSheets[0].cssRules].some(r => r.media && r.media.mediaText == 'print')"), True)
