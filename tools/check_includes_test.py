#!/usr/bin/env python3
"""The include check on small planted trees: each forbidden include is found and named, and the
includes the rules allow pass."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")
sys.path.insert(0, HERE)
import check_includes  # noqa: E402

# Files every planted tree has, so that quoted includes resolve to real files.
TREE = [
    "main.cpp",
    "kestrel/RecordJson.h",
    "data/Locale.h",
    "player/LXUser.h",
    "app/PopupManager.h",
    "puzzle/GameManager.h",
    "ingame/UIController.h",
    "meta/UIController.h",
    "shell/Findlet.h",
    "platform/Node.h",
    "platform/core/EngineCore.h",
    "platform/text/FontLibrary.h",
    "platform/sdl/SdlApp.h",
    "platform/headless/HeadlessDriver.h",
    "platform/web/WebApp.h",
    "platform/services/HttpWorker.h",
    "platform/web/WebApp.h",
]

# (case name, file, include line, the rule's words in the report or None when allowed)
CASES = [
    ("game includes a lower tier", "player/X.cpp", '"data/Locale.h"', None),
    # The screens, one direction per pair: meta above ingame above puzzle.
    ("the meta game includes the in-game screen", "meta/X.cpp", '"ingame/UIController.h"', None),
    ("the in-game screen includes the puzzle core", "ingame/X.cpp", '"puzzle/GameManager.h"',
     None),
    ("the puzzle core includes the application", "puzzle/X.cpp", '"app/PopupManager.h"', None),
    ("the in-game screen includes the meta game", "ingame/X.cpp", '"meta/UIController.h"',
     "ingame stands below meta in the folder order (reach it through hooks"),
    ("the puzzle core includes the in-game screen", "puzzle/X.h", '"ingame/UIController.h"',
     "puzzle stands below ingame"),
    ("the puzzle core includes the meta game", "puzzle/X.cpp", '"meta/UIController.h"',
     "puzzle stands below meta"),
    ("the application includes a screen", "app/X.cpp", '"puzzle/GameManager.h"',
     "app stands below puzzle"),
    ("game includes the interfaces", "data/X.cpp", '"platform/Node.h"', None),
    ("game includes the standard library", "data/X.cpp", "<vector>", None),
    ("game includes the engine core", "data/X.cpp", '"platform/core/EngineCore.h"',
     "game code sees only the platform interfaces"),
    ("game includes a frontend", "meta/X.h", '"platform/sdl/SdlApp.h"',
     "game code sees only the platform interfaces"),
    ("game includes the headless driver", "app/X.cpp", '"platform/headless/HeadlessDriver.h"',
     "game code sees only the platform interfaces"),
    ("game includes services", "app/X.cpp", '"platform/services/HttpWorker.h"',
     "game code sees only the platform interfaces"),
    ("game includes SDL", "app/X.cpp", "<SDL2/SDL.h>", "SDL belongs to"),
    ("game includes curl", "app/X.cpp", "<curl/curl.h>", "a network library belongs to"),
    ("game includes an OS header", "data/X.cpp", "<unistd.h>", "an operating-system header"),
    ("game opens files itself", "player/X.cpp", "<fstream>", "only through the platform"),
    ("data includes player", "data/X.cpp", '"player/LXUser.h"',
     "data stands below player in the folder order"),
    ("helpers include data", "kestrel/X.cpp", '"data/Locale.h"',
     "kestrel stands below data in the folder order"),
    ("a screen includes the shell", "ingame/X.cpp", '"shell/Findlet.h"',
     "ingame stands below shell"),
    ("a relative path up into a higher tier", "data/X.cpp", '"../player/LXUser.h"',
     "data stands below player"),
    ("interfaces include the core", "platform/X.h", '"platform/core/EngineCore.h"',
     "platform/platform may not include platform/core"),
    ("core includes a frontend", "platform/core/X.cpp", '"platform/sdl/SdlApp.h"',
     "platform/core may not include platform/sdl"),
    ("the platform includes game code", "platform/core/X.cpp", '"data/Locale.h"',
     "the platform never includes game code"),
    ("headless includes sdl", "platform/headless/X.cpp", '"platform/sdl/SdlApp.h"',
     "the frontends never include each other"),
    ("sdl includes headless", "platform/sdl/X.cpp", '"platform/headless/HeadlessDriver.h"',
     "the frontends never include each other"),
    ("both frontends include the shared text module", "platform/headless/X.cpp",
     '"platform/text/FontLibrary.h"', None),
    ("the web frontend includes the core, text and services", "platform/web/X.cpp",
     '"platform/services/HttpWorker.h"', None),
    ("the web frontend includes the text module", "platform/web/X.cpp",
     '"platform/text/FontLibrary.h"', None),
    ("the web frontend includes SDL", "platform/web/X.cpp", "<SDL2/SDL.h>", None),
    ("the web frontend includes the window", "platform/web/X.cpp", '"platform/sdl/SdlApp.h"',
     "the frontends never include each other"),
    ("the web frontend includes headless", "platform/web/X.cpp",
     '"platform/headless/HeadlessDriver.h"', "the frontends never include each other"),
    ("the window includes the web frontend", "platform/sdl/X.cpp", '"platform/web/WebApp.h"',
     "the frontends never include each other"),
    ("headless includes the web frontend", "platform/headless/X.cpp", '"platform/web/WebApp.h"',
     "the frontends never include each other"),
    ("game includes the web frontend", "meta/X.cpp", '"platform/web/WebApp.h"',
     "game code sees only the platform interfaces"),
    ("the text module includes a frontend", "platform/text/X.cpp", '"platform/sdl/SdlApp.h"',
     "platform/text may not include platform/sdl"),
    ("headless includes SDL itself", "platform/headless/X.cpp", "<SDL2/SDL.h>", "SDL belongs to"),
    ("the window includes libthai", "platform/sdl/X.cpp", "<thai/thwbrk.h>",
     "the Thai word-break library belongs to"),
    ("the text module includes libthai", "platform/text/X.cpp", "<thai/thwbrk.h>", None),
    ("game code includes libunibreak", "puzzle/X.cpp", "<linebreak.h>",
     "the line-break library belongs to"),
    ("the text module includes libunibreak", "platform/text/X.cpp", "<linebreak.h>", None),
    ("the composition root includes everything", "main.cpp", '"platform/sdl/SdlApp.h"', None),
    ("the web entry point joins the web frontend to the desktop renderer", "main_web.cpp",
     '"platform/sdl/SdlRenderer.h"', None),
    ("the web frontend includes services and text", "platform/web/X.cpp",
     '"platform/services/HttpWorker.h"', None),
    ("the web frontend includes SDL", "platform/web/X.cpp", "<SDL2/SDL.h>", None),
    ("the web frontend includes sdl", "platform/web/X.cpp", '"platform/sdl/SdlApp.h"',
     "the frontends never include each other"),
    ("sdl includes the web frontend", "platform/sdl/X.cpp", '"platform/web/WebApp.h"',
     "the frontends never include each other"),
    ("headless includes the web frontend", "platform/headless/X.cpp",
     '"platform/web/WebApp.h"', "the frontends never include each other"),
    ("game includes the web frontend", "shell/X.cpp", '"platform/web/WebApp.h"',
     "game code sees only the platform interfaces"),
    ("a folder the rules do not know", "widgets/X.cpp", "<vector>",
     "a folder the include rules do not know"),
]


def plant(root, files):
    """Writes the files ({path: text}) and the common tree under root."""
    for path in TREE:
        files.setdefault(path, "")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run_check(files):
    """Plants the files in a fresh tree and runs the check on it as ./dev test does: the exit
    status and the report."""
    with tempfile.TemporaryDirectory() as root:
        plant(root, files)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class IncludeRules(unittest.TestCase):
    def test_cases(self):
        # One tree for the whole table; each case adds its one file and takes it away again.
        with tempfile.TemporaryDirectory() as root:
            plant(root, {})
            for name, path, include, rule in CASES:
                with self.subTest(name):
                    full = os.path.join(root, path)
                    made = not os.path.isdir(os.path.dirname(full))
                    plant(root, {path: f"#pragma once\n#include {include}\n"})
                    report = "\n".join(check_includes.check(root)[0])
                    os.remove(full)
                    if made:
                        os.rmdir(os.path.dirname(full))
                    if rule is None:
                        self.assertEqual(report, "")
                        continue
                    # The line names the file, the line number, the include and the rule.
                    self.assertIn(f"src/{path}", report)
                    self.assertIn(rule, report)
                    if "do not know" not in rule:
                        self.assertIn(f"src/{path}:2: #include {include}", report)

    def test_the_folder_edges_have_no_cycle(self):
        # A cycle in the tables would let two folders include each other; the check reports it.
        self.assertIsNone(check_includes.cycle_in(check_includes.GAME_SEES))
        self.assertIsNone(check_includes.cycle_in(check_includes.PLATFORM_SEES))
        looped = {"meta": {"ingame"}, "ingame": {"puzzle"}, "puzzle": {"meta"}}
        self.assertIn(check_includes.cycle_in(looped), looped)

    def test_every_forbidden_include_is_listed(self):
        status, report = run_check({
            "data/A.cpp": '#include "player/LXUser.h"\n#include <vector>\n',
            "app/B.cpp": '#  include "platform/core/EngineCore.h"\n',
        })
        self.assertEqual(status, 1)
        self.assertIn("src/data/A.cpp:1:", report)
        self.assertIn("src/app/B.cpp:1:", report)
        self.assertIn("2 forbidden include(s)", report)

    def test_commented_out_include_is_ignored(self):
        # A line comment before the directive makes it no include; the check must agree.
        status, report = run_check({"data/A.cpp": '// #include "player/LXUser.h"\n'})
        self.assertEqual(status, 0, report)


if __name__ == "__main__":
    unittest.main()
