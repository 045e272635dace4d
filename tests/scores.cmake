# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(scores_tests
    scores_ranking_test.cpp
    scores_text_test.cpp
    scores_reading_test.cpp
    scores_saving_test.cpp
    scores_refusing_test.cpp
    scores_directory_test.cpp
    scores_pair_test.cpp
    scores_crash_test.cpp
    scores_fault_test.cpp
    scores_filesystem_test.cpp
    scores_neighbour_test.cpp
    scores_system_test.cpp
    scores_place_test.cpp)
# The place test plays a whole game against a real table.
target_link_libraries(scores_tests PRIVATE quintor_scores quintor_game GTest::gtest_main)

# Traced and broken at each of its system calls by the fault test.
add_executable(scores_saver scores_saver_main.cpp)
target_link_libraries(scores_saver PRIVATE quintor_scores)
add_dependencies(scores_tests scores_saver)
# Preloaded into the saver, it makes a file system without modes or hard links, as FAT is.
add_library(scores_fat_shim SHARED scores_fat_shim.cpp)
add_dependencies(scores_tests scores_fat_shim)
# And a rename that will not replace a file, as FAT under FUSE on Debian 13.
add_library(scores_rename_shim SHARED scores_rename_shim.cpp)
target_link_libraries(scores_rename_shim PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(scores_tests scores_rename_shim)
target_compile_definitions(scores_tests PRIVATE QUINTOR_SCORES_SAVER="$<TARGET_FILE:scores_saver>"
                                                QUINTOR_FAT_SHIM="$<TARGET_FILE:scores_fat_shim>"
                                                QUINTOR_RENAME_SHIM="$<TARGET_FILE:scores_rename_shim>")
# The kill and race loops are bounded; the time-out only stops a save that would hang.
gtest_discover_tests(scores_tests DISCOVERY_MODE PRE_TEST TEST_FILTER "-FaultTest.*"
                     PROPERTIES TIMEOUT 120)
# The fault test reads the tracer's trace, which names each error in the locale's words.
gtest_discover_tests(scores_tests DISCOVERY_MODE PRE_TEST TEST_FILTER "FaultTest.*"
                     PROPERTIES TIMEOUT 120 ENVIRONMENT LC_ALL=C)

