# SPDX-License-Identifier: GPL-3.0-or-later
# What the cues sound like and how soon they start, against a private audio server; run by
# cues.sh (make check-sound), not by `make bench`, so no bench_ prefix.
add_executable(cues cues_main.cpp)
target_include_directories(cues PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(cues PRIVATE quintor_ui)

add_executable(bench_cues cues_bench.cpp)
target_include_directories(bench_cues PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_cues PRIVATE quintor_ui benchmark::benchmark)

# Under ctest too, briefly and without the timings: what is heard after a file is placed,
# written over, spoilt and removed, and from a server that starts after the game.
if(BUILD_TESTING)
    add_test(NAME CueSound.eachCueIsHeardAsItsFileStandsAndFromAServerStartedLater
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cues.sh ${CMAKE_BINARY_DIR} --brief)
    set_tests_properties(CueSound.eachCueIsHeardAsItsFileStandsAndFromAServerStartedLater
                         PROPERTIES TIMEOUT 120)
    # Where no audio server runs, the cues are silent and so is the console.
    add_test(NAME CueSound.withoutAServerNothingIsWrittenToTheConsole
             COMMAND sh -c "dir=$(mktemp -d) && out=$($<TARGET_FILE:cues> \"$dir\" --no-server 2>&1); rm -rf \"$dir\"; printf %s \"$out\"; [ -z \"$out\" ]")
    set_tests_properties(CueSound.withoutAServerNothingIsWrittenToTheConsole PROPERTIES
        TIMEOUT 30
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-server;XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/assets/runtime")
endif()
