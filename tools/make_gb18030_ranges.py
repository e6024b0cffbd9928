#!/usr/bin/env python3
"""Writes app/gb18030_ranges.h: the runs of BMP characters that GB18030 writes in four bytes,
each with the four-byte sequence's linear index, taken from Python's own gb18030 codec.
Run from the repository root: tools/make_gb18030_ranges.py"""
import pathlib


def linear(b):
    return (((b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30)


runs = []
for cp in range(0x80, 0x10000):
    if 0xD800 <= cp <= 0xDFFF:
        continue
    b = chr(cp).encode("gb18030")
    if len(b) != 4:
        continue
    index = linear(b)
    if runs and runs[-1][1] == cp - 1 and runs[-1][2] + (cp - runs[-1][0]) == index:
        runs[-1][1] = cp
    else:
        runs.append([cp, cp, index])

lines = [
    "#pragma once",
    "// Made by tools/make_gb18030_ranges.py: the runs of BMP characters that GB18030 writes in four",
    "// bytes, as {first, last, linear index of first}; the linear index n stands for the bytes",
    "// 0x81 + n / 12600, 0x30 + n / 1260 % 10, 0x81 + n / 10 % 126, 0x30 + n % 10.",
    "#include <cstdint>",
    "",
    "namespace radar {",
    "",
    "struct Gb18030Run {",
    "    uint16_t first;",
    "    uint16_t last;",
    "    uint32_t index;",
    "};",
    "",
    "inline constexpr Gb18030Run kGb18030FourByteRuns[] = {",
]
for first, last, index in runs:
    lines.append(f"    {{0x{first:04X}, 0x{last:04X}, {index}}},")
lines += ["};", "", "} // namespace radar", ""]
out = pathlib.Path(__file__).resolve().parent.parent / "app" / "gb18030_ranges.h"
out.write_text("\n".join(lines))
print(f"{out}: {len(runs)} runs")
