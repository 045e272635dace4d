# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(assets_tests
    assets_main.cpp
    assets_pictures_test.cpp
    assets_copies_test.cpp
    assets_cues_test.cpp)
target_link_libraries(assets_tests PRIVATE quintor_assets quintor_drawing Qt6::Gui Qt6::Svg GTest::gtest)
gtest_discover_tests(assets_tests DISCOVERY_MODE PRE_TEST
                     PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 60)
target_compile_definitions(assets_tests
                           PRIVATE QUINTOR_DRAWN_COPIES=$<BOOL:${QUINTOR_DRAW_PICTURES_AT_BUILD}>)
