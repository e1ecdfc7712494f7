# Wall-clock timing shared by the comparison scripts (sourced).
now() { date +%s.%N; }
best() {  # best of three wall-clock times of the command
  local b="" t0 t1 t
  for _ in 1 2 3; do
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}
