# radar_embed_file(TARGET SYMBOL FILE): a static library TARGET whose source defines
#   extern const unsigned char SYMBOL[]; extern const unsigned SYMBOL_size;
# in namespace radar, holding FILE's bytes. The file is read again when it changes.
function(radar_embed_file target symbol file)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" hex HEX)
    file(SIZE "${file}" size)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    file(WRITE "${out}.new" "// Made from ${file} by the build.\nnamespace radar {\nextern const unsigned char ${symbol}[] = {\n${bytes}\n};\nextern const unsigned ${symbol}_size = ${size};\n}\n")
    file(COPY_FILE "${out}.new" "${out}" ONLY_IF_DIFFERENT)
    add_library(${target} STATIC "${out}")
endfunction()

# radar_embed_built_files(TARGET SYMBOL FILE...): like radar_embed_file, but the bytes are read
# when the library is built, so FILE may be made by the build itself (a generator expression
# such as $<TARGET_FILE:x> is allowed; list the target in DEPENDS). The files lie one after the
# other in SYMBOL, in the order given, and SYMBOL_lengths holds each one's length:
#   extern const unsigned char SYMBOL[]; extern const unsigned SYMBOL_size;
#   extern const unsigned SYMBOL_lengths[]; extern const unsigned SYMBOL_count;
function(radar_embed_built_files target symbol)
    cmake_parse_arguments(E "" "" "FILES;DEPENDS" ${ARGN})
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
    # One argument for the script: the list joined with "|", which no path here holds.
    string(REPLACE ";" "|" joined "${E_FILES}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} "-DSYMBOL=${symbol}" "-DOUTPUT=${out}" "-DFILES=${joined}"
                -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
        DEPENDS ${E_FILES} ${E_DEPENDS} "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
        COMMENT "Embedding ${symbol}"
        VERBATIM)
    add_library(${target} STATIC "${out}")
endfunction()
