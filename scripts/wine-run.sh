#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross build's tests:
#
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#
# PREFIX is a Wine prefix of the build's own, made on first use (one run makes
# it while the others wait), so that nothing outside the build tree is read or
# written. Wine's own messages are off and no display is used; a standard
# input that is not a terminal (a closed one included) is the null device.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
[ -t 0 ] || exec </dev/null
# The prefix's own files appear while Wine is still making it: a marker of
# ours says it is done.
if [ ! -f "$prefix.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix.made" ]; then
      wine wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$prefix.made"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
