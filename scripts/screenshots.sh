#!/bin/bash
# Takes a picture of every window of Tockmere at a display scale, under Wine on a
# virtual display of its own, in a throwaway Wine prefix of the build tree.
#   screenshots.sh DPI OUTDIR [TOCKMERE_EXE]     e.g. screenshots.sh 144 docs
# writes OUTDIR/clock-P.png, palette-P.png, monitor-P.png, cleaner-P.png,
# autorun-P.png and planner-P.png, P being the scale in percent (150 for 144 dpi).
set -euo pipefail
dpi=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
cd "$(dirname "$0")/.."
exe=${3:-}
if [ -z "$exe" ]; then exe="$(bash scripts/build.sh)/tockmere.exe"; fi
build=$(cd "$(dirname "$exe")" && pwd)
percent=$((dpi * 100 / 96))
prefix="$build/wine-shots"

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
n=60
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
# Room for the widest window (the cleaner) at the scale: 1280 x 960 up to 150 %, more above.
width=1280 height=960
if [ "$dpi" -gt 144 ]; then width=$((1280 * dpi / 144)) height=$((960 * dpi / 144)); fi
Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$prefix"
}
trap finish EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

rm -rf "$prefix"
mkdir -p "$prefix"
wineboot -i </dev/null >/dev/null 2>&1
find "$prefix/drive_c/users" -type l | while read -r link; do rm "$link" && mkdir "$link"; done
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
# A new session reads the prefix's dpi.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# The program in a folder of drive C:, with a mask file and a little junk to find there.
home="$prefix/drive_c/Tockmere"
mkdir -p "$home" "$prefix/drive_c/junk/cache"
cp "$exe" "$home/tockmere.exe"
printf '*.bak\r\n*.tmp\r\n~*\r\nthumbs.db\r\n' >"$home/mask.txt"
for f in junk/old.bak junk/setup.tmp junk/install.tmp junk/cache/thumbs.db junk/~report.doc; do
    : >"$prefix/drive_c/$f"
done

scaled() { echo $(( ($1 * dpi + 48) / 96 )); }
# With no window manager Wine leaves the pointer where X last had it: step next to
# the target first, so the move is seen.
point() { xdotool mousemove $(($1 + 1)) $(($2 + 1)); sleep 0.2; xdotool mousemove "$1" "$2"; sleep 0.3; }
click() { point "$1" "$2"; xdotool click 1; sleep "${3:-1}"; }
# The rectangle of the mapped X window holding a Wine window of that caption.
geometry() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
    [ -n "$id" ] || { echo "no window '$1'" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
}
shot() {  # shot NAME CAPTION
    local x y w h
    read -r x y w h < <(geometry "$2")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$1-$percent.png"
    echo "$out/$1-$percent.png: ${w}x${h}"
}
close_box() {  # the close box at the right end of a tool window's caption bar
    local x y w h
    read -r x y w h < <(geometry "$1")
    click $((x + w - $(scaled 9))) $((y + $(scaled 9))) 0.8
}
palette_button() {  # palette_button INDEX (0 planner .. 4 close), the palette centred
    local x y w h
    read -r x y w h < <(geometry "Manager")
    click $((x + $(scaled 20) + INDEX * $(scaled 40))) $((y + $(scaled 60))) 1.5
}
open_palette() {
    point 10 10
    sleep 1
    click "$(scaled 117)" "$(scaled 12)" 1.5
    point 1200 900
}
# A click in a tool window's client area, at 96-dpi coordinates of a client area of
# that size (the frame being equal all round and the caption above).
click_in() {  # click_in CAPTION CLIENT_WIDTH CLIENT_HEIGHT X Y WAIT
    local x y w h frame top
    read -r x y w h < <(geometry "$1")
    frame=$(( (w - $(scaled "$2")) / 2 ))
    top=$(( y + h - frame - $(scaled "$3") ))
    click $((x + frame + $(scaled "$4"))) $((top + $(scaled "$5"))) "$6"
}

point 1200 900
(cd "$home" && wine 'C:\Tockmere\tockmere.exe' </dev/null >/dev/null 2>&1 &)
for _ in $(seq 100); do xdotool search --name '^Tockmere$' >/dev/null 2>&1 && break; sleep 0.2; done
sleep 3

point 10 10
sleep 1.5
import -window root -crop "$(scaled 128)x$(scaled 28)+0+0" +repage "$out/clock-$percent.png"
echo "$out/clock-$percent.png"

open_palette
shot palette Manager

INDEX=1 palette_button
shot monitor " DuzIvirarodu"
close_box " DuzIvirarodu"

open_palette
INDEX=2 palette_button
# "Find NOW" (382, 168, 75 x 25 in the client area) on drive C:, with all masks.
click_in " VozaZuzoRavir" 538 199 419 180 6
shot cleaner " VozaZuzoRavir"
close_box " VozaZuzoRavir"

open_palette
INDEX=3 palette_button
# The user's RunOnce key, where the program has just written itself.
click_in " ZuzaRiz Evuduraz Odudov" 454 241 12 232 1
shot autorun " ZuzaRiz Evuduraz Odudov"
close_box " ZuzaRiz Evuduraz Odudov"

open_palette
INDEX=0 palette_button
# "Use after shutdown options" ticked, so its tooltip's neighbour "Add   > >" is enabled.
click_in " VeroZuveReruzera" 513 181 22 139 0.5
point 1200 900
shot planner " VeroZuveReruzera"
