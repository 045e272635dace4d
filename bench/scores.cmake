# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(bench_scores scores_bench.cpp)
target_include_directories(bench_scores PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_scores PRIVATE quintor_scores benchmark::benchmark benchmark::benchmark_main)
