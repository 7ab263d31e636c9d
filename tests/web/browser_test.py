#!/usr/bin/env python3
"""The web build in headless Chromium, from a server on 127.0.0.1.

Plays a replay from the intro through the main menu and the level select into
the tutorial and to its end, then loads the page again and checks that the
level's stars were kept in the browser's storage. Then on a density-2 screen:
the canvas is drawn in device pixels, a resize of the page on the main menu
keeps every button of the run report inside the canvas and the picture free of
black bands, and a mouse tap where the report has "play" reaches it. The replay is menus.replay
(the taps up to the tutorial) followed by the tutorial's own winning replay,
shifted to the frame where the tutorial starts after the menus. The pages
report through their title and the report they put in the page (see
web/pre.js); Chromium is driven over its DevTools pipe. Writes the pictures
it checks (a frame in the level, the last frame) to OUT.

Usage: browser_test.py BUILD_WEB OUT
"""

import base64
import fcntl
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TUTORIAL_REPLAY = os.path.join(HERE, "..", "..", "content", "replays", "Tutorial.replay")
PAGE_FILES = ("wumpo.html", "wumpo.js", "wumpo.wasm", "wumpo.data")
# After menus.replay's taps the game scene comes in at frame 1356 and its world starts (frame 1 of
# `wumpo --level 0`) once the transition is over.
TUTORIAL_START = 1395
FRAMES_AFTER_WIN = 120
FRAME_IN_LEVEL = TUTORIAL_START + 400
# Only a guard against a hung browser: a run takes about a minute.
DEADLINE_SECONDS = 900
# The page on a density-2 screen, resized on the main menu (the intro takes 180 frames) during its
# buttons' entrance; a tap on "play" once they are in.
DENSITY = 2
RESIZE_FROM, RESIZE_TO = (960, 640), (1280, 540)
RESIZE_AT_FRAME = 240
RESIZED_RUN_FRAMES = 420
TAP_AT_FRAME = 340
TAPPED_RUN_FRAMES = 520
# The rows and columns of a picture the page holds that are black from end to end: [rows, columns].
BLACK_LINES = """(async () => {
  const image = document.getElementById("%s");
  await image.decode();
  const canvas = document.createElement("canvas");
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  const columns = new Array(canvas.width).fill(true);
  let rows = 0;
  for (let y = 0; y < canvas.height; ++y) {
    let row = true;
    for (let x = 0; x < canvas.width; ++x) {
      const i = 4 * (y * canvas.width + x);
      if (pixels[i] > 16 || pixels[i + 1] > 16 || pixels[i + 2] > 16) row = columns[x] = false;
    }
    if (row) ++rows;
  }
  return [rows, columns.filter((black) => black).length];
})()"""


