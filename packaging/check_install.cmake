# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DSTAGE=... -DPROJECT_VERSION=... -DBINDIR=... -DICON_PNGS=ON|OFF
#       [-DDESKTOP_FILE_VALIDATE=...] [-DAPPSTREAMCLI=...] -P check_install.cmake
set(id org.orvelgames.Quintor)
set(share ${STAGE}/usr/share)

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(missing)
set(bin ${STAGE}/usr/${BINDIR})
foreach(file IN ITEMS ${bin}/quintor ${share}/applications/${id}.desktop
                      ${share}/metainfo/${id}.metainfo.xml
                      ${share}/icons/hicolor/scalable/apps/${id}.svg ${share}/man/man6/quintor.6)
    if(NOT EXISTS ${file})
        list(APPEND missing ${file})
    endif()
endforeach()

# The menu starts the game in its menu mode, which moves into the player's data directory.
file(STRINGS ${share}/applications/${id}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=quintor --menu")
    message(SEND_ERROR "the menu entry starts '${exec}', not the game's menu start")
endif()

# A PNG keeps its width and height as two big-endian words right after the IHDR tag.
set(sizes)
if(ICON_PNGS)
    set(sizes 32 48 64 128 256)
endif()
foreach(size IN LISTS sizes)
    set(png ${share}/icons/hicolor/${size}x${size}/apps/${id}.png)
    if(NOT EXISTS ${png})
        list(APPEND missing ${png})
        continue()
    endif()
    file(READ ${png} header OFFSET 12 LIMIT 12 HEX)
    string(SUBSTRING ${header} 8 8 width)
    string(SUBSTRING ${header} 16 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT header MATCHES "^49484452" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(SEND_ERROR "${png} is not a ${size}x${size} PNG (${width}x${height})")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "not installed:\n  ${missing}")
endif()

# A version bump without a new <release> entry would show stale release notes in the store.
file(READ ${share}/metainfo/${id}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(SEND_ERROR
            "newest release in the metainfo is '${CMAKE_MATCH_1}', the project is ${PROJECT_VERSION}")
endif()

if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${share}/applications/${id}.desktop
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "desktop-file-validate rejects the installed menu entry")
    endif()
endif()
# validate-tree also checks that the launchable names a .desktop file that is installed.
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGE}/usr
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "appstreamcli validate-tree rejects the installed tree")
    endif()
endif()
