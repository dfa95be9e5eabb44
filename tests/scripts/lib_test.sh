#!/usr/bin/env bash
# Checks scripts/lib.sh where a slip would go unseen until a display or a build is wrong: the X
# servers that a layout asks for, the architecture read from a PE header, the project's version
# read from the build, and the cleanup's order.
# Starts no real X server and no Wine.
#
#   tests/scripts/lib_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source-path=SCRIPTDIR/../..
source scripts/lib.sh

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  [[ $2 == "$3" ]] && return
  printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d -t brenvolt-lib-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# The named layouts: the servers started (in order) and the monitors' rectangles.
started=()
# shellcheck disable=SC2317  # called by x_start
x_server() { started+=("$*"); x_display=:$((${#started[@]} + 40)); }
layout_cases=(
  'one|Xvfb -screen 0 1280x800x24|1280x800+0+0'
  'two|Xvfb -screen 0 2304x800x24;env DISPLAY=:41 Xephyr +xinerama -origin 0,0 -screen 1280x800 -origin 1280,0 -screen 1024x768 -extension RANDR|1280x800+0+0 1024x768+1280+0'
  'three|Xvfb -screen 0 2304x1568x24;env DISPLAY=:41 Xephyr +xinerama -origin 1024,768 -screen 1280x800 -origin 0,768 -screen 1024x768 -origin 1024,0 -screen 1280x768 -extension RANDR|1280x800+1024+768 1024x768+0+768 1280x768+1024+0'
)
for row in "${layout_cases[@]}"; do
  IFS='|' read -r name servers screens <<<"$row"
  layout=${layouts[$name]}
  started=()
  x_start "$layout"
  check "servers for \"$layout\"" "$servers" "$(IFS=';'; echo "${started[*]}")"
  check "monitors of \"$layout\"" "$screens" "${x_screens[*]}"
  check "DISPLAY for \"$layout\"" ":$((${#started[@]} + 40))" "$DISPLAY"
done
# Refused before any server starts: an origin half given, a screen without a size, screens
# without their origins, and no screen at all.
for layout in 1280x800@0 1280x800,0,0 '1280x800@0,0 x768@1280,0' '1280x800 1024x768' ''; do
  started=()
  status=0
  x_start "$layout" 2>/dev/null || status=$?
  check "\"$layout\" refused, no server started" "2 0" "$status ${#started[@]}"
done
unset -f x_server
# shellcheck source-path=SCRIPTDIR/../..
source scripts/lib.sh

# PE headers: the machine field after the "PE\0\0" that e_lfanew (at 60) points to.
pe() {  # pe FILE SIGNATURE MACHINE: a 72-byte image with its header at 64
  { printf 'MZ'; head -c 58 /dev/zero; printf '\x40\0\0\0%b%b' "$2" "$3"; head -c 2 /dev/zero; } >"$1"
}
pe "$tmp/x64.exe" 'PE\0\0' '\x64\x86'
pe "$tmp/x86.exe" 'PE\0\0' '\x4c\x01'
pe "$tmp/arm64.exe" 'PE\0\0' '\x64\xaa'
pe "$tmp/not-pe.exe" 'NE\0\0' '\x64\x86'
head -c 40 "$tmp/x64.exe" >"$tmp/short.exe"
echo '#!/bin/sh' >"$tmp/script"
for row in x64.exe:x64 x86.exe:x86 arm64.exe: not-pe.exe: short.exe: script: missing.exe:; do
  file=${row%%:*} expected=${row#*:}
  check "architecture of $file" "${expected:-refused}" "$(exe_arch "$tmp/$file" 2>/dev/null || echo refused)"
done

# The project's version, from the x64 cross build's cache; refused where there is none.
real_root=$root
root=$tmp/tree
mkdir -p "$(cross_build x64)"
printf 'CMAKE_PROJECT_NAME:STATIC=brenvolt\nCMAKE_PROJECT_VERSION:STATIC=1.2.3\n' \
  >"$(cross_build x64)/CMakeCache.txt"
check "project version" 1.2.3 "$(project_version)"
echo 'CMAKE_PROJECT_VERSION:STATIC=' >"$(cross_build x64)/CMakeCache.txt"
check "no project version refused" refused "$(project_version 2>/dev/null || echo refused)"
rm "$(cross_build x64)/CMakeCache.txt"
check "no cache refused" refused "$(project_version 2>/dev/null || echo refused)"
root=$real_root

# The cleanup: the servers ended last started first (a nested server before its host), each gone
# before the next is ended, and the work folder removed.
use_work lib-test
trap 'rm -rf "$tmp"' EXIT
for name in host nested other; do
  # shellcheck disable=SC2016  # expanded by the fake server
  x_server bash -c 'trap "echo $0 >>$1/ended; exit" TERM; echo 9 >&3; while :; do sleep 0.05; done' \
    "$name" "$tmp"
done
check "display from -displayfd" ":9" "$x_display"
pids=$(cat "$work/x-pids")
cleanup
check "servers ended in reverse order" "other nested host" "$(tr '\n' ' ' <"$tmp/ended" | sed 's/ $//')"
for pid in $pids; do check "server $pid gone" gone "$(gone "$pid" && echo gone)"; done
check "work folder removed" "" "$(ls -d "$work" 2>/dev/null)"

((failures == 0)) || { echo "scripts/lib.sh: $failures check(s) failed" >&2; exit 1; }
echo "scripts/lib.sh: layouts, architectures, the version and the cleanup as expected"
