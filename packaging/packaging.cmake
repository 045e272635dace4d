# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration: the menu entry, the AppStream metainfo, the manual page and the icon.
# The Debian package is built from debian/ by debhelper around this install.
set(QUINTOR_APP_ID org.orvelgames.Quintor)
set(QUINTOR_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/pictures/icon.svg)
set(quintor_packaging_dir ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

configure_file(${quintor_packaging_dir}/quintor.6.in ${PROJECT_BINARY_DIR}/packaging/quintor.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/quintor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Every icon theme draws the one SVG at whatever size a desktop asks for.
install(FILES ${QUINTOR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUINTOR_APP_ID}.svg)
