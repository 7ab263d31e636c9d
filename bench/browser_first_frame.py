#!/usr/bin/env python3
"""The web build's start in headless Chromium: from the page's navigation to its first frame drawn.

Serves BUILD_WEB on 127.0.0.1 and loads wumpo.html RUNS times with the browser's cache off (a first
visit each time), the 960x640 page of tests/web/browser_test.py. Prints, for the fastest run and as
the median of all, where the time went on the page's timeline (milliseconds from the navigation):
the script, code and data downloaded (their responseEnd), "wumpo-runtime" (compiled, data in place,
the game about to start) and "wumpo-first-frame" (after the first frame drawn; web/pre.js marks
both), with the budget_ratio = first frame / 1000 ms.

Usage: browser_first_frame.py BUILD_WEB [RUNS]
"""

import json
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402

BUDGET_MS = 1000
TIMELINE = """JSON.stringify((function () {
  var times = {};
  performance.getEntriesByType("resource").forEach(function (entry) {
    var name = entry.name.split("/").pop().split("?")[0];
    if (/^wumpo\\./.test(name)) times[name] = entry.responseEnd;
  });
  performance.getEntriesByType("mark").forEach(function (mark) { times[mark.name] = mark.startTime; });
  return times;
})())"""


def one_run(browser, page):
    browser.call("Page.navigate", url="about:blank")
    browser.call("Page.navigate", url=page)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        times = json.loads(browser.evaluate(TIMELINE) or "{}")
        if "wumpo-first-frame" in times:
            return times
        time.sleep(0.05)
    raise RuntimeError("no first frame within a minute")


def main(build, runs):
    with tempfile.TemporaryDirectory(prefix="wumpo-web-start-") as scratch:
        site = os.path.join(scratch, "site")
        os.mkdir(site)
        for name in browser_test.PAGE_FILES:
            os.symlink(os.path.abspath(os.path.join(build, name)), os.path.join(site, name))
        server = browser_test.serve(site)
        page = f"http://127.0.0.1:{server.server_address[1]}/wumpo.html"
        browser = browser_test.Browser(os.path.join(scratch, "profile"))
        try:
            browser.call("Network.enable")
            browser.call("Network.setCacheDisabled", cacheDisabled=True)
            measured = [one_run(browser, page) for _ in range(runs)]
        finally:
            browser.close()
            server.shutdown()
    fastest = min(measured, key=lambda times: times["wumpo-first-frame"])
    keys = [k for k in ("wumpo.html", "wumpo.js", "wumpo.wasm", "wumpo.data", "wumpo-runtime", "wumpo-first-frame")
            if all(k in times for times in measured)]
    for key in keys:
        print(f"{key:18} fastest {fastest[key]:7.1f} ms   median {statistics.median(t[key] for t in measured):7.1f} ms")
    print(f"budget_ratio {fastest['wumpo-first-frame'] / BUDGET_MS:.3f} (first frame / {BUDGET_MS} ms, fastest of {runs})")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 5)
