"""Drives the real kartovex on its own Xvfb display with real X input.

A Session starts Xvfb on a free display (-displayfd), a temporary HOME with
its XDG folders, and kartovex with KARTOVEX_TEST_DUMP set: on SIGUSR1 the
program writes a JSON description of its windows (object names, screen
rectangles, texts, states, menu actions, grid cells). The driver reads that
description to find widgets and acts through xdotool only: pointer moves,
clicks and keystrokes reach the program as from a user. Every wait is for a
condition on the description, with a timeout; a step that cannot find what it
waits for saves a screenshot of the screen under the shots folder and fails.
Everything the session started is ended when it closes, also on failure.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time


class StepFailed(Exception):
    pass


def _die_with_driver():
    """In the child: end when the driver ends, even when it is killed."""
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def walk(widget):
    yield widget
    for child in widget.get("children", []):
        yield from walk(child)


def centre(rect):
    # Radio buttons and check boxes take clicks on their indicator and label only.
    if rect.get("class") in ("QRadioButton", "QCheckBox"):
        return rect["x"] + min(8, rect["w"] // 2), rect["y"] + rect["h"] // 2
    return rect["x"] + rect["w"] // 2, rect["y"] + rect["h"] // 2


class Session:
    def __init__(self, program, shots, name, timeout=15.0):
        self.program = program
        self.shots = shots
        self.name = name
        self.timeout = timeout
        self.root = tempfile.mkdtemp(prefix="kx-gui-")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.root, "data")
        self.work = os.path.join(self.home, "Documents", "Ostrel", "Kartovex")
        self.dump_path = os.path.join(self.root, "windows.json")
        self.opened_path = os.path.join(self.root, "opened.txt")
        self.xvfb = None
        self.app = None
        self.app_log = None
        self.display = None
        self.sequence = 0
        self.last = None
        self.failed = False
        os.makedirs(shots, exist_ok=True)
        for stale in (name + "-failed.png", name + "-failed.json"):
            if os.path.exists(os.path.join(shots, stale)):
                os.remove(os.path.join(shots, stale))
        shutil.rmtree(os.path.join(shots, name + "-files"), ignore_errors=True)
        for sub in ("Documents", ".config", ".local/share", ".cache", "runtime", "tmp", "bin"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.makedirs(self.data)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        # The log opener the program starts: records what it was asked to open.
        opener = os.path.join(self.home, "bin", "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened_path)
        os.chmod(opener, 0o755)

    # ---- processes ----

    def start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_die_with_driver)
        os.close(write_end)
        text = b""
        deadline = time.monotonic() + self.timeout
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                os.close(read_end)
                raise StepFailed("Xvfb did not report its display")
            chunk = os.read(read_end, 64)
            if not chunk:
                os.close(read_end)
                raise StepFailed("Xvfb ended before reporting its display")
            text += chunk
        os.close(read_end)
        self.display = ":" + text.decode().strip()

    def environment(self):
        env = {
            "PATH": os.path.join(self.home, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "USER": os.environ.get("USER", "tester"),
            "LANG": "C.UTF-8",
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "TMPDIR": os.path.join(self.home, "tmp"),
        }
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if key in os.environ:
                env[key] = os.environ[key]
        if "ASAN_OPTIONS" in env:
            # The X keyboard library hands strndup names without a terminating
            # zero, which the strict string checks take for an overflow.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        return env

    def start_app(self):
        if self.display is None:
            self.start_x()
        env = self.environment()
        env["KARTOVEX_TEST_DUMP"] = self.dump_path
        if os.path.exists(self.dump_path):
            os.remove(self.dump_path)
        self.sequence = 0
        self.app_log = open(os.path.join(self.root, "kartovex.log"), "ab")
        self.app = subprocess.Popen([self.program], env=env, cwd=self.data, stdout=self.app_log,
                                    stderr=subprocess.STDOUT, start_new_session=True,
                                    preexec_fn=_die_with_driver)
        return self.wait_for(lambda d: self.main_window(d), "the main window")

    def wait_exit(self, what="the program to end"):
        try:
            return self.app.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.fail(what)

    def run_tool(self, args, **kwargs):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return subprocess.run(args, env=env, check=True, capture_output=True, text=True,
                              timeout=self.timeout, **kwargs)

    def close(self):
        for proc in (self.app, self.xvfb):
            if proc is None or proc.poll() is not None:
                continue
            try:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(timeout=5)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait(timeout=5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    pass
        if self.app_log:
            self.app_log.close()
        if self.failed:
            kept = os.path.join(self.shots, self.name + "-files")
            shutil.rmtree(kept, ignore_errors=True)
            shutil.copytree(self.root, kept, symlinks=True, ignore_dangling_symlinks=True)
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and not self.failed:
            self.failed = True
            self.screenshot(self.name + "-failed")
        self.close()
        return False

    # ---- screenshots and failures ----

    def screenshot(self, name, window=None):
        path = os.path.join(self.shots, name + ".png")
        if self.display is None:
            return None
        target = window["winId"] if window else "root"
        try:
            self.run_tool(["import", "-window", target, path])
        except (subprocess.SubprocessError, OSError):
            return None
        return path

    def fail(self, what):
        self.failed = True
        shot = self.screenshot(self.name + "-failed")
        detail = ""
        if self.last is not None:
            with open(os.path.join(self.shots, self.name + "-failed.json"), "w") as f:
                json.dump(self.last, f, indent=1, ensure_ascii=False)
        if self.app is not None and self.app.poll() is not None:
            detail = " (kartovex ended with %d)" % self.app.returncode
        raise StepFailed("could not find %s%s; screenshot: %s" % (what, detail, shot))

    # ---- the description of the windows ----

    def dump(self):
        if self.app is None or self.app.poll() is not None:
            return None
        if self.sequence == 0:
            # The program writes its first description when it hears signals.
            if not os.path.exists(self.dump_path):
                return None
            self.sequence = 1
        wanted = self.sequence + 1
        os.kill(self.app.pid, signal.SIGUSR1)
        deadline = time.monotonic() + 5.0
        while time.monotonic() < deadline:
            try:
                with open(self.dump_path) as f:
                    data = json.load(f)
                if data.get("sequence", 0) >= wanted:
                    self.sequence = data["sequence"]
                    self.last = data
                    return data
            except (OSError, ValueError):
                pass
            time.sleep(0.02)
        return None

    def wait_for(self, predicate, what, timeout=None, may_end=False, may_fail=False):
        """The first true value of predicate(description); `may_end`: None when
        the program ended; `may_fail`: None when the time runs out."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            if self.app.poll() is not None:
                if may_end:
                    return None
                self.fail(what)
            data = self.dump()
            if data is not None:
                result = predicate(data)
                if result:
                    return result
            if time.monotonic() >= deadline:
                if may_fail:
                    return None
                self.fail(what)
            time.sleep(0.05)

    @staticmethod
    def main_window(data):
        for w in data["windows"]:
            if w["class"] == "CMainFrame":
                return w
        return None

    @staticmethod
    def window(data, cls=None, title=None):
        for w in data["windows"]:
            if cls and w["class"] != cls:
                continue
            if title and title not in w.get("title", ""):
                continue
            return w
        return None

    @staticmethod
    def find(root, name=None, cls=None, text=None, index=0, where=None):
        """The index-th widget below `root` (a window or the whole description)."""
        roots = root["windows"] if "windows" in root else [root]
        found = []
        for r in roots:
            for w in walk(r):
                if name is not None and w["name"] != name:
                    continue
                if cls is not None and w["class"] != cls:
                    continue
                if text is not None and text not in w.get("text", ""):
                    continue
                if where is not None and not where(w):
                    continue
                found.append(w)
        return found[index] if len(found) > index else None

    def wait_widget(self, what, **criteria):
        return self.wait_for(lambda d: self.find(d, **criteria), what)

    # ---- input ----

    def click(self, rect, button=1):
        x, y = centre(rect)
        self.run_tool(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def key(self, *keys):
        self.run_tool(["xdotool", "key", "--delay", "20"] + list(keys))

    def type(self, text):
        self.run_tool(["xdotool", "type", "--delay", "10", text])

    def click_widget(self, what, **criteria):
        widget = self.wait_for(lambda d: self._ready(self.find(d, **criteria)), what)
        self.click(widget)
        return widget

    @staticmethod
    def _ready(widget):
        return widget if widget and widget.get("enabled") else None

    def fill(self, what, text, **criteria):
        """Clicks a line edit, selects what it holds and types `text`.

        xdotool types a letter no key of the keyboard map holds by mapping a
        spare key code to it for that letter; under load the X server may see
        the key before its mapping and the letter is lost. Such text is typed
        again, up to three times."""
        edit = self.click_widget(what, **criteria)
        self.wait_for(lambda d: (self.find(d, **criteria) or {}).get("focus"), what + " with the focus")
        holds = lambda d: (self.find(d, **criteria) or {}).get("text") == text  # noqa: E731
        for _ in range(0 if text.isascii() else 2):
            self.key("ctrl+a")
            self.type(text)
            if self.wait_for(holds, what + " holding " + text, timeout=3.0, may_fail=True):
                return edit
        self.key("ctrl+a")
        self.type(text)
        self.wait_for(holds, what + " holding " + text)
        return edit

    def choose_in_combo(self, what, match, **criteria):
        """Opens a combo box's list and clicks the first entry containing `match`."""
        self.click_widget(what, **criteria)

        def entry(d):
            popup = d.get("popup")
            for w in d["windows"]:
                for v in walk(w):
                    for cell in v.get("cells", []):
                        if match in cell["text"] and w["class"] != "CMainFrame" and popup is not None:
                            if cell["w"] > 0 and cell["h"] > 0:
                                return cell
            return None

        cell = self.wait_for(entry, "the entry '%s' of %s" % (match, what))
        self.click(cell)
        self.wait_for(lambda d: match in ((self.find(d, **criteria) or {}).get("text", "")) and
                      d.get("popup") is None, "%s showing '%s'" % (what, match))

    def choose_menu(self, menu_text, item_text):
        """Opens a pop-up of the menu bar and clicks one of its items."""
        def bar_action(d):
            bar = self.find(d, cls="QMenuBar")
            if not bar:
                return None
            for a in bar["actions"]:
                if a["text"].replace("&", "") == menu_text:
                    return a
            return None

        self.click(self.wait_for(bar_action, "the menu '%s'" % menu_text))

        def item(d):
            for w in d["windows"]:
                if w["class"] != "QMenu":
                    continue
                for a in w.get("actions", []):
                    if a["text"].replace("&", "") == item_text and a["enabled"]:
                        return a
            return None

        self.click(self.wait_for(item, "the menu item '%s'" % item_text))
        self.wait_for(lambda d: d.get("popup") is None, "the menu closed", may_end=True)

    def opened_files(self):
        try:
            with open(self.opened_path) as f:
                return [line.rstrip("\n") for line in f if line.strip()]
        except OSError:
            return []
