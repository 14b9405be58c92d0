#!/usr/bin/env python3
"""Holds the layer rules of src/ by reading every #include.

    check_includes.py [SRC_DIR]

Prints one line per forbidden include (file, line, the include, the rule) and exits 1 when
there is any; exits 0 with a one-line summary otherwise. docs/architecture.md describes the
rules; the tables below are their one statement.
"""

import os
import re
import sys
import time

# Game folders and the game folders each may include besides itself: the edges of a graph
# without cycles, checked below, so that every pair of folders has one direction. The screens
# stand in the order meta (the play flow and its popups) above ingame (the in-game screen) above
# puzzle (the board, its grid and the stage's flow); a lower folder reaches a higher one only
# through hooks it declares (src/platform/Hook.h), which the higher one assigns.
GAME_SEES = {
    "kestrel": set(),
    "data": {"kestrel"},
    "player": {"data", "kestrel"},
    "app": {"player", "data", "kestrel"},
    "puzzle": {"app", "player", "data", "kestrel"},
    "ingame": {"puzzle", "app", "player", "data", "kestrel"},
    "meta": {"ingame", "puzzle", "app", "player", "data", "kestrel"},
    "shell": {"meta", "ingame", "puzzle", "app", "player", "data", "kestrel"},
}

# Platform modules and the platform modules each may include. "platform" is the interface
# headers in src/platform itself; sdl, headless and web are the frontends.
PLATFORM_SEES = {
    "platform": {"platform"},
    "core": {"platform", "core"},
    "services": {"platform", "core", "services"},
    "text": {"platform", "core", "text"},
    "sdl": {"platform", "core", "services", "text", "sdl"},
    "headless": {"platform", "core", "services", "text", "headless"},
    "web": {"platform", "core", "services", "text", "web"},
}
FRONTENDS = {"sdl", "headless", "web"}


def cycle_in(graph):
    """A folder that can reach itself through the edges, or None."""
    done, visiting = set(), set()

    def visit(node):
        if node in visiting:
            return node
        if node in done:
            return None
        visiting.add(node)
        for target in sorted(graph[node] - {node}):
            found = visit(target)
            if found:
                return found
        visiting.discard(node)
        done.add(node)
        return None

    for node in sorted(graph):
        found = visit(node)
        if found:
            return found
    return None


# Outside libraries and system headers, by the modules that may use them.
SDL = re.compile(r"^(SDL2/|SDL[._])")
NETWORK = re.compile(r"^(curl/|httplib\.h$)")
THAI = re.compile(r"^thai/")
UNIBREAK = re.compile(r"^(linebreak|linebreakdef|wordbreak|wordbreakdef)\.h$")
OS = re.compile(
    r"^(unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|poll\.h|termios\.h|spawn\.h|netdb\.h"
    r"|windows\.h|winsock2?\.h|jni\.h|(sys|netinet|arpa|android)/.*)$"
)
# The standard library's own doors to files and threads: game code goes through the platform.
GAME_STD = re.compile(r"^(filesystem|fstream|thread)$")

SYSTEM_RULES = [
    # (pattern, modules allowed to include it, what it is)
    (SDL, {"sdl", "text", "web"}, "SDL"),
    (NETWORK, {"services"}, "a network library"),
    (THAI, {"text"}, "the Thai word-break library"),
    (UNIBREAK, {"text"}, "the line-break library"),
    (OS, {"core", "services", "sdl", "text", "headless", "web"}, "an operating-system header"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def module_of(relpath):
    """The module a path under src/ belongs to: ("game", folder), ("platform", module),
    ("root", None) for the entry points directly in src/ (main.cpp, main_web.cpp and what they
    share), or None for a place the rules do not know."""
    parts = relpath.split("/")
    if len(parts) == 1:
        return ("root", None)
    if parts[0] in GAME_SEES and len(parts) > 1:
        return ("game", parts[0])
    if parts[0] == "platform":
        if len(parts) == 2:
            return ("platform", "platform")
        if parts[1] in PLATFORM_SEES and len(parts) > 2:
            return ("platform", parts[1])
    return None


def quoted_target(src, includer_dir, name):
    """The path under src/ that a quoted include names, or None when it is outside src/."""
    for base in (includer_dir, src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.exists(candidate):
            break
    else:
        candidate = os.path.normpath(os.path.join(src, name))
    rel = os.path.relpath(candidate, src).replace(os.sep, "/")
    return None if rel.startswith("../") else rel


def quoted_rule(kind, module, target):
    """Why including target (a path under src/) is forbidden here, or None."""
    target_module = module_of(target)
    if target_module is None:
        return None  # a file the tree does not have; the compiler says so
    tkind, tmod = target_module
    if tkind == "root":
        return "nothing includes the entry points in src/"
    if kind == "game":
        if tkind == "platform":
            if tmod == "platform":
                return None
            return "game code sees only the platform interfaces (src/platform/*.h)"
        if tmod != module and tmod not in GAME_SEES[module]:
            if module in GAME_SEES[tmod]:
                return (f"{module} stands below {tmod} in the folder order "
                        f"(reach it through hooks, src/platform/Hook.h)")
            return f"{module} may not include {tmod}"
        return None
    # the platform
    if tkind == "game":
        return "the platform never includes game code"
    if tmod not in PLATFORM_SEES[module]:
        if module in FRONTENDS and tmod in FRONTENDS:
            return "the frontends never include each other (share a module instead)"
        return f"platform/{module} may not include platform/{tmod}"
    return None


def system_rule(kind, module, name):
    if kind == "game" and GAME_STD.match(name):
        return f"game code reaches <{name}> only through the platform interfaces"
    for pattern, allowed, what in SYSTEM_RULES:
        if pattern.match(name) and not (kind == "platform" and module in allowed):
            return f"{what} belongs to " + ", ".join(f"platform/{m}" for m in sorted(allowed))
    return None


def check(src):
    """(violations, files checked): violations as 'path:line: #include X: rule' texts."""
    src = os.path.abspath(src)
    violations = []
    for name, graph in (("game", GAME_SEES), ("platform", PLATFORM_SEES)):
        looped = cycle_in(graph)
        if looped:
            violations.append(f"tools/check_includes.py: the {name} folders' edges run in a "
                              f"circle through {looped}")
    checked = 0
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            place = module_of(rel)
            checked += 1
            if place is None:
                violations.append(f"src/{rel}: a folder the include rules do not know "
                                  "(add it to tools/check_includes.py)")
                continue
            kind, module = place
            if kind == "root":
                continue  # the composition root may include everything
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, name = m.groups()
                    if quote == '"':
                        target = quoted_target(src, folder, name)
                        rule = quoted_rule(kind, module, target) if target else None
                    else:
                        rule = system_rule(kind, module, name)
                    if rule:
                        shown = f'"{name}"' if quote == '"' else f"<{name}>"
                        violations.append(f"src/{rel}:{number}: #include {shown}: {rule}")
    return violations, checked


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    started = time.perf_counter()
    violations, checked = check(src)
    elapsed_ms = (time.perf_counter() - started) * 1000
    for v in violations:
        print(v)
    if violations:
        print(f"{len(violations)} forbidden include(s) in {checked} files")
        return 1
    print(f"include rules hold: {checked} files in {elapsed_ms:.0f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
