"""The operators' page in headless Chromium against a server filled with a known set of
events: the totals in the plots' data equal the known totals, and texts from devices that hold
markup show as text. Screenshots of a desktop's and a phone's screen are left in WORKDIR.

    page_test.py BACKEND WORKDIR [CHROMIUM]
"""

import asyncio
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import websockets

BACKEND, WORK = sys.argv[1], sys.argv[2]
CHROMIUM = sys.argv[3] if len(sys.argv) > 3 else shutil.which("chromium") or "chromium"

HOSTILE_ERROR = "<img src=x onerror=\"document.title='owned'\">NullReference"
HOSTILE_STACK = "<script>document.title='owned'</script>\nat Findlet.Main()"
HOSTILE_SOURCE = "<b>bold</b>"
HOSTILE_REWARD = "<svg onload=\"document.title='owned'\"></svg>Winter"

DAY1, DAY2 = "2026-12-23 10:00:00", "2026-12-24 10:00:00"


def event(name, time_text, **params):
    return {"name": name, "params": params, "time": time_text}


def cash(kind, value, time_text):
    key = "virtual_currency_name" if kind == "earn" else "item_name"
    return event(kind + "_virtual_currency", time_text, **{key: "CASH", "value": value})


# Three devices over two days. What the plots must show is written out beside it.
BATCHES = [
    ("d1", [event("stage_result_start", DAY1, stage="4x4_1"),
            event("stage_result_success", DAY1, stage="4x4_1"),
            event("bonus_mission_clear", DAY1, stage="4x4e1"),
            event("coin_get_acquire_clear", DAY1), cash("earn", 30, DAY1),
            event("ex_reward_stageclear", DAY1)]),
    ("d2", [event("stage_result_start", DAY1, stage="4x4_2"),
            event("stage_result_success", DAY1, stage="4x4_2"),
            event("coin_get_acquire_clear", DAY1), cash("earn", 40, DAY1),
            event("stage_result_start", DAY1, stage="8x8_1")]),
    ("d1", [event("stage_result_start", DAY2, stage="8x8_2"),
            event("stage_result_success", DAY2, stage="8x8_2"),
            event("coin_get_acquire_ads", DAY2), cash("earn", 60, DAY2),
            event("ex_reward_daily_bonus", DAY2)]),
    ("d2", [event("item_hint_purchase", DAY2, stage="8x8_2"), cash("spend", 25, DAY2),
            event("ex_reward_stageclear", DAY2)]),
    ("d3", [event("stage_result_start", DAY2, stage="4x4_1"),
            event("coin_get_acquire_ads_shop", DAY2), cash("earn", 20, DAY2),
            event("coin_get_acquire_" + HOSTILE_SOURCE, DAY2), cash("earn", 7, DAY2)]),
]
EXPECTED = {
    "active": {"labels": ["2026-12-23", "2026-12-24"], "devices": [2, 3]},
    "funnel": {"4×4": [3, 2, 1], "8×8": [2, 1, 0]},
    "earned": {"clear": [70, 0], "ads": [0, 60], "ads_shop": [0, 20], HOSTILE_SOURCE: [0, 7]},
    "spent": {"hint": [0, 25]},
    "videos": {"daily_bonus": 1, "shop": 1, "stageclear": 2},
}


def post(url, body, key=None, method="POST"):
    request = urllib.request.Request(url, data=json.dumps(body).encode(), method=method,
                                     headers={"Content-Type": "application/json"})
    if key:
        request.add_header("Authorization", "Bearer " + key)
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.read()


def start_backend(work):
    key = base64.b16encode(os.urandom(16)).decode().lower()
    key_file = os.path.join(work, "admin.key")
    with open(os.open(key_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as out:
        out.write(key + "\n")
    server = subprocess.Popen([BACKEND, "--port", "0", "--data", os.path.join(work, "tree.sqlite"),
                               "--admin-key-file", key_file],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first = server.stdout.readline().strip()
    if not first.startswith("listening on "):
        server.kill()
        sys.exit("the local backend did not start")
    return server, first[len("listening on "):], key


def fill(root, key):
    for device, events in BATCHES:
        post(root + "collect", {"device": device, "user_properties": {}, "events": events})
    report = {"text": "Exception Occured : aos v1.0.0 Findlet",
              "attachments": [{"color": "ff5040", "title": "Exception type", "text": HOSTILE_ERROR},
                              {"color": "50ff40", "title": "Callstack", "text": HOSTILE_STACK}]}
    for _ in range(3):
        post(root + "webhook", report)
    post(root + "admin/api/connect_rewards",
         {"id": "winter", "text": HOSTILE_REWARD, "coins": 100, "end": "2099-01-01 00:00:00"}, key)
    post(root + "users/d1.json?auth=" + key,
         {"cash": 5, "last_played_tm": "2026-12-24 10:00:00", "c_v": "<i>1.0.0</i>"}, method="PUT")


class Browser:
    """A small DevTools-protocol client: one page, commands answered in order."""

    def __init__(self, socket):
        self.socket, self.next_id, self.console = socket, 0, []

    async def send(self, method, **params):
        self.next_id += 1
        await self.socket.send(json.dumps({"id": self.next_id, "method": method,
                                           "params": params}))
        while True:
            message = json.loads(await self.socket.recv())
            if message.get("method") in ("Runtime.consoleAPICalled", "Log.entryAdded",
                                         "Runtime.exceptionThrown"):
                self.console.append(message)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(method + ": " + json.dumps(message["error"]))
                return message["result"]

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                                 awaitPromise=True)
        return result["result"].get("value")

    async def wait_for(self, expression, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = await self.evaluate(expression)
            if value:
                return value
            await asyncio.sleep(0.1)
        raise RuntimeError("timed out waiting for " + expression)

    async def screenshot(self, path, width, height, scale, mobile):
        await self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=scale, mobile=mobile)
        await self.evaluate("window.dispatchEvent(new Event('resize'))")
        await asyncio.sleep(0.5)
        overflow = await self.evaluate(
            "document.documentElement.scrollWidth - document.documentElement.clientWidth")
        shot = await self.send("Page.captureScreenshot", format="png", captureBeyondViewport=True)
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))
        return overflow


