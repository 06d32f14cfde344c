#!/usr/bin/env bash
# Makes the one Wine prefix of a test run, fresh, and keeps its server up for the tests that
# follow (Wine's first start in a prefix takes several seconds; later starts take a fraction).
#   wine-prefix.sh start   (WINEPREFIX and HOME name folders inside the build tree)
#   wine-prefix.sh stop
set -euo pipefail
: "${WINEPREFIX:?}" "${HOME:?}"
wineserver=${DROVAN_WINESERVER:-wineserver}

case "${1:-}" in
start)
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$HOME" "$WINEPREFIX"
  # The server outlives this script; its output must not hold CTest's pipe open.
  "$wineserver" -p60 </dev/null >/dev/null 2>&1
  # No Mono or Gecko prompts: the tests need neither.
  WINEDLLOVERRIDES='mscoree,mshtml=' "${DROVAN_WINEBOOT:-wineboot}" -i </dev/null >/dev/null 2>&1
  [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { echo "Wine did not create $WINEPREFIX" >&2; exit 1; }
  ;;
stop)
  "$wineserver" -k >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
