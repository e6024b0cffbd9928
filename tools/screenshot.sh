#!/usr/bin/env bash
# Photographs 包裹雷达 on a screen of the given size and dpi whose taskbar (drawn dark at the
# bottom, left out of the work area) is Windows' own height unless given: the main window after
# one press of "查一下" against the local tracking service, and the reminder risen above the
# taskbar. Prints the picture's path.
#   tools/screenshot.sh WIDTHxHEIGHT DPI [TASKBAR]   -> build/screenshots/screen-WIDTHxHEIGHT-DPI.png
set -uo pipefail
source "$(dirname "$0")/env.sh"
source "$RADAR_ROOT/tools/screen.sh"

[ $# -ge 2 ] || { echo "usage: $0 WIDTHxHEIGHT DPI [TASKBAR]" >&2; exit 2; }
screen=$1
dpi=$2
taskbar=${3:-$(((40 * dpi + 48) / 96))}
width=${screen%x*}
height=${screen#*x}
radar_install || exit 1
radar_build || exit 1

work=$(mktemp -d)
service_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null
    radar_screen_stop
    rm -rf "$work"
}
trap cleanup EXIT

# The program alone in a folder of its own, with the demo numbers beside it.
cp "$RADAR_WIN_BUILD/app/parcel_radar.exe" "$work/"
radar_write_demo_numbers "$work/快递单号.txt"
radar_start_tracking_service || exit 1

radar_screen_start "$width" "$height" "$taskbar" "$dpi" "$RADAR_WIN_BUILD/screen-wineprefix" || exit 1
convert -size "${width}x${height}" xc:'#3a6ea5' -fill '#1d232b' \
    -draw "rectangle 0,$((height - taskbar)) $width,$height" "$work/desktop.png" || exit 1
display -window root "$work/desktop.png"
radar_wine "$work/parcel_radar.exe" --service "http://127.0.0.1:$port" >/dev/null 2>&1 &
pid=$!

window=
for _ in $(seq 1 300); do
    window=$(xdotool search --name '^青禾-包裹雷达 无' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 2
tray=$(xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n 1)
[ -n "$tray" ] && xdotool windowunmap "$tray"

# "查一下", at its place in the layout the program chose (the largest dpi up to the screen's at
# which the window fits the work area), below Wine's frame and caption.
layout=$(awk -v d="$dpi" -v w="$width" -v h="$((height - taskbar))" 'function s(v, d) { return int(v * d / 96 + 0.5) }
    BEGIN { for (x = d; x > 77 && (s(1205, x) > w || s(742, x) > h); x--); print x }')
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 3 + (108 * layout + 48) / 96)) $((Y + 3 + (19 * dpi + 48) / 96 + (370 * layout + 48) / 96)) click 1

reminder=
for _ in $(seq 1 300); do
    reminder=$(xdotool search --name '^青禾包裹雷达提醒您$' 2>/dev/null | head -n 1)
    [ -n "$reminder" ] && break
    sleep 0.1
done
# Until the reminder has stopped rising and the start-up greeting (ten seconds in Wine) has gone,
# then until two pictures a moment apart are the same. With no window manager Wine keeps the
# main window above the always-on-top reminder where they overlap; it is raised as Windows
# would show it.
last=
for _ in $(seq 1 24); do
    sleep 0.5
done
for _ in $(seq 1 120); do
    sleep 0.5
    top=$(xdotool getwindowgeometry --shell "$reminder" 2>/dev/null | sed -n 's/^Y=//p')
    [ -n "$top" ] && [ "$top" = "$last" ] && [ "$top" -lt "$height" ] && break
    last=$top
done
[ -n "$reminder" ] && xdotool windowraise "$reminder"
shots="$RADAR_BUILD/screenshots"
mkdir -p "$shots"
shot="$shots/screen-$screen-$dpi.png"
previous=
for _ in $(seq 1 40); do
    sleep 0.5
    import -window root "$shot"
    current=$(md5sum <"$shot")
    [ "$current" = "$previous" ] && break
    previous=$current
done
echo "$shot"
