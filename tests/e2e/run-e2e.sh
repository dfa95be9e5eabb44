#!/usr/bin/env bash
# Runs the end-to-end scenarios of a Windows build under Wine:
#
#   tests/e2e/run-e2e.sh [--desktop-taskbar] BUILD-DIR [BRENVOLT-EXE...]   (e.g. build/mingw-x64)
#   tests/e2e/run-e2e.sh --multi-config CONFIG BUILD-DIR     (e.g. MinSizeRel build/mingw-x64-multi)
#
# First the Windows layer's unit tests of BUILD-DIR and of each further program's build. Then
# BUILD-DIR's driver runs its one-monitor scenarios against its own brenvolt.exe and then
# against each further BRENVOLT-EXE named (such as the x86 build), and its resolution-change
# scenarios the same way; then the unit tests once more on two monitors, and the two-monitor
# scenarios the same way; then the three-monitor scenarios the same way, on monitors left of and
# above the primary. Last, the desktop-taskbar mode against BUILD-DIR's own brenvolt.exe: the
# driver run as on a desktop with a shell of its own (such as Windows), with no stand-in of
# its own, beside a stand-in started here, outside the driver, on a display of another size and
# at another bar height than the driver's; and, before that, checks that without a top taskbar,
# beside a bar that does not span its monitor and with a brenvolt running the driver stops at
# once and says so, and that the desktop record gives a stand-in's geometry. --desktop-taskbar
# runs only that last phase, against BUILD-DIR's brenvolt.exe and each further BRENVOLT-EXE.
# --multi-config runs only the core's and the Windows layer's unit tests of a build with a folder
# per configuration, through ctest -C CONFIG, on the one-monitor display, as on Windows. Makes
# everything the scenarios need and ends it again: a fresh Wine
# prefix, a virtual display with one monitor, a Wine virtual desktop on it whose size the
# scenarios change, and nested displays with two and with three monitors for the scenarios that
# need them.
# It ends only what it started: its X servers by pid and its prefix's Wine processes.
# Needs wine, Xvfb and Xephyr (scripts/test installs them). Exits non-zero on any failure.
set -euo pipefail

desktop_taskbar_only=false
config=
if [[ ${1:-} == --desktop-taskbar ]]; then
  desktop_taskbar_only=true
  shift
