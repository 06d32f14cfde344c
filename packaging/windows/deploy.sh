#!/usr/bin/env bash
# Gathers Drovan.exe with everything it loads into one folder, as Qt's own deployment lays it out:
# the DLLs beside the program, the Qt plugins in their kind's subfolder (platforms/, styles/, ...).
# The DLLs are found by following the import tables of the program, its modules and each plugin
# and DLL taken, through the given folders; a DLL found in none of them is the system's own.
#   deploy.sh <Drovan.exe> <dist folder> <Qt plugins folder> <objdump> <DLL folder>...
set -euo pipefail
exe=$1 dist=$2 plugins=$3 objdump=$4
shift 4
dll_dirs=("$@")

rm -rf "$dist"
mkdir -p "$dist"
cp "$exe" "$dist/"
# The program's own modules, loaded when first needed, sit beside it (drovan_web.dll).
modules=()
for module in "$(dirname "$exe")"/drovan_*.dll; do
  [ -f "$module" ] || continue
  cp "$module" "$dist/"
  modules+=("$dist/$(basename "$module")")
done

# The plugins the program needs at run time, which no import table names: the windows platform,
# the native style, the icon and GIF readers, the printer support and the TLS backend that the
# help window's secure link uses. Kinds whose module the program does not link stay out.
plugin_files=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll
  imageformats/qgif.dll printsupport/windowsprintersupport.dll tls/qschannelbackend.dll
  tls/qcertonlybackend.dll)

imports() {
  "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

find_dll() {
  local name=$1 dir found
  for dir in "${dll_dirs[@]}"; do
    found=$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
    if [ -n "$found" ]; then
      echo "$found"
      return
    fi
  done
}

declare -A taken=()
# Copies every DLL that the queued files import, and what those import in turn.
queue=()
follow_imports() {
  local file name key source
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
      key=${name,,}
      [ -n "${taken[$key]:-}" ] && continue
      taken[$key]=1
      source=$(find_dll "$name")
      [ -n "$source" ] || continue
      cp "$source" "$dist/"
      queue+=("$dist/$(basename "$source")")
    done < <(imports "$file")
  done
}

queue=("$dist/$(basename "$exe")" "${modules[@]}")
follow_imports

for plugin in "${plugin_files[@]}"; do
  [ -f "$plugins/$plugin" ] || continue
  module=
  case $plugin in
  printsupport/*) module=qt6printsupport.dll ;;
  tls/*) module=qt6network.dll ;;
  esac
  # A plugin of a module that the program does not load would only pull that module in.
  [ -z "$module" ] || [ -n "${taken[$module]:-}" ] || continue
  mkdir -p "$dist/$(dirname "$plugin")"
  cp "$plugins/$plugin" "$dist/$plugin"
  queue+=("$dist/$plugin")
done
follow_imports

[ -f "$dist/platforms/qwindows.dll" ] || { echo "deploy: no windows platform plugin in $plugins" >&2; exit 1; }

# The copies lose their symbol tables and debugging sections, which a user's machine has no use
# for: the DLLs of the MinGW run time and of Qt come with them, and they are most of their size.
strip=${objdump%objdump}strip
if [[ $objdump == *mingw32-objdump ]] && command -v "$strip" >/dev/null; then
  find "$dist" -type f \( -iname '*.dll' -o -iname '*.exe' \) -exec "$strip" --strip-unneeded {} +
fi
# The uninstaller's list: every file, then the folders, deepest first.
(
  cd "$dist"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$dist-files.nsh"
echo "deploy: $(find "$dist" -type f | wc -l) files in $dist"
