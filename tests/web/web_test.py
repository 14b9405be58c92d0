#!/usr/bin/env python3
"""The web build played in a phone's browser: the title appears, a stage is played by touch to
the stage-clear dialog, the coins rise, the back button closes a dialog and stays on the page, a
reload right after the save keeps the record though IndexedDB's copy never landed, and with the
network cut a reload still starts the game; a start whose journal holds unreadable entries
skips them; with a screenshot of the title and of a stage mid-play in each market.

    web_test.py --site build/web --resources DIR --backend findlet-backend --seed seed.json
                --shots DIR [--chromium chromium]
"""

import argparse
import asyncio
import json
import os
import shutil
import sys

from browser import Failure, Phone, Site, level_file, wait_for_title, word_paths

MARKETS = ("global", "korea", "japan")
JOURNAL = "findlet.journal:"
RECORD_FILE = "dQBzAGUAcgBfAGQAYQB0AGEA"
# Journal entries (by file name) that the start must skip.
UNREADABLE = {
    RECORD_FILE: "v1 file 9999\nAAAA",  # cut off
    "../outside": "v1 file 1\nx",  # names no file of the data folder
    "notes": "v1 file 1\n\u0100",  # holds a character that is no byte
    "old": "v0 12 bytes",  # of no format this game writes
}


async def popups(phone):
    return (await phone.probe("print", "popups"))["popups"]


async def start_stage(phone, resources, market):
    await phone.tap_button("MetaGame.UIController.OnPlay")
    name = await phone.wait_for("the stage to start",
                                lambda: phone.probe("static", "LXUser.StageName"))
    return await word_paths(phone, level_file(resources, market, name))


async def play_stage_to_clear(phone, args, checks):
    cash_before = await phone.probe("static", "LXUser.Cash")
    paths = await start_stage(phone, args.resources, "global")
    for i, path in enumerate(paths):
        await phone.drag(path)
        if i == 0:
            await asyncio.sleep(0.5)
            await phone.screenshot(os.path.join(args.shots, "ingame_global.png"))
    found = await phone.wait_for("every word found", lambda: phone.probe("print", "grid"))
    checks.expect(len(found["found"]) == len(paths),
                  f"touch drags found {len(found['found'])} of {len(paths)} words")
    stack = await phone.wait_for("the stage-clear dialog", lambda: popups_with(phone, "Clear"))
    checks.expect(any("Clear" in p for p in stack), f"the stage-clear dialog shows ({stack})")
    cash = await phone.wait_for("the coins to rise", lambda: risen(phone, cash_before), 15)
    checks.expect(cash > cash_before, f"coins rose from {cash_before} to {cash}")


async def popups_with(phone, word):
    stack = await popups(phone)
    return stack if any(word in p for p in stack) else None


async def risen(phone, before):
    cash = await phone.probe("static", "LXUser.Cash")
    return cash if cash is not None and cash > before else None