def start_chromium(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--remote-debugging-port=0", "about:blank"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")  # Chromium will not start as root without it
    browser = subprocess.Popen([CHROMIUM] + flags, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
        if time.monotonic() > deadline or browser.poll() is not None:
            browser.kill()
            sys.exit("Chromium did not start")
        time.sleep(0.1)
    port = open(port_file).read().split()[0]
    for _ in range(50):
        try:
            with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port) as answer:
                pages = [t for t in json.loads(answer.read()) if t["type"] == "page"]
            if pages:
                return browser, pages[0]["webSocketDebuggerUrl"]
        except urllib.error.URLError:
            pass
        time.sleep(0.1)
    browser.kill()
    sys.exit("Chromium has no page")


def check(failures, condition, what):
    if not condition:
        failures.append(what)


async def drive(url, root, key):
    failures = []
    async with websockets.connect(url, max_size=64 << 20) as socket:
        page = Browser(socket)
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            await page.send(domain)
        await page.send("Emulation.setDeviceMetricsOverride", width=1280, height=1000,
                        deviceScaleFactor=1, mobile=False)

        # Without the key the page is refused, and so is its data.
        await page.send("Page.navigate", url=root + "admin/")
        await page.wait_for("document.readyState === 'complete'")
        refused = await page.evaluate("document.body.innerText")
        check(failures, "Permission denied" in refused, "the page opened without the key")

        page.console.clear()  # what the refusal's page logged is not the page's
        await page.send("Page.navigate", url=root + "admin/?auth=" + key)
        loaded = await page.wait_for("document.body && document.body.dataset.loaded")
        check(failures, loaded == "yes", "the page did not load its numbers: " +
              str(await page.evaluate("document.getElementById('status').textContent")))
        check(failures, "auth=" not in await page.evaluate("location.href"),
              "the key stayed in the page's address")

        plots = await page.evaluate("""JSON.stringify(Object.fromEntries(
            Object.entries(window.adminPlots).map(([name, plot]) => [name, {
                labels: plot.axes[0].values(plot, plot.data[0]),
                series: plot.series.slice(1).map(s => s.label),
                data: plot.data.slice(1)}])))""")
        plots = json.loads(plots)
        active = plots["active"]
        check(failures, active["labels"] == EXPECTED["active"]["labels"] and
              active["data"][0] == EXPECTED["active"]["devices"], "devices per day: %s" % active)
        funnel = plots["funnel"]
        for grid, counts in EXPECTED["funnel"].items():
            at = funnel["labels"].index(grid)
            got = [series[at] for series in funnel["data"]]
            check(failures, got == counts, "funnel %s: %s, not %s" % (grid, got, counts))
        for name in ("earned", "spent"):
            got = {label.rsplit(" (", 1)[0]: values
                   for label, values in zip(plots[name]["series"], plots[name]["data"])}
            check(failures, got == EXPECTED[name], "coins %s: %s" % (name, got))
        videos = dict(zip(plots["videos"]["labels"], plots["videos"]["data"][0]))
        check(failures, videos == EXPECTED["videos"], "videos: %s" % videos)

        # Device texts show as text: nothing they hold became an element, nothing ran.
        markup = await page.evaluate("""document.querySelectorAll(
            'main img, main script, main svg, main b, main i').length""")
        check(failures, markup == 0, "%d elements came from device texts" % markup)
        check(failures, await page.evaluate("document.title") == "Findlet operations",
              "a device text ran script")
        texts = await page.evaluate("document.querySelector('main').innerText")
        for text in (HOSTILE_ERROR, HOSTILE_REWARD, "<i>1.0.0</i>", HOSTILE_SOURCE):
            check(failures, text in texts or text in json.dumps(plots),
                  "the text %r is not shown as it is" % text)
        count = await page.evaluate("document.querySelector('#errors tbody td').textContent")
        check(failures, count == "3", "the error group counts %s, not 3" % count)

        errors = [m for m in page.console if m.get("method") == "Runtime.exceptionThrown" or
                  m.get("params", {}).get("entry", {}).get("level") == "error" and
                  # asked for by the browser on the refusal's page, which has no icon
                  not m["params"]["entry"].get("url", "").endswith("/favicon.ico")]
        check(failures, not errors, "the page logged errors: %s" % errors)

        # Readable on both: nothing wider than the screen (tables scroll inside their cards).
        for name, size in (("desktop", (1280, 1000, 1, False)), ("phone", (390, 844, 2, True))):
            overflow = await page.screenshot(os.path.join(WORK, "admin-%s.png" % name), *size)
            check(failures, overflow <= 0, "the page is %dpx wider than a %s" % (overflow, name))
    return failures


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    server, root, key = start_backend(WORK)
    profile = tempfile.mkdtemp(prefix="findlet-page-test-")
    browser = None
    try:
        fill(root, key)
        browser, url = start_chromium(profile)
        failures = asyncio.run(drive(url, root, key))
    finally:
        if browser:
            browser.terminate()
            browser.wait(10)
        server.terminate()
        server.wait(10)
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("the page shows the known totals, device texts as text; screenshots in " + WORK)


main()
