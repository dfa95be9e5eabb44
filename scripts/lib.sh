# shellcheck shell=bash
# What the scripts share: the Debian packages each one needs, the build folders, the architecture
# of an executable, X displays and Wine prefixes, and the cleanup that ends what they started.
# Sourced, not run:
#
#   source scripts/lib.sh
#
# Sourcing only sets variables: $root (the checkout's top folder), the package lists, the cross
# builds' architectures and the display layouts.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The Debian packages of each need, on top of the base that configures and builds with a preset.
declare -A packages=(
  [base]="cmake ninja-build googletest"
  [native]="g++"
  [format]="clang-format"
  [cross]="g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686"
  [fuzz]="clang libclang-rt-14-dev"
  [wine]="wine wine64"
  [wine32]="wine32:i386"
  [display]="xvfb xauth xserver-xephyr"
  [release]="python3"
  [bench]="python3 gnuplot-nox"
  [manifests]="python3-jsonschema python3-yaml"
  [resource]="llvm"
  # fonts-wine: Wine's own fonts, Marlett for the caption buttons and Tahoma for the dialog font.
  [demo]="imagemagick xdotool fonts-wine"
)

# need NEED...: installs what is missing of the base and of each NEED's packages (see $packages).
need() {
  local list=() name
  for name in base "$@"; do
    [[ -v "packages[$name]" ]] || { echo "need: no packages for \"$name\"" >&2; return 2; }
    # shellcheck disable=SC2206  # each list is words
    list+=(${packages[$name]})
  done
  "$root/scripts/ensure-packages" "${list[@]}"
}

# build_dir PRESET: the build folder of a CMake preset (its binaryDir in CMakePresets.json).
build_dir() { printf '%s/build/%s' "$root" "$1"; }

# cross_preset ARCH: the preset of the mingw cross build for ARCH (x64 or x86).
cross_preset() { printf 'mingw-%s' "$1"; }

# cross_build ARCH: the build folder of the mingw cross build for ARCH.
cross_build() { build_dir "$(cross_preset "$1")"; }

# brenvolt_exe ARCH: the brenvolt.exe of the cross build for ARCH.
brenvolt_exe() { printf '%s/src/win32/brenvolt.exe' "$(cross_build "$1")"; }

# The architectures of the cross builds, the x64 one first.
# shellcheck disable=SC2034  # for the scripts
cross_arches=(x64 x86)

# project_version: the CMake project's version, from the x64 cross build's cache.
project_version() {
  local cache version
  cache=$(cross_build x64)/CMakeCache.txt
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache" 2>/dev/null) || version=
  [[ -n $version ]] || {
    echo "no project version in $cache; configure the $(cross_preset x64) preset first" >&2
    return 1
  }
  echo "$version"
}

# build_preset PRESET [TARGET...]: configures PRESET quietly and builds TARGETs (default: all).
build_preset() {
  local preset=$1 targets=()
  shift
  (($# == 0)) || targets=(--target "$@")
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" "${targets[@]}"
}

# exe_arch EXE: x64 or x86, from the machine field of the PE header (fails for anything else).
exe_arch() {
  local header signature='' machine=''
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null) || header=
  if [[ ${header// /} =~ ^[0-9]+$ ]]; then
    signature=$(od -An -tx4 -j$((header)) -N4 "$1" 2>/dev/null) || signature=
    machine=$(od -An -tx2 -j$((header + 4)) -N2 "$1" 2>/dev/null) || machine=
  fi
  case ${signature// /}:${machine// /} in
    00004550:8664) echo x64 ;;
    00004550:014c) echo x86 ;;
    *) echo "$1 is not a Windows x64 or x86 program" >&2; return 1 ;;
  esac
}

# mingw_triplet ARCH: the mingw-w64 tools' prefix for ARCH (x86_64-w64-mingw32, i686-w64-mingw32).
mingw_triplet() {
  case $1 in
    x64) echo x86_64-w64-mingw32 ;;
    x86) echo i686-w64-mingw32 ;;
    *) echo "no mingw-w64 tools for \"$1\"" >&2; return 1 ;;
  esac
}

# windows_path PATH: PATH as a Windows program under Wine sees it, on the Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# wait_for SECONDS COMMAND...: true once COMMAND succeeds, false when the time is up.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# use_work NAME: makes a fresh work folder, $work, for the X servers and Wine prefixes of this
# run, and sets the cleanup as the EXIT trap.
use_work() {
  work=$(mktemp -d -t "brenvolt-$1.XXXXXX")
  trap cleanup EXIT
}

# x_server SERVER ARGS...: starts an X server on a free display of its own choosing (-displayfd)
# and sets $x_display to it (":N"); the cleanup ends it. Not in a subshell: it sets a variable.
x_server() {
  local file
  file=$(mktemp "$work/x.XXXXXX")
  "$@" -displayfd 3 -nolisten tcp 3>"$file" >"$file.log" 2>&1 &
  echo $! >>"$work/x-pids"
  # Up to a minute: the server answers as soon as it is up, however busy the machine.
  if ! wait_for 60 test -s "$file"; then
    echo "the X server did not start: $*" >&2
    cat "$file.log" >&2
    return 1
  fi
  x_display=:$(head -n1 "$file")
}

