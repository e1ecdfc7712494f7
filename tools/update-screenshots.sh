#!/usr/bin/env bash
# Refreshes the README's screenshots (docs/*.png) from the end-to-end tests:
# runs the CTest label gui in the build folder and copies its pictures of the
# main window and the options dialog, in both languages, reduced to 64 colours without dithering.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$build" && ctest -L gui --output-on-failure)
for name in main-en main-bg options-en options-bg; do
  convert "$build/gui-shots/$name.png" +dither -colors 64 "PNG8:$root/docs/$name.png"
done
ls -l "$root"/docs/*.png
