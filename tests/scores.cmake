# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(scores_tests
    scores_ranking_test.cpp
    scores_text_test.cpp
    scores_reading_test.cpp
    scores_saving_test.cpp
    scores_crash_test.cpp)
target_link_libraries(scores_tests PRIVATE quintor_scores GTest::gtest_main)
gtest_discover_tests(scores_tests DISCOVERY_MODE PRE_TEST)
