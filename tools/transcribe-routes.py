#!/usr/bin/env python3
"""Transcribes the route table of the design text into the CSV that the
route-table test reads, independently of the engine's own copy of the table.

Usage: python3 tools/transcribe-routes.py DESIGN_TEXT > tests/data/routes/route-table.csv

DESIGN_TEXT is the Markdown design text that holds the route table (the table
whose header is "| source | target | variant 0 | variant 1 | variant 2 |
default |"). Pairs that the table does not list have no route. The identity
route (step 99) of NHRAO and AEC to themselves is added: every other system
has it, and a transformation within either site system needs it.
"""
import re
import sys

# CoordSystem ids, 0 to 12, by their file keywords.
SYSTEMS = ["1930", "1950", "1970", "1942", "1942/83", "BESSEL", "ETRS89", "SOFIA",
           "BGS2005", "OTHER", "BGSLAMBERT", "NHRAO", "AEC"]
HEADER = "| source | target | variant 0 | variant 1 | variant 2 | default |"
ADDED = [("NHRAO", "NHRAO"), ("AEC", "AEC")]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index(HEADER)
    text = "\n".join(lines)
    stated = re.search(r"The (\d+) pairs with a route", text)
    routes = {}
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        source, target, variants, default = cells[0], cells[1], cells[2:5], int(cells[5])
        variants = [v.split() for v in variants if v]
        if (source, target) in routes:
            sys.exit(f"pair listed twice: {source} {target}")
        if not 0 <= default < len(variants):
            sys.exit(f"default out of range: {line}")
        routes[(source, target)] = (variants, default)
    if stated and int(stated.group(1)) != len(routes):
        sys.exit(f"the text states {stated.group(1)} routed pairs, the table has {len(routes)}")
    for pair in ADDED:
        if pair in routes:
            sys.exit(f"already routed: {pair}")
        routes[pair] = ([["99"]], 0)

    out = sys.stdout
    out.write("# Route table: every ordered pair of coordinate systems, source * 13 + target.\n")
    out.write("# Transcribed from the route table of the design text by\n")
    out.write("#   python3 tools/transcribe-routes.py DESIGN_TEXT > tests/data/routes/route-table.csv\n")
    out.write("# with the identity route (99) added for NHRAO and AEC to themselves.\n")
    out.write("# Steps of a variant are separated by blanks; variants 0 when the pair has no route.\n")
    out.write("source_id,source,target_id,target,variants,default,variant0,variant1,variant2\n")
    for si, s in enumerate(SYSTEMS):
        for ti, t in enumerate(SYSTEMS):
            variants, default = routes.pop((s, t), ([], 0))
            cols = [" ".join(v) for v in variants] + [""] * (3 - len(variants))
            out.write(f"{si},{s},{ti},{t},{len(variants)},{default},{','.join(cols)}\n")
    if routes:
        sys.exit(f"pairs with unknown systems: {sorted(routes)}")


if __name__ == "__main__":
    main()
