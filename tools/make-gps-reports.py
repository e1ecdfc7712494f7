#!/usr/bin/env python3
"""Writes the GPS survey report fixtures of tests/data/gps/: minimal rich-text
reports whose point tables place every word at a fixed column, as the
report reader expects them.

    python3 tools/make-gps-reports.py tests/data/gps

Each report line is one RTF paragraph ("\\par " then the line); the degree
sign is written as the escape \\'b0 (code page 1251). The columns:
  "Site Positions" rows:  number 1, name 5, label 11, "Lat."/"Lon."/"Elv." 36
  "Control Points" rows:  "Lat" 3 (its line first), then number 1, name 4,
                          "Long" 12, and "height" 12
"""
import os
import sys

DEG = "\\'b0"


def place(*cols):
    """A line with each word starting at its 1-based column."""
    line = ""
    for col, word in cols:
        visible = word.replace(DEG, "\xb0")
        if len(line) >= col:
            raise ValueError(f"column {col} taken in {line!r}")
        line += " " * (col - 1 - len(line))
        line += visible
    return line


def rtf(lines):
    out = ["{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs18\n"]
    for line in lines:
        # the reader sees the escape, not the character
        out.append("\\par " + line.replace("\xb0", DEG) + "\n")
    out.append("\\par }\n")
    return "".join(out)


def site_row(number, name, label, lat, lon, elv, remark, values, hemispheres="NE", touching=False):
    """touching: the hemisphere letter right after the seconds' mark (2.0"N)."""
    first = [(1, number)]
    if name:
        first.append((5, name))
    if label:
        first.append((11, label))
    (ld, lm, ls), (od, om, os_), (vlat, vlon, vh) = lat, lon, values

    def seconds(value, letter):
        return [(50, value + '"' + letter)] if touching else [(50, value + '"'), (60, letter)]

    first += [(36, "Lat."), (41, ld), (44, DEG), (46, lm + "'")] + seconds(ls, hemispheres[0]) + [
        (62, "Fixed"), (70, vlat), (78, remark)]
    second = [(36, "Lon."), (41, od), (44, DEG), (46, om + "'")] + seconds(os_, hemispheres[1]) + [
        (62, "Fixed"), (70, vlon)]
    third = [(36, "Elv."), (41, elv), (70, vh)]
    return [place(*first), place(*second), place(*third)]


def site_header():
    lines = ["Project: fixture", "", "Site Positions"]
    # twelve lines between the title and the first row
    lines += ["Site     Site" + " " * 20 + "Position"] + ["-" * 70] + [""] * 10
    return lines


def site_positions():
    lines = site_header()
    lines += site_row("1", "BASE", "Pillar-1", ("42", "30", "0"), ("23", "20", "11.12345"), "600.123", "Remark1",
                      ("0.005", "0.004", "0.010"))
    # no label: a placeholder keeps three words before "Lat."
    lines += site_row("2", "P02", "", ("42", "40", "30.5"), ("25", "10", "1.25"), "712.5", "Remark2",
                      ("0,007", "0.006", "0.012"))
    # the walk reads the keyword in capitals too
    row = site_row("3", "P03", "Label3", ("43", "1", "2.5"), ("24", "2", "3.75"), "800", "Remark3",
                   ("0.001", "0.002", "0.003"))
    row[0] = row[0].replace("Lat.", "LAT.")
    lines += row
    lines += ["", "Files", "Lat. 1 2 3 4 5 6 7 8 9 10"]
    return lines


