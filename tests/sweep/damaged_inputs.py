#!/usr/bin/env python3
"""The damaged-input sweep: the real executable against every input broken in every usual way.

Usage: damaged_inputs.py SLIMELANE_EXECUTABLE ASSET_DIR [-j JOBS] [--verbose]

Each case copies the asset folder (hard links, the damaged file written anew) and a data
directory into a scratch folder, breaks one thing and runs the game headless three times with
a hard timeout: `--scene Game --seconds 1`, `--scene Title --seconds 1` and a QA script from
the start-up scene (`wait 1`, `dump`). Fonts are only read when drawing, so a damaged font is
run once with `--screenshot`. What is broken:

- every asset file under assets/: missing, emptied (0 bytes), cut to half its size, and of the
  wrong type (a JSON file replaced by `[]`, `{}`, `"x"`, `42`, `null`; a picture, sound or
  font replaced by text);
- each member of the game's JSON data (not the clips, which fuzz_anim_clip covers), three
  levels deep and a list's first element, replaced by `null`, `"x"`, `[]`, `42` (and a number
  by `-1` and `1e30`), in the scene that reads it;
- every data file the game reads (`CliffSaveFile`, `preferences.json`, `OperatorSettings.json`
  in the data directory, and the build's `analytics/OperatorSettings.json`): missing, emptied,
  cut, of the wrong type, each member of the wrong type, a directory, a FIFO, a symbolic link
  to /dev/zero; the files it writes (`slimelane.log`, `slimelane.lock`, the outbox) as a
  directory, a FIFO and a link to /dev/zero;
- every command-line option given `nan`, `inf`, `-1`, `1e30`, an empty value and garbage (the
  flags as `--flag=VALUE`), an unknown option and a stray word; and the QA script given to
  `--script` emptied, cut, binary, a directory, a FIFO and a link to /dev/zero.

Every run is classified:

- ok: as documented for its kind (below);
- crash: killed by a signal, an exit code of 128 or more, a sanitizer report or `terminate
  called` on the error output;
- hang: still running at the timeout (it is killed);
- silent wrong game: exit 0 although the broken input should have stopped the start (an asset
  the game needs) or should have been reported (a data file set aside or ignored without a
  log line naming it, a milestone sent a second time);
- unexpected: anything else (another exit code, a refusal of more than one line or without
  the `slimelane: ` prefix, a refused data file).

What counts as ok, per kind:

- an asset the game needs (every JSON data file, clip and map, every sound and clip asked for
  by name in src/ or the asset data, the pictures of game state: block and trap pictures of
  board/MergeTable.json, the slime looks of scenes/Game.json, the map's tiles and every
  picture a clip shows): exit 2 with exactly one line on the error output besides the
  console's log lines, `slimelane: cannot start: ...`, naming the file (its path under
  assets/, or its name in its library: `blocks/Water1`, `merge`, `deco/CatIdle`);
- a decoration picture (any other sprite), and a clip or sound nothing asks for by name:
  documented to be drawn (or played) without, so exit 0 is ok; a broken file refused as
  above is ok too (the libraries index every file of their folder);
- a font: missing, the other one stands in (exit 0); broken, refused as above;
- a member of the wrong type: a group (an object) of the game's own data replaced by anything
  but an object must be refused naming the file; any other member (a value of the right shape
  may be one the game takes; the Tiled files hold fields the game does not read) may be taken
  (exit 0) or refused on one `slimelane: cannot start: ` line;
- a file the game does not read (the dialogue tables, README.md, the licence texts, the icon,
  which only a window shows): exit 0;
- the operator settings (either file): exit 0, with one log line naming the file, and for a
  bad member the member's JSON pointer; judged on the run from the start-up scene, the only
  one that reads them (the others must exit 0); a missing build file, or one of `{}`, is no damage
  (the build's defaults stand in);
- the save file and the preferences: exit 0 and a log line naming the file; a bad member of
  the preferences is named by its pointer (a number of any value is a value, not a damage;
  the save file's best is any 32-bit integer); and no play-time milestone whose sent-mark the
  intact file holds may reach the outbox again;
- the files the game writes: exit 0;
- a command-line option: exit 0 (the value is a valid one), or exit 2 with exactly one line
  `slimelane: ...` naming the option or its value; a windowed start with no window to be had
  (`SDL_VIDEODRIVER` naming no driver) must be refused so, naming `--headless`.

It prints one line per run that is not ok, then the totals, and exits 1 when any run crashed,
hung, played a silent wrong game or was unexpected.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIMEOUT = 20  # seconds per run: a run takes well under one
QA_SCRIPT = "wait 1\ndump\n"
CRASH_TEXTS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
               "terminate called", "Segmentation fault", "Aborted")

# A run that opens a window after all (a flag read as false, `--headless=-1`) gets SDL's dummy
# drivers, so its outcome does not hang on the machine's display, graphics driver or sound card.
ENVIRONMENT = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
LOG_LINE = re.compile(r"^\[\d\d:\d\d:\d\d\.\d{3}\] ")
JSON_WRONG_TYPES = ["[]", "{}", '"x"', "42", "null"]
# The licence texts, the unread dialogue tables, and the icon, which only a window shows (without
# it the window has none, with a warning): headless runs never open them.
NOT_READ = {"README.md", "CC0-1.0.txt", "fonts/OFL.txt", "dialogue/CatDialogue.json", "dialogue/Dialogue.json",
            "icon/slimelane.svg", "icon/slimelane-48.png", "icon/slimelane-64.png", "icon/slimelane-128.png",
            "icon/slimelane-256.png"}
DATA_LIKE_ASSETS = {"analytics/OperatorSettings.json"}

SAVE_FILE = '{"highSlimeSaveCount":7}'
# Play time past the first milestone, whose mark is set: it must never be sent again.
PREFERENCES = {
    "BGMOnOff": 1, "SFXOnOff": 1, "AnalyticsOptOut": 0, "LessonDone": 1,
    "SessionTime_TimeSecond": 130, "SessionTime_2_Send": 1,
}
OPERATOR_SETTINGS = json.loads("""{
  "attribution": {"appToken": "q7vz2mkc9tfe", "runEventToken": "t8kd0e",
                  "sessionTimeEventTokens": {"2": "b2qmxa", "5": "z5wyjc"}},
  "ads": {"applicationId": "slimelane-local-app", "rewardedAdUnitId": "slimelane-local-rewarded"}
}""")
MEMBER_WRONG_VALUES = ['"x"', "null", "[]", "{}", "1e30", "-1", "true"]


class Case:
    """One broken input and the runs made against it."""

    def __init__(self, name, kind, prepare, runs, expect, environment=None):
        self.environment = environment or {}  # variables set for its runs
        self.name = name
        self.kind = kind          # asset | data | option
        self.prepare = prepare    # prepare(case_dir, assets_dir, data_dir)
        self.runs = runs          # list of (label, argv builder(assets_dir, data_dir, case_dir))
        self.expect = expect      # dict of what counts as ok


def write_bytes(path, data):
    """Replaces the file (never writing through a hard link to the source)."""
    if os.path.lexists(path):
        os.unlink(path)
    with open(path, "wb") as f:
        f.write(data)


def put_special(target, kind):
    """Puts a directory, a FIFO or (any other kind) a link to /dev/zero where `target` was."""
    if os.path.lexists(target):
        os.unlink(target)
    if kind == "a directory":
        os.mkdir(target)
    elif kind == "a FIFO":
        os.mkfifo(target)
    else:
        os.symlink("/dev/zero", target)


def link_tree(source, target):
    shutil.copytree(source, target, copy_function=os.link)


# --- what the assets need --------------------------------------------------------------------

def needed_sprites(assets):
    """The sprite names that show the game's state, and every one a clip shows."""
    names = set()
    merge = json.load(open(os.path.join(assets, "board/MergeTable.json")))
    names.update(row["sprite"] for row in merge.get("mergeImages", []))
    names.update(row["sprite"] for row in merge.get("trapImages", []))
    game = json.load(open(os.path.join(assets, "scenes/Game.json")))
    names.update(game["lane"]["slime"]["sprites"])
    tileset = json.load(open(os.path.join(assets, "maps/lane.tsj")))
    for tile in tileset.get("tiles", []):
        image = tile["image"]
        names.add(os.path.splitext(image.split("sprites/", 1)[1])[0])
    for root, _, files in os.walk(os.path.join(assets, "anim")):
        for file in files:
            clip = json.load(open(os.path.join(root, file)))
            for key in clip.get("tracks", {}).get("sprite", []):
                names.add(key["value"])
    return names


