#!/usr/bin/env bash
# Starts the newest front end that the build has: the application when it
# exists, otherwise the command-line point driver on a small sample.
set -eu
bin=${1:?bin dir}
if [ -x "$bin/kartovex" ]; then
  exec "$bin/kartovex"
elif [ -x "$bin/point-driver" ]; then
  echo "Running the point driver on tools/point-driver/sample.txt"
  exec "$bin/point-driver" < "$(dirname "$0")/point-driver/sample.txt"
else
  echo "Built. No front end exists yet."
fi
