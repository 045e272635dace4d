# SPDX-License-Identifier: GPL-3.0-or-later
# What the cues sound like and how soon they start, against a private audio server; run by
# cues.sh (make check-sound), not by `make bench`, so no bench_ prefix.
add_executable(cues cues_main.cpp)
target_include_directories(cues PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(cues PRIVATE quintor_ui)

add_executable(bench_cues cues_bench.cpp)
target_include_directories(bench_cues PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_cues PRIVATE quintor_ui benchmark::benchmark)

# Under ctest too, briefly and without the timings: each case of cues.sh after the behaviour it
# shows, every one with the console silent.
if(BUILD_TESTING)
    set(cue_cases
        eachCueIsHeardAsItsFileStands files
        aServerStartedAfterTheGameIsHeard late
        aRestartedServerIsHeardFromTheFirstCueAfterIt restart
        aRestartedPipeWireIsHeardFromTheFirstCueAfterIt pipewire-restart
        aCueTheStoppedServerCannotStartInTimeIsNeverHeardLate stalled
        aCueStoppedPipeWireCannotStartInTimeIsNeverHeardLate pipewire-stalled
        aServerNamedInTheClientConfigurationIsHeard client-config
        aServerNamedInTheUsersClientConfigurationIsHeard home-config
        theFirstOfTheServersGivenThatIsThereIsHeardOverTheNetworkToo address-list
        withoutAServerNothingIsWrittenToTheConsole no-server)
    while(cue_cases)
        list(POP_FRONT cue_cases name case)
        add_test(NAME CueSound.${name}
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cues.sh ${CMAKE_BINARY_DIR} ${case} --brief)
        set_tests_properties(CueSound.${name} PROPERTIES TIMEOUT 120)
    endwhile()
endif()
