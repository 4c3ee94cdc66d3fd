"""The time headless Chromium takes to open a report file: from the start of
the navigation to the end of its load event (every picture decoded), the
median of five fresh loads, with the network off. Given the report's number
of rows, beside the goal: 4 s per 6,500 rows.

    report-open-time.py REPORT.html [ROWS]"""

import pathlib
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--window-size=1280,900", "--disable-background-networking"):
    options.add_argument(argument)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    url = pathlib.Path(sys.argv[1]).resolve().as_uri()
    times = []
    for _ in range(5):
        driver.get("about:blank")
        driver.get(url)
        times.append(driver.execute_script(
            "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd - n.startTime"))
        complete = driver.execute_script("return [...document.images].every(i => i.complete && i.naturalWidth > 0)")
        assert complete, "a picture did not load"
    goal = f" (goal for {int(sys.argv[2]):,} rows: at most {4000 * int(sys.argv[2]) / 6500:.0f} ms)" \
        if len(sys.argv) > 2 else ""
    print(f"open in headless Chromium: median {statistics.median(times):.0f} ms "
          f"(min {min(times):.0f}, max {max(times):.0f}) over 5 loads{goal}")
finally:
    driver.quit()
