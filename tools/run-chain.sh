#!/usr/bin/env bash
# The source files a file run crosses from the page (or the file list) down
# to the engine: runs a test binary under gdb with a breakpoint on
# EngineTransformPoint and prints, per distinct call chain, the project .cpp
# files from the outermost project frame (tests aside) down to, not including,
# engine/.
# Use a Debug build: an optimised one inlines frames and turns calls into
# jumps, so files drop out of the backtrace. Its objects must be compiled
# in this tree: a compiler cache shared across checkouts can hand back objects
# whose debug information names another tree, and their files are not counted
# (build with CCACHE_DISABLE=1).
#   cmake -S . -B build-dbg -DCMAKE_BUILD_TYPE=Debug
#   cmake --build build-dbg -j4 --target tests_app tests_session
#   QT_QPA_PLATFORM=offscreen tools/run-chain.sh build-dbg/bin/tests_app 'PageTest.TransformRunsEach*'
#   tools/run-chain.sh build-dbg/bin/tests_session 'ViewMifGpsTest.*:ViewFormatDriverTest.*:ViewListsTest.Asset*'
# The session tests start at TransformFileRow: the page and session/FileList.cpp
# add two files above them.
#   tools/run-chain.sh BINARY [GTEST_FILTER]
set -euo pipefail
bin=${1:?test binary}
filter=${2:-*}
root=$(cd "$(dirname "$0")/.." && pwd)
py=$(mktemp --suffix=.py)
trap 'rm -f "$py"' EXIT
cat >"$py" <<PY
import gdb, os
ROOT = "$root/"
chains = {}
class Hit(gdb.Breakpoint):
    def stop(self):
        files = []
        f = gdb.newest_frame()
        while f is not None:
            sal = f.find_sal()
            name = sal.symtab.fullname() if sal and sal.symtab else ""
            f = f.older()
            if not name.startswith(ROOT):
                continue
            rel = os.path.relpath(name, ROOT)
            if rel.startswith(("engine/", "tests/", "build")):
                continue
            if not files or files[-1] != rel:
                files.append(rel)
        key = tuple(reversed(files))
        chains[key] = chains.get(key, 0) + 1
        return False
Hit("EngineTransformPoint")
def report(event):
    for key, hits in sorted(chains.items()):
        cpp = []
        for x in key:
            if x.endswith(".cpp") and x not in cpp:
                cpp.append(x)
        print("chain: %d .cpp files (%d hits)" % (len(cpp), hits))
        for x in key:
            print("    " + x)
gdb.events.exited.connect(report)
PY
gdb -q -batch -x "$py" -ex run --args "$bin" --gtest_filter="$filter" 2>&1 |
  sed -n '/^chain:/,$p' | grep -v '^\[Inferior'
