# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(game_tests
    game_clock_random_test.cpp
    game_dice_test.cpp
    game_end_test.cpp
    game_menu_test.cpp
    game_outcome_test.cpp
    game_panels_test.cpp
    game_random_play_test.cpp
    game_roll_test.cpp
    game_score_test.cpp
    game_scoring_test.cpp
    game_undo_test.cpp
)
target_link_libraries(game_tests PRIVATE quintor_game GTest::gtest GTest::gtest_main)
gtest_discover_tests(game_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 60)
