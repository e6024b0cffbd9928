# Script of radar_embed_built_files: writes OUTPUT, a source defining SYMBOL with the bytes of
# FILES ("|" between the paths) one after the other, SYMBOL_size, SYMBOL_lengths and SYMBOL_count.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(lengths "")
set(total 0)
set(count 0)
foreach(file IN LISTS FILES)
    file(READ "${file}" hex HEX)
    file(SIZE "${file}" size)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    string(APPEND body "// ${file}\n${bytes}\n")
    string(APPEND lengths "${size},")
    math(EXPR total "${total} + ${size}")
    math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by the build from the files named below.\nnamespace radar {\n"
    "extern const unsigned char ${SYMBOL}[] = {\n${body}};\n"
    "extern const unsigned ${SYMBOL}_size = ${total};\n"
    "extern const unsigned ${SYMBOL}_lengths[] = {${lengths}};\n"
    "extern const unsigned ${SYMBOL}_count = ${count};\n}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
