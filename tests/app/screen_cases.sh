#!/usr/bin/env bash
# Runs screen_fit_test.exe once per screen of the table below, each time on a screen of that
# size and dpi with a taskbar's strip left out of the work area (tools/screen.sh).
#   screen_cases.sh TEST.exe RESULTS_DIR PREFIX_DIR [SCREEN-DPI...]   (e.g. 1366x768-96: only those)
# Each case writes its own report (RESULTS_DIR/screen_fit_test-win-SCREEN-DPI.xml); a case that
# could not run leaves a failed one.
set -uo pipefail
source "$(dirname "$0")/../../tools/env.sh"
source "$RADAR_ROOT/tools/screen.sh"
exe=$1
results=$2
prefix=$3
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

trap radar_screen_stop EXIT
status=0
for case in "${cases[@]}"; do
    read -r screen dpi taskbar <<<"$case"
    name="$screen-$dpi"
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
    report="$results/screen_fit_test-win-$name.xml"
    rm -f "$report"
    radar_log "screen $screen at $dpi dpi, taskbar $taskbar"
    if radar_screen_start "${screen%x*}" "${screen#*x}" "$taskbar" "$dpi" "$prefix"; then
        RADAR_TEST_SCREEN=$screen RADAR_TEST_DPI=$dpi RADAR_TEST_TASKBAR=$taskbar \
            radar_wine "$exe" --gtest_output="xml:Z:$report" || status=1
    fi
    [ -f "$report" ] || { failed_report "$report" "$name" "the case did not run: no screen, or no report"; status=1; }
    radar_screen_stop
done
exit $status
