#!/bin/bash
# CPU use of tockmere.exe under Wine: SECONDS with every window hidden, then
# SECONDS with the memory monitor open at "Fast".
#
#   bench/cpu_idle.sh [BUILD_DIR [SECONDS [WORK_DIR]]]
#
# BUILD_DIR defaults to build/mingw-release (build it first), SECONDS to 60,
# WORK_DIR to /tmp/tockmere-cpu. The script makes a Wine prefix of its own in
# WORK_DIR (once) and a virtual display of its own, starts a copy of the program
# there, and reads utime + stime of the program's Wine process (and of the
# prefix's wineserver) from /proc/PID/stat before and after each period. It
# prints the share of one core and ends only the processes it started. Remove
# WORK_DIR by hand when done; it refuses a WORK_DIR that it did not make.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/mingw-release}")
seconds=${2:-60}
work=${3:-/tmp/tockmere-cpu}

[ -f "$build/tockmere.exe" ] || { echo "no $build/tockmere.exe: build first" >&2; exit 1; }
for tool in Xvfb xdotool wine wineboot; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
if [ -e "$work" ] && [ ! -f "$work/.tockmere-cpu" ]; then
    echo "$work exists and was not made by this script" >&2
    exit 1
fi
mkdir -p "$work/run"
touch "$work/.tockmere-cpu"

# A display of our own: the first free number from a random start.
n=$((200 + RANDOM % 200))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    local server
    server=$(own_process wineserver || true)
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# The process of that name that runs in our prefix.
own_process() {
    local p
    for p in $(pgrep -f "$1"); do
        # A process may end between the listing and the look at its environment.
        if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

if [ ! -d "$WINEPREFIX" ]; then
    wineboot -i >/dev/null 2>&1
    # No window manager on Xvfb: let Wine draw the frames, so showing is immediate.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
cp "$build/tockmere.exe" "$build/Memsweep.exe" "$work/run/"

ticks() {  # utime + stime of a process, in clock ticks
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

measure() {  # label
    local server t0 s0 t1 s1 hz
    hz=$(getconf CLK_TCK)
    server=$(own_process wineserver)
    t0=$(ticks "$program"); s0=$(ticks "$server")
    sleep "$seconds"
    t1=$(ticks "$program"); s1=$(ticks "$server")
    awk -v l="$1" -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v hz="$hz" -v sec="$seconds" 'BEGIN {
        printf "%-32s tockmere %6.2f %% of one core (%d ticks in %d s), wineserver %6.2f %%\n",
               l, 100 * t / hz / sec, t, sec, 100 * s / hz / sec }'
}

(cd "$work/run" && wine ./tockmere.exe >/dev/null 2>&1 &)
for _ in $(seq 100); do
    program=$(own_process 'tockmere.exe' || true)
    [ -n "$program" ] && xdotool search --name '^Manager$' >/dev/null 2>&1 && break
    sleep 0.2
done
[ -n "$program" ] || { echo "tockmere.exe did not start" >&2; exit 1; }
xdotool mousemove 600 700
sleep 10  # start-up done, clock out of sight
measure "every window hidden"

# Open the monitor as a user does: corner, disc, palette button, then "Fast".
xdotool mousemove 20 10; sleep 0.3; xdotool mousemove 21 10; sleep 1
xdotool mousemove 117 12 click 1; sleep 1
eval "$(xdotool search --name '^Manager$' getwindowgeometry --shell | sed 's/^/P_/')"
xdotool mousemove $((P_X + 60)) $((P_Y + 60)) click 1; sleep 1
monitor=$(xdotool search --name 'DuzIvirarodu' | head -1)
eval "$(xdotool getwindowgeometry --shell "$monitor" | sed 's/^/M_/')"
frame=$(((M_WIDTH - 320) / 2))
caption=$((M_HEIGHT - 186 - frame))
xdotool mousemove $((M_X + frame + 270)) $((M_Y + caption + 62)) click 1; sleep 0.5
xdotool mousemove 600 700
sleep 5
measure "monitor open at Fast"
