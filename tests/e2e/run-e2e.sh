#!/usr/bin/env bash
# Runs the tests of the Windows builds under Wine, phase after phase:
#
#   tests/e2e/run-e2e.sh [--desktop-taskbar] BUILD-DIR [BRENVOLT-EXE...]   (e.g. build/mingw-x64)
#   tests/e2e/run-e2e.sh --multi-config CONFIG BUILD-DIR     (e.g. MinSizeRel build/mingw-x64-multi)
#
# Each phase runs one test program against each executable in turn: BUILD-DIR's own brenvolt.exe,
# then each further BRENVOLT-EXE named (such as the x86 build's). A phase of unit tests runs those
# of the executable's own build (the folder two above its src/win32/); a phase of scenarios runs
# BUILD-DIR's driver, e2e_tests.exe, against the executable. The phases, in order:
#
#   core-unit                one monitor    the core's unit tests as the Windows build compiles them
#                                           (the same decisions on its runtime; for x86, 32-bit)
#   win32-unit               one monitor    the Windows layer's unit tests
#   e2e                      one monitor    the one-monitor scenarios
#   virtual-desktop          one monitor    the resolution-change scenarios, in a Wine virtual
#                                           desktop (only there does the resolution change)
#   win32-unit-two-monitors  two monitors   the Windows layer's unit tests once more (the monitor
#                                           requests answer otherwise with a second monitor)
#   e2e-two-monitors         two monitors   the two-monitor scenarios
#   e2e-three-monitors       three monitors the scenarios on monitors left of and above the primary
#   desktop-taskbar          1024x768       the driver as on a desktop with a shell of its own
#                                           (such as Windows), with no stand-in of its own, beside
#                                           one started here, outside it, at another size and bar
#                                           height than the driver's; only against BUILD-DIR's own
#                                           program. Before it, checks that the driver stops at
#                                           once and says so without a top taskbar, beside a bar
#                                           that does not span its monitor and with a brenvolt
#                                           running, and that the desktop record gives the
#                                           stand-in's geometry.
#
# --desktop-taskbar runs only the last phase, against every executable named. --multi-config runs
# only the first two, against BUILD-DIR's, a build with a folder per configuration, through
# ctest -C CONFIG, as on Windows.
#
# Every run is judged the same way: by its exit status (under a Wine virtual desktop that is the
# launcher's, never the program's) and by the program's GoogleTest report (GTEST_OUTPUT). It fails
# when a test failed, when there is no report (the program ended before its tests or during them),
# when no test ran, or when every test was skipped. A build that lacks a phase's test program
# fails the run before the first phase. Makes everything the tests need and ends it again: a fresh
# Wine prefix and the X displays (scripts/lib.sh); it ends only what it started. Needs wine, Xvfb
# and Xephyr (scripts/test installs them). Exits non-zero on any failure.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

# The phases: name, display, test program (by its CTest label), GoogleTest flags. A scenario's
# name tells its display: those that begin with TwoMonitors or ThreeMonitors (a suite, or a
# parameterised one's prefix) need the harness's second or third monitor, those that begin with
# VirtualDesktop a Wine virtual desktop; the one-monitor phase takes every other.
phases=(
  "core-unit                one      core-unit"
  "win32-unit               one      win32-unit"
  "e2e                      one      e2e         --gtest_filter=-TwoMonitors*:ThreeMonitors*:VirtualDesktop*"
  "virtual-desktop          virtual  e2e         --gtest_filter=VirtualDesktop*"
  "win32-unit-two-monitors  two      win32-unit"
  "e2e-two-monitors         two      e2e         --gtest_filter=TwoMonitors*"
  "e2e-three-monitors       three    e2e         --gtest_filter=ThreeMonitors*"
  "desktop-taskbar          taskbar  e2e         --desktop-taskbar"
)
# The displays' layouts. "virtual" is the one-monitor display with a Wine virtual desktop of
# $virtual_desktop on it.
declare -A displays=(
  [one]=${layouts[one]} [virtual]=${layouts[one]} [two]=${layouts[two]}
  [three]=${layouts[three]} [taskbar]=1024x768
)
virtual_desktop=1024x768
# The test programs, in each build's folder.
declare -A programs=(
  [core-unit]=tests/unit/brenvolt_unit_tests.exe
  [win32-unit]=tests/win32/win32_unit_tests.exe
  [e2e]=tests/e2e/e2e_tests.exe
)