def control_points():
    lines = ["Project: fixture", "", "Control Points", "Point      Position", "-" * 50]

    def row(number, name, lat, lon, height, values, remark):
        (ld, lm, ls, lh), (od, om, os_, oh), (vlat, vlon, vh) = lat, lon, values
        return [
            place((3, "Lat"), (8, ld + DEG), (13, lm + "'"), (17, ls + '"' + lh), (30, vlat)),
            place((1, number), (4, name), (12, "Long"), (17, od), (20, DEG), (22, om + "'"), (26, os_ + '"' + oh),
                  (40, vlon), (48, remark)),
            place((12, "height"), (19, height), (40, vh)),
        ]

    lines += row("7", "P07", ("42", "30", "12.34567", "N"), ("23", "20", "11.12345", "E"), "600.123",
                 ("0.005", "0.004", "0.010"), "Remark7")
    lines += row("8", "P08", ("41", "59", "59.5", "N"), ("22", "0", "0.25", "E"), "1000.5",
                 ("0.015", "0.014", "0.020"), "Remark8")
    lines += ["", "Processed vectors", "Lat 1 2 3 4 5 6 7 8"]
    return lines


def proj_points():
    """Points of the PROJ cases of tests/data/route/end_to_end_proj.csv (case
    1: 42.7/23.3, 41.9/25.4, 43.2/27.9 degrees), and one at latitude and longitude 0, which the view refuses."""
    lines = site_header()
    rows = [("1", "SOF", "Sofia", ("42", "42", "0"), ("23", "18", "0"), "600"),
            ("2", "KAZ", "Kazanlak", ("41", "54", "0"), ("25", "24", "0"), "350"),
            ("3", "VAR", "Varna", ("43", "12", "0"), ("27", "54", "0"), "40"),
            ("4", "OUT", "Nowhere", ("0", "0", "0"), ("0", "0", "0"), "500")]
    for number, name, label, lat, lon, elv in rows:
        lines += site_row(number, name, label, lat, lon, elv, "R" + number, ("0.001", "0.002", "0.003"))
    lines += ["", "Files"]
    return lines


def rows():
    """Rows each read whole, at the points of proj_points: one without its
    height line, one whose seconds touch the hemisphere letter, one south and
    one west of the equator and the meridian, one with 60 minutes."""
    lines = site_header()
    values = ("0.001", "0.002", "0.003")
    lines += site_row("1", "SOF", "Sofia", ("42", "42", "0"), ("23", "18", "0"), "600", "R1", values)[:2]
    lines += site_row("2", "KAZ", "Kazanlak", ("41", "54", "0.0"), ("25", "24", "0.0"), "350", "R2", values,
                      touching=True)
    lines += site_row("3", "SUD", "South", ("42", "42", "0"), ("23", "18", "0"), "600", "R3", values, "SE")
    lines += site_row("4", "WES", "West", ("42", "42", "0"), ("23", "18", "0"), "600", "R4", values, "NW")
    lines += site_row("5", "M60", "Minutes", ("42", "60", "0"), ("23", "18", "0"), "600", "R5", values)
    lines += site_row("6", "VAR", "Varna", ("43", "12", "0"), ("27", "54", "0"), "40", "R6", values)
    lines += ["", "Files"]
    return lines


def cut_off():
    lines = site_header()
    lines += site_row("1", "BASE", "Pillar-1", ("42", "30", "0"), ("23", "20", "11.12345"), "600.123", "Remark1",
                      ("0.005", "0.004", "0.010"))
    row = site_row("2", "P02", "Label2", ("42", "40", "30.5"), ("25", "10", "1.25"), "712.5", "Remark2",
                   ("0.007", "0.006", "0.012"))
    lines += [row[0], row[1][:55]]  # the report ends inside the longitude
    return lines


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data/gps"
    os.makedirs(folder, exist_ok=True)
    reports = {"site-positions.rtf": rtf(site_positions()), "control-points.rtf": rtf(control_points()),
               "proj-points.rtf": rtf(proj_points()), "rows.rtf": rtf(rows())}
    cut = rtf(cut_off())
    reports["cut-off.rtf"] = cut[: cut.rindex("\\par }")]  # no closing paragraph or brace either
    for name, text in reports.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("cp1251"))


if __name__ == "__main__":
    main()
