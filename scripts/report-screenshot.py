"""A picture of a report's first rows as headless Chromium shows them, for
the README: report-screenshot.py FILE.html OUT.png"""

import pathlib
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

report, out = sys.argv[1:]
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--window-size=1280,800"):
    options.add_argument(argument)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(pathlib.Path(report).resolve().as_uri())
    driver.execute_script("document.getElementById('lines').scrollIntoView()")
    if not driver.save_screenshot(out):
        sys.exit("the screenshot could not be written")
finally:
    driver.quit()