class Checks:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def expect(self, ok, what):
        print(("ok: " if ok else "FAILED: ") + what, flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


async def run(args):
    checks = Checks()
    site = Site(args.site, args.backend, args.seed)
    phone = await Phone().open(args.chromium)
    try:
        await phone.call("Page.navigate", {"url": site.url + "?market=global"})
        await wait_for_title(phone)
        await asyncio.sleep(1)
        await phone.screenshot(os.path.join(args.shots, "title_global.png"))
        checks.expect(True, "the title appears")

        # From here IndexedDB's copies never land: the journal alone keeps the saves.
        await phone.evaluate("Module.FS.syncfs = function () {}; true")
        await play_stage_to_clear(phone, args, checks)

        # The back button closes the dialog and the page stays.
        page = await phone.evaluate("location.href")
        before = len(await popups(phone))
        await phone.evaluate("history.back()")
        await phone.wait_for("the dialog to close",
                             lambda: fewer_popups(phone, before), 10)
        checks.expect(await phone.evaluate("location.href") == page,
                      "back closed the top dialog and stayed on the page")

        held = await phone.evaluate(f"localStorage.getItem('{JOURNAL + RECORD_FILE}') !== null")
        checks.expect(held, "the saved record is in the journal")
        record = await phone.record()
        await phone.call("Page.reload")
        await asyncio.sleep(0.5)
        await wait_for_title(phone)
        after = await phone.record()
        # Every start stamps the time of its inbox fetch; nothing else may change.
        changed = sorted(k for k in set(record) | set(after)
                         if k != "lst_msg_tm" and record.get(k) != after.get(k))
        checks.expect(not changed, "the record after a reload whose IndexedDB copy never landed "
                      "is the one before it" + (f" (changed: {changed})" if changed else ""))
        await phone.wait_for("the journal to empty once IndexedDB's copy landed",
                             lambda: journal_empty(phone), 20)
        checks.expect(True, "the journal empties once IndexedDB's copy landed")

        for market in ("korea", "japan"):
            await phone.call("Page.navigate", {"url": f"{site.url}?market={market}"})
            await asyncio.sleep(0.5)
            await wait_for_title(phone)
            await asyncio.sleep(1)
            await phone.screenshot(os.path.join(args.shots, f"title_{market}.png"))
            paths = await start_stage(phone, args.resources, market)
            await phone.drag(paths[0])
            await asyncio.sleep(0.8)
            await phone.screenshot(os.path.join(args.shots, f"ingame_{market}.png"))
            checks.expect(bool(paths), f"a stage of the {market} market is on")

        # With the network cut the service worker starts the game.
        await phone.call("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        await phone.call("Page.navigate", {"url": site.url + "?market=global"})
        await asyncio.sleep(0.5)
        await wait_for_title(phone)
        checks.expect(True, "offline, a reload starts the game")
        await phone.close()

        # A player's first visit alone must leave what the next start needs offline. Its
        # journal holds only entries that no save writes, each skipped.
        phone = await Phone().open(args.chromium)
        await phone.call("Page.navigate", {"url": site.url + "icon-192.png"})
        await phone.wait_for("the site's origin", lambda: phone.evaluate(
            "".join(f"localStorage.setItem({json.dumps(JOURNAL + name)}, {json.dumps(value)});"
                    for name, value in UNREADABLE.items()) + "true"))
        await phone.call("Page.navigate", {"url": site.url + "?market=japan"})
        await wait_for_title(phone)
        skipped = await phone.wait_for("the skipped entries in the game's log",
                                       lambda: logged_skips(phone, len(UNREADABLE)), 10)
        checks.expect(skipped == len(UNREADABLE) and (await phone.record())["cash"] > 0,
                      f"a journal of {skipped} unreadable entries is skipped and the game starts "
                      "a new player")
        await phone.wait_for("the first visit's levels in the cache", lambda: phone.evaluate(
            "caches.keys().then((names) => names.length && caches.open(names[0]))"
            ".then((cache) => cache && cache.match('levels-japan.data')).then((hit) => !!hit)"))
        await phone.call("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        await phone.call("Page.reload")
        await asyncio.sleep(0.5)
        await wait_for_title(phone)
        checks.expect(True, "offline, the start after a first visit plays")
    except Failure as e:
        checks.expect(False, str(e))
    finally:
        await phone.close()
        site.close()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


async def journal_empty(phone):
    return await phone.evaluate(
        f"Object.keys(localStorage).every((k) => !k.startsWith('{JOURNAL}'))")


async def logged_skips(phone, expected):
    """How many unreadable journal entries the game's log reported, once they are all there."""
    lines = [str(a.get("value")) for e in phone.events
             if e.get("method") == "Runtime.consoleAPICalled" for a in e["params"]["args"]]
    count = sum(1 for line in lines if "findlet: error:" in line and "was skipped" in line)
    return count if count >= expected else None


async def fewer_popups(phone, count):
    return len(await popups(phone)) < count


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("site", "resources", "backend", "seed", "shots"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return asyncio.run(run(args))


if __name__ == "__main__":
    sys.exit(main())
