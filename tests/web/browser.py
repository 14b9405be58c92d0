"""A phone's browser for the web build's tests and figures: Debian's Chromium, headless, driven
through the DevTools protocol, emulating a phone (412 x 915 CSS pixels, pixel ratio 2.6, touch),
with the site served on loopback and the local backend beside it."""

import asyncio
import base64
import json
import os
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import urllib.request

import websockets

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.6, "mobile": True}
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class Failure(Exception):
    pass


def start(command, pattern, timeout=20):
    """Starts a program and waits for the first line of its output matching pattern."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True)
    loop_until = asyncio.get_event_loop().time() + timeout
    for line in process.stdout:
        match = re.search(pattern, line)
        if match:
            return process, match
        if asyncio.get_event_loop().time() > loop_until:
            break
    process.kill()
    raise Failure(f"{command[0]} did not start ({pattern!r} never came)")


def load_seed(root, key, seed):
    """Each top-level member of the seed tree replaces that node, through the admin key."""
    with open(seed, "rb") as f:
        body = f.read()
    request = urllib.request.Request(root + ".json", data=body, method="PATCH",
                                     headers={"Authorization": "Bearer " + key,
                                              "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=20) as reply:
        if reply.status != 200:
            raise Failure(f"the backend refused the seed: {reply.status}")


class Site:
    """The site served on loopback with the local backend answering its origin."""

    def __init__(self, site, backend, seed):
        self.folder = site
        self.data = tempfile.mkdtemp(prefix="findlet-web-backend-")
        self.server, match = start([sys.executable, os.path.join(ROOT, "tools/web/serve.py"), site],
                                   r"serving on (\S+)")
        self.url = match.group(1)
        origin = self.url.rstrip("/")
        key_file = os.path.join(self.data, "admin-key")
        key = secrets.token_hex(24)
        with open(os.open(key_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(key)
        self.backend, match = start([backend, "--port", "0", "--data", self.data + "/tree.sqlite",
                                     "--admin-key-file", key_file, "--allow-origin", origin],
                                    r"listening on (\S+)")
        root = match.group(1)
        load_seed(root, key, seed)
        with open(os.path.join(site, "settings.json"), "w") as f:
            json.dump({"backend": {"databaseUrl": root, "authUrl": root,
                                   "apiKey": "local-development", "analyticsUrl": root + "collect"}},
                      f)

    def close(self):
        for p in (self.server, self.backend):
            p.kill()
            p.wait()
        shutil.rmtree(self.data, ignore_errors=True)


class Phone:
    """One Chromium with one page, emulating the phone."""

    async def open(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="findlet-chromium-")
        command = [chromium, "--headless=new", "--remote-debugging-port=0",
                   "--user-data-dir=" + self.profile, "--use-angle=swiftshader",
                   "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic",
                   "--autoplay-policy=user-gesture-required", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
        self.process, match = start(command, r"DevTools listening on (ws://\S+)", timeout=30)
        self.ws = await websockets.connect(match.group(1), max_size=1 << 28)
        self.next_id = 0
        self.waiting = {}
        self.events = []
        self.reader = asyncio.ensure_future(self._read())
        target = await self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = await self.call("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Performance"):
            await self.call(domain + ".enable")
        await self.call("Emulation.setDeviceMetricsOverride", PHONE)
        await self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return self

    async def _read(self):
        async for text in self.ws:
            message = json.loads(text)
            if "id" in message and message["id"] in self.waiting:
                self.waiting.pop(message["id"]).set_result(message)
            else:
                self.events.append(message)

    async def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        future = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = future
        await self.ws.send(json.dumps(message))
        answer = await asyncio.wait_for(future, 60)
        if "error" in answer:
            raise Failure(f"{method}: {answer['error']}")
        return answer.get("result", {})

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", {"expression": expression,
                                                      "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    async def probe(self, kind, name):
        """The game's answer to a probe (print, static, button), or None."""
        text = await self.evaluate(
            f"window.Module && Module.calledRun ? Module.ccall('findlet_probe_{kind}', 'string', "
            f"['string'], [{json.dumps(name)}]) : 'null'")
        return json.loads(text)

    async def record(self):
        text = await self.evaluate("Module.ccall('findlet_probe_record', 'string', [], [])")
        return json.loads(text)

    async def wait_for(self, what, check, seconds=60):
        deadline = asyncio.get_event_loop().time() + seconds
        while asyncio.get_event_loop().time() < deadline:
            try:
                value = await check()
            except Failure:
                value = None
            if value:
                return value
            await asyncio.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    async def touch(self, kind, points):
        await self.call("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in
                                          enumerate(points)]})

    async def tap(self, x, y):
        await self.touch("touchStart", [(x, y)])
        await asyncio.sleep(0.05)
        await self.touch("touchEnd", [])
        await asyncio.sleep(0.05)

    async def tap_button(self, handler):
        at = await self.wait_for(f"a button wired to {handler}",
                                 lambda: self.probe("button", handler), 30)
        await self.tap(at["x"], at["y"])

    async def drag(self, points):
        await self.touch("touchStart", [points[0]])
        for p in points[1:]:
            await asyncio.sleep(0.03)
            await self.touch("touchMove", [p])
        await asyncio.sleep(0.03)
        await self.touch("touchEnd", [])
        await asyncio.sleep(0.05)

    async def screenshot(self, path):
        shot = await self.call("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def close(self):
        if self.process.poll() is not None:
            return
        self.reader.cancel()
        await self.ws.close()
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


async def wait_for_title(phone):
    return await phone.wait_for("the title screen",
                                lambda: phone.probe("button", "MetaGame.UIController.OnPlay"))


def level_file(resources, market, stage_name):
    folder = {"global": "level_en", "japan": "level_ja"}.get(market, "level")
    with open(os.path.join(resources, "text", folder, f"level_{stage_name}.json")) as f:
        return json.load(f)


async def word_paths(phone, level):
    """Each word's cells on the page, in CSS pixels, from the level file's placements."""
    grid = await phone.wait_for("the letter grid",
                                lambda: phone.probe("print", "grid"))
    scale = await phone.evaluate("Module._findlet_probe_css_per_unit()")
    origin, size = grid["cell"]["origin"], grid["cell"]["size"]
    paths = []
    for p in level["wordPlacements"]:
        letters = len(p["word"].replace(" ", ""))
        cells = [(p["row"] + i * p["v"], p["col"] + i * p["h"]) for i in range(letters)]
        paths.append([((origin[0] + c * size) * scale, (origin[1] + r * size) * scale)
                      for r, c in cells])
    return paths
