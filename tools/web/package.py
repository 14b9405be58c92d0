#!/usr/bin/env python3
"""Lays out the web build's site: the page, the wasm, the resources packed for the browser.

    package.py --resources DIR --wasm DIR --page DIR --content DIR --out DIR

The resources go into one package of what every market needs (fonts cut down to the glyphs
that the texts, the word lists and the level files use; sound as Ogg Vorbis) and one package
of level files per market, so a first visit downloads one market's levels, not all three;
pictures recompressed losslessly.
Every file is also written gzip-compressed beside itself for the server to send.
"""

import argparse
import glob
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# The folder of level files each market plays (a build without a market plays Korea's).
MARKET_LEVELS = {"korea": "text/level", "global": "text/level_en", "japan": "text/level_ja"}
ICON_ART = "ingame/mascot_happy_0.svg"
# The CJK collections are most of the download: the page draws CJK bold with the regular face
# (the game links the one name to the other when it starts).
LEFT_OUT_FONTS = {"NotoSansCJK-Bold.ttc"}
# libthai's word dictionary, from the machine's libthai-data package.
THAI_DICTIONARY = "/usr/share/libthai/thbrk.tri"
BACKGROUND = "#FFF3E3"


def characters(content, resources):
    """Every character a text of the game can show."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("\u00a0\u2026\u2013\u2014\u2018\u2019\u201c\u201d\u00b7\u00d7\u2022")
    sources = glob.glob(os.path.join(content, "statics", "**", "*.json"), recursive=True)
    sources += glob.glob(os.path.join(content, "scenes", "**", "*.json"), recursive=True)
    sources += glob.glob(os.path.join(content, "words", "*.txt"))
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    for folder in MARKET_LEVELS.values():
        for path in glob.glob(os.path.join(resources, folder, "*.json")):
            with open(path, encoding="utf-8") as f:
                chars.update(f.read())
    return "".join(sorted(c for c in chars if c.isprintable() or c == "\u00a0"))


def subset_font(source, target, text):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    if source.endswith(".ttc"):
        # The faces keep their places in the collection, which the game opens by index.
        collection = TTCollection(source)
        for font in collection.fonts:
            subsetter.subset(font)
        collection.save(target)
    else:
        font = TTFont(source)
        subsetter.subset(font)
        font.save(target)


def stage_resources(resources, content, stage):
    core = os.path.join(stage, "core")
    os.makedirs(core)
    level_folders = set(MARKET_LEVELS.values())
    for entry in sorted(os.listdir(resources)):
        source = os.path.join(resources, entry)
        if entry == "text":
            for sub in sorted(os.listdir(source)):
                if f"text/{sub}" not in level_folders:
                    shutil.copytree(os.path.join(source, sub), os.path.join(core, "text", sub))
        elif entry in ("fonts", "sound"):
            continue
        elif os.path.isdir(source):
            shutil.copytree(source, os.path.join(core, entry))
        else:
            shutil.copy(source, os.path.join(core, entry))
    text = characters(content, resources)
    os.makedirs(os.path.join(core, "fonts"))
    for font in sorted(set(os.listdir(os.path.join(resources, "fonts"))) - LEFT_OUT_FONTS):
        subset_font(os.path.join(resources, "fonts", font), os.path.join(core, "fonts", font), text)
    for wav in sorted(glob.glob(os.path.join(resources, "sound", "**", "*.wav"), recursive=True)):
        rel = os.path.relpath(wav, resources)
        ogg = os.path.join(core, rel[:-4] + ".ogg")
        os.makedirs(os.path.dirname(ogg), exist_ok=True)
        subprocess.run(["oggenc", "--quiet", "-q", "0", "-o", ogg, wav], check=True)
    # Lossless: the rasterised art recompressed (about a quarter smaller).
    pictures = glob.glob(os.path.join(core, "**", "*.png"), recursive=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all"] + pictures, check=True)
    os.makedirs(os.path.join(core, "thai"))
    shutil.copy(THAI_DICTIONARY, os.path.join(core, "thai"))
    for market, folder in MARKET_LEVELS.items():
        shutil.copytree(os.path.join(resources, folder), os.path.join(stage, market, folder))


def pack(packager, folder, name, out):
    subprocess.run([sys.executable, packager, os.path.join(out, name + ".data"),
                    "--preload", folder + "@/resources",
                    "--js-output=" + os.path.join(out, name + ".js")], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def icons(content, out):
    for size in (192, 512):
        inner = size * 3 // 4
        margin = (size - inner) // 2
        subprocess.run(["rsvg-convert", "-w", str(inner), "-h", str(inner), "--keep-aspect-ratio",
                        "--page-width", str(size), "--page-height", str(size), "--left",
                        str(margin), "--top", str(margin), "-b", BACKGROUND, "-o",
                        os.path.join(out, f"icon-{size}.png"), os.path.join(content, "art",
                                                                           ICON_ART)],
                       check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("resources", "wasm", "page", "content", "out", "packager"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    out = args.out
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with tempfile.TemporaryDirectory() as stage:
        stage_resources(args.resources, args.content, stage)
        pack(args.packager, os.path.join(stage, "core"), "core-data", out)
        for market in MARKET_LEVELS:
            pack(args.packager, os.path.join(stage, market), "levels-" + market, out)
    for name in ("findlet.js", "findlet.wasm"):
        shutil.copy(os.path.join(args.wasm, name), out)
    for name in ("index.html", "manifest.webmanifest"):
        shutil.copy(os.path.join(args.page, name), out)
    icons(args.content, out)

    # The app's own files, cached at install; the level packages are cached once played.
    app_files = sorted(f for f in os.listdir(out) if not f.startswith("levels-"))
    digest = hashlib.sha256()
    for name in app_files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + f.read())
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@APP_FILES@", json.dumps(["./"] + app_files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in os.listdir(out):
        path = os.path.join(out, name)
        with open(path, "rb") as f, open(path + ".gz", "wb") as raw:
            with gzip.GzipFile(fileobj=raw, mode="wb", compresslevel=9, mtime=0) as g:
                shutil.copyfileobj(f, g)


if __name__ == "__main__":
    main()
