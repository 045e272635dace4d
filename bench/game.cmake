# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(bench_game game_bench.cpp)
target_link_libraries(bench_game PRIVATE quintor_game benchmark::benchmark benchmark::benchmark_main)
