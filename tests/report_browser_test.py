#!/usr/bin/python3
"""dicelab report's page in a real browser: Debian's chromium, headless,
driven through its WebDriver (chromedriver) by Debian's python3-selenium.

One browser start for every check: the page validates (tidy), asks for
nothing outside itself, logs nothing on the console, holds every setting's
row, line and table, switches its chart, shows the figures of the result
under the pointer, keeps its tables and P(r) chart without script, and fits
the width of A4 paper when printed.

With --screenshot FILE it also saves a picture of the page as a reader
first sees it (the README's)."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

ARGS = None
SETTINGS = ["4d6", "4d6e1", "4d6e1r"]
COMMAND = ["report"] + SETTINGS + ["--at-least", "40", "-o", "report.html"]
# A4 less the page's 12 mm margins, in CSS pixels (96 per inch).
A4_CONTENT_WIDTH = round((210 - 2 * 12) / 25.4 * 96)


def run_dicelab(folder, arguments):
    # No terminal and no input: nothing can wait for a key.
    return subprocess.run([ARGS.dicelab] + arguments, cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, start_new_session=True, timeout=60)


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = ARGS.chromium
    # CI runs as root, where chromium's sandbox cannot start.
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--hide-scrollbars",
                     "--window-size=1100,900", "--lang=en-US"]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(ARGS.chromedriver), options=options)


def point_at(browser, form, result):
    """Moves the pointer over `result` in the chart of `form`."""
    figure = browser.find_element(
        By.CSS_SELECTOR, f'figure.law-chart[data-form="{form}"]')
    svg = figure.find_element(By.TAG_NAME, "svg")
    browser.execute_script("arguments[0].scrollIntoView({block: 'center'})", svg)
    box = browser.execute_script("var b = arguments[0].getBoundingClientRect();"
                                 "return [b.left, b.width];", svg)
    number = lambda name: float(figure.get_attribute(name))
    low, high = number("data-x-min"), number("data-x-max")
    left, right = number("data-plot-left"), number("data-plot-right")
    assert low <= result <= high, (low, result, high)
    units = left + (result - low) / (high - low) * (right - left)
    # Selenium's offsets count from the element's centre.
    ActionChains(browser).move_to_element_with_offset(
        svg, round((units - 400) * box[1] / 800), 0).perform()


class ReportPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        made = run_dicelab(cls.folder.name, COMMAND)
        assert made.returncode == 0, made.stderr
        cls.path = os.path.join(cls.folder.name, "report.html")
        with open(cls.path, encoding="utf-8") as page:
            cls.html = page.read()
        cls.browser = start_browser()
        cls.browser.get("file://" + cls.path)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.folder.cleanup()

    def script(self, code, *arguments):
        return self.browser.execute_script(code, *arguments)

    def figure(self, form):
        return self.browser.find_element(
            By.CSS_SELECTOR, f'figure.law-chart[data-form="{form}"]')

    def short_tables(self):
        """Per setting, {r: (P(r), P(result >= r))} as its table shows them."""
        tables = self.script("""
            return Array.from(document.querySelectorAll('section.setting'), s =>
              Array.from(s.querySelectorAll('table.law tbody tr'), r =>
                Array.from(r.cells, c => c.textContent)));""")
        return [{int(r): (p, at_least) for r, p, at_least in table} for table in tables]

    def point_at(self, form, result):
        point_at(self.browser, form, result)

    def readout(self):
        return self.script("""
            return [document.getElementById('pointer-result').textContent,
                    Array.from(document.querySelectorAll('#pointer-values tbody tr'),
                               r => [r.cells[1].textContent, r.cells[2].textContent])];""")

    def test_1_the_page_validates_and_names_nothing_outside_itself(self):
        tidy = subprocess.run([ARGS.tidy, "-q", "-e", self.path],
                              capture_output=True, text=True)
        self.assertEqual((tidy.returncode, tidy.stderr), (0, ""))
        self.assertIn("Content-Security-Policy", self.html)
        self.assertIn("default-src 'none'", self.html)
        for reference in ["src=", "href=", "url(", "@import"]:
            self.assertNotIn(reference, self.html)

    def test_2_every_setting_has_its_row_line_and_table(self):
        rows = self.browser.find_elements(By.CSS_SELECTOR, "table.figures tbody th")
        self.assertEqual([row.text for row in rows], SETTINGS)
        chart = self.figure("chance")
        self.assertTrue(chart.is_displayed())
        self.assertEqual(len(chart.find_elements(By.TAG_NAME, "polyline")), len(SETTINGS))
        legend = [text.text for text in chart.find_elements(By.TAG_NAME, "text")]
        for setting in SETTINGS:
            self.assertIn(f"{setting} (exact)", legend)
        tables = self.short_tables()
        self.assertEqual(len(tables), len(SETTINGS))
        for table in tables:
            self.assertGreater(len(table), 10)
        self.assertIn("dicelab report 4d6 4d6e1 4d6e1r --at-least 40 --seed ",
                      self.browser.find_element(By.TAG_NAME, "code").text)

    def test_3_the_switch_changes_the_chart(self):
        chance, at_least = self.figure("chance"), self.figure("at-least")
        self.assertFalse(at_least.is_displayed())
        self.browser.find_element(
            By.CSS_SELECTOR, '#chart-switch button[data-form="at-least"]').click()
        self.assertFalse(chance.is_displayed())
        self.assertTrue(at_least.is_displayed())
        lines = lambda figure: [line.get_attribute("points") for line in
                                figure.find_elements(By.TAG_NAME, "polyline")]
        self.assertEqual(len(lines(at_least)), len(SETTINGS))
        self.assertNotEqual(lines(at_least), lines(chance))
        self.browser.find_element(
            By.CSS_SELECTOR, '#chart-switch button[data-form="chance"]').click()
        self.assertTrue(chance.is_displayed())
        self.assertFalse(at_least.is_displayed())

    def test_4_the_pointer_shows_the_result_of_every_setting(self):
        tables = self.short_tables()
        switch = '#chart-switch button[data-form="{}"]'
        # 12 lies below 4d6e1r's smallest result, 13.
        for form, result in [("chance", 12), ("chance", 20), ("at-least", 35),
                             ("chance", 41)]:
            self.browser.find_element(By.CSS_SELECTOR, switch.format(form)).click()
            self.point_at(form, result)
            shown, rows = self.readout()
            self.assertEqual(shown, str(result), form)
            expected = [table.get(result, ("0%", "100%") if result < min(table) else None)
                        for table in tables]
            self.assertEqual([tuple(row) for row in rows], expected, (form, result))
        self.browser.find_element(By.CSS_SELECTOR, switch.format("chance")).click()

    def test_5_print_fits_a4_without_a_horizontal_cut(self):
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": A4_CONTENT_WIDTH, "height": 1000, "deviceScaleFactor": 1,
            "mobile": False})
        try:
            cut = self.script("""
                var width = document.documentElement.clientWidth, cut = [];
                document.querySelectorAll('body *').forEach(function (e) {
                  // The charts scale as one picture; their parts have no
                  // width of their own.
                  if (!(e instanceof HTMLElement) && e.tagName !== 'svg') return;
                  var box = e.getBoundingClientRect();
                  if (box.width === 0) return;
                  if (box.right > width + 0.5 || box.left < -0.5 ||
                      e.scrollWidth > Math.ceil(box.width) + 1)
                    cut.push(e.tagName + '.' + e.className + ' ' + box.right);
                });
                return [width, document.documentElement.scrollWidth, cut];""")
            self.assertEqual(cut[0], A4_CONTENT_WIDTH)
            self.assertLessEqual(cut[1], cut[0])
            self.assertEqual(cut[2], [])
            self.assertFalse(self.browser.find_element(By.ID, "chart-switch").is_displayed())
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_6_without_script_the_tables_and_the_chance_chart_stay(self):
        self.browser.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.browser.refresh()
            self.assertTrue(self.figure("chance").is_displayed())
            self.assertFalse(self.figure("at-least").is_displayed())
            self.assertFalse(self.browser.find_element(By.ID, "chart-switch").is_displayed())
            self.assertFalse(self.browser.find_element(By.ID, "pointer-values").is_displayed())
            rows = self.browser.find_elements(By.CSS_SELECTOR, "table.figures tbody tr")
            self.assertEqual(len(rows), len(SETTINGS))
            for table in self.browser.find_elements(By.CSS_SELECTOR, "table.law"):
                self.assertTrue(table.is_displayed())
        finally:
            self.browser.execute_cdp_cmd("Emulation.setScriptExecutionDisabled",
                                         {"value": False})
            self.browser.refresh()

    def test_7_no_request_left_and_the_console_stayed_empty(self):
        # Last: every other check has used the page by now.
        self.assertEqual(self.script(
            "return performance.getEntriesByType('resource').map(e => e.name)"), [])
        self.assertEqual(self.browser.get_log("browser"), [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dicelab", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    parser.add_argument("--tidy", default="/usr/bin/tidy")
    parser.add_argument("--screenshot", help="save a picture of the page here")
    ARGS, rest = parser.parse_known_args()
    ARGS.dicelab = os.path.abspath(ARGS.dicelab)
    if ARGS.screenshot:
        with tempfile.TemporaryDirectory() as folder:
            made = run_dicelab(folder, COMMAND)
            if made.returncode != 0:
                sys.exit(made.stderr)
            browser = start_browser()
            try:
                browser.set_window_size(1100, 1500)
                browser.get("file://" + os.path.join(folder, "report.html"))
                point_at(browser, "chance", 30)
                browser.execute_script("window.scrollTo(0, 0)")
                browser.save_screenshot(ARGS.screenshot)
            finally:
                browser.quit()
        return
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
