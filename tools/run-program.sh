#!/usr/bin/env bash
# Starts the program. Without a display (neither DISPLAY nor WAYLAND_DISPLAY)
# the window cannot open, so the command-line point driver runs its sample
# instead, to show the engine at work.
set -eu
bin=${1:?bin dir}
shift
sample="$(dirname "$0")/point-driver/sample.txt"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the point driver on tools/point-driver/sample.txt instead of kartovex."
  exec "$bin/point-driver" < "$sample"
fi
if [ ! -x "$bin/kartovex" ]; then
  echo "kartovex was not built (Qt 6 missing?): running the point driver on tools/point-driver/sample.txt instead."
  exec "$bin/point-driver" < "$sample"
fi
exec "$bin/kartovex" "$@"
