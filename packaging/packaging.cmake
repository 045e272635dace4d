# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration (menu entry, AppStream metainfo, hicolor icons) and the Debian package.
set(QUINTOR_APP_ID org.orvelgames.Quintor)
set(QUINTOR_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/pictures/icon.svg)
set(QUINTOR_ICON_SIZES 32 48 64 128 256)
set(quintor_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(quintor_packaging_build_dir ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${quintor_packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

configure_file(${quintor_packaging_dir}/quintor.6.in ${quintor_packaging_build_dir}/quintor.6 @ONLY)
install(FILES ${quintor_packaging_build_dir}/quintor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${quintor_packaging_dir}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The PNG sizes are drawn from the one SVG so that they can never drift from it.  A build that
# draws nothing in advance installs the SVG alone, which every icon theme takes at any size.
if(EXISTS ${QUINTOR_ICON_SVG})
    install(FILES ${QUINTOR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${QUINTOR_APP_ID}.svg)
else()
    message(WARNING "${QUINTOR_ICON_SVG} is missing: no icons are installed")
endif()
if(EXISTS ${QUINTOR_ICON_SVG} AND QUINTOR_DRAW_PICTURES_AT_BUILD)
    add_executable(quintor_render_icon ${quintor_packaging_dir}/render_icon.cpp)
    target_link_libraries(quintor_render_icon PRIVATE quintor_drawing Qt6::Svg)
    set_target_properties(quintor_render_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                         ${quintor_packaging_build_dir})

    # Qt wants a private runtime directory even offscreen, and complains on every run without one.
    set(runtime_dir ${quintor_packaging_build_dir}/runtime)
    file(MAKE_DIRECTORY ${runtime_dir})
    file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

    set(quintor_icon_pngs)
    foreach(size IN LISTS QUINTOR_ICON_SIZES)
        set(dir ${quintor_packaging_build_dir}/icons/${size}x${size})
        set(png ${dir}/${QUINTOR_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${runtime_dir}
                    $<TARGET_FILE:quintor_render_icon> ${QUINTOR_ICON_SVG} ${size} ${png}
            DEPENDS quintor_render_icon ${QUINTOR_ICON_SVG}
            COMMENT "Rendering the ${size}x${size} program icon"
            VERBATIM)
        list(APPEND quintor_icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(quintor_icons ALL DEPENDS ${quintor_icon_pngs})
endif()

set(CPACK_PACKAGE_NAME quintor)
set(CPACK_DEBIAN_PACKAGE_NAME quintor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvel Games")
set(CPACK_PACKAGE_CONTACT "Orvel Games <quintor@orvelgames.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice game with a cup, five dice and a scorecard")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvel's Quintor is a dice game for one player. Roll five dice from a cup up
to three times a turn, put dice back between rolls, and enter them into one of
the twelve rows of the scorecard. A full card may earn a place in the
five-place high-score table, kept in scores.dat and names.dat: in the
player's own data directory when the game is started from the desktop's menu,
in the directory it is started from when started from a terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvelgames.example/quintor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The game ships stripped; its debug symbols go into a -dbgsym package built beside it.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${quintor_packaging_dir}/compress_docs.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${quintor_packaging_dir}/repair_dbgsym.cmake)

# dpkg-shlibdeps finds what the binary links, Qt's own SVG plugins (libqt6svg6) included; the
# two font families of the layout are only looked up at run time and are named here.  The xcb
# and offscreen platforms come with libqt6gui6; the sound goes through libpulse0.
set(quintor_font_depends "fonts-liberation2, fonts-leckerli-one")
find_program(QUINTOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUINTOR_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${quintor_font_depends})
else()
    message(STATUS "dpkg-shlibdeps not found (package dpkg-dev): "
                   "the .deb names its Qt libraries without versions")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6, libqt6gui6, libqt6widgets6, libqt6svg6, libpulse0, ${quintor_font_depends}")
endif()
# Sound needs a running sound server; without one the game is silent, not broken.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pipewire-pulse | pulseaudio")
include(CPack)
