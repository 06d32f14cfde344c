#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a scratch root with dpkg -x,
# checks what it holds, and starts the unpacked program on the offscreen platform until its main
# window is up; then ends it with SIGTERM.
#   package-smoke.sh <build tree> <folder holding generic/ with the show probe> <scratch folder>
set -euo pipefail
build=$1 probe_plugins=$2 scratch=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# The package
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Its dependencies, found by dpkg-shlibdeps, plus Qt's platform plugins.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed"
done

root="$scratch/root"
dpkg -x "$deb" "$root"

# The desktop entry, its program and its icon
entry="$root/usr/share/applications/drovan.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=${exec_line%% *}
[ -x "$root/usr/bin/$program" ] || fail "Exec=$exec_line is not the installed program"
# The help window's web access, loaded from the library folder beside the program's.
[ -n "$(find "$root/usr/lib" -path '*/drovan/drovan_web.so' -print -quit)" ] ||
  fail "no drovan_web.so in a drovan folder under /usr/lib"
grep -qxF libqt6network6 <<<"$names" || fail "Depends lacks libqt6network6 (drovan_web.so)"
# A charge file opened from the desktop reaches the program as its one argument.
[ "$exec_line" = "$program %f" ] || fail "Exec=$exec_line does not pass the file"
icon=$(sed -n 's/^Icon=//p' "$entry")
hicolor="$root/usr/share/icons/hicolor"
grep -q '<svg' "$hicolor/scalable/apps/$icon.svg" || fail "no scalable icon $icon.svg"
for size in 16 22 24 32 48 64 128 256; do
  png="$hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG signature, then the width and height of its header chunk, big-endian.
  read -r -a bytes <<<"$(od -An -tu1 -N24 "$png" | tr -s ' \n' ' ')"
  [ "${bytes[1]} ${bytes[2]} ${bytes[3]}" = "80 78 71" ] || fail "$png is not a PNG"
  width=$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))
  height=$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))
  [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done

# The program, as installed, until its main window is exposed
log="$scratch/run.log"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$probe_plugins" QT_QPA_GENERIC_PLUGINS=drovanshowprobe \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
  "$root/usr/bin/$program" >"$log" 2>&1 &
pid=$!
shown=no
for _ in $(seq 1 300); do
  if grep -q '^drovan-show-probe: exposed RegionalDistrictPayments "Drovan"$' "$log"; then
    shown=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ $shown = no ]; then
  kill -KILL "$pid" 2>/dev/null || true
  cat "$log" >&2
  fail "the main window was not shown"
fi
echo "main window shown"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ $status -eq 143 ] || { cat "$log" >&2; fail "the program ended with $status on SIGTERM"; }
echo "ended on SIGTERM"
