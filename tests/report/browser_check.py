#!/usr/bin/python3
"""Opens a report in headless Chromium with the network off and checks it as a reader would.

Usage: browser_check.py CHROMIUM REPORT.html SCREENSHOT.png

Chromium is driven through its DevTools protocol over a pipe (fds 3 and 4),
so no port is opened; as root it runs in a network namespace of its own
(unshare --net), and the page is also put offline through the protocol, so
a request anywhere but the file itself fails the check. It checks: no
console error or exception, every section there, every figure's SVG drawn
with a size, a click on a header sorts its table, a click on a class in a
figure marks that genotype's row and shows its line of descent, the page
prints on A4. It keeps a screenshot of the page. Exits 0 when all hold, else 1 with what failed.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SECTIONS = ["run", "abundance", "muller", "diversity", "phylogeny", "trace",
            "top-genotypes", "lineage", "metrics"]
DEADLINE = 90  # seconds for the whole check


class Browser:
    def __init__(self, chromium, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe",
                "--window-size=1200,900"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
            if shutil.which("unshare"):
                args = ["unshare", "--net"] + args

        def plumb():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=plumb,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        self.session = None

    def read_message(self):
        while b"\0" not in self.buffer:
            if time.monotonic() > self.deadline:
                raise RuntimeError("Chromium did not answer in time")
            chunk = os.read(self.from_child, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method):
        for i, e in enumerate(self.events):
            if e.get("method") == method:
                return self.events.pop(i)
        while True:
            e = self.read_message()
            if e.get("method") == method:
                return e
            self.events.append(e)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


# A point inside a linked shape of a figure, in the page's coordinates, and
# the genotype it links to: a grid over the shape's box, tried with
# isPointInFill/isPointInStroke and confirmed by elementFromPoint, so the
# click lands on that shape and not on one drawn over it.
FIND_CLASS = r"""
(() => {
  for (const path of document.querySelectorAll('figure.plot svg a path.link')) {
    const a = path.closest('a');
    const box = path.getBBox();
    const matrix = path.getScreenCTM();
    for (let i = 1; i < 12; i++) {
      for (let j = 1; j < 12; j++) {
        const p = new DOMPoint(box.x + box.width * i / 12, box.y + box.height * j / 12);
        const inside = path.getAttribute('fill') === 'none' ? path.isPointInStroke(p)
                                                            : path.isPointInFill(p);
        if (!inside) continue;
        const s = p.matrixTransform(matrix);
        if (s.x < 0 || s.y < 0 || s.x >= innerWidth || s.y >= innerHeight) continue;
        const hit = document.elementFromPoint(s.x, s.y);
        if (hit && hit.closest('a') === a) {
          return {x: s.x, y: s.y, href: a.getAttribute('href')};
        }
      }
    }
  }
  return null;
})()
"""


def check(chromium, report, screenshot):
    failures = []
    profile = tempfile.mkdtemp(prefix="quorin-chromium-")
    browser = Browser(chromium, profile)
    browser.deadline = time.monotonic() + DEADLINE
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = browser.call("Target.attachToTarget",
                                {"targetId": target["targetId"], "flatten": True}, session=False)
        browser.session = attached["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.call(domain + ".enable")
        browser.call("Network.emulateNetworkConditions",
                     {"offline": True, "latency": 0, "downloadThroughput": -1,
                      "uploadThroughput": -1})
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1200, "height": 900, "deviceScaleFactor": 1, "mobile": False})
        browser.call("Page.navigate", {"url": "file://" + os.path.abspath(report)})
        browser.wait_event("Page.loadEventFired")

        for e in browser.events:
            method = e.get("method")
            params = e.get("params", {})
            if method == "Runtime.exceptionThrown":
                failures.append("exception: " + json.dumps(params["exceptionDetails"])[:300])
            elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                failures.append("console error: " + json.dumps(params.get("args"))[:300])
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                failures.append("log error: " + params["entry"].get("text", "")[:300])
            elif method == "Network.requestWillBeSent":
                url = params["request"]["url"]
                if not (url.startswith("file://") or url.startswith("data:")):
                    failures.append("the page asked for " + url)

        missing = browser.evaluate(
            "%s.filter(id => !document.querySelector('section#' + id + ' h2'))" %
            json.dumps(SECTIONS))
        if missing:
            failures.append("sections missing: " + ", ".join(missing))
        sizes = browser.evaluate("""[...document.querySelectorAll('figure.plot svg')].map(s => {
            const r = s.getBoundingClientRect();
            return [s.closest('section').id, r.width, r.height];
        })""")
        drawn = [s for s, w, h in sizes if w > 0 and h > 0]
        for section in ["abundance", "muller", "diversity", "phylogeny", "trace"]:
            if section not in drawn:
                failures.append("no figure drawn in " + section + ": " + json.dumps(sizes))

        # A header click sorts its table, up, then down on a second click.
        column = """(() => {
            const t = document.getElementById('genotypes');
            const i = [...t.tHead.rows[0].cells].findIndex(c => c.textContent.startsWith('peak'));
            return [...t.tBodies[0].rows].map(r => parseFloat(r.cells[i].textContent));
        })()"""
        button = "document.querySelector('#genotypes th:nth-child(2) button')"
        for click, expect in ((1, sorted), (2, lambda v: sorted(v, reverse=True))):
            box = browser.evaluate(
                "(() => { const b = %s; b.scrollIntoView({block: 'center'});"
                " const r = b.getBoundingClientRect();"
                " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % button)
            mouse_click(browser, box[0], box[1])
            values = browser.evaluate(column)
            if values != expect(values) or len(values) < 2:
                failures.append("click %d on the peak header did not sort: %s" %
                                (click, values[:10]))

        # A click on a class in a figure marks its row and shows its line.
        browser.evaluate("document.getElementById('abundance').scrollIntoView()")
        point = browser.evaluate(FIND_CLASS)
        if not point:
            failures.append("no linked class found to click in a figure")
        else:
            mouse_click(browser, point["x"], point["y"])
            genotype = point["href"][len("#genotypes-"):]
            chosen = browser.evaluate("""(() => {
                const rows = [...document.querySelectorAll('tr.chosen')].map(r => r.id);
                const panel = document.getElementById('chosen');
                const r = document.querySelector('tr.chosen');
                const b = r ? r.getBoundingClientRect() : null;
                return {rows, panel: panel.hidden ? null : panel.textContent,
                        visible: b !== null && b.bottom > 0 && b.top < innerHeight};
            })()""")
            if chosen["rows"] != ["genotypes-" + genotype]:
                failures.append("a click on %s marked rows %s" % (genotype, chosen["rows"]))
            if not chosen["visible"]:
                failures.append("the row of %s was not brought into view" % genotype)
            if not chosen["panel"] or "line of descent: " + genotype not in chosen["panel"]:
                failures.append("no line of descent shown for %s: %s" % (genotype, chosen["panel"]))

        # Printed, the page takes its A4 size.
        pdf = base64.b64decode(browser.call("Page.printToPDF", {"preferCSSPageSize": True})["data"])
        boxes = set(re.findall(rb"/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]", pdf))
        a4 = all(abs(float(w) - 595.3) < 1.5 and abs(float(h) - 841.9) < 1.5 for w, h in boxes)
        if not boxes or not a4:
            failures.append("printed pages are not A4: %s" % sorted(boxes))

        browser.evaluate("window.scrollTo(0, 0)")
        height = browser.evaluate("document.documentElement.scrollHeight")
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1200, "height": min(int(height), 3000), "deviceScaleFactor": 1,
                      "mobile": False})
        shot = browser.call("Page.captureScreenshot", {"format": "png"})
        with open(screenshot, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    return failures


def mouse_click(browser, x, y):
    for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent",
                     {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    failures = check(*sys.argv[1:])
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
