#!/usr/bin/env python3
"""The web build's size and speed in headless Chromium as a phone on loopback, each figure beside
the desktop build's in the same run:

- first visit: bytes downloaded (compressed) to reach the title screen, and the time from the
  navigation to the title; the desktop's install (program and resources) and its start-up to
  the main screen (headless, so no window manager is timed);
- a cached visit (the service worker's copy): time to the title;
- a save point (a reward popup closed): writing the record, from its temporary file to the copy
  it starts, with the data folder's journal and without it (its entries not stored),
  alternating; the record's size in the browser and in the desktop's data folder;
- a steady 12 x 12 stage: main-thread milliseconds per frame; the desktop window's CPU per 60 Hz
  frame on a steady 12 x 12 stage (bench/window_cpu.sh's case, another level of that size);
- the wasm heap on that stage; the desktop's peak resident memory on it (headless).

    web_bench.py --site build/web --findlet build/release/findlet --backend ... --seed ...
"""

import argparse
import asyncio
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from browser import Phone, Site, wait_for_title

LEVEL = "text/level/level_12x12_1"
RECORD_FILE = "dQBzAGUAcgBfAGQAYQB0AGEA"
SAVES = 20
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def folder_bytes(path):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(path) for f in files)


def desktop_start_ms(findlet, runs=5):
    times = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            began = time.perf_counter()
            subprocess.run([findlet, "--headless", "--data-dir", data, "--script", "-"],
                           input="start\nquit\n", text=True, check=True, capture_output=True)
            times.append((time.perf_counter() - began) * 1000)
    return statistics.median(times)


def desktop_record_bytes(findlet):
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([findlet, "--headless", "--data-dir", data, "--script", "-"],
                       input="start\nwait 2\nquit\n", text=True, check=True, capture_output=True)
        return os.path.getsize(os.path.join(data, RECORD_FILE))


# Times each file a save point writes, from opening its temporary file to the copy it starts,
# and the journal's part of that; kept in saveTimes. The page's clock counts in steps of 0.1 ms,
# hence means of many saves.
SAVE_PROBES = """(() => {
  const storage = Module.findletStorage, open = FS.open, store = storage.store,
        copy = storage.copy;
  let began = null, journal = 0, file = null, size = 0;
  window.saveTimes = [];
  window.skipJournal = false;
  FS.open = function (path) {
    if (began === null && /\\.tmp\\d+$/.test(path)) { began = performance.now(); journal = 0; }
    return open.apply(this, arguments);
  };
  storage.store = function (name, bytes) {
    const at = performance.now();
    const kept = skipJournal ? 1 : store.apply(this, arguments);
    journal += performance.now() - at;
    file = name;
    size = bytes.length - bytes.indexOf(10) - 1; // the file's bytes follow the entry's first line
    return kept;
  };
  storage.copy = function () {
    copy.apply(this, arguments);
    if (began === null) return;
    saveTimes.push({ file, size, journal, total: performance.now() - began });
    began = null;
  };
  return true;
})()"""


def command(name, *args):
    """The page's call of a module's script command."""
    return (f"Module.ccall('findlet_probe_command', 'string', ['string', 'string'], "
            f"[{json.dumps(name)}, {json.dumps(json.dumps(args))}])")


async def save_figures(phone):
    """A reward popup closed by a tap, a save point, alternately with the journal and without it
    (its entries not stored): the record's timings of each kind, each with its size."""
    await phone.evaluate(SAVE_PROBES)
    times = {"journalled": [], "bare": []}
    for i in range(2 * SAVES):
        kind = "bare" if i % 2 else "journalled"
        # A new balance to save, then the popup whose closing saves it.
        await phone.evaluate(f"skipJournal = {'true' if i % 2 else 'false'}; "
                             f"{command('coins', str(1000 + i))}; {command('reward', 'coin', '1')}")
        count = await phone.evaluate("saveTimes.length")
        await phone.tap_button("PopupRewardAlert.OnOk")
        await phone.wait_for("the save", lambda: phone.evaluate(f"saveTimes.length > {count}"))
        await asyncio.sleep(0.2)  # its copy to IndexedDB lands before the next one
        saved = await phone.evaluate("saveTimes")
        times[kind] += [t for t in saved[count:] if t["file"] == RECORD_FILE]
    await phone.evaluate("skipJournal = false")
    return times


def desktop_peak_rss_mb(findlet):
    script = f"start\nwait 2\nlevel {LEVEL} 12\nwait 5\nquit\n"
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([findlet, "--headless", "--data-dir", data, "--script", "-"], input=script,
                       text=True, check=True, capture_output=True)
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024