_TEXTS = {}


def referenced(assets, key, relative):
    """Whether a library name is asked for anywhere in the sources or the data of the assets."""
    if assets not in _TEXTS:
        texts = {}
        for place in (os.path.join(REPOSITORY, "src"), assets):
            for folder, _, files in os.walk(place):
                for file in files:
                    if file.endswith((".cpp", ".h", ".json")):
                        path = os.path.join(folder, file)
                        texts[os.path.relpath(path, assets)] = open(path, "rb").read()
        _TEXTS[assets] = texts
    needle = f'"{key}"'.encode()
    return any(needle in text for name, text in _TEXTS[assets].items() if name != relative)


def library_key(relative):
    """The name a library knows a file by: `sprites/blocks/Water1.png` is `blocks/Water1`."""
    for folder in ("sprites/", "sounds/", "anim/"):
        if relative.startswith(folder):
            return os.path.splitext(relative[len(folder):])[0]
    return None


# --- the runs --------------------------------------------------------------------------------

def game_run(scene):
    return (f"scene {scene}", lambda a, d, c: ["--headless", "--scene", scene, "--seconds", "1",
                                               "--assets", a, "--data-dir", d])


def script_run():
    return ("script", lambda a, d, c: ["--assets", a, "--data-dir", d, "--script", os.path.join(c, "run.qa")])


