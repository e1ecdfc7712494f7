#!/usr/bin/env bash
# Installs the built program into a temporary root, either as the Debian
# package (mode "package": cpack, then dpkg-deb -x) or with `cmake --install`
# (mode "cmake-install"), checks what was installed and starts the installed
# program offscreen through its link in bin/, the way the menu entry does.
# With an end-to-end driver (tests/gui/e2e.py) the installed program then
# runs its scenario "runs" on an X display of its own.
set -euo pipefail
mode=${1:?mode}
build=${2:?build folder}
cmake_dir=${3:?folder of cmake and cpack}
program_dir=${4:?program folder under the prefix}
validate=${5:-}
e2e=${6:-}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kx-install.XXXXXX")
# Installing rewrites the build folder's install manifest; a real install's
# manifest is put back afterwards.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$tmp/manifest"
restore() {
  if [ -f "$tmp/manifest" ]; then cp -p "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"
}
trap restore EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Every NEEDED library of an ELF file, one per line.
needed() { LC_ALL=C readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'; }

case "$mode" in
  package)
    "$cmake_dir/cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 ||
      { cat "$tmp/cpack.log" >&2; exit 1; }
    debs=("$tmp"/out/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb made" >&2; ls -R "$tmp/out" >&2; exit 1; }
    deb=${debs[0]}
    echo "package: $(basename "$deb")"
    dpkg-deb -x "$deb" "$tmp/root"
    prefix=$tmp/root/usr

    [ "$(dpkg-deb -f "$deb" Package)" = kartovex ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
    # Everything under /usr.
    outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)
    [ -z "$outside" ] || fail "files outside /usr: $outside"
    # The package of every library the program and the MIF library link, and
    # Qt's platform plugins, are dependencies.
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "depends: $depends"
    # The package names of Depends, one per line (versions and alternatives dropped).
    dep_names=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<< "$depends")
    has_dep() { grep -Fxq "$1" <<< "$dep_names"; }
    for p in qt6-qpa-plugins qt6-translations-l10n xdg-utils; do
      has_dep "$p" || fail "Depends lacks $p"
    done
    for elf in "$prefix/$program_dir/kartovex" "$prefix/$program_dir/libmifextract.so"; do
      for lib in $(needed "$elf"); do
        owners=$(dpkg -S "*/$lib" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u || true)
        [ -n "$owners" ] || { fail "no package owns $lib"; continue; }
        found=0
        for p in $owners; do has_dep "$p" && found=1; done
        [ $found -eq 1 ] || fail "Depends lacks the package of $lib ($owners)"
      done
    done
    ;;
  cmake-install)
    prefix=$tmp/root/opt/kx
    "$cmake_dir/cmake" --install "$build" --prefix "$prefix" --strip > "$tmp/install.log" 2>&1 ||
      { cat "$tmp/install.log" >&2; exit 1; }
    ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

# The program with its data files in one folder, a relative link in bin/.
dir=$prefix/$program_dir
link=$prefix/bin/kartovex
if [ ! -L "$link" ]; then
  fail "$link is not a symbolic link"
else
  case "$(readlink "$link")" in /*) fail "the link in bin/ is absolute: $(readlink "$link")" ;; esac
  [ "$(readlink -f "$link")" = "$(readlink -f "$dir/kartovex")" ] || fail "bin/kartovex leads to $(readlink -f "$link")"
fi
[ -x "$dir/kartovex" ] || fail "no executable $dir/kartovex"
[ -f "$dir/libmifextract.so" ] || fail "no MIF library"
for f in sysparamfile.cfg testtrans.cfg egm96.grd; do
  cmp -s "$build/bin/$f" "$dir/$f" || fail "$f is missing or differs from the build's"
done
# Help pages go along when the build made them.
shopt -s nullglob
for f in "$build"/bin/*.chm "$build"/bin/*.htm "$build"/bin/*.html "$build"/bin/*.css; do
  cmp -s "$f" "$dir/$(basename "$f")" || fail "help file $(basename "$f") not installed"
done
shopt -u nullglob
if readelf -S "$dir/kartovex" | grep -q '\.debug_info'; then fail "the installed program is not stripped"; fi

# The menu entry and its icon in the standard places.
entry=$prefix/share/applications/kartovex.desktop
if [ ! -f "$entry" ]; then
  fail "no desktop entry"
else
  if [ -n "$validate" ]; then "$validate" "$entry" || fail "desktop-file-validate: $entry"; fi
  [ "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" = kartovex ] || fail "Exec is not kartovex"
  [ "$(sed -n 's/^Icon=//p' "$entry")" = kartovex ] || fail "Icon is not kartovex"
fi
icons=$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/kartovex.svg" 2>/dev/null || fail "no scalable icon"
if [ -d "$build/packaging/icons" ]; then
  for size in 16 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/kartovex.png
    # The PNG header's width and height.
    dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "$png is ${dims:-missing}"
  done
fi

# Start the installed program through bin/, found on PATH, in a fresh home.
# A parameter line it must refuse shows in its log that it read the installed
# parameter file beside itself.
printf '\n[Start Params Set]\n[TR_30_50]\n:defaultmethod\t99\n[End Params Set]\n' >> "$dir/sysparamfile.cfg"
home=$tmp/home
mkdir -p "$home/run" "$home/tmp" "$tmp/cwd"
chmod 700 "$home/run"
status=0
(cd "$tmp/cwd" && env -u XDG_DOCUMENTS_DIR HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
    TMPDIR="$home/tmp" QT_QPA_PLATFORM=offscreen KARTOVEX_QUIT_WHEN_STARTED=1 PATH="$prefix/bin:$PATH" \
    timeout 120 kartovex) > "$tmp/run.log" 2>&1 || status=$?
[ $status -eq 0 ] || { cat "$tmp/run.log" >&2; fail "the installed program exited with $status"; }
log=$home/Documents/Ostrel/Kartovex/LogFile.txt
if [ ! -f "$log" ]; then
  fail "no program log"
else
  grep -aq 'sysparamfile.cfg, line [0-9]*: \[TR_30_50\] has no method 99' "$log" ||
    { iconv -f CP1251 -t UTF-8 "$log" >&2 || true; fail "the program did not read its installed parameter file"; }
  [ "$(grep -ac 'Kartovex' "$log")" -eq 2 ] || fail "the log lacks its start and exit lines"
fi

if [ -n "$e2e" ]; then
  python3 "$e2e" runs --program "$link" --shots "$build/gui-shots" || fail "the end-to-end run of the installed program"
fi

[ $failures -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed layout and start: ok"
