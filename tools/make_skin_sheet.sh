#!/usr/bin/env bash
# Makes docs/skins.png, the contact sheet of the 33 skins: the program's real main window in
# each skin (the program's own skin library and skin files, selected through the program's own
# skin selection), photographed under Xvfb one after the other and laid out in a grid with the skin's
# number and name under each picture.
#   tools/make_skin_sheet.sh [OUTPUT.png]     (RADAR_SKIN_SHOTS=DIR keeps the full-size shots)
set -uo pipefail
source "$(dirname "$0")/env.sh"

radar_install || exit 1
radar_build || exit 1
out=${1:-$RADAR_ROOT/docs/skins.png}
preview="$RADAR_WIN_BUILD/tests/desktop/skin_library/skin_preview.exe"

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    radar_stop_wine
    radar_stop_display
    rm -rf "$work"
}
trap cleanup EXIT

RADAR_SCREEN="1400x1000x24" radar_start_display
convert -size 1400x1000 xc:'#5a6572' "$work/desktop.png"
display -window root "$work/desktop.png" &
sleep 1
radar_prepare_wine

# The preview runs in a folder of its own, with a number list of its own beside it.
cp "$preview" "$work/"
printf '%s\r\n' 10000000003 10000000004 20000000003 >"$work/快递单号.txt"

# Photographs the window (from the screen, as the user sees it) once two shots a moment apart
# are the same.
shoot() {
    local window=$1 shot=$2 previous="" current geometry
    for _ in $(seq 1 12); do
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || continue
        geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
        import -window root -crop "$geometry" +repage "$shot" 2>/dev/null || continue
        current=$(md5sum <"$shot")
        [ "$current" = "$previous" ] && return 0
        previous=$current
    done
    return 0
}

names=$(python3 -c "
import importlib.util, sys
spec = importlib.util.spec_from_file_location('m', '$RADAR_ROOT/tools/make_skins.py')
m = importlib.util.module_from_spec(spec); spec.loader.exec_module(m)
print('\n'.join(t[0] for t in m.THEMES))")

tiles=()
for n in $(seq 1 33); do
    radar_wine "$work/skin_preview.exe" "$n" >/dev/null 2>&1 &
    pid=$!
    window=
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name '^青禾-包裹雷达' 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            # Shown, and moved clear of the tray's balloon by the preview.
            eval "$(xdotool getwindowgeometry --shell "$window")"
            [ "$X" -ge 100 ] && [ "$Y" -ge 100 ] && break
        fi
        sleep 0.1
    done
    [ -n "$window" ] || { echo "skin $n: the main window did not appear" >&2; exit 1; }
    # Active, as a user's window would be: a click on the empty face at the bottom.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 30)) click 1 mousemove 0 0
    shoot "$window" "$work/shot$n.png"
    [ -n "${RADAR_SKIN_SHOTS:-}" ] && mkdir -p "$RADAR_SKIN_SHOTS" && cp "$work/shot$n.png" "$RADAR_SKIN_SHOTS/"
    name=$(sed -n "${n}p" <<<"$names")
    convert "$work/shot$n.png" -resize 600x -background '#2b3038' -fill white -font DejaVu-Sans \
        -pointsize 16 label:"$n  $name" -gravity center -append "$work/tile$n.png"
    tiles+=("$work/tile$n.png")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
    # The next preview must not find this one's window.
    for _ in $(seq 1 100); do
        xdotool search --name '^青禾-包裹雷达' >/dev/null 2>&1 || break
        sleep 0.1
    done
done
mkdir -p "$(dirname "$out")"
montage "${tiles[@]}" -tile 4x -geometry +6+6 -background '#2b3038' -depth 8 "$out"
echo "$out"
