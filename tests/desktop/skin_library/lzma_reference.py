#!/usr/bin/env python3
"""Reference side of the LZMA decoder tests: Python's own lzma module.
    lzma_reference.py cases OUT_DIR   writes NAME.raw and NAME.lzma (FORMAT_ALONE) pairs
    lzma_reference.py skin FILE OUT   unpacks a skin file's body (after its 15-byte head) to OUT
"""
import lzma
import os
import random
import struct
import sys


def cases(out_dir):
    rng = random.Random(1313)
    text = ("包裹雷达 parcel radar 单号 10000000003 已签收 派送中 " * 40).encode("utf-8")
    data = {
        "one_byte": b"A",
        "two_bytes": b"\x00\xff",
        "text": text,
        "random": bytes(rng.getrandbits(8) for _ in range(5000)),
        "run": b"\x55" * 70000,
        "mixed": b"".join(bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 40))) * rng.randint(1, 30)
                          for _ in range(400)),
        "long_repeats": (bytes(range(256)) * 3 + text) * 50,
    }
    settings = [
        ("p9", {"preset": 9, "dict_size": 1 << 23}),
        ("p0", {"preset": 0}),
        ("lc0lp2pb0", {"preset": 6, "lc": 0, "lp": 2, "pb": 0}),
        ("lc4lp0pb4", {"preset": 6, "lc": 4, "lp": 0, "pb": 4}),
        ("lc1lp3pb1", {"preset": 6, "lc": 1, "lp": 3, "pb": 1}),
        ("small_dict", {"preset": 6, "dict_size": 4096}),
        ("fast_hc", {"preset": 3, "mf": lzma.MF_HC3, "mode": lzma.MODE_FAST}),
    ]
    os.makedirs(out_dir, exist_ok=True)
    for name, raw in data.items():
        for setting, options in settings:
            packed = lzma.compress(raw, format=lzma.FORMAT_ALONE, filters=[dict(id=lzma.FILTER_LZMA1, **options)])
            base = os.path.join(out_dir, "%s.%s" % (name, setting))
            with open(base + ".raw", "wb") as f:
                f.write(raw)
            with open(base + ".lzma", "wb") as f:
                f.write(packed)


def skin(path, out):
    with open(path, "rb") as f:
        data = f.read()
    size = struct.unpack_from("<I", data, 6)[0]
    alone = data[10:15] + struct.pack("<Q", size) + data[15:]
    body = lzma.decompress(alone, format=lzma.FORMAT_ALONE)
    with open(out, "wb") as f:
        f.write(body)


if __name__ == "__main__":
    if sys.argv[1] == "cases":
        cases(sys.argv[2])
    else:
        skin(sys.argv[2], sys.argv[3])
