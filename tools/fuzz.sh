#!/usr/bin/env bash
# Fuzzes the portable code with clang's libFuzzer for a bounded time.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# Builds every fuzz target (or the ones named) in $RADAR_BUILD/fuzz and runs each for SECONDS
# (default 300), RADAR_FUZZ_JOBS of them at a time (default 1), each starting from the inputs
# in tests/fuzz/corpus/TARGET. New inputs go to $RADAR_BUILD/fuzz/corpus/TARGET; an input that
# finds a fault is saved in $RADAR_BUILD/fuzz/findings/TARGET/ and must go into the checked-in
# corpus with its fix, so that ./test replays it from then on. Prints the executions per target
# and exits non-zero when any target found something.
set -uo pipefail
source "$(dirname "$0")/env.sh"

seconds=${1:-300}
shift || true
fuzz_build="$RADAR_BUILD/fuzz"
# Only this script needs clang and its libFuzzer runtime.
RADAR_PACKAGES+=(clang libclang-rt-dev python3)
radar_install || exit 1

radar_log "copying the sources for clang"
/usr/bin/python3 "$RADAR_ROOT/tools/gbk_literals.py" "$RADAR_ROOT" "$fuzz_build/src" || {
    radar_log "FAILED: could not copy the sources"
    exit 1
}
CC=clang CXX=clang++ cmake -S "$fuzz_build/src" -B "$fuzz_build/out" -DRADAR_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
    -DRADAR_FUZZ_CORPUS="$RADAR_ROOT/tests/fuzz/corpus" >/dev/null || {
    radar_log "FAILED: could not configure the fuzzing build"
    exit 1
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$RADAR_ROOT"/tests/fuzz/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi
executables=()
for name in "${targets[@]}"; do executables+=("${name}_fuzz"); done
radar_log "building ${executables[*]}"
cmake --build "$fuzz_build/out" -j "$(nproc)" --target "${executables[@]}" || {
    radar_log "FAILED: the fuzzing build failed"
    exit 1
}

# One target: runs it and leaves its summary in $fuzz_build/logs/NAME.summary.
fuzz_one() {
    local name=$1
    local work="$fuzz_build/corpus/$name" findings="$fuzz_build/findings/$name" log="$fuzz_build/logs/$name.log"
    mkdir -p "$work" "$findings" "$fuzz_build/logs" "$RADAR_ROOT/tests/fuzz/corpus/$name"
    local started=$SECONDS
    # -timeout: an input that runs for 10 s is a hang; -rss_limit_mb: memory that runs away.
    "$fuzz_build/out/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$RADAR_ROOT/tests/fuzz/corpus/$name" \
        >"$log" 2>&1
    local status=$? elapsed=$((SECONDS - started))
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(grep -o '#[0-9]*' "$log" | tail -1 | tr -d '#')
    local found
    found=$(find "$findings" -type f | wc -l)
    printf '%s: %s executions in %s s, exit %s, %s finding(s)%s\n' "$name" "${runs:-0}" "$elapsed" "$status" \
        "$found" "$([ "$found" -gt 0 ] && echo " in $findings")" >"$fuzz_build/logs/$name.summary"
}

jobs=${RADAR_FUZZ_JOBS:-1}
running=0
for name in "${targets[@]}"; do
    radar_log "fuzzing $name for $seconds s"
    fuzz_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
for name in "${targets[@]}"; do
    cat "$fuzz_build/logs/$name.summary" | tee -a "$fuzz_build/summary.txt"
    grep -q ' 0 finding(s)' "$fuzz_build/logs/$name.summary" || status=1
done
exit $status
