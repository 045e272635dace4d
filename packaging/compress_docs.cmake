# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged tree before it packs it.  Debian keeps manual pages and changelogs
# compressed, with no time stamp so that builds repeat; an installed tree of the project's own
# keeps them as they are, for a distribution's tools to compress.
find_program(gzip gzip REQUIRED)
file(GLOB_RECURSE docs ${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man6/*.6
                       ${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog)
foreach(doc IN LISTS docs)
    execute_process(COMMAND ${gzip} -9nf ${doc} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
