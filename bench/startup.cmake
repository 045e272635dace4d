# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up against its floor; measured by startup.sh, not by `make bench`, so no bench_ prefix.
add_executable(startup startup_main.cpp)
target_link_libraries(startup PRIVATE quintor_ui)

add_executable(floor floor.cpp)
target_link_libraries(floor PRIVATE Qt6::Widgets)
