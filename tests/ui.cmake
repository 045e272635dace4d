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
    ui_keyboard.h
    ui_keyboard_test.cpp
    ui_keys_test.cpp
    ui_panel_keys_test.cpp
    ui_heard.h
    ui_spoken_test.cpp
    ui_told_test.cpp
    ui_mouse_board_test.cpp
    ui_sound_files.h
    ui_sound_test.cpp
    ui_game_test.cpp
    ui_data_directory_test.cpp
    ui_hidpi_test.cpp
    ui_pictures_test.cpp
    ui_scaled_test.cpp
    ui_deleted_directory_test.cpp
    ui_command_line_test.cpp)
target_link_libraries(ui_tests PRIVATE quintor_ui quintor_drawing Qt6::Svg Qt6::Test GTest::gtest)
target_compile_definitions(ui_tests PRIVATE QUINTOR_BINARY="$<TARGET_FILE:quintor>"
                                            QUINTOR_VERSION="${PROJECT_VERSION}")
add_dependencies(ui_tests quintor)

# The runs below need a start of their own: the scale of the screen is set before the program
# starts, and the game's own start names the application for the rest of the run.
set(started_alone "HiDpi*:Scaled*:DeletedWorkingDirectory*:*SpokenTest.*:*HeardTest.*")
gtest_discover_tests(ui_tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-${started_alone}"
    # A board test waits on the window system now and then; a hang fails instead of stalling.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)

# One run of the tests in `suite` under `name`; a filter that meets no test fails.
function(ui_tests_run name suite environment)
    add_test(NAME ${name} COMMAND ui_tests --gtest_filter=${suite}.*)
    set(variables QT_QPA_PLATFORM=offscreen ${environment})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${variables}"
        FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
        TIMEOUT 120)
endfunction()

# The board is looked at on screens scaled by every common factor, whole and fractional.
foreach(scale 1 1.25 1.5 1.75 2 3)
    ui_tests_run(ScaledBoardTest.at${scale}x ScaledBoardTest "QT_SCALE_FACTOR=${scale}")
endforeach()
# The pictures at twice the size are tested on a screen scaled by two, and only there.
ui_tests_run(HiDpiTest.at2x HiDpiTest "QT_SCALE_FACTOR=2")

# And on a Wayland output scaled by two, where the compositor does the scaling.
add_test(NAME ScaledWaylandOutputTest
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_wayland.sh $<TARGET_FILE:ui_tests>
        --gtest_filter=ScaledWaylandOutputTest.*)
set_tests_properties(ScaledWaylandOutputTest PROPERTIES
    SKIP_RETURN_CODE 77
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
    # A sanitized run traces each allocation in full here: the graphics driver that leaks is
    # unloaded before the leak check, and only a full trace still names a library, the one that
    # called it.
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0"
    TIMEOUT 120)

# And on an X server whose screen Qt scales, where Qt's bridge tells every control in Qt's own
# pixels.
foreach(scale 1.5 2)
    add_test(NAME ScaledXScreenTest.at${scale}x
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_a11y.sh $<TARGET_FILE:ui_tests>
            --gtest_filter=ScaledXScreenTest.*)
    set_tests_properties(ScaledXScreenTest.at${scale}x PROPERTIES
        ENVIRONMENT "QT_SCALE_FACTOR=${scale}"
        SKIP_RETURN_CODE 77
        FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
        TIMEOUT 120)
endforeach()

# A shell can outlive its working directory, and a game started from it must still open.
ui_tests_run(startsInADeletedWorkingDirectory DeletedWorkingDirectory "")

# What a screen reader hears from the board: accessibility events flow only on a real X server
# with a desktop's accessibility bus, which ui_a11y.sh sets up around the run.
add_test(NAME heardByAScreenReader
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_a11y.sh $<TARGET_FILE:ui_tests>
        --gtest_filter=*SpokenTest.*:*HeardTest.*)
set_tests_properties(heardByAScreenReader PROPERTIES
    SKIP_RETURN_CODE 77
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
    TIMEOUT 300)

# The same from outside, over AT-SPI, as a screen reader gets it: the tree, then the focus and
# the notifications while a turn is played with the keys through the X server.
add_test(NAME atspiTreeAndOneTurnByKeys
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_a11y.sh /usr/bin/python3
        ${CMAKE_CURRENT_SOURCE_DIR}/ui_atspi_check.py $<TARGET_FILE:quintor>)
set_tests_properties(atspiTreeAndOneTurnByKeys PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# On an X display with no session bus, the game ends leaving no process of its own behind.
add_test(NAME leavesNoProcessBehind
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_no_process_left.sh $<TARGET_FILE:quintor>)
set_tests_properties(leavesNoProcessBehind PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The game itself, ended from outside while its finished game waits for a lock that another
# process holds: played by keys on an X server of its own, it must save the entry when the lock
# is let go in time, say on stderr that it could not when it is not, and end within 5 s.
# SIGINT and SIGQUIT take the same way as SIGTERM once they come; the lock is kept past the
# wait for the two signals a session sends and for the lost display, X or Wayland.  Where Qt
# is asked to connect to the next compositor and none comes, the entry is saved all the same.
foreach(ending TERM:freed TERM:held HUP:freed HUP:held INT:freed QUIT:freed display:freed
               display:held wayland:freed wayland:held reconnect:freed)
    string(REPLACE ":" ";" arguments ${ending})
    string(REPLACE ":" "-lock" name endsAlone-${ending})
    add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui_signal_end.sh
                                  $<TARGET_FILE:quintor> ${arguments})
    # Keys sent from outside at a steady pace: alone, so that other tests cannot slow the game
    # past that pace.  A sanitized game traces its allocations in full, as the Wayland test
    # does: the one leak Qt leaves at its end there is named by the Qt function that makes it.
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL ON
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
endforeach()
