# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSTAGE=... -DPROJECT_VERSION=... -DBINDIR=... -DAPP_ID=...
#       [-DDESKTOP_FILE_VALIDATE=...] [-DAPPSTREAMCLI=...] -P check_install.cmake
set(id ${APP_ID})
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

# The one SVG serves every size: a theme that found a bitmap of its own at some size would show
# that one there, and a copy drawn once can fall behind the picture.
file(GLOB_RECURSE icons RELATIVE ${share}/icons ${share}/icons/*)
if(NOT icons STREQUAL "hicolor/scalable/apps/${id}.svg")
    message(SEND_ERROR "the icons installed are not the SVG alone: ${icons}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/assets/pictures/icon.svg
                        ${share}/icons/hicolor/scalable/apps/${id}.svg RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(SEND_ERROR "the installed icon is not the game's own icon.svg")
endif()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "not installed:\n  ${missing}")
endif()

# A version bump without a new <release> entry would show stale release notes in the store, and
# without a new changelog entry the package would carry the old version and the old date.
file(READ ${share}/metainfo/${id}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(SEND_ERROR
            "newest release in the metainfo is '${CMAKE_MATCH_1}', the project is ${PROJECT_VERSION}")
endif()
file(STRINGS ${SOURCE_DIR}/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^quintor \\(${PROJECT_VERSION}\\) ")
    message(SEND_ERROR "newest entry of debian/changelog is '${newest}', the project is ${PROJECT_VERSION}")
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
