# SPDX-License-Identifier: GPL-3.0-or-later
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(ui_tests
    ui_main.cpp
    ui_window.h
    ui_layout_test.cpp
    ui_captions_test.cpp
    ui_clicks_test.cpp
    ui_menu_test.cpp
    ui_panels_test.cpp
    ui_accessible_test.cpp
    ui_sound_files.h
    ui_sound_test.cpp
    ui_game_test.cpp
    ui_hidpi_test.cpp
    ui_pictures_test.cpp
    ui_scaled_test.cpp)
target_link_libraries(ui_tests PRIVATE quintor_ui quintor_drawing Qt6::Svg Qt6::Test GTest::gtest)

# The pictures at twice the size are tested on a screen scaled by two, and only there.
gtest_discover_tests(ui_tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-HiDpi*:Scaled*"
    # A board test waits on the window system now and then; a hang fails instead of stalling.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
gtest_discover_tests(ui_tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "HiDpi*"
    TEST_SUFFIX ".at2x"
    # One value per property: the discovery flattens a list of two into separate words.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:2" TIMEOUT 60)

# The board is looked at on screens scaled by every common factor, whole and fractional.
foreach(scale 1 1.25 1.5 1.75 2 3)
    gtest_discover_tests(ui_tests
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "Scaled*"
        TEST_SUFFIX ".at${scale}x"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:${scale}" TIMEOUT 60)
endforeach()
