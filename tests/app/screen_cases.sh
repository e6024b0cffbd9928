#!/usr/bin/env bash
# Runs screen_fit_test.exe once per screen of the table below: each time in a virtual display of
# that size whose work area leaves a taskbar's strip free at the bottom, with the screen's dpi set
# in the Wine prefix before the test starts.
#   screen_cases.sh TEST.exe RESULTS_DIR PREFIX_DIR [SCREEN-DPI...]   (e.g. 1366x768-96: only those)
# Wine's desktop process keeps the display it first saw, so each screen gets a wineserver of its
# own; they run on a prefix kept for these cases (PREFIX_DIR), never on the build's prefix,
# whose dpi stays at 96 for the other tests. Each case writes its own report
# (RESULTS_DIR/screen_fit_test-win-SCREEN-DPI.xml); a case that could not run leaves a failed one.
set -uo pipefail
source "$(dirname "$0")/../../tools/env.sh"
exe=$1
results=$2
export WINEPREFIX=$(realpath -m "$3")
shift 3
only=" $* "

# screen, dpi, taskbar height (Windows' own: 40 pixels at 96 dpi)
cases=(
    "1920x1080 96 40"
    "1920x1080 120 50"
    "1920x1080 144 60"
    "1366x768 96 40"
    "1280x720 96 40"
)

# Wine takes the dpi from HKCU\Control Panel\Desktop, and only where that has none from the
# machine's font settings; the prefix's own value is 96.
set_dpi() {
    radar_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

failed_report() {
    cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="1" failures="1" disabled="0" errors="0" name="AllTests">
  <testsuite name="ScreenCases" tests="1" failures="1" disabled="0" errors="0">
    <testcase name="$2"><failure message="$3"/></testcase>
  </testsuite>
</testsuites>
XML
}

# A display of its own with no window manager: windows stand exactly where Wine puts them, as on
# Windows (a window manager moves and re-centres them on its own). The work area is published
# on the root window as a desktop with a taskbar publishes it; Wine reads it from there.
# Kept alive (-noreset) between clients, or the published work area would go with the first.
start_screen() {
    local n=120
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "$1x$2x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 300); do
        xdpyinfo 2>/dev/null | grep -q "dimensions: *$1x$2 pixels" && break
        sleep 0.1
    done
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $1, $(($2 - $3))" &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, $1, $(($2 - $3))$"
}

stop_case() {
    set_dpi 96
    radar_stop_wine
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}
trap stop_case EXIT

status=0
for case in "${cases[@]}"; do
    read -r screen dpi taskbar <<<"$case"
    name="$screen-$dpi"
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
    report="$results/screen_fit_test-win-$name.xml"
    rm -f "$report"
    radar_log "screen $screen at $dpi dpi, taskbar $taskbar"

    width=${screen%x*}
    height=${screen#*x}
    if ! start_screen "$width" "$height" "$taskbar"; then
        failed_report "$report" "$name" "the virtual display did not start"
        status=1
        kill "$xvfb_pid" 2>/dev/null
        continue
    fi

    radar_prepare_wine
    set_dpi "$dpi"
    # With no window manager, Wine draws the windows' frames itself, as Windows does, and does
    # not wait for one to take its windows.
    radar_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    radar_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    RADAR_TEST_SCREEN=$screen RADAR_TEST_DPI=$dpi RADAR_TEST_TASKBAR=$taskbar \
        radar_wine "$exe" --gtest_output="xml:Z:$report" || status=1
    [ -f "$report" ] || { failed_report "$report" "$name" "the test left no report"; status=1; }
    stop_case
done
exit $status
