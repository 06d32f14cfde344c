#!/usr/bin/env bash
# Sets the Simple MAPI provider declaration with `wine reg`, then runs one suite of the transport
# tests in a process of its own (the transport asks the registry once per process).
#   run-scenario.sh <value of MAPI, or "absent"> <test program> [its arguments...]
set -euo pipefail
value=$1 program=$2
shift 2
wine=${DROVAN_WINE:-wine}
key='HKLM\SOFTWARE\Microsoft\Windows Messaging Subsystem'

if [ "$value" = absent ]; then
  # Fails when the value is already gone, which is what is wanted.
  "$wine" reg delete "$key" /v MAPI /f >/dev/null 2>&1 || true
  if "$wine" reg query "$key" /v MAPI >/dev/null 2>&1; then
    echo "could not remove the MAPI value" >&2
    exit 1
  fi
else
  "$wine" reg add "$key" /v MAPI /t REG_SZ /d "$value" /f >/dev/null
fi
exec "$wine" "$program" "$@"