mode=all config=''
case ${1:-} in
  --desktop-taskbar) mode=desktop-taskbar; shift ;;
  --multi-config) (($# == 3)) && { mode=multi-config config=$2; shift 2; } ;;
esac
if [[ $# -lt 1 || ${1:-} == --* || ($mode == multi-config && $# -ne 1) ]]; then
  echo "usage: $0 [--desktop-taskbar] BUILD-DIR [BRENVOLT-EXE...]" >&2
  echo "       $0 --multi-config CONFIG BUILD-DIR" >&2
  exit 2
fi
build_dir=$(realpath "$1")
shift
# The executables and their builds, BUILD-DIR's first.
exes=("$build_dir/src/win32/${config:+$config/}brenvolt.exe") builds=("$build_dir")
for exe in "$@"; do
  [[ -f $exe ]] || { echo "$exe does not exist" >&2; exit 2; }
  exes+=("$(realpath "$exe")")
  builds+=("$(dirname "$(dirname "$(dirname "${exes[-1]}")")")")
done
case $mode in
  all) wanted='.*' ;;
  desktop-taskbar) wanted='^desktop-taskbar$' ;;
  multi-config) wanted='^(core|win32)-unit$' ;;
esac

# against NAME: the executables (their indices) that phase NAME runs against: all, but the full
# run's desktop-taskbar phase runs against BUILD-DIR's own only.
against() {
  if [[ $1 == desktop-taskbar && $mode == all ]]; then echo 0; else echo "${!exes[@]}"; fi
}

# program TESTS I: the test program TESTS for the I-th executable: a unit-test program of that
# executable's build, the driver of BUILD-DIR.
program() {
  local path=${programs[$1]} build=${builds[$2]}
  [[ $1 != e2e ]] || build=$build_dir
  printf '%s/%s/%s%s' "$build" "${path%/*}" "${config:+$config/}" "${path##*/}"
}

# The phases of this run, each with every program it needs.
selected=()
for row in "${phases[@]}"; do
  read -r name _ tests _ <<<"$row"
  [[ $name =~ $wanted ]] || continue
  selected+=("$row")
  for i in $(against "$name"); do
    if [[ ! -f $(program "$tests" "$i") ]]; then
      echo "$(program "$tests" "$i") is missing, for $name against ${exes[i]}; build its preset" >&2
      exit 2
    fi
  done
done
for tool in wine wineboot wineserver Xvfb Xephyr ctest; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

use_work e2e
mkdir "$work/reports"
export BRENVOLT_E2E_DESKTOP=1
# The test programs fail at once on another platform, rather than skip what only Wine runs.
export BRENVOLT_EXPECTED_PLATFORM=Wine

display='' layout=''
# use_display DISPLAY: the prefix's processes started afresh on DISPLAY (Wine takes the monitors
# from the display its desktop process started on), its X server started unless it runs already.
use_display() {
  [[ -z $display ]] || wine_stop
  [[ ${displays[$1]} == "$layout" ]] || x_start "${displays[$1]}"
  display=$1 layout=${displays[$1]}
  wine_prefix "$work/prefix"
  echo "== Wine prefix $WINEPREFIX on display $DISPLAY ($1: ${x_screens[*]})"
  # A Wine virtual desktop ends the prefix's processes after each run.
  [[ $display == virtual ]] || wine_keep_server
}

results=()
# run_tests NAME TESTS I FLAGS...: phase NAME's program TESTS against the I-th executable, judged
# by its exit status and its GoogleTest report; false when it fails.
run_tests() {
  local name=$1 tests=$2 i=$3 program report what launched=0 ran=0 skipped=0 failures=0
  shift 3
  program=$(program "$tests" "$i")
  what="$name against ${exes[i]}"
  echo "== $what"
  # A folder of its own, where each GoogleTest program writes its report under its own name: the
  # programs that a test starts inherit GTEST_OUTPUT too.
  mkdir "$work/reports/$name-$i"
  report="$work/reports/$name-$i/$(basename "$program" .exe).xml"
  local -x GTEST_OUTPUT
  GTEST_OUTPUT="xml:$(windows_path "$work/reports/$name-$i/")"
  if [[ $tests == e2e ]]; then set -- --brenvolt "${exes[i]}" "$@"; fi
  if [[ -n $config ]]; then
    ctest --test-dir "$build_dir" -C "$config" -L "^$tests\$" --no-tests=error --output-on-failure
  elif [[ $display == virtual ]]; then
    wine_on_desktop brenvolt-e2e "$virtual_desktop" "$program" "$@" --gtest_brief=1
  else
    # The time limit only stops a program that hangs; on two busy cores a phase takes minutes.
    timeout 3600 wine "$program" "$@" --gtest_brief=1
  fi || launched=$?
  # Its lines end in CR LF, as the Windows runtime writes text.
  if grep -q '^</testsuites>' "$report" 2>/dev/null; then
    ran=$(grep -c ' status="run"' "$report") || true
    skipped=$(grep -c ' result="skipped"' "$report") || true
    failures=$(grep -c '<failure' "$report") || true
    results+=("$what: $ran run, $skipped skipped, $failures failures, exit status $launched")
  else
    results+=("$what: no report (it ended before its tests or during them), exit status $launched")
  fi
  ((launched == 0 && failures == 0 && ran > skipped)) && return
  results[-1]+=": FAILED"
  echo "${results[-1]}" >&2
  return 1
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
      return 1
    fi
    sleep 1
  done
  if wine "$driver" --brenvolt "$1" --desktop-taskbar >"$log" 2>&1 || ! grep -qF "$3" "$log" ||
    grep -q '^\[ RUN' "$log"; then
    echo "$2 the driver did not stop at once with its message:" >&2
    cat "$log" >&2
    return 1
  fi
  echo "$2 the driver stops at once: $(cat "$log")"
}

# records_the_stand_in LINE...: the desktop record gives these lines (extended regular
# expressions), each of them, and a line for the monitor.
records_the_stand_in() {
  local record="$work/desktop-record.txt" line
  wine "$build_dir/tests/e2e/e2e_desktop_record.exe" 2>&1 | tr -d '\r' >"$record"
  for line in "$@" 'monitor \(0, 0\)-\(1024, 768\) primary, work area \(.*\), DPI [0-9]+'; do
    if ! grep -Eqx "$line" "$record"; then
      echo "the desktop record does not match the stand-in: no line $line in" >&2
      cat "$record" >&2
      return 1
    fi
  done
  echo "the desktop record matches the stand-in:"
  cat "$record"
}

# desktop_taskbar PROGRAM: readies the desktop-taskbar phase, whose desktop's own taskbar is a
# stand-in started here, outside the driver, at a size and a bar height that are not the
# driver's (1280x800, 40 px), so that every position the scenarios expect must come from what the
# shell and the system answer. First the driver, against PROGRAM, must stop at once wherever it
# cannot judge: without a top taskbar, beside a bar that leaves part of the top edge open, and
# with a brenvolt already running. False when a check fails; when the stand-in does not come up,
# it also ends the run.
desktop_taskbar() {
  local driver stand_in="$build_dir/tests/e2e/e2e_fake_taskbar.exe" checked=0
  driver=$(program e2e 0)
  # Wine's own taskbar is a bar along the bottom.
  stops_at_once "$1" "Without a top taskbar" \
    "docked at the bottom edge; dock it at the top. No scenario ran." || checked=1
  # A bar along the top that ends short of the right edge, and a secondary one beside it, which
  # the desktop record lists too.
  wine "$stand_in" top 0 0 600 32 --secondary "700 0 1024 32 shown titled" \
    >"$work/short-taskbar.log" 2>&1 &
  local short_bar=$!
  stops_at_once "$1" "Beside a bar that does not span its monitor" \
    "the main taskbar (0, 0)-(600, 32) does not span its monitor (0, 0)-(1024, 768) along the top" ||
    checked=1
  records_the_stand_in 'ABM_GETTASKBARPOS: edge top, \(0, 0\)-\(600, 32\)' \
    'ABM_GETSTATE: 0x0, does not hide itself' \
    'Shell_TrayWnd 0x[0-9a-f]+: \(0, 0\)-\(600, 32\), shown, process [0-9]+ e2e_fake_taskbar\.exe' \
    'Shell_SecondaryTrayWnd 0x[0-9a-f]+: \(700, 0\)-\(1024, 32\), shown, process [0-9]+ '\
'e2e_fake_taskbar\.exe' || checked=1
  kill "$short_bar"
  wait "$short_bar" 2>/dev/null || true
  wine "$stand_in" top 0 0 1024 32 >"$work/taskbar.log" 2>&1 &
  # The driver finds the top taskbar once the stand-in is up.
  local tries=0 log="$work/list.log"
  until wine "$driver" --brenvolt "$1" --desktop-taskbar --gtest_list_tests >"$log" 2>&1; do
    if ((++tries == 60)); then
      echo "the stand-in started outside the driver did not come up:" >&2
      cat "$log" "$work/taskbar.log" >&2
      results+=("desktop-taskbar: the driver did not find the stand-in, no scenario ran: FAILED")
      summary 1
    fi
    sleep 1
  done
  wine "$1" >"$work/running.log" 2>&1 &
  local running=$!
  stops_at_once "$1" "With a brenvolt running" \
    "A brenvolt that the scenarios did not start is running; end it first. No scenario ran." ||
    checked=1
  kill "$running"
  wait "$running" 2>/dev/null || true
  return "$checked"
}

start=$SECONDS
# summary STATUS: each run's outcome, the closing line, and the exit.
summary() {
  echo "== the runs"
  printf '%s\n' "${results[@]}"
  local outcome=passed
  (($1 == 0)) || outcome=FAILED
  echo "== the Windows builds' tests took $((SECONDS - start)) s: $outcome"
  exit "$1"
}

status=0
for row in "${selected[@]}"; do
  read -ra fields <<<"$row"
  name=${fields[0]} where=${fields[1]} tests=${fields[2]}
  [[ $where == "$display" ]] || use_display "$where"
  if [[ $name == desktop-taskbar ]]; then
    desktop_taskbar "${exes[0]}" || status=1
  fi
  for i in $(against "$name"); do
    run_tests "$name" "$tests" "$i" "${fields[@]:3}" || status=1
  done
done
summary "$status"
