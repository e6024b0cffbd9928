# A screen of a given size and dpi for one Wine session: a virtual display of its own whose work
# area leaves a taskbar's strip free at the bottom, and a Wine prefix kept for such screens
# (never the build's, whose dpi stays at 96 for the other tests). Sourced after env.sh.
#   radar_screen_start WIDTH HEIGHT TASKBAR DPI PREFIX   ...   radar_screen_stop
#
# The display has no window manager: windows stand exactly where Wine puts them, as on Windows
# (a window manager moves and re-centres them on its own), and Wine draws their frames itself.
# The work area is published on the root window as a desktop with a taskbar publishes it; Wine
# reads it from there. Wine's desktop process keeps the display it first saw, so each screen
# gets a wineserver of its own.

radar_screen_set_dpi() {
    # Wine takes the dpi from HKCU\Control Panel\Desktop, and only where that has none from the
    # machine's font settings.
    radar_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

radar_screen_start() {
    local width=$1 height=$2 taskbar=$3 dpi=$4 n=120
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$5")
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    # Kept alive between clients (-noreset), or the published work area would go with the first.
    Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    RADAR_SCREEN_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 300); do
        xdpyinfo 2>/dev/null | grep -q "dimensions: *${width}x${height} pixels" && break
        sleep 0.1
    done
    local work="0, 0, $width, $((height - taskbar))"
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$work" 2>/dev/null
    if ! xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $work$"; then
        radar_log "FAILED: the virtual display ${width}x${height} did not start"
        return 1
    fi
    radar_prepare_wine
    if [ ! -f "$WINEPREFIX/.radar-prefix-v1" ]; then
        radar_log "FAILED: could not make the Wine prefix $WINEPREFIX"
        return 1
    fi
    radar_screen_set_dpi "$dpi"
    # No window manager: Wine draws the frames and does not wait for one to take its windows.
    radar_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    radar_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
}

radar_screen_stop() {
    [ -n "${RADAR_SCREEN_XVFB_PID:-}" ] || return 0
    radar_screen_set_dpi 96
    radar_stop_wine
    kill "$RADAR_SCREEN_XVFB_PID" 2>/dev/null
    RADAR_SCREEN_XVFB_PID=
}
