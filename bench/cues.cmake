# SPDX-License-Identifier: GPL-3.0-or-later
# What the cues sound like and how soon they start, against a private audio server; run by
# cues.sh (make check-sound), not by `make bench`, so no bench_ prefix.
add_executable(cues cues_main.cpp)
target_include_directories(cues PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(cues PRIVATE quintor_ui)