# The displays of the scripts, as layouts for x_start: one monitor; two side by side, the primary
# on the left; three, one left of the primary and one above it.
# shellcheck disable=SC2034  # for the scripts
declare -A layouts=(
  [one]=1280x800
  [two]="1280x800@0,0 1024x768@1280,0"
  [three]="1280x800@1024,768 1024x768@0,768 1280x768@1024,0"
)

# x_start LAYOUT: a display with the monitors of LAYOUT, exported as DISPLAY, and $x_screens set
# to each monitor's rectangle (WxH+X+Y). LAYOUT is one screen "WxH" (an Xvfb), or screens with
# their origins, "WxH@X,Y ...", the first one primary: a nested Xephyr, with a Xinerama head
# for each, on a host Xvfb that holds them (Xvfb alone gives Wine one monitor, whatever its
# screens; Wine reads the Xinerama heads only with Xephyr's RANDR turned off). Wine shifts the
# heads so that the primary starts at (0, 0). Not in a subshell: it sets variables.
x_start() {
  local screens screen heads=() width=0 height=0 origin='(@([0-9]+),([0-9]+))'
  read -ra screens <<<"$1"
  ((${#screens[@]} > 1)) || origin+='?'
  x_screens=()
  for screen in "${screens[@]}"; do
    [[ $screen =~ ^([0-9]+)x([0-9]+)$origin$ ]] || {
      echo "x_start: \"$1\" is not one screen (WxH) or screens with their origins (WxH@X,Y ...)" >&2
      return 2
    }
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[4]:-0} y=${BASH_REMATCH[5]:-0}
    heads+=(-origin "$x,$y" -screen "${w}x$h")
    x_screens+=("${w}x$h+$x+$y")
    ((width = x + w > width ? x + w : width, height = y + h > height ? y + h : height))
  done
  ((${#screens[@]})) || { echo "x_start: no screen" >&2; return 2; }
  x_server Xvfb -screen 0 "${width}x${height}x24" || return
  if ((${#screens[@]} > 1)); then
    x_server env DISPLAY="$x_display" Xephyr +xinerama "${heads[@]}" -extension RANDR || return
  fi
  export DISPLAY=$x_display
}

# wine_prefix [--unmanaged] DIR: makes DIR the Wine prefix of what follows (WINEPREFIX, no Mono
# or Gecko installer, a quiet log) and, unless it exists, creates it on $DISPLAY; the cleanup
# ends its processes. With no window manager on the display, Wine waits 2 s for one to confirm
# that a window it manages has gone, which every window that has been in front is; --unmanaged
# lets them go at once (Managed=N), for runs that close windows by the thousand. It is not for
# every prefix: unmanaged, a minimised window is parked at the bottom of the screen, where the
# end-to-end scenarios of minimised windows need it where it was.
wine_prefix() {
  local unmanaged=false
  [[ $1 != --unmanaged ]] || { unmanaged=true; shift; }
  export WINEPREFIX=$1 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
  echo "$1" >>"$work/prefixes"
  [[ ! -d $1 ]] || return 0
  wineboot -i >"$1.log" 2>&1 || { cat "$1.log" >&2; return 1; }
  if $unmanaged; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  fi
  # Lets the prefix finish setting itself up before the first program starts.
  wineserver -w
}

# wine_stop: ends the prefix's processes and waits until they are gone, so that the next program
# starts them afresh (Wine takes the monitors from the display its desktop process started on).
wine_stop() {
  # Before wine_prefix there is nothing of ours to end (and the user's own prefix is not ours).
  [[ -n ${WINEPREFIX:-} ]] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# wine_keep_server: keeps the prefix's server, and the services that it starts, until it is
# ended. Left alone, the server ends them about 3 s after its last program; a program that starts
# just then finds no drive letters (GetLogicalDrives gives 0, QueryDosDeviceW fails), since the
# mount manager that makes them is going, and nothing starts it again. The services keep the
# standard handles of the program that started them, so they are started here, with none: a test
# runner that started them would wait for its output to close for as long as they live.
wine_keep_server() {
  wineserver -p
  wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}

# wine_on_desktop NAME WxH PROGRAM ARGS...: PROGRAM on a Wine virtual desktop of that size, whose
# resolution the programs inside it can change; returns once the prefix's processes have ended.
# Its status is the launcher's, not PROGRAM's: judge PROGRAM by what it writes.
wine_on_desktop() {
  local name=$1 size=$2
  shift 2
  wine explorer "/desktop=$name,$size" "$@" || true
  wineserver -w
}

# gone PID: true once no process has that id.
gone() { ! kill -0 "$1" 2>/dev/null; }

# cleanup: ends the Wine processes of every prefix made here, then the X servers, the last
# started first (a nested server before its host), waits until they are gone, and removes $work.
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local prefix pid
  if [[ -s $work/prefixes ]]; then
    while read -r prefix; do
      [[ -d $prefix ]] || continue
      WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
      WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
    done < <(sort -u "$work/prefixes")
  fi
  if [[ -s $work/x-pids ]]; then
    for pid in $(tac "$work/x-pids"); do
      kill "$pid" 2>/dev/null || continue
      # A server started in a subshell is not this shell's child: watched until it has gone.
      wait "$pid" 2>/dev/null || true
      wait_for 10 gone "$pid" || true
    done
  fi
  # The programs started in the background have ended with their Wine server.
  wait 2>/dev/null || true
  rm -rf "$work"
}
