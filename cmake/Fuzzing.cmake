# Fuzz targets. Each is one source tests/fuzz/NAME_fuzz.cpp defining
#   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
# with its seed inputs and every input that ever found a fault in tests/fuzz/corpus/NAME/.
#
#   radar_add_fuzz_target(NAME SOURCE LIBS...)
#
# The native build makes NAME_fuzz_replay: a plain driver that runs every file of the corpus
# through the target under the sanitizers, registered as the test native.NAME_fuzz_replay. The
# fuzzing build (RADAR_FUZZ, clang, made by tools/fuzz.sh) makes NAME_fuzz, linked with libFuzzer.
# The Windows build makes nothing.
set(RADAR_FUZZ_CORPUS "${PROJECT_SOURCE_DIR}/tests/fuzz/corpus" CACHE PATH "Corpus folders of the fuzz targets")

function(radar_add_fuzz_target name source)
    if(WIN32)
        return()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
        set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
    if(RADAR_FUZZ)
        add_executable(${name}_fuzz ${source})
        target_link_libraries(${name}_fuzz PRIVATE ${ARGN})
        target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY RADAR_FUZZ_TARGETS ${name})
    else()
        add_executable(${name}_fuzz_replay ${source})
        target_link_libraries(${name}_fuzz_replay PRIVATE ${ARGN} radar_fuzz_replay)
        add_test(NAME native.${name}_fuzz_replay
                 COMMAND ${name}_fuzz_replay --gtest_output=xml:${RADAR_TEST_RESULTS}/${name}_fuzz_replay-native.xml
                         ${RADAR_FUZZ_CORPUS}/${name})
    endif()
endfunction()
