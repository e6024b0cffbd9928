#!/usr/bin/env bash
# Builds and runs the benchmarks.
#   tools/benchmark.sh [--delay-ms 5] [--numbers 1000] [--watch-ms N] [--exe PATH]
#     One tracking run of that many numbers in the real main window under Wine, against the
#     local tracking service answering each request after the delay: wall time against the
#     service's total answer time, the longest time without processing messages, peak memory
#     and each number's time by phase. With --watch-ms, another thread also asks the window for
#     a reply every N ms and reports its longest wait (the asking slows the run somewhat).
#     With --exe PATH, that benchmark executable runs instead of the one just built (one kept
#     from an earlier commit, say): under Wine on a shared machine the figures move with the
#     machine's load, so builds are compared in runs made one right after the other.
#   tools/benchmark.sh --regex [--repeat 3]
#     The program's three patterns over well-formed and malformed pages on our own engine,
#     natively with -O2 (tools/benchmark/regex_benchmark.cpp).
set -uo pipefail
source "$(dirname "$0")/env.sh"
delay=5
numbers=1000
watch=0
exe=
regex=
repeat=3
while [ $# -gt 0 ]; do
    case $1 in
    --delay-ms) delay=$2; shift 2 ;;
    --numbers) numbers=$2; shift 2 ;;
    --watch-ms) watch=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --regex) regex=1; shift ;;
    --repeat) repeat=$2; shift 2 ;;
    *) echo "usage: tools/benchmark.sh [--delay-ms N] [--numbers N] [--watch-ms N] [--exe PATH] | --regex [--repeat N]" >&2; exit 2 ;;
    esac
done
radar_install || exit 1
if [ -n "$regex" ]; then
    # Without the sanitizers of the native test build: the engine as the program would run it.
    mkdir -p "$RADAR_BUILD"
    out="$RADAR_BUILD/regex_benchmark"
    g++ -O2 -std=c++20 -I"$RADAR_ROOT" -finput-charset=UTF-8 -fexec-charset=GB18030 -o "$out" \
        "$RADAR_ROOT/tools/benchmark/regex_benchmark.cpp" "$RADAR_ROOT"/web/regex_object.cpp \
        "$RADAR_ROOT"/web/regex_own_engine.cpp "$RADAR_ROOT"/web/regex_program.cpp \
        "$RADAR_ROOT"/web/regex_matcher.cpp "$RADAR_ROOT"/win/code_page.cpp "$RADAR_ROOT"/win/phase_timer.cpp || exit 1
    exec "$out" --repeat "$repeat"
fi
if [ -n "$exe" ] && [ ! -f "$exe" ]; then echo "benchmark: no executable at $exe" >&2; exit 2; fi
radar_build --target tracking_service tracking_run_benchmark >/dev/null 2>&1 || radar_build || exit 1
[ -n "${DISPLAY:-}" ] || radar_start_display
radar_prepare_wine
# Every request leaves a file in the prefix's internet cache, and Wine's cost of finding a free
# file name there grows with the files already in it: each run starts from an empty cache, so
# that runs compare.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/Microsoft/Windows/INetCache
trap 'radar_stop_wine; radar_stop_display' EXIT
"$RADAR_ROOT/tools/with-tracking-service.sh" "$RADAR_NATIVE_BUILD/tools/tracking_service/tracking_service" \
    --delay-ms "$delay" -- bash -c 'LC_ALL='"$RADAR_WINE_LOCALE"' wine "$0" --service "$RADAR_TEST_SERVICE" --delay-ms "$1" --numbers "$2" --watch-ms "$3"' \
    "${exe:-$RADAR_WIN_BUILD/tools/benchmark/tracking_run_benchmark.exe}" "$delay" "$numbers" "$watch"
