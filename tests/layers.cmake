# SPDX-License-Identifier: GPL-3.0-or-later
# A header is found only by the libraries that link its own: each case compiles one include
# with the include path a library offers, and an include across the layers must fail.
function(quintor_layer_case library header found)
    if(found)
        set(name "layers.${library}.finds.${header}")
    else()
        set(name "layers.${library}.neverFinds.${header}")
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -x c++ -include ${header}
                     "-I$<JOIN:$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
                     /dev/null
             COMMAND_EXPAND_LISTS
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The compiler's own words are read: it speaks them in the C locale, whatever the user's.
    if(NOT found)
        set_tests_properties(${name} PROPERTIES
            PASS_REGULAR_EXPRESSION "${header}: No such file or directory" ENVIRONMENT LC_ALL=C)
    endif()
endfunction()

quintor_layer_case(quintor_game game/board.h TRUE)
quintor_layer_case(quintor_game common/places.h TRUE)
quintor_layer_case(quintor_game scores/table.h FALSE)
quintor_layer_case(quintor_game ui/layout.h FALSE)
quintor_layer_case(quintor_scores scores/high_scores.h TRUE)
quintor_layer_case(quintor_scores game/board.h FALSE)
quintor_layer_case(quintor_scores ui/layout.h FALSE)