def screenshot_run():
    return ("screenshot", lambda a, d, c: ["--scene", "Title", "--screenshot", os.path.join(c, "shot.png"),
                                           "--at", "0.1", "--assets", a, "--data-dir", d])


THREE_RUNS = [game_run("Game"), game_run("Title"), script_run()]


def asset_cases(assets):
    needed = needed_sprites(assets)
    cases = []
    for root, _, files in os.walk(assets):
        for file in sorted(files):
            path = os.path.join(root, file)
            relative = os.path.relpath(path, assets)
            original = open(path, "rb").read()
            key = library_key(relative)
            is_json = relative.endswith((".json", ".tmj", ".tsj"))
            unused = relative.startswith(("sounds/", "anim/")) and not referenced(assets, key, relative)
            if relative in NOT_READ:
                expect = {"ok": "exit0"}
            elif unused:
                # Indexed with its folder, so a broken one is refused, but asked for by nothing.
                expect = {"ok": "decoration", "names": [relative, key]}
            elif relative in DATA_LIKE_ASSETS:
                expect = {"ok": "reported", "names": [relative], "startup_only": True}
            elif relative.startswith("sprites/") and key not in needed:
                expect = {"ok": "decoration", "names": [relative, key]}
            else:
                expect = {"ok": "refused", "names": [relative] + ([f"'{key}'"] if key else [])}
            runs = [screenshot_run()] if relative.startswith("fonts/") else THREE_RUNS
            damages = [("missing", None), ("emptied", b""), ("cut to half", original[: len(original) // 2])]
            if is_json:
                damages += [(f"replaced by {text}", text.encode()) for text in JSON_WRONG_TYPES]
            else:
                damages.append(("replaced by text", b"this is not the file you are looking for\n"))

            def prepare(case_dir, a, d, relative=relative, content=None):
                target = os.path.join(a, relative)
                if content is None:
                    os.unlink(target)
                else:
                    write_bytes(target, content)

            for label, content in damages:
                this = expect
                if content is None and (relative.startswith("fonts/") or relative in DATA_LIKE_ASSETS):
                    this = {"ok": "exit0"}  # the other font stands in; the build's defaults stand in
                if content == b"{}" and relative in DATA_LIKE_ASSETS:
                    this = {"ok": "exit0"}
                cases.append(Case(f"assets/{relative} {label}", "asset",
                                  lambda c, a, d, r=relative, x=content: prepare(c, a, d, r, x), runs, this))
    return cases


def member_cases(assets):
    """Each member of the game's JSON data (three levels deep, a list's first element) of the
    wrong type, in the scene that reads it."""
    cases = []
    for root, _, files in os.walk(assets):
        for file in sorted(files):
            path = os.path.join(root, file)
            relative = os.path.relpath(path, assets)
            if not relative.endswith((".json", ".tmj", ".tsj")) or relative in NOT_READ | DATA_LIKE_ASSETS:
                continue
            if relative.startswith("anim/"):
                continue  # the clip reader is fuzzed member by member (fuzz_anim_clip)
            document = json.load(open(path))
            scene = "Title" if relative == "scenes/Title.json" else "Game"
            runs = [game_run(scene)]

            def walk(node, steps):
                if len(steps) >= 3:
                    return
                items = list(node.items()) if isinstance(node, dict) else list(enumerate(node))[:1] \
                    if isinstance(node, list) else []
                for key, value in items:
                    at = steps + [key]
                    values = ["null", '"x"', "[]", "42"]
                    if isinstance(value, (int, float)) and not isinstance(value, bool):
                        values += ["-1", "1e30"]
                    for text in values:
                        # A group of the game's own data that is no object must be refused; the
                        # Tiled files hold fields the game does not read, and a value of the
                        # right shape may be one the game takes.
                        group = isinstance(value, dict) and text != "{}" and not relative.startswith("maps/")
                        expect = {"ok": "refused", "names": [relative]} if group else {"ok": "any"}
                        cases.append(Case(f"assets/{relative} /{'/'.join(map(str, at))} = {text}", "asset",
                                          lambda c, a, d, r=relative, at=at, t=text: set_member(a, r, at, t),
                                          runs, expect))
                    walk(value, at)

            walk(document, [])
    return cases


def set_member(assets, relative, steps, text):
    path = os.path.join(assets, relative)
    document = json.load(open(path))
    node = document
    for step in steps[:-1]:
        node = node[step]
    node[steps[-1]] = json.loads(text)
    write_bytes(path, json.dumps(document).encode())


def data_cases():
    cases = []
    intact = {
        "CliffSaveFile": SAVE_FILE,
        "preferences.json": json.dumps(PREFERENCES),
        "OperatorSettings.json": json.dumps(OPERATOR_SETTINGS),
    }

    def with_files(files, special=None):
        def prepare(case_dir, a, d):
            for name, text in intact.items():
                write_bytes(os.path.join(d, name), text.encode())
            for name, content in files.items():
                target = os.path.join(d, name)
                if content is None:
                    os.unlink(target)
                else:
                    write_bytes(target, content)
            if special:
                name, kind = special
                put_special(os.path.join(d, name), kind)
        return prepare

    for name, text in intact.items():
        names = [name]
        expect = {"ok": "reported", "names": names, "no_milestone": True,
                  "startup_only": name == "OperatorSettings.json"}
        cases.append(Case(f"data {name} missing", "data", with_files({name: None}), THREE_RUNS,
                          {"ok": "exit0", "no_milestone": name != "preferences.json"}))
        damages = [("emptied", b""), ("cut to half", text.encode()[: len(text) // 2])]
        damages += [(f"replaced by {t}", t.encode()) for t in JSON_WRONG_TYPES if t != "{}"]
        damages.append(("replaced by binary", bytes(range(256))))
        for label, content in damages:
            cases.append(Case(f"data {name} {label}", "data", with_files({name: content}), THREE_RUNS,
                              dict(expect, no_milestone=name != "preferences.json")))
        for kind in ("a directory", "a FIFO", "a link to /dev/zero"):
            cases.append(Case(f"data {name} as {kind}", "data", with_files({}, (name, kind)), THREE_RUNS,
                              dict(expect, no_milestone=name != "preferences.json")))

    # Members of the wrong type, one at a time.
    for member in ["highSlimeSaveCount"]:
        for value in MEMBER_WRONG_VALUES:
            text = '{"%s":%s}' % (member, value)
            # Any 32-bit integer is a best the save file holds (a negative one as written); the
            # rest is set aside.
            expect = {"ok": "exit0"} if value == "-1" else {"ok": "reported", "names": ["CliffSaveFile"]}
            cases.append(Case(f"data CliffSaveFile {text}", "data", with_files({"CliffSaveFile": text.encode()}),
                              THREE_RUNS, dict(expect, no_milestone=True)))
    for member in PREFERENCES:
        for value in MEMBER_WRONG_VALUES:
            document = dict(PREFERENCES)
            document[member] = json.loads(value)
            text = json.dumps(document)
            taken = value in ("-1", "1e30")  # a number is a value, not a damage
            expect = {"ok": "exit0" if taken else "reported", "names": [f"/{member}"], "no_milestone": True}
            cases.append(Case(f"data preferences.json /{member} = {value}", "data",
                              with_files({"preferences.json": text.encode()}), THREE_RUNS, expect))

    def operator_members(node, pointer):
        for key, value in node.items():
            yield pointer + "/" + key
            if isinstance(value, dict):
                yield from operator_members(value, pointer + "/" + key)

    for pointer in operator_members(OPERATOR_SETTINGS, ""):
        for value in ["null", "[]", "42", '"x"']:
            document = json.loads(json.dumps(OPERATOR_SETTINGS))
            node = document
            steps = pointer.strip("/").split("/")
            for step in steps[:-1]:
                node = node[step]
            old = node[steps[-1]]
            if value == '"x"' and isinstance(old, str):
                continue  # a text is a setting: a wrong token is the SDK's to refuse
            node[steps[-1]] = json.loads(value)
            cases.append(Case(f"data OperatorSettings.json {pointer} = {value}", "data",
                              with_files({"OperatorSettings.json": json.dumps(document).encode()}), THREE_RUNS,
                              {"ok": "reported", "names": ["OperatorSettings.json", pointer], "no_milestone": True,
                               "startup_only": True}))

    for name in ("slimelane.log", "slimelane.lock", "analytics-outbox.jsonl"):
        for kind in ("a directory", "a FIFO", "a link to /dev/zero"):
            cases.append(Case(f"data {name} as {kind}", "data", with_files({}, (name, kind)), THREE_RUNS,
                              {"ok": "exit0", "no_milestone": True}))
    return cases


OPTIONS = ["--seed", "--data-dir", "--assets", "--scene", "--seconds", "--time-scale", "--script",
           "--screenshot", "--at", "--window", "--record", "--replay"]
FLAGS = ["--headless", "--fullscreen", "--mute"]
BAD_VALUES = ["nan", "inf", "-1", "1e30", "", "g\xe4rbage;\x01 ~/$HOME"]


def option_cases():
    cases = []

    def argv_with(option, value):
        def build(a, d, c):
            argv = {"--headless": None, "--scene": "Game", "--seconds": "1", "--assets": a, "--data-dir": d}
            if option in ("--at",):
                argv.pop("--headless")
                argv["--screenshot"] = os.path.join(c, "shot.png")
            if option == "--screenshot":
                argv.pop("--headless")
            words = []
            for key, given in argv.items():
                if key == option:
                    continue
                words += [key] if given is None else [key, given]
            return words + ([option] if value is None else [option, value])
        return build

    def flag_with(flag, value):
        def build(a, d, c):
            return ["--headless", "--scene", "Game", "--seconds", "1", "--assets", a, "--data-dir", d,
                    f"{flag}={value}"]
        return build

    for option in OPTIONS:
        for value in BAD_VALUES:
            cases.append(Case(f"option {option} {value!r}", "option", lambda c, a, d: None,
                              [("option", argv_with(option, value))],
                              {"ok": "usage", "names": [option, value]}))
    for flag in FLAGS:
        for value in BAD_VALUES:
            cases.append(Case(f"option {flag}={value!r}", "option", lambda c, a, d: None,
                              [("option", flag_with(flag, value))], {"ok": "usage", "names": [flag, value]}))
    # The QA script itself: what a tester's file may hold, or what may stand in its place.
    def script_damage(kind):
        def prepare(case_dir, a, d):
            target = os.path.join(case_dir, "given.qa")
            if kind == "emptied":
                write_bytes(target, b"")
            elif kind == "cut to half":
                write_bytes(target, b"wait 1\ndump\nexpect sta")
            elif kind == "binary":
                write_bytes(target, bytes(range(256)))
            else:
                put_special(target, kind)
        return prepare

    for kind in ("emptied", "cut to half", "binary", "a directory", "a FIFO", "a link to /dev/zero"):
        cases.append(Case(f"option --script given {kind}", "option", script_damage(kind),
                          [("option", lambda a, d, c: ["--assets", a, "--data-dir", d, "--script",
                                                       os.path.join(c, "given.qa")])],
                          {"ok": "usage", "names": ["given.qa"]}))
    # No window to be had: the refusal says how to do without one.
    cases.append(Case("option no --headless without a display", "option", lambda c, a, d: None,
                      [("option", lambda a, d, c: ["--scene", "Game", "--seconds", "0", "--assets", a, "--data-dir", d])],
                      {"ok": "refused", "names": ["--headless"]}, {"SDL_VIDEODRIVER": "none-such"}))
    for words in (["--garbage"], ["stray"], ["--seconds"]):
        cases.append(Case(f"option {' '.join(words)}", "option", lambda c, a, d: None,
                          [("option", lambda a, d, c, w=words: ["--headless", "--scene", "Game", "--assets", a,
                                                                 "--data-dir", d] + w)],
                          {"ok": "usage", "names": [words[0]]}))
    return cases


# --- running and judging ---------------------------------------------------------------------

def milestones_sent_again(data_dir):
    """Lines of the outbox that send a milestone the intact preferences mark as sent."""
    lines = []
    for name in ("analytics-outbox.jsonl", "analytics-outbox.1.jsonl"):
        path = os.path.join(data_dir, name)
        if not os.path.isfile(path) or os.path.islink(path):
            continue
        for line in open(path, errors="replace"):
            if "SESSION_TIME_2_MIN" in line or "b2qmxa" in line:
                lines.append(line.strip())
    return lines


def judge(case, label, code, stderr, log, data_dir):
    """The class of one run: ok, crash, hang, silent, unexpected; and why."""
    if code is None:
        return "hang", f"still running after {TIMEOUT} s"
    if code < 0 or code >= 128:
        return "crash", f"exit code {code}"
    for text in CRASH_TEXTS:
        if text in stderr:
            return "crash", f"'{text}' on the error output"
    expect = case.expect
    # The console's log lines (a time of day in brackets) are not part of a refusal.
    lines = [line for line in stderr.splitlines() if line.strip() and not LOG_LINE.match(line)]

    def names_it(text):
        return any(name and name in text for name in expect.get("names", []))

    def one_line_refusal():
        return len(lines) == 1 and lines[0].startswith("slimelane: ") and names_it(lines[0])

    if label != "script" and expect.get("startup_only"):
        # Only the start-up scene reads the operator settings and counts the play time.
        expect = {"ok": "exit0"}
    if expect.get("no_milestone") and code == 0:
        again = milestones_sent_again(data_dir)
        if again:
            return "silent", "a milestone marked as sent was sent again: " + again[0]
    ok = expect["ok"]
    if ok == "exit0":
        return ("ok", "") if code == 0 else ("unexpected", f"exit code {code}, expected 0: {stderr[:300]}")
    if ok == "refused":
        if code == 0:
            return "silent", "the game started"
        if code == 2 and one_line_refusal():
            return "ok", ""
        return "unexpected", f"exit code {code}, expected 2 with one line naming it: {stderr[:300]!r}"
    if ok == "any":
        if code == 0 or (code == 2 and len(lines) == 1 and lines[0].startswith("slimelane: cannot start: ")):
            return "ok", ""
        return "unexpected", f"exit code {code}, expected 0 or 2 with one line: {stderr[:300]!r}"
    if ok == "decoration":
        if code == 0 or (code == 2 and one_line_refusal()):
            return "ok", ""
        return "unexpected", f"exit code {code}: {stderr[:300]!r}"
    if ok == "reported":
        if code != 0:
            return "unexpected", f"exit code {code}, expected 0: {stderr[:300]!r}"
        text = log + stderr
        if all(name in text for name in expect["names"]):
            return "ok", ""
        return "silent", "no log line names " + " and ".join(expect["names"])
    if ok == "usage":
        if code == 0 or (code == 2 and one_line_refusal()):
            return "ok", ""
        return "unexpected", f"exit code {code}, expected 0 or 2 with one line naming it: {stderr[:300]!r}"
    raise AssertionError(ok)


def run_case(game, assets, scratch, index, case):
    case_dir = os.path.join(scratch, str(index))
    results = []
    os.mkdir(case_dir)
    a = os.path.join(case_dir, "assets")
    d = os.path.join(case_dir, "data")
    link_tree(assets, a)
    with open(os.path.join(case_dir, "run.qa"), "w") as f:
        f.write(QA_SCRIPT)
    os.mkdir(d)
    if case.kind == "asset":
        case.prepare(case_dir, a, d)  # the game only reads its assets: one copy serves every run
    for label, build in case.runs:
        # The data directory starts afresh for every run.
        shutil.rmtree(d, ignore_errors=True)
        os.mkdir(d)
        if case.kind != "asset":
            for name in ("given.qa",):
                target = os.path.join(case_dir, name)
                if os.path.isdir(target) and not os.path.islink(target):
                    os.rmdir(target)
                elif os.path.lexists(target):
                    os.unlink(target)
            case.prepare(case_dir, a, d)
        argv = [game] + build(a, d, case_dir)
        started = time.monotonic()
        process = subprocess.Popen([w.encode("utf-8", "surrogateescape") for w in argv], cwd=case_dir,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   start_new_session=True, env={**os.environ, **ENVIRONMENT, **case.environment})
        try:
            _, err = process.communicate(timeout=TIMEOUT)
            code = process.returncode
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 9)
            _, err = process.communicate()
            code = None
        stderr = err.decode("utf-8", "replace")
        log_path = os.path.join(d, "slimelane.log")
        log = open(log_path, errors="replace").read() if os.path.isfile(log_path) and not os.path.islink(log_path) else ""
        verdict, why = judge(case, label, code, stderr, log, d)
        results.append((case.name, label, verdict, why, time.monotonic() - started))
    shutil.rmtree(case_dir, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("assets")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--verbose", action="store_true", help="print every run")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    assets = os.path.abspath(args.assets)

    cases = asset_cases(assets) + member_cases(assets) + data_cases() + option_cases()
    started = time.monotonic()
    totals = {"ok": 0, "crash": 0, "hang": 0, "silent": 0, "unexpected": 0}
    with tempfile.TemporaryDirectory(prefix="slimelane-sweep-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_case, game, assets, scratch, i, case) for i, case in enumerate(cases)]
            for future in futures:
                for name, label, verdict, why, seconds in future.result():
                    totals[verdict] += 1
                    if verdict != "ok" or args.verbose:
                        print(f"{verdict}: {name} ({label}): {why}".rstrip(": "))
    runs = sum(totals.values())
    print(f"damaged-input sweep: {len(cases)} cases, {runs} runs: {totals['ok']} ok, {totals['crash']} crashes, "
          f"{totals['hang']} hangs, {totals['silent']} silent wrong games, {totals['unexpected']} unexpected "
          f"({time.monotonic() - started:.0f} s)")
    return 1 if runs != totals["ok"] else 0


if __name__ == "__main__":
    sys.exit(main())
