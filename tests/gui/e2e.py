#!/usr/bin/env python3
"""End-to-end runs of kartovex on a real X server (see kxgui.py).

  e2e.py SCENARIO --program build/bin/kartovex --shots build/gui-shots

files    BGS2005 UTM 35 -> BGS2005 cadastral in the options; a point text file
         and a shapefile chosen through the file dialog and transformed; the
         outputs against PROJ (1 mm), the rows marked, each .prj named by
         gdalsrsinfo, the log opener started
point    Bulgarian from the menu; a typed single point transformed; the
         outputs read from the window against PROJ; a changed H clears them,
         an empty H is not shown as converted, a field read in part refused
restart  language and "Previous transformation" from the menu, Exit from the
         menu; a second start brings the settings back from sysvarfile.cfg
terminate  Help with an opener that ends with an error says so; SIGTERM
         during a run of a million points ends the program after the run,
         with the output complete and the program log within its bound
runs     (the installed program, see tests/install) a log opener that stays
         leaves the window working at once, one that fails is said; three
         files named together in the file dialog are three rows; during
         their run the pointer is busy and the controls disabled; SIGTERM
         during the first row ends the program after it, the later rows
         untouched
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kxgui  # noqa: E402

UTM35 = "+proj=utm +zone=35 +ellps=GRS80 +units=m +no_defs"
# BGS2005 / CCS2005, the cadastral Lambert conic (EPSG:7801), easting first.
CCS2005 = ("+proj=lcc +lat_0=42.6678756833333 +lon_0=25.5 +lat_1=42 +lat_2=43.3333333333333 "
           "+x_0=500000 +y_0=4725824.3591 +ellps=GRS80 +units=m +no_defs")
GEOGRAPHIC = "+proj=longlat +ellps=GRS80 +no_defs"

# Points in Bulgaria (latitude, longitude, ellipsoidal height) inside UTM 35.
PLACES = [(42.1354, 24.7453, 212.0), (43.2141, 27.9147, 81.5), (41.9350, 25.5550, 270.75),
          (43.8356, 25.9657, 45.125), (42.5048, 27.4626, 30.5)]


def cs2cs(source, target, points):
    """Easting, northing, height triples through PROJ's cs2cs."""
    text = "".join("%.10f %.10f %.4f\n" % p for p in points)
    out = subprocess.run(["cs2cs", "-f", "%.6f"] + source.split() + ["+to"] + target.split(), input=text, capture_output=True,
                         text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        values = [float(v) for v in line.split()[:3]]
        rows.append(tuple(values))
    return rows


def utm35_points():
    return cs2cs(GEOGRAPHIC, UTM35, [(lon, lat, h) for lat, lon, h in PLACES])


def expected_cadastral(points):
    return cs2cs(UTM35, CCS2005, points)


def near(a, b, tolerance=0.001):
    return abs(a - b) <= tolerance


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def numbers(line):
    values = []
    for token in re.split(r"[\t ;,]+", line.strip()):
        try:
            values.append(float(token))
        except ValueError:
            pass
    return values


def srs_epsg(prj):
    out = subprocess.run(["gdalsrsinfo", "-o", "epsg", prj], capture_output=True, text=True, check=True).stdout
    return out.strip()


# ---- steps shared by the scenarios ----

def choose_options(s, system, zone):
    """Opens the options dialog: `system` on both sides, UTM `zone` -> cadastral."""
    s.click_widget("the settings button", name="settingsButton")
    s.wait_for(lambda d: s.window(d, cls="COptions"), "the options dialog")
    s.choose_in_combo("the source system list", system, name="sourceSystem")
    s.click_widget("the source UTM radio", name="sourceType0")
    s.fill("the source zone", zone, cls="QLineEdit",
           where=lambda w: w["path"].rsplit("/", 1)[0].endswith("sourceZone"))
    s.choose_in_combo("the target system list", system, name="targetSystem")
    s.click_widget("the target cadastral radio", name="targetType3")
    s.wait_for(lambda d: (s.find(d, name="targetType3") or {}).get("checked"), "the target cadastral radio checked")


def accept_options(s, shot=None):
    if shot:
        dialog = s.wait_for(lambda d: s.window(d, cls="COptions"), "the options dialog")
        s.screenshot(shot, dialog)
    s.click_widget("the OK button of the options", name="ok")
    s.wait_for(lambda d: s.window(d, cls="COptions") is None, "the options dialog closed")


def browse(s, path, filter_match=None):
    s.click_widget("the Browse button", name="browseButton")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog"), "the file dialog")
    if filter_match:
        s.choose_in_combo("the file type list", filter_match, name="fileTypeCombo")
    if path.isascii():
        s.fill("the file name field", path, name="fileNameEdit")
    else:
        # Letters no key holds are lost now and then when xdotool types them
        # under load; such a file is picked in the list, as a user would.
        folder, name = os.path.split(path)
        s.fill("the file name field", folder + os.sep, name="fileNameEdit")
        s.key("Return")

        def listed(d):
            dialog = s.window(d, cls="CMyFileDialog")
            for w in kxgui.walk(dialog or {"children": []}):
                for cell in w.get("cells", []):
                    if cell["text"] == name and cell["w"] > 0 and cell["h"] > 0:
                        return cell
            return None

        # The list fills in the background and may be sorted again under a
        # first click.
        holds = lambda d: (s.find(d, name="fileNameEdit") or {}).get("text") == name  # noqa: E731
        for _ in range(3):
            s.click(s.wait_for(listed, name + " in the file list"))
            if s.wait_for(holds, "the file name field holding " + name, timeout=3.0, may_fail=True):
                break
        s.wait_for(holds, "the file name field holding " + name)
    s.key("Return")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog") is None, "the file dialog closed")


def grid_cell(d, row, column):
    grid = kxgui.Session.find(d, name="fileGrid", cls="CColorListCtrl")
    if grid is None:
        grid = next((w for w in kxgui.walk(kxgui.Session.find(d, name="fileGrid") or {"children": []})
                     if "cells" in w), None)
    if grid is None:
        return None
    for cell in grid.get("cells", []):
        if cell["row"] == row and cell["column"] == column:
            return cell
    return None


def transform_files(s, rows):
    s.click_widget("the Transform button", name="transformButton")
    for r in range(rows):
        s.wait_for(lambda d: (grid_cell(d, r, 2) or {}).get("flag") and
                   (grid_cell(d, r, 3) or {}).get("text") == "...", "row %d marked as transformed" % r)


def open_log(s, row):
    before = len(s.opened_files())
    cell = s.wait_for(lambda d: grid_cell(d, row, 3), "the log opener of row %d" % row)
    s.click(cell)
    s.wait_for(lambda d: len(s.opened_files()) > before, "the log opener started")
    opened = s.opened_files()[-1]
    check(os.path.isfile(opened), "the log opener was given %s, which is no file" % opened)
    return opened


def write_point_text(path, points):
    with open(path, "w") as f:
        for i, (e, n, h) in enumerate(points):
            f.write("P%d %.4f %.4f %.4f\r\n" % (i + 1, n, e, h))


def write_shapefile(stem, points):
    subprocess.run(["shpcreate", stem, "point"], check=True, capture_output=True)
    subprocess.run(["dbfcreate", stem, "-s", "NAME", "10"], check=True, capture_output=True)
    for i, (e, n, _) in enumerate(points):
        subprocess.run(["shpadd", stem, "%.4f" % e, "%.4f" % n], check=True, capture_output=True)
        subprocess.run(["dbfadd", stem, "P%d" % (i + 1)], check=True, capture_output=True)


def shape_points(path):
    out = subprocess.run(["shpdump", path], capture_output=True, text=True, check=True).stdout
    # shpdump prints each shape's bounds before its vertices: keep the vertices.
    vertices = []
    for line in out.splitlines():
        m = re.match(r"\s*\+?\s*\(\s*([-0-9.e+]+),\s*([-0-9.e+]+)", line)
        if m and "Bounds" not in line:
            vertices.append((float(m.group(1)), float(m.group(2))))
    return vertices


# ---- scenarios ----

def scenario_files(s):
    points = utm35_points()
    expected = expected_cadastral(points)
    text_in = os.path.join(s.data, "points.txt")
    write_point_text(text_in, points)
    shape_stem = os.path.join(s.data, "survey")
    write_shapefile(shape_stem, points)

    s.start_app()
    # A first start is in Bulgarian.
    s.choose_menu("Language / Език", "Английски")
    s.wait_for(lambda d: "Program for" in s.main_window(d)["title"], "the English title")
    s.choose_menu("Език / Language", "English")  # choosing it again keeps English
    choose_options(s, "BGS2005", "35")
    accept_options(s, shot="options-en")

    # Point text.
    browse(s, text_in)
    s.wait_for(lambda d: (grid_cell(d, 0, 0) or {}).get("text") == text_in, "the point text row")
    transform_files(s, 1)
    main = s.wait_for(lambda d: s.main_window(d), "the main window")
    s.screenshot("main-en", main)
    text_out = os.path.join(s.data, "points_tr.txt")
    check(os.path.isfile(text_out), "no output " + text_out)
    with open(text_out, encoding="cp1251") as f:
        rows = [numbers(line) for line in f if line.strip()]
    check(len(rows) == len(points), "%d output rows for %d points" % (len(rows), len(points)))
    for row, (e, n, h) in zip(rows, expected):
        check(len(row) >= 3, "short output row %r" % row)
        x, y, z = row[-3:]
        check(near(x, n) and near(y, e) and near(z, h),
              "point text output %r, PROJ gives %.4f %.4f %.4f" % (row, n, e, h))
    check(os.path.isfile(os.path.join(s.data, "points_tr.log")), "no log beside the point text output")
    check(srs_epsg(os.path.join(s.data, "points_tr.prj")) == "EPSG:7801",
          "gdalsrsinfo reads points_tr.prj as " + srs_epsg(os.path.join(s.data, "points_tr.prj")))
    with open(os.path.join(s.data, "points_tr.prj")) as f:
        check(not re.search(r"[\[,]ID\[", f.read()), "points_tr.prj is not in the default (ESRI) flavour")
    opened = open_log(s, 0)
    check(opened.endswith(".log") or opened.endswith(".txt"), "the log opener opened " + opened)

    # Shapefile.
    browse(s, shape_stem + ".shp", filter_match="*.shp")
    s.wait_for(lambda d: (grid_cell(d, 0, 0) or {}).get("text") == shape_stem + ".shp", "the shapefile row")
    transform_files(s, 1)
    shape_out = os.path.join(s.data, "survey_tr.shp")
    check(os.path.isfile(shape_out), "no output " + shape_out)
    got = shape_points(shape_out)
    check(len(got) == len(points), "%d output shapes for %d points" % (len(got), len(points)))
    for (x, y), (e, n, _) in zip(got, expected):
        check(near(x, e) and near(y, n), "shapefile output %.4f %.4f, PROJ gives %.4f %.4f" % (x, y, e, n))
    check(srs_epsg(os.path.join(s.data, "survey_tr.prj")) == "EPSG:7801",
          "gdalsrsinfo reads survey_tr.prj as " + srs_epsg(os.path.join(s.data, "survey_tr.prj")))
    open_log(s, 0)
    check("Transformation complete" in status_text(s), "status bar: " + status_text(s))
    # The run's progress bar and its "Transforming file ..." are gone.
    check(s.find(s.dump(), name="progress") is None, "a progress bar is left after the run")
    check("survey" not in status_text(s), "status bar after the run: " + status_text(s))

    s.choose_menu("File", "Exit")
    check(s.wait_exit() == 0, "kartovex ended with %d" % s.app.returncode)


def scenario_names(s):
    """A file named with letters code page 1251 lacks goes through the window whole."""
    points = utm35_points()
    expected = expected_cadastral(points)
    text_in = os.path.join(s.data, "Müller-Ψ.txt")
    write_point_text(text_in, points)

    s.start_app()
    choose_options(s, "БГС2005", "35")  # a first start is in Bulgarian
    accept_options(s)
    browse(s, text_in)
    s.wait_for(lambda d: (grid_cell(d, 0, 0) or {}).get("text") == text_in, "the row of Müller-Ψ.txt")
    out = os.path.join(s.data, "Müller-Ψ_tr.txt")
    s.wait_for(lambda d: (grid_cell(d, 0, 1) or {}).get("text") == out, "the output Müller-Ψ_tr.txt")
    transform_files(s, 1)
    s.screenshot("names", s.wait_for(lambda d: s.main_window(d), "the main window"))
    check(os.path.isfile(out), "no output " + out + " among " + ", ".join(sorted(os.listdir(s.data))))
    with open(out, encoding="cp1251") as f:
        rows = [numbers(line) for line in f if line.strip()]
    check(len(rows) == len(points), "%d output rows for %d points" % (len(rows), len(points)))
    for row, (e, n, h) in zip(rows, expected):
        check(len(row) >= 3 and near(row[-3], n) and near(row[-2], e) and near(row[-1], h),
              "output %r, PROJ gives %.4f %.4f %.4f" % (row, n, e, h))
    check(os.path.isfile(os.path.join(s.data, "Müller-Ψ_tr.log")), "no log beside the output")

    s.choose_menu("Файл", "Изход")
    check(s.wait_exit() == 0, "kartovex ended with %d" % s.app.returncode)


def status_text(s):
    d = s.dump()
    bar = s.find(d, cls="CCustomStatusBar")
    return " ".join(w.get("text", "") for w in kxgui.walk(bar) if w["class"] == "QLabel") if bar else ""


def scenario_point(s):
    lat, lon, h = PLACES[0]
    (e, n, z), = cs2cs(GEOGRAPHIC, UTM35, [(lon, lat, h)])
    (ee, en, ez), = expected_cadastral([(e, n, z)])

    seed_settings(s, "engbul=1\n")
    s.start_app()
    s.wait_for(lambda d: "Program for" in s.main_window(d)["title"], "the English title")
    s.choose_menu("Език / Language", "Bulgarian")
    s.wait_for(lambda d: "Програма" in s.main_window(d)["title"], "the Bulgarian title")
    choose_options(s, "БГС2005", "35")
    accept_options(s, shot="options-bg")
    def outputs_shown(d):
        fields = [s.find(d, name="outputEdit", cls="QLineEdit", index=i) for i in range(3)]
        return fields if all(f and f.get("text") for f in fields) else None

    for i, value in enumerate(("%.4f" % n, "%.4f" % e, "%.4f" % z)):
        s.fill("input field %d" % i, value, name="inputEdit", cls="QLineEdit", index=i)
    s.click_widget("the single point button", name="transformPointButton")
    outputs = s.wait_for(outputs_shown, "the single point outputs")
    x, y, hh = (float(o["text"].replace(",", ".")) for o in outputs)
    check(near(x, en) and near(y, ee) and near(hh, ez),
          "single point %.4f %.4f %.4f, PROJ gives %.4f %.4f %.4f" % (x, y, hh, en, ee, ez))
    # One place on the ground: the same 1:5000 sheet in both systems.
    d = s.dump()
    sheets = [(s.find(d, name=name) or {}).get("text", "") for name in ("inputSheet", "outputSheet")]
    check(sheets[0] and sheets[0] == sheets[1], "map sheets of the input and the output: %r" % sheets)
    check("Трансформацията е завършена" in status_text(s), "status bar: " + status_text(s))
    main = s.wait_for(lambda d: s.main_window(d), "the main window")
    s.screenshot("main-bg", main)
    stale_results_go(s, n, e, z)
    unconverted_height_is_not_shown(s, n, e)
    partly_read_field_is_refused(s, n, e, z)
    s.choose_menu("Файл", "Изход")
    check(s.wait_exit() == 0, "kartovex ended with %d" % s.app.returncode)


def point_fields(d, name):
    return [(kxgui.Session.find(d, name=name, cls="QLineEdit", index=i) or {}).get("text", "") for i in range(3)]


def point_button(d):
    return kxgui.Session.find(d, name="transformPointButton") or {}


def clear_field(s, what, **criteria):
    s.click_widget(what, **criteria)
    s.wait_for(lambda d: (s.find(d, **criteria) or {}).get("focus"), what + " with the focus")
    s.key("ctrl+a", "Delete")
    s.wait_for(lambda d: (s.find(d, **criteria) or {}).get("text") == "", what + " empty")


def stale_results_go(s, n, e, z):
    """After a transform the button greys; changing H alone clears the results and enables it."""
    check(not point_button(s.dump()).get("enabled"), "the single point button stays enabled after a transform")
    s.fill("input H", "%.4f" % (z + 10), name="inputEdit", cls="QLineEdit", index=2)
    s.wait_for(lambda d: point_fields(d, "outputEdit") == ["", "", ""], "the old results cleared")
    d = s.dump()
    sheets = [(s.find(d, name=name) or {}).get("text", "") for name in ("inputSheet", "outputSheet")]
    check(sheets == ["", ""], "map sheets left beside the new input: %r" % sheets)
    check(point_button(d).get("enabled"), "the single point button stays grey after H changed")


def unconverted_height_is_not_shown(s, n, e):
    """An empty H: X and Y transformed, H left empty, the status says why."""
    clear_field(s, "input H", name="inputEdit", cls="QLineEdit", index=2)
    s.click_widget("the single point button", name="transformPointButton")
    fields = s.wait_for(lambda d: (lambda f: f if f[0] and f[1] else None)(point_fields(d, "outputEdit")),
                        "X and Y without a height")
    check(fields[2] == "", "an empty height shown as %r" % fields[2])
    check("без височина" in status_text(s), "status bar: " + status_text(s))


def partly_read_field_is_refused(s, n, e, z):
    """A field that is not one number is refused by name; nothing is transformed."""
    typed = "%.2f.77" % n
    s.fill("input X", typed, name="inputEdit", cls="QLineEdit", index=0)
    s.fill("input H", "%.4f" % z, name="inputEdit", cls="QLineEdit", index=2)
    s.click_widget("the single point button", name="transformPointButton")
    box = s.wait_for(lambda d: s.window(d, cls="QMessageBox"), "the refusal message")
    text = " ".join(w.get("text", "") for w in kxgui.walk(box) if w["class"] == "QLabel")
    check("Полето" in text and typed in text, "the refusal says %r" % text)
    s.screenshot("refused-bg", box)
    s.key("Return")
    s.wait_for(lambda d: s.window(d, cls="QMessageBox") is None, "the refusal message closed")
    check(point_fields(s.dump(), "outputEdit") == ["", "", ""], "a refused point shows results")


def seed_settings(s, text):
    os.makedirs(s.work, exist_ok=True)
    with open(os.path.join(s.work, "sysvarfile.cfg"), "w", encoding="cp1251") as f:
        f.write(text)


def read_settings(s):
    values = {}
    with open(os.path.join(s.work, "sysvarfile.cfg"), encoding="cp1251") as f:
        for line in f:
            key, _, value = line.rstrip("\r\n").partition("=")
            values[key] = value
    return values


def scenario_restart(s):
    program_log = os.path.join(s.data, "program.log")
    seed_settings(s, "// written by the test\nengbul=1\nWKTFormat=OGC_19162\nDatabase=survey.db\n"
                  "LogFileFileName=%s\n" % program_log)

    s.start_app()
    s.wait_for(lambda d: "Program for" in s.main_window(d)["title"], "the English title")
    s.choose_menu("Език / Language", "Bulgarian")
    s.wait_for(lambda d: "Програма" in s.main_window(d)["title"], "the Bulgarian title")
    s.choose_menu("Файл", "Предишна трансформация")
    s.choose_menu("Файл", "Изход")
    check(s.wait_exit() == 0, "kartovex ended with %d" % s.app.returncode)
    first = read_settings(s)
    check(first.get("engbul") == "0", "engbul after the first run: %r" % first.get("engbul"))
    check(first.get("Previous_trans") == "1", "Previous_trans after the first run: %r" % first.get("Previous_trans"))
    for key, value in (("WKTFormat", "OGC_19162"), ("Database", "survey.db"), ("LogFileFileName", program_log)):
        check(first.get(key) == value, "%s after the first run: %r" % (key, first.get(key)))

    # Second start: Bulgarian from the file, the menu's check cleared at start.
    s.start_app()
    main = s.wait_for(lambda d: (lambda m: m if m and "Програма" in m["title"] else None)(s.main_window(d)),
                      "the Bulgarian title after the restart")
    bar = s.find(main, cls="QMenuBar")
    check([a["text"] for a in bar["actions"]][0] == "Файл", "menu bar %r" % [a["text"] for a in bar["actions"]])
    s.click(next(a for a in bar["actions"] if a["text"] == "Language / Език"))
    item = s.wait_for(lambda d: next((a for w in d["windows"] if w["class"] == "QMenu"
                                      for a in w.get("actions", []) if a["text"] == "Български"), None),
                      "the Bulgarian menu item")
    check(item["checked"], "Bulgarian is not checked after the restart")
    s.key("Escape")
    s.wait_for(lambda d: d.get("popup") is None, "the language menu closed")
    s.click(next(a for a in bar["actions"] if a["text"] == "Файл"))
    item = s.wait_for(lambda d: next((a for w in d["windows"] if w["class"] == "QMenu"
                                      for a in w.get("actions", []) if a["text"] == "Предишна трансформация"),
                                     None), "the previous-transformation item")
    check(not item["checked"], "Previous transformation starts checked")
    s.key("Escape")
    s.wait_for(lambda d: d.get("popup") is None, "the file menu closed")
    with open(program_log, encoding="cp1251", errors="replace") as f:
        check(f.read().strip(), "the program log named in the settings is empty")

    # A file run writes the .prj in the flavour read from the file.
    (e, n, h), = utm35_points()[:1]
    text_in = os.path.join(s.data, "one.txt")
    write_point_text(text_in, [(e, n, h)])
    choose_options(s, "БГС2005", "35")
    accept_options(s)
    browse(s, text_in)
    transform_files(s, 1)
    with open(os.path.join(s.data, "one_tr.prj")) as f:
        wkt = f.read()
    # The OGC 19162 flavour names the register's code in an ID item; the
    # default flavour (ESRI) has none.
    check('ID["EPSG","7801"]' in wkt, "one_tr.prj is not in the OGC 19162 flavour: " + wkt[:160])
    check(srs_epsg(os.path.join(s.data, "one_tr.prj")) == "EPSG:7801", "gdalsrsinfo on one_tr.prj")

    s.choose_menu("Файл", "Изход")
    check(s.wait_exit() == 0, "kartovex ended with %d" % s.app.returncode)
    second = read_settings(s)
    for key in ("engbul", "WKTFormat", "Database", "LogFileFileName"):
        check(second.get(key) == first.get(key), "%s changed at the second exit: %r" % (key, second.get(key)))
    check(second.get("Previous_trans") == "0", "Previous_trans after the second run: %r" % second.get("Previous_trans"))


def message_text(box):
    return " ".join(w.get("text", "") for w in kxgui.walk(box) if w["class"] == "QLabel")


def scenario_terminate(s):
    seed_settings(s, "engbul=1\n")
    # An opener that finds no program for the file: it ends with an error.
    with open(os.path.join(s.home, "bin", "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\nexit 3\n' % s.opened_path)
    s.start_app()
    s.wait_for(lambda d: "Program for" in s.main_window(d)["title"], "the English title")
    s.choose_menu("Help", "Help...")
    box = s.wait_for(lambda d: s.window(d, cls="QMessageBox"), "the message that the manual did not open")
    text = message_text(box)
    check("Open it yourself" in text and "index.html" in text, "help says %r" % text)
    check(len(s.opened_files()) == 1, "the opener was started %d times" % len(s.opened_files()))
    s.screenshot("help-not-opened-en", box)
    s.key("Return")
    s.wait_for(lambda d: s.window(d, cls="QMessageBox") is None, "the message closed")

    # A large run, and a termination request while it runs.
    (e, n, h), = utm35_points()[:1]
    count = 1000000
    text_in = os.path.join(s.data, "large.txt")
    with open(text_in, "w") as f:
        for i in range(count):
            f.write("P%d %.4f %.4f %.4f\r\n" % (i + 1, n + i % 1000, e + i % 997, h))
    choose_options(s, "BGS2005", "35")
    accept_options(s)
    browse(s, text_in)
    s.wait_for(lambda d: (grid_cell(d, 0, 0) or {}).get("text") == text_in, "the large file's row")
    s.click_widget("the Transform button", name="transformButton")
    s.wait_for(lambda d: s.find(d, name="progress"), "the run's progress")
    os.kill(s.app.pid, signal.SIGTERM)
    try:
        status = s.app.wait(timeout=80)
    except subprocess.TimeoutExpired:
        s.fail("the program to end after the run")
    check(status == 0, "kartovex ended with %d" % status)
    text_out = os.path.join(s.data, "large_tr.txt")
    with open(text_out, "rb") as f:
        rows = sum(1 for line in f if line.strip())
    check(rows == count, "%d output rows for %d points: the run did not finish" % (rows, count))
    with open(os.path.join(s.data, "large_tr.log"), encoding="utf-8", errors="replace") as f:
        check("End on" in f.read(), "the row's log has no end line")
    with open(os.path.join(s.work, "LogFile.txt"), encoding="utf-8", errors="replace") as f:
        check(re.search(r"Exit program Kartovex on [^\r]*\r?\n\r?\n?$", f.read()), "no exit line in the program log")
    # The program log of a million points stays within its bound, with one older part.
    for name in ("LogFile.txt", "LogFile.old.txt"):
        size = os.path.getsize(os.path.join(s.work, name))
        check(size <= (64 << 20) + (64 << 10), "%s holds %d bytes" % (name, size))
    check(read_settings(s).get("engbul") == "1", "the settings were not written at the end")


def write_opener(s, body):
    """The desktop opener the program finds first: records its file, then `body`."""
    with open(os.path.join(s.home, "bin", "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n%s' % (s.opened_path, body))


def browse_many(s, folder, names):
    """Names several files at once in the file dialog, typed as the user types them."""
    s.click_widget("the Browse button", name="browseButton")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog"), "the file dialog")
    s.fill("the file name field", folder + "/", name="fileNameEdit")
    s.key("Return")
    s.wait_for(lambda d: (s.find(d, name="fileNameEdit") or {}).get("text") == "", "the dialog in " + folder)
    typed = " ".join('"%s"' % n for n in names)
    s.fill("the file name field", typed, name="fileNameEdit")
    s.key("Return")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog") is None, "the file dialog closed")


def said_cannot_open(s, log, shot=None):
    box = s.wait_for(lambda d: s.window(d, cls="QMessageBox"), "the message that the log did not open")
    text = message_text(box)
    check("Open it yourself" in text and log in text, "the message says %r" % text)
    if shot:
        s.screenshot(shot, box)
    s.key("Return")
    s.wait_for(lambda d: s.window(d, cls="QMessageBox") is None, "the message closed")


def scenario_runs(s):
    seed_settings(s, "engbul=1\n")
    points = utm35_points()
    pid_file = os.path.join(s.root, "opener.pid")
    # An opener that stays until its viewer closes: ten seconds here.
    write_opener(s, 'echo $$ > "%s"\nexec sleep 10\n' % pid_file)
    s.start_app()
    s.wait_for(lambda d: "Program for" in s.main_window(d)["title"], "the English title")
    choose_options(s, "BGS2005", "35")
    accept_options(s)
    small = os.path.join(s.data, "small.txt")
    write_point_text(small, points)
    browse(s, small)
    transform_files(s, 1)
    log = os.path.join(s.data, "small_tr.log")

    # The window takes input at once while the opener stays.
    cell = s.wait_for(lambda d: grid_cell(d, 0, 3), "the log opener of row 0")
    clicked = time.monotonic()
    s.click(cell)
    s.wait_for(lambda d: os.path.exists(pid_file), "the log opener started")
    check(s.opened_files() == [log], "the opener was given %r" % s.opened_files())
    s.click_widget("the Browse button while the opener stays", name="browseButton")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog"), "the file dialog while the opener stays")
    s.key("Escape")
    s.wait_for(lambda d: s.window(d, cls="CMyFileDialog") is None, "the file dialog closed")
    with open(pid_file) as f:
        opener = int(f.read())
    check(time.monotonic() - clicked < 8, "the window waited %.1f s for the opener" % (time.monotonic() - clicked))
    os.kill(opener, 0)  # still there
    # Ended by a signal, it opened nothing: said when it ends.
    os.kill(opener, signal.SIGTERM)
    said_cannot_open(s, log)

    # An opener that finds no program for the file ends with an error at once.
    write_opener(s, "exit 3\n")
    s.click(s.wait_for(lambda d: grid_cell(d, 0, 3), "the log opener of row 0"))
    said_cannot_open(s, log, shot="log-not-opened-en")

    # Three files typed into the file dialog together: three rows.
    names = ["big1.txt", "big2.txt", "big3.txt"]
    (e, n, h), = points[:1]
    for name, count in zip(names, (1000000, 200000, 200000)):
        with open(os.path.join(s.data, name), "w") as f:
            for i in range(count):
                f.write("P%d %.4f %.4f %.4f\r\n" % (i + 1, n + i % 1000, e + i % 997, h))
    browse_many(s, s.data, names)
    for r, name in enumerate(names):
        s.wait_for(lambda d: (grid_cell(d, r, 0) or {}).get("text") == os.path.join(s.data, name), "row %d" % r)

    # The run shows itself: a busy pointer, the controls disabled.
    s.click_widget("the Transform button", name="transformButton")
    def running_first(d):
        return d if s.find(d, name="progress") and "big1" in status_text_of(d) else None
    d = s.wait_for(running_first, "the first row running")
    check(d.get("overrideCursor") == 3, "the pointer during the run: %r" % d.get("overrideCursor"))
    for name in ("transformButton", "browseButton", "settingsButton", "removeButton"):
        check(not (s.find(d, name=name) or {}).get("enabled", True), "%s enabled during the run" % name)
    check(not s.find(s.main_window(d), cls="QMenuBar")["enabled"], "the menus enabled during the run")
    s.screenshot("run-busy-en", s.main_window(d))
    # A termination request during the first row: it ends whole, the others do not run.
    os.kill(s.app.pid, signal.SIGTERM)
    try:
        status = s.app.wait(timeout=60)
    except subprocess.TimeoutExpired:
        s.fail("the program to end after the first row")
    check(status == 0, "kartovex ended with %d" % status)
    with open(os.path.join(s.data, "big1_tr.txt"), "rb") as f:
        rows = sum(1 for line in f if line.strip())
    check(rows == 1000000, "%d output rows for 1000000 points: the first row is not whole" % rows)
    with open(os.path.join(s.data, "big1_tr.log"), encoding="utf-8", errors="replace") as f:
        check("End on" in f.read(), "the first row's log has no end line")
    for stem in ("big2_tr", "big3_tr"):
        for ext in (".txt", ".log", ".prj"):
            check(not os.path.exists(os.path.join(s.data, stem + ext)), "a row after the stop wrote " + stem + ext)
    with open(os.path.join(s.work, "LogFile.txt"), encoding="utf-8", errors="replace") as f:
        check(re.search(r"Exit program Kartovex on [^\r]*\r?\n\r?\n?$", f.read()), "no exit line in the program log")
    check(read_settings(s).get("engbul") == "1", "the settings were not written at the end")


def status_text_of(d):
    bar = kxgui.Session.find(d, cls="CCustomStatusBar")
    return " ".join(w.get("text", "") for w in kxgui.walk(bar) if w["class"] == "QLabel") if bar else ""


SCENARIOS = {"files": scenario_files, "point": scenario_point, "restart": scenario_restart,
             "terminate": scenario_terminate, "names": scenario_names, "runs": scenario_runs}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    with kxgui.Session(os.path.abspath(args.program), os.path.abspath(args.shots), args.scenario) as s:
        SCENARIOS[args.scenario](s)
    print("%s: passed" % args.scenario)


if __name__ == "__main__":
    main()