class Browser:
    """Headless Chromium with its DevTools protocol on a pipe (fds 3 and 4)."""

    def __init__(self, profile):
        # Above 9, so that moving them to 3 and 4 in the child never overwrites one with the other.
        to_browser_read, self.to_browser = (high_descriptor(fd) for fd in os.pipe())
        self.from_browser, from_browser_write = (high_descriptor(fd) for fd in os.pipe())
        options = ["--headless", "--no-sandbox", "--remote-debugging-pipe", "--enable-unsafe-swiftshader",
                   "--use-angle=swiftshader", "--window-size=960,640", "--user-data-dir=" + profile,
                   "--no-first-run", "--mute-audio", "about:blank"]
        self.process = subprocess.Popen(
            ["bash", "-c", f'exec chromium "$@" 3<&{to_browser_read} 4>&{from_browser_write}', "bash", *options],
            pass_fds=(to_browser_read, from_browser_write), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.console = []
        self.session = None
        target = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=target["targetId"], flatten=True)["sessionId"]
        self.call("Runtime.enable")
        # The page's canvas fills it: the replay's phone, 960x640.
        self.set_page(960, 640)

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            if answer.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in answer["params"]["args"]))

    def receive(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser went away")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                         awaitPromise=True)["result"].get("value")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    # The page's size in CSS pixels and its density (device pixels a CSS pixel).
    def set_page(self, width, height, density=1):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=density,
                  mobile=False)

    # Loads the page and waits until its run has ended; returns the report it put in the page.
    def run(self, url):
        self.call("Page.navigate", url=url)
        return self.wait_for_end(url)

    # Waits until the game has drawn `frames` frames.
    def wait_for_frames(self, url, frames):
        deadline = time.monotonic() + DEADLINE_SECONDS
        while (self.evaluate("Module.wumpoFramesDrawn") or 0) < frames:
            if time.monotonic() > deadline or str(self.evaluate("document.title")).startswith("Wumpo Zuff: ended"):
                raise RuntimeError(f"{url} did not reach frame {frames}; its console:\n" +
                                   "\n".join(self.console[-40:]))
            time.sleep(0.1)

    def wait_for_end(self, url):
        deadline = time.monotonic() + DEADLINE_SECONDS
        while not str(self.evaluate("document.title")).startswith("Wumpo Zuff: ended"):
            if time.monotonic() > deadline:
                raise RuntimeError(f"{url} did not end; its console:\n" + "\n".join(self.console[-40:]))
            time.sleep(0.5)
        title = self.evaluate("document.title")
        if not title.endswith("status 0"):
            raise RuntimeError(f"{url}: {title}; its console:\n" + "\n".join(self.console[-40:]))
        return json.loads(self.evaluate("document.getElementById('wumpo-report').textContent"))

    def save_image(self, element, path):
        source = self.evaluate(f"document.getElementById('{element}').src")
        prefix = "data:image/png;base64,"
        if not source or not source.startswith(prefix):
            raise RuntimeError(f"the page holds no picture {element}")
        png = base64.b64decode(source[len(prefix):])
        with open(path, "wb") as out:
            out.write(png)
        return png

    def close(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        self.process.wait(timeout=60)


def high_descriptor(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
    os.close(fd)
    return moved


def png_size(png):
    check(png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    return int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")


# Whether a PNG holds a picture rather than one colour (a canvas read after its frame was gone): its
# filtered scan lines hold a handful of byte values then, a drawn frame hundreds.
def has_picture(png):
    data, offset = b"", 8
    while offset < len(png):
        length = int.from_bytes(png[offset:offset + 4], "big")
        if png[offset + 4:offset + 8] == b"IDAT":
            data += png[offset + 8:offset + 8 + length]
        offset += 12 + length
    return len(set(zlib.decompress(data))) > 16


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def flow_replay():
    lines = open(os.path.join(HERE, "menus.replay")).read().splitlines()
    last = 0
    for line in open(TUTORIAL_REPLAY).read().splitlines()[5:]:  # past the header
        frame, event = line.split(" ", 1)
        last = int(frame) + TUTORIAL_START
        if event != "end":
            lines.append(f"{last} {event}")
    lines.append(f"{last + FRAMES_AFTER_WIN} end")
    return "\n".join(lines) + "\n"


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def canvas_size(browser):
    return tuple(browser.evaluate("[Module.canvas.width, Module.canvas.height]"))


# The page at density 2 resized on the main menu: the canvas is drawn in device pixels before and
# after, the report's layout is of the resized canvas with every button inside, and its last frame
# has no black band. Returns the report.
def resize_dense_page(browser, page, out):
    url = f"{page}?frames={RESIZED_RUN_FRAMES}&report"
    browser.set_page(*RESIZE_FROM, DENSITY)
    browser.call("Page.navigate", url=url)
    browser.wait_for_frames(url, RESIZE_AT_FRAME)
    before = canvas_size(browser)
    browser.set_page(*RESIZE_TO, DENSITY)
    report = browser.wait_for_end(url)
    after = canvas_size(browser)
    browser.save_image("wumpo-last-frame", os.path.join(out, "density-2-resized.png"))
    check(before == tuple(DENSITY * side for side in RESIZE_FROM), f"the canvas is {before} at density 2")
    resized = tuple(DENSITY * side for side in RESIZE_TO)
    check(after == resized, f"the resized canvas is {after} at density 2")
    window = report["window"]
    check((window["width"], window["height"]) == resized, f"the report's window is {window}")
    check(report["scenes"][-1]["scene"] == "XBWMainMenu", f"the run ended in {report['scenes'][-1]}")
    shown = [button for button in report["buttons"] if button["visible"]]
    check(len(shown) >= 3, f"buttons shown: {shown}")
    for button in shown:
        check(button["x"] >= -0.5 and button["y"] >= -0.5 and button["x"] + button["w"] <= resized[0] + 0.5
              and button["y"] + button["h"] <= resized[1] + 0.5, f"a button leaves the canvas: {button}")
    rows, columns = browser.evaluate(BLACK_LINES % "wumpo-last-frame")
    check(rows == 0 and columns == 0, f"the resized page has {rows} black rows and {columns} black columns")
    return report


# The same page tapped on "play" where the report has it, in CSS pixels: the tap reaches it.
def tap_dense_page(browser, page, layout):
    play = next(button for button in layout["buttons"] if button["id"] == "play")
    x = (play["x"] + play["w"] / 2) / DENSITY
    y = (play["y"] + play["h"] / 2) / DENSITY
    url = f"{page}?frames={TAPPED_RUN_FRAMES}&report"
    browser.set_page(*RESIZE_FROM, DENSITY)
    browser.call("Page.navigate", url=url)
    browser.wait_for_frames(url, RESIZE_AT_FRAME)
    browser.set_page(*RESIZE_TO, DENSITY)
    browser.wait_for_frames(url, TAP_AT_FRAME)
    browser.click(x, y)
    scenes = [entry["scene"] for entry in browser.wait_for_end(url)["scenes"]]
    check(scenes[-1] == "XBWLevelSelect", f"a tap on play at ({x}, {y}) led to {scenes}")


def main(build, out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="wumpo-web-") as scratch:
        site = os.path.join(scratch, "site")
        os.mkdir(site)
        for name in PAGE_FILES:
            os.symlink(os.path.abspath(os.path.join(build, name)), os.path.join(site, name))
        with open(os.path.join(site, "flow.replay"), "w") as replay:
            replay.write(flow_replay())
        server = serve(site)
        page = f"http://127.0.0.1:{server.server_address[1]}/wumpo.html"
        browser = Browser(os.path.join(scratch, "profile"))
        try:
            played = browser.run(f"{page}?replay=flow.replay&report&shot={FRAME_IN_LEVEL}")
            in_level = browser.save_image(f"wumpo-frame-{FRAME_IN_LEVEL}", os.path.join(out, "in-level.png"))
            last = browser.save_image("wumpo-last-frame", os.path.join(out, "last-frame.png"))
            reloaded = browser.run(f"{page}?frames=30&report")
            layout = resize_dense_page(browser, page, out)
            tap_dense_page(browser, page, layout)
        finally:
            browser.close()
            server.shutdown()

    scenes = [entry["scene"] for entry in played["scenes"]]
    check(scenes == ["XBWIntro", "XBWMainMenu", "XBWLevelSelect", "XBWStory", "XBWAssets", "XBWGame"],
          f"scenes reached: {scenes}")
    level = played["level"]
    check(level and level["outcome"] == "complete", f"the level did not end complete: {level}")
    check(level["blobsCollected"] == level["totalBlobs"], f"blobs left behind: {level}")
    stars = played["progress"]["ratings"][0]
    check(stars == level["stars"] and stars > 0, f"stars {level['stars']}, kept {stars}")
    check(png_size(in_level) == png_size(last) == (960, 640), "the pictures are not of the 960x640 canvas")
    check(has_picture(in_level) and has_picture(last), "a picture is of one colour")
    check(reloaded["progress"]["ratings"][0] == stars,
          f"after the reload the tutorial has {reloaded['progress']['ratings'][0]} stars, not {stars}")
    print(f"browser test: the tutorial won with {stars} stars, kept across a reload; at density 2 the page "
          f"resized to {RESIZE_TO[0]}x{RESIZE_TO[1]} keeps its buttons inside and no black band, and a tap "
          f"reaches play; pictures in {out}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        main(sys.argv[1], sys.argv[2])
    except (AssertionError, RuntimeError) as failure:
        sys.exit(f"browser test: FAILED: {failure}")
