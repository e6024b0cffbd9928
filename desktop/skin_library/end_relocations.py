#!/usr/bin/env python3
"""Ends a PE32 image's base-relocation data with a block whose page address is 0.

The program's in-memory loader walks relocation blocks until it meets such a block, without
looking at the directory's size. GNU ld ends the data at the directory's size, so this writes
an explicit terminating block (page 0, size 8) right after the directory, inside the section
that holds it, and widens the section's virtual size to cover it. Run after every link:
    end_relocations.py IMAGE.dll
"""
import struct
import sys


def main(path):
    with open(path, "rb") as f:
        image = bytearray(f.read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit("%s: not a PE image" % path)
    sections = struct.unpack_from("<H", image, pe + 6)[0]
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x10B:
        sys.exit("%s: not a PE32 image" % path)
    section_alignment, file_alignment = struct.unpack_from("<II", image, optional + 32)
    reloc_rva, reloc_size = struct.unpack_from("<II", image, optional + 96 + 5 * 8)
    if reloc_rva == 0 or reloc_size == 0:
        sys.exit("%s: the image has no relocation data" % path)
    table = optional + optional_size
    end_rva = reloc_rva + reloc_size
    for i in range(sections):
        record = table + 40 * i
        vsize, vaddr, raw_size, raw_pointer = struct.unpack_from("<IIII", image, record + 8)
        if not vaddr <= reloc_rva < vaddr + max(vsize, raw_size):
            continue
        offset = raw_pointer + (end_rva - vaddr)
        if end_rva - vaddr + 8 > raw_size:
            # No room in the section's raw data: grow it, which only the last section can do.
            if i != sections - 1 or raw_pointer + raw_size != len(image):
                sys.exit("%s: no room after the relocation data" % path)
            image += bytes(file_alignment)
            raw_size += file_alignment
            struct.pack_into("<I", image, record + 16, raw_size)
        terminator = struct.pack("<II", 0, 8)
        image[offset:offset + 8] = terminator
        needed = end_rva - vaddr + 8
        if vsize < needed:
            vsize = needed
            struct.pack_into("<I", image, record + 8, vsize)
        image_size = (vaddr + max(vsize, raw_size) + section_alignment - 1) // section_alignment * section_alignment
        if struct.unpack_from("<I", image, optional + 56)[0] < image_size:
            struct.pack_into("<I", image, optional + 56, image_size)
        break
    else:
        sys.exit("%s: no section holds the relocation data" % path)
    # Check the walk a loader will make.
    at = offset - (end_rva - reloc_rva)
    while True:
        page, size = struct.unpack_from("<II", image, at)
        if page == 0:
            break
        if size < 8:
            sys.exit("%s: a relocation block of %d bytes" % (path, size))
        at += size
    with open(path, "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main(sys.argv[1])
