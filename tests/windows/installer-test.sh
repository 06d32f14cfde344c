#!/usr/bin/env bash
# The installer in the run's Wine prefix: installs silently; the installed Drovan.exe starts on
# Qt's windows platform, puts up its main window (a screenshot of it is kept), loads a charge file
# with CR LF line ends and Windows-1252 letters and saves it back byte for byte, its settings land
# in the registry; the uninstaller removes the program.
#   installer-test.sh <Drovan-<version>-setup.exe> <version> <folder with generic/ holding the
#                     drive probe> <charge file> <scratch folder> <screenshot to keep>
# Needs an X display (make test-windows runs the tests under xvfb-run).
set -euo pipefail
installer=$1 version=$2 probe_plugins=$3 charge_file=$4 scratch=$5 screenshot=$6
wine=${DROVAN_WINE:-wine}
: "${WINEPREFIX:?}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The Windows name of a path on the Linux side (Wine's drive Z: is /).
windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}
# The data of one registry value, or nothing when it is not there. Wine's reg can fail while the
# run's other Wine programs keep the wineserver busy: it is asked up to three times.
reg_value() {
  local out
  for _ in 1 2 3; do
    if out=$("$wine" reg query "$1" /v "$2" 2>/dev/null); then
      tr -d '\r' <<<"$out" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
      return
    fi
  done
}

[ -n "${DISPLAY:-}" ] || fail "no X display: run under xvfb-run (make test-windows does)"
[ -f "$installer" ] || fail "no installer $installer"
rm -rf "$scratch"
mkdir -p "$scratch"
drive_c="$WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/Drovan"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Drovan.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drovan'
settings_key='HKCU\Software\Drovan (Pellimore)\Drovan'

# Silent install
"$wine" "$(windows_path "$installer")" /S || fail "the installer ended with $?"
[ -f "$install_dir/Drovan.exe" ] || fail "no Drovan.exe in Program Files\\Drovan"
[ -f "$install_dir/platforms/qwindows.dll" ] || fail "no windows platform plugin installed"
# The help window's web access, loaded when first used, with Qt Network beside it.
[ -f "$install_dir/drovan_web.dll" ] || fail "no drovan_web.dll installed"
[ -f "$install_dir/Qt6Network.dll" ] || fail "no Qt6Network.dll installed"
[ -f "$install_dir/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ "$(reg_value "$uninstall_key" DisplayName)" = "Drovan (Pellimore)" ] ||
  fail "installed programs: DisplayName is '$(reg_value "$uninstall_key" DisplayName)'"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] ||
  fail "installed programs: DisplayVersion is '$(reg_value "$uninstall_key" DisplayVersion)'"
[ "$(reg_value "$uninstall_key" DisplayIcon)" = 'C:\Program Files\Drovan\Drovan.exe,0' ] ||
  fail "installed programs: DisplayIcon is '$(reg_value "$uninstall_key" DisplayIcon)'"
[ "$(reg_value "$uninstall_key" UninstallString)" = '"C:\Program Files\Drovan\Uninstall.exe"' ] ||
  fail "installed programs: UninstallString is '$(reg_value "$uninstall_key" UninstallString)'"
# A GUI program (no console window) with its icon and version resource.
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
# Read whole first: grep -q stops early, and objdump's broken pipe would fail the pipeline.
headers=$("$objdump" -p "$install_dir/Drovan.exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" ||
  fail "Drovan.exe is not a GUI program"
resources=$(wrestool -l "$install_dir/Drovan.exe")
grep -q "type=group_icon" <<<"$resources" || fail "Drovan.exe has no icon"
grep -q "type=version" <<<"$resources" || fail "Drovan.exe has no version resource"
echo "installed: $(find "$install_dir" -type f | wc -l) files, listed as version $version"

# The installed program, driven by the probe. Only its own folder supplies its DLLs: the tests'
# WINEPATH would hide a DLL missing from the installation.
cp "$charge_file" "$scratch/charges.txt"
log="$scratch/probe.log"
status=0
# Wine hands a program the WINEQT_* variables as QT_* (it keeps the Linux side's QT_* to itself).
env -u WINEPATH WINEQT_QPA_PLATFORM=windows:dialogs=none \
  WINEQT_PLUGIN_PATH="$(windows_path "$probe_plugins")" WINEQT_QPA_GENERIC_PLUGINS=drovandriveprobe \
  DROVAN_PROBE_LOG="$(windows_path "$log")" \
  DROVAN_PROBE_SCREENSHOT="$(windows_path "$screenshot")" \
  DROVAN_PROBE_LOAD="$(windows_path "$scratch/charges.txt")" \
  DROVAN_PROBE_SAVE="$(windows_path "$scratch/saved.txt")" \
  timeout 180 "$wine" 'C:\Program Files\Drovan\Drovan.exe' >"$scratch/run.log" 2>&1 || status=$?
echo "--- probe log"
cat "$log" 2>/dev/null || true
echo "---"
[ $status -eq 0 ] || { cat "$scratch/run.log" >&2; fail "Drovan.exe ended with $status"; }
grep -qxF 'exposed RegionalDistrictPayments "Drovan"' "$log" || fail "the main window was not shown"
grep -q '^screenshot [0-9]*x[0-9]* saved$' "$log" || fail "no screenshot"
read -r width height < <(sed -n 's/^screenshot \([0-9]*\)x\([0-9]*\) saved$/\1 \2/p' "$log")
[ "$width" -ge 200 ] && [ "$height" -ge 150 ] || fail "the screenshot is ${width}x$height"
[ "$(head -c 4 "$screenshot" | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "the screenshot is no PNG"
echo "screenshot of the main window: $screenshot"
expected_log=$(printf '%s\n' 'open dialog' 'loaded 2 rows' 'save dialog' \
  'message "Charges are Saved!"' 'closing')
actual_log=$(grep -v -e '^exposed ' -e '^screenshot ' "$log")
[ "$actual_log" = "$expected_log" ] || fail "the program's steps differ from: $expected_log"
cmp "$charge_file" "$scratch/saved.txt" || fail "the saved file differs from the loaded one"
echo "loaded and saved back byte for byte: $(wc -c <"$charge_file") bytes, CR LF, Windows-1252"

# The settings: the load's reset of the entry preferences, the save's district identity.
for pair in 'Type=Regional District Code:' 'Code=07' 'Name=CENTRAL OKANAGAN' \
  'Jurisdiction_Filter_By_CD=NO' 'PrepopulateCollectionDistrict=NO' 'ExplanationType=Garbage'; do
  key=${pair%%=*} want=${pair#*=}
  got=$(reg_value "$settings_key" "$key")
  [ "$got" = "$want" ] || fail "registry $settings_key\\$key is '$got', not '$want'"
done
echo "settings in the registry under $settings_key"

# Silent uninstall. The uninstaller copies itself out of the folder and carries on from there, so
# its end is awaited by what it removes.
"$wine" 'C:\Program Files\Drovan\Uninstall.exe' /S || fail "the uninstaller ended with $?"
for _ in $(seq 1 300); do
  [ -e "$install_dir" ] || break
  sleep 0.2
done
[ ! -e "$install_dir" ] || fail "Program Files\\Drovan is still there: $(ls "$install_dir")"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "the program is still listed among the installed programs"
fi
echo "uninstalled"