def desktop_frame_ms(findlet):
    """The desktop window's CPU on a steady 12 x 12 stage (the window benchmark's case, with the
    renderer the game picks), as milliseconds per 60 Hz frame."""
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "cc")):
        return None
    out = subprocess.run(["bash", os.path.join(ROOT, "bench/window_cpu.sh"), findlet, "1", "4"],
                         env=dict(os.environ, CASES="^game auto 12x12-idle$"),
                         capture_output=True, text=True).stdout
    match = re.search(r"^game auto 12x12-idle\s+[0-9.]+\s+[0-9.]+\s+([0-9.]+)", out, re.M)
    return float(match.group(1)) / 100 * 1000 / 60 if match else None


async def navigate_to_title(phone, url):
    began = time.perf_counter()
    await phone.call("Page.navigate", {"url": url})
    await wait_for_title(phone)
    return (time.perf_counter() - began) * 1000


async def web_figures(args):
    site = Site(args.site, args.backend, args.seed)
    phone = await Phone().open(args.chromium)
    try:
        url = site.url + "?market=korea"
        phone.events.clear()
        first_ms = await navigate_to_title(phone, url)
        first_bytes = sum(e["params"]["encodedDataLength"] for e in phone.events
                          if e.get("method") == "Network.loadingFinished")
        await phone.evaluate("navigator.serviceWorker.ready.then(() => true)")
        await asyncio.sleep(2)  # the worker's cache fills from the revalidated downloads
        cached = [await navigate_to_title(phone, url) for _ in range(3)]
        saves = await save_figures(phone)
        error = await phone.evaluate(command("level", LEVEL, "12"))
        if error != "null":
            raise SystemExit(f"the 12 x 12 level did not open: {error}")
        await asyncio.sleep(3)
        await phone.evaluate("window.benchFrames = 0; (function count() { benchFrames++; "
                             "requestAnimationFrame(count); })(); true")
        before = await metrics(phone)
        await asyncio.sleep(5)
        after = await metrics(phone)
        frames = await phone.evaluate("benchFrames")
        frame_ms = (after["TaskDuration"] - before["TaskDuration"]) * 1000 / max(frames, 1)
        heap_mb = await phone.evaluate("Module.HEAPU8.length") / (1 << 20)
        return first_bytes, first_ms, statistics.median(cached), saves, frame_ms, frames, heap_mb
    finally:
        await phone.close()
        site.close()


async def metrics(phone):
    result = await phone.call("Performance.getMetrics")
    return {m["name"]: m["value"] for m in result["metrics"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("site", "findlet", "backend", "seed"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    findlet = os.path.abspath(args.findlet)
    first_bytes, first_ms, cached_ms, saves, frame_ms, frames, heap_mb = asyncio.run(
        web_figures(args))
    install = os.path.getsize(findlet) + folder_bytes(os.path.join(os.path.dirname(findlet),
                                                                   "resources"))
    start_ms = desktop_start_ms(findlet)
    window_ms = desktop_frame_ms(findlet)
    rss_mb = desktop_peak_rss_mb(findlet)
    record_bytes = desktop_record_bytes(findlet)
    journalled, bare = ([t["total"] for t in saves[k]] for k in ("journalled", "bare"))
    journal = [t["journal"] for t in saves["journalled"]]
    rows = [
        ("first visit, bytes to the title", f"{first_bytes / 1e6:.2f} MB (budget 6 MB)",
         f"install {install / 1e6:.1f} MB"),
        ("first visit, navigation to the title", f"{first_ms:.0f} ms (budget 2500 ms)",
         f"start-up {start_ms:.0f} ms"),
        ("cached visit, navigation to the title", f"{cached_ms:.0f} ms (budget 1000 ms)",
         f"start-up {start_ms:.0f} ms"),
        ("the player record", f"{saves['journalled'][-1]['size']:,} bytes (journal bound 1 MB)",
         f"{record_bytes:,} bytes"),
        ("12 x 12 stage, main thread per frame",
         f"{frame_ms:.2f} ms over {frames} frames (budget 4 ms)",
         f"window CPU {window_ms:.2f} ms a frame" if window_ms is not None
         else "window CPU not measured"),
        ("12 x 12 stage, memory", f"wasm heap {heap_mb:.0f} MB (budget 128 MB)",
         f"peak resident {rss_mb:.0f} MB"),
    ]
    print("== web (headless Chromium, phone 412 x 915 at 2.6, loopback) beside the desktop build")
    for name, web, desktop in rows:
        print(f"{name:40} web {web:38} desktop {desktop}")
    print(f"{'a save point writing the record':40} web {statistics.fmean(journalled):.2f} ms "
          f"with its journal (the journal {statistics.fmean(journal):.2f} ms), "
          f"{statistics.fmean(bare):.2f} ms without; means of {len(journalled)} and "
          f"{len(bare)} alternating saves, slowest {max(journalled):.2f} and {max(bare):.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
