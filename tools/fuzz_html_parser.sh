#!/usr/bin/env bash
# Builds the HTML parser's fuzz target with clang's libFuzzer (AddressSanitizer and UBSan on)
# and runs it for a bounded time over a copy of the checked-in corpus:
#   tools/fuzz_html_parser.sh [SECONDS]     (default 60)
# New inputs that found new paths land in build/fuzz/html_parser-corpus; a crash leaves its
# input in build/fuzz and ends the script with a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="${RADAR_BUILD:-$root/build}/fuzz"
mkdir -p "$out/html_parser-corpus"
command -v clang++ >/dev/null || { echo "fuzz_html_parser: clang++ is missing (apt-get install clang)" >&2; exit 1; }
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
    "$root/web/html_document.cpp" "$root/win/code_page.cpp" "$root/tests/fuzz/html_parser_fuzz.cpp" \
    -o "$out/html_parser_fuzz" || { echo "fuzz_html_parser: build failed" >&2; exit 1; }
cp -n "$root"/tests/fuzz/corpus/html_parser/* "$out/html_parser-corpus/" 2>/dev/null || true
cd "$out"
./html_parser_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 html_parser-corpus
