# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration: the menu entry, the AppStream metainfo, the manual page and the icon.
# The Debian package is built from debian/ by debhelper around this install.
set(QUINTOR_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/pictures/icon.svg)
set(quintor_packaging_dir ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quintor_packaging_dir}/${QUINTOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page is dated by the newest entry of debian/changelog, as the package is: the day
# that entry's trailer line writes, in its own time zone.
set(quintor_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quintor_changelog})
file(STRINGS ${quintor_changelog} quintor_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT quintor_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog: no date in the newest entry's trailer line: ${quintor_trailer}")
endif()
set(quintor_day ${CMAKE_MATCH_1})
set(quintor_month_name ${CMAKE_MATCH_2})
set(quintor_year ${CMAKE_MATCH_3})
set(quintor_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND quintor_months ${quintor_month_name} quintor_month)
if(quintor_month LESS 0)
    message(FATAL_ERROR "debian/changelog: no month ${quintor_month_name} in the newest entry's date")
endif()
math(EXPR quintor_month "${quintor_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" quintor_month ${quintor_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" quintor_day ${quintor_day})
set(QUINTOR_MANUAL_DATE ${quintor_year}-${quintor_month}-${quintor_day})
configure_file(${quintor_packaging_dir}/quintor.6.in ${PROJECT_BINARY_DIR}/packaging/quintor.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/quintor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Every icon theme draws the one SVG at whatever size a desktop asks for.
install(FILES ${QUINTOR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUINTOR_APP_ID}.svg)