elif [[ ${1:-} == --multi-config && $# -eq 3 ]]; then
  config=$2
  shift 2
fi
if [[ $# -lt 1 ]]; then
  echo "usage: $0 [--desktop-taskbar] BUILD-DIR [BRENVOLT-EXE...]" >&2
  echo "       $0 --multi-config CONFIG BUILD-DIR" >&2
  exit 2
fi
build_dir=$(realpath "$1")
shift
other_programs=()
for program in "$@"; do
  [[ -f "$program" ]] || { echo "$program does not exist" >&2; exit 2; }
  other_programs+=("$(realpath "$program")")
done
# other_build PROGRAM: the build folder of a further program, two folders up, whose unit tests
# run too, but for --desktop-taskbar; a build without them fails the run.
other_build() { dirname "$(dirname "$(dirname "$1")")"; }
for program in "${other_programs[@]}"; do
  $desktop_taskbar_only && break
  for tests in unit/brenvolt_unit_tests.exe win32/win32_unit_tests.exe; do
    if [[ ! -f "$(other_build "$program")/tests/$tests" ]]; then
      echo "$(other_build "$program") holds no tests/$tests for $program; build its preset" >&2
      exit 2
    fi
  done
done
if [[ ! -f "$build_dir/tests/e2e/${config:+$config/}e2e_tests.exe" ]]; then
  echo "$build_dir holds no e2e_tests.exe; build a mingw preset first" >&2
  exit 2
fi
for tool in wine wineboot wineserver Xvfb Xephyr ctest; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

work=$(mktemp -d -t brenvolt-e2e.XXXXXX)
x_pids=()

export WINEPREFIX="$work/prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
export WINEDEBUG=-all
export BRENVOLT_E2E_DESKTOP=1
# The test programs fail at once on another platform, rather than skip what only Wine runs.
export BRENVOLT_EXPECTED_PLATFORM=Wine

# shellcheck disable=SC2317  # run by the trap
cleanup() {
  wineserver -k 2>/dev/null || true
  # The nested server goes before its host.
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    kill "${x_pids[i]}" 2>/dev/null || true
    wait "${x_pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# start_x NAME SERVER ARGS...: starts an X server on a free display of its own choosing and
# leaves that display's number in $work/NAME.
start_x() {
  local name=$1
  shift
  "$@" -displayfd 3 -nolisten tcp 3>"$work/$name" >"$work/$name.log" 2>&1 &
  x_pids+=($!)
  # Up to a minute: the server answers as soon as it is up, however busy the machine.
  for _ in $(seq 600); do
    [[ -s "$work/$name" ]] && return 0
    sleep 0.1
  done
  echo "the X server $name did not start:" >&2
  cat "$work/$name.log" >&2
  return 1
}

# run_phase LABEL: runs the scenarios of one CTest label; its result is the phase's.
run_phase() {
  ctest --test-dir "$build_dir" ${config:+-C "$config"} -L "^$1\$" --no-tests=error \
    --output-on-failure
}

start=$SECONDS
status=0

# summary: the closing line, and the exit status.
summary() {
  echo "== end-to-end scenarios took $((SECONDS - start)) s: $([[ $status -eq 0 ]] && echo passed || echo FAILED)"
  exit "$status"
}

# stops_at_once PROGRAM WHEN MESSAGE: the driver in its desktop-taskbar mode, against PROGRAM,
# asked until it says MESSAGE (what it is to find may still be starting), then run in full: it
# must stop before any scenario, with that message.
stops_at_once() {
  local log="$work/stop.log" tries=0
  while ! {
    wine "$driver" --brenvolt "$1" --desktop-taskbar --gtest_list_tests >"$log" 2>&1
    grep -qF "$3" "$log"
  }; do
    if ((++tries == 60)); then
      echo "$2 the driver did not say \"$3\":" >&2
      cat "$log" >&2
      status=1
      return 0
    fi
    sleep 1
  done
  if wine "$driver" --brenvolt "$1" --desktop-taskbar >"$log" 2>&1 || ! grep -qF "$3" "$log" ||
    grep -q '^\[ RUN' "$log"; then
    echo "$2 the driver did not stop at once with its message:" >&2
    cat "$log" >&2
    status=1
  else
    echo "$2 the driver stops at once: $(cat "$log")"
  fi
}

# records_the_stand_in LINE...: the desktop record gives these lines (extended regular expressions),
# each of them, and a line for the monitor.
records_the_stand_in() {
  local record="$work/desktop-record.txt" line
  wine "$build_dir/tests/e2e/e2e_desktop_record.exe" 2>&1 | tr -d '\r' >"$record"
  for line in "$@" 'monitor \(0, 0\)-\(1024, 768\) primary, work area \(.*\), DPI [0-9]+'; do
    if ! grep -Eqx "$line" "$record"; then
      echo "the desktop record does not match the stand-in: no line $line in" >&2
      cat "$record" >&2
      status=1
      return 0
    fi
  done
  echo "the desktop record matches the stand-in:"
  cat "$record"
}

# run_desktop_taskbar_phase PROGRAM...: the driver in its desktop-taskbar mode, against each
# program, on a display of its own. There the desktop's own taskbar is a stand-in started here,
# outside the driver, at a size and a bar height that are not the driver's (1280x800, 40 px), so
# that every position the scenarios expect must come from what the shell and the system answer.
# Before, the driver must stop at once wherever it cannot judge: without a top taskbar, beside a
# bar that leaves part of the top edge open, and with a brenvolt already running.
run_desktop_taskbar_phase() {
  local driver="$build_dir/tests/e2e/e2e_tests.exe"
  local stand_in="$build_dir/tests/e2e/e2e_fake_taskbar.exe"
  wineserver -k 2>/dev/null || true
  wineserver -w
  start_x desktop Xvfb -screen 0 1024x768x24
  export DISPLAY=":$(head -n1 "$work/desktop")"
  echo "== Wine prefix $WINEPREFIX on display $DISPLAY (1024x768, the desktop-taskbar mode)"
  if [[ ! -d $WINEPREFIX ]]; then
    wineboot -i >"$work/wineboot.log" 2>&1
    wineserver -w
  fi
  # Wine's own taskbar is a bar along the bottom.
  stops_at_once "$1" "Without a top taskbar" \
    "docked at the bottom edge; dock it at the top. No scenario ran."
  # A bar along the top that ends short of the right edge, and a secondary one beside it, which
  # the desktop record lists too.
  wine "$stand_in" top 0 0 600 32 --secondary "700 0 1024 32 shown titled" \
    >"$work/short-taskbar.log" 2>&1 &
  local short_bar=$!
  stops_at_once "$1" "Beside a bar that does not span its monitor" \
    "the main taskbar (0, 0)-(600, 32) does not span its monitor (0, 0)-(1024, 768) along the top"
  records_the_stand_in 'ABM_GETTASKBARPOS: edge top, \(0, 0\)-\(600, 32\)' \
    'ABM_GETSTATE: 0x0, does not hide itself' \
    'Shell_TrayWnd 0x[0-9a-f]+: \(0, 0\)-\(600, 32\), shown, process [0-9]+ e2e_fake_taskbar\.exe' \
    'Shell_SecondaryTrayWnd 0x[0-9a-f]+: \(700, 0\)-\(1024, 32\), shown, process [0-9]+ '\
'e2e_fake_taskbar\.exe'
  kill "$short_bar"
  wait "$short_bar" 2>/dev/null || true
  wine "$stand_in" top 0 0 1024 32 >"$work/taskbar.log" 2>&1 &
  # The driver finds the top taskbar once the stand-in is up.
  local tries=0 log="$work/list.log"
  until wine "$driver" --brenvolt "$1" --desktop-taskbar --gtest_list_tests >"$log" 2>&1; do
    if ((++tries == 60)); then
      echo "the stand-in started outside the driver did not come up:" >&2
      cat "$log" "$work/taskbar.log" >&2
      status=1
      return
    fi
    sleep 1
  done
  wine "$1" >"$work/running.log" 2>&1 &
  local running=$!
  stops_at_once "$1" "With a brenvolt running" \
    "A brenvolt that the scenarios did not start is running; end it first. No scenario ran."
  kill "$running"
  wait "$running" 2>/dev/null || true
  for program in "$@"; do
    echo "== the scenarios on the desktop's own taskbar against $program"
    wine "$driver" --brenvolt "$program" --desktop-taskbar --gtest_brief=1 || status=1
  done
}

if $desktop_taskbar_only; then
  run_desktop_taskbar_phase "$build_dir/src/win32/brenvolt.exe" "${other_programs[@]}"
  summary
fi

start_x single Xvfb -screen 0 1280x800x24
DISPLAY=":$(head -n1 "$work/single")"
export DISPLAY
echo "== Wine prefix $WINEPREFIX on display $DISPLAY (one monitor)"
wineboot -i >"$work/wineboot.log" 2>&1
# Lets the prefix finish setting itself up before the first scenario starts a program.
wineserver -w
# keep_server: keeps the prefix's server, and the services that it starts, until it is ended.
# Left alone, the server ends them about 3 s after its last program; a program that starts just
# then finds no drive letters (GetLogicalDrives gives 0, QueryDosDeviceW fails), since the mount
# manager that makes them is going, and nothing starts it again. The services keep the standard
# handles of the program that started them, so the script starts them itself: a CTest run that
# started them would wait for its output to close for as long as they live.
keep_server() {
  wineserver -p
  wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}
keep_server
# run_unit_tests: the Windows layer's unit tests of BUILD-DIR and of each further program's build.
run_unit_tests() {
  echo "== the Windows layer's unit tests ($1)"
  run_phase win32-unit || status=1
  for program in "${other_programs[@]}"; do
    wine "$(other_build "$program")/tests/win32/win32_unit_tests.exe" --gtest_brief=1 || status=1
  done
}
# The core's unit tests as the Windows builds compile them: the same decisions on the Windows
# runtime and, for x86, with 32-bit pointers.
echo "== the core's unit tests, cross-built${config:+ ($config, a folder per configuration)}"
run_phase core-unit || status=1
if [[ -n $config ]]; then
  run_unit_tests "one monitor, $config, a folder per configuration"
  summary
fi
for program in "${other_programs[@]}"; do
  wine "$(other_build "$program")/tests/unit/brenvolt_unit_tests.exe" --gtest_brief=1 || status=1
done
run_unit_tests "one monitor"
run_phase e2e || status=1
for program in "${other_programs[@]}"; do
  echo "== the one-monitor scenarios against $program"
  wine "$build_dir/tests/e2e/e2e_tests.exe" --brenvolt "$program" \
    --gtest_filter='-TwoMonitors*:ThreeMonitors*:VirtualDesktop*' --gtest_brief=1 || status=1
done

# Only a Wine virtual desktop changes its resolution, and only for the programs started inside
# it, so the driver runs there with a fresh start of the prefix's processes. wine then gives the
# launcher's exit code, not the driver's: the driver's report tells how the scenarios went.
wineserver -k 2>/dev/null || true
wineserver -w
for program in "$build_dir/src/win32/brenvolt.exe" "${other_programs[@]}"; do
  echo "== the resolution-change scenarios against $program (a Wine virtual desktop)"
  report="$work/virtual-desktop.xml"
  rm -f "$report"
  wine explorer /desktop=brenvolt-e2e,1024x768 "$build_dir/tests/e2e/e2e_tests.exe" \
    --brenvolt "$program" --gtest_filter='VirtualDesktop*' --gtest_brief=1 \
    "--gtest_output=xml:Z:$report" || true
  wineserver -w
  if ! grep -Eq '<testsuites tests="[1-9][0-9]*" failures="0" disabled="0" errors="0"' \
    "$report" 2>/dev/null; then
    echo "the resolution-change scenarios failed or did not run" >&2
    status=1
  fi
done

# Wine takes the monitors from the display its desktop process started on, so the two-monitor
# scenarios get a fresh start of the prefix's processes. Xvfb alone gives Wine one monitor
# whatever its screens; a nested Xephyr with Xinerama screens and no RANDR gives it two.
wineserver -k 2>/dev/null || true
wineserver -w
start_x host Xvfb -screen 0 2400x1600x24
start_x dual env DISPLAY=":$(head -n1 "$work/host")" Xephyr +xinerama \
  -screen 1280x800+0+0 -screen 1024x768+1280+0 -extension RANDR
DISPLAY=":$(head -n1 "$work/dual")"
echo "== Wine prefix $WINEPREFIX on display $DISPLAY (two monitors)"
keep_server
# The monitor requests answer differently with a second monitor (the list, the lookups).
run_unit_tests "two monitors"
run_phase e2e-two-monitors || status=1
for program in "${other_programs[@]}"; do
  echo "== the two-monitor scenarios against $program"
  wine "$build_dir/tests/e2e/e2e_tests.exe" --brenvolt "$program" --gtest_filter='TwoMonitors*' \
    --gtest_brief=1 || status=1
done

# Three monitors, one left of the primary and one above it: each Xinerama head is placed with
# -origin, and Wine makes the first one the primary and shifts the others to negative coordinates.
wineserver -k 2>/dev/null || true
wineserver -w
start_x around env DISPLAY=":$(head -n1 "$work/host")" Xephyr +xinerama \
  -origin 1024,768 -screen 1280x800 -origin 0,768 -screen 1024x768 -origin 1024,0 \
  -screen 1280x768 -extension RANDR
DISPLAY=":$(head -n1 "$work/around")"
echo "== Wine prefix $WINEPREFIX on display $DISPLAY (three monitors, left of and above the primary)"
keep_server
run_phase e2e-three-monitors || status=1
for program in "${other_programs[@]}"; do
  echo "== the three-monitor scenarios against $program"
  wine "$build_dir/tests/e2e/e2e_tests.exe" --brenvolt "$program" --gtest_filter='ThreeMonitors*' \
    --gtest_brief=1 || status=1
done

# The desktop-taskbar mode against BUILD-DIR's own program; --desktop-taskbar tries the others.
run_desktop_taskbar_phase "$build_dir/src/win32/brenvolt.exe"
summary
