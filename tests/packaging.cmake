# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop files are checked by the freedesktop tools themselves, where they are installed.
set(quintor_packaging_src ${PROJECT_SOURCE_DIR}/packaging)
find_program(QUINTOR_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(QUINTOR_APPSTREAMCLI appstreamcli)
# The Makefile's set-up installs both; a plain build says which checks it leaves out.
if(NOT QUINTOR_DESKTOP_FILE_VALIDATE)
    message(STATUS "desktop-file-validate not found (desktop-file-utils): the menu entry goes unvalidated")
endif()
if(NOT QUINTOR_APPSTREAMCLI)
    message(STATUS "appstreamcli not found (appstream): the metainfo goes unvalidated")
endif()

if(QUINTOR_DESKTOP_FILE_VALIDATE)
    add_test(NAME desktopEntryPassesDesktopFileValidate
             COMMAND ${QUINTOR_DESKTOP_FILE_VALIDATE}
                     ${quintor_packaging_src}/${QUINTOR_APP_ID}.desktop)
endif()
if(QUINTOR_APPSTREAMCLI)
    add_test(NAME metainfoPassesAppstreamValidate
             COMMAND ${QUINTOR_APPSTREAMCLI} validate --no-net
                     ${quintor_packaging_src}/${QUINTOR_APP_ID}.metainfo.xml)
endif()

# Installs the build into a scratch root the way a distribution would (prefix /usr, DESTDIR),
# then checks what a desktop finds there.
add_test(NAME installedTreeCarriesMenuEntryMetainfoAndIcons
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/packaging-stage
                 -DPROJECT_VERSION=${PROJECT_VERSION} -DBINDIR=${CMAKE_INSTALL_BINDIR}
                 -DAPP_ID=${QUINTOR_APP_ID}
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DDESKTOP_FILE_VALIDATE=${QUINTOR_DESKTOP_FILE_VALIDATE}
                 -DAPPSTREAMCLI=${QUINTOR_APPSTREAMCLI} -P
                 ${quintor_packaging_src}/check_install.cmake)

# The README's build list against the package's Build-Depends, and those marked <!nocheck>
# against what a build without its tests finds, sorted and compared in one collation whatever
# the user's.
add_test(NAME readmeBuildListIsThePackagesBuildDepends
         COMMAND bash ${quintor_packaging_src}/build_depends_test.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_COMMAND})
set_tests_properties(readmeBuildListIsThePackagesBuildDepends PROPERTIES TIMEOUT 120
                     ENVIRONMENT LC_ALL=C)

# The manual page against the changelog, the README and the game's code, as man shows it.
find_program(QUINTOR_MAN man)
if(QUINTOR_MAN)
    add_test(NAME manualPageIsDatedByTheChangelogAndNamesEveryFileAndVariable
             COMMAND bash ${quintor_packaging_src}/man_page_test.sh
                     ${PROJECT_BINARY_DIR}/packaging/quintor.6 ${PROJECT_SOURCE_DIR} ${QUINTOR_MAN})
    set_tests_properties(manualPageIsDatedByTheChangelogAndNamesEveryFileAndVariable
                         PROPERTIES TIMEOUT 60)
else()
    message(STATUS "man not found (man-db): the manual page goes unchecked")
endif()

# The project's own scripts, the Makefile and the install checks, carry the label "scripts": a
# package build leaves them out with `ctest -LE scripts`.  They may need root or user
# namespaces, git and the tools of the checks; no other test does.
# The install check's way of ending the game it started, on a zombie and on a game deaf to TERM.
add_test(NAME installCheckEndsTheGameEvenAsAZombieOrDeafToTerm
         COMMAND bash ${quintor_packaging_src}/end_process_test.sh)
# The fresh root of the install checks: outside the tree, and no mount left however they end.
add_test(NAME installCheckLeavesNoMountAndNoRootHoweverItEnds
         COMMAND bash ${quintor_packaging_src}/fresh_root_test.sh ${PROJECT_SOURCE_DIR})
# `make package` leaves the package's date to debian/changelog, or to the caller.
add_test(NAME makePackageLeavesTheDateToTheChangelogOrTheCaller
         COMMAND bash ${quintor_packaging_src}/package_epoch_test.sh ${PROJECT_SOURCE_DIR}/Makefile)
set_tests_properties(installCheckEndsTheGameEvenAsAZombieOrDeafToTerm
                     installCheckLeavesNoMountAndNoRootHoweverItEnds
                     makePackageLeavesTheDateToTheChangelogOrTheCaller
                     PROPERTIES LABELS scripts TIMEOUT 60)
# The mount table is read from findmnt.
set_tests_properties(installCheckLeavesNoMountAndNoRootHoweverItEnds PROPERTIES ENVIRONMENT LC_ALL=C)

# The window against its menu entry: the name the game gives the desktop, and on a real X
# server the class it carries, which docks match to StartupWMClass.
set(quintor_desktop_file ${quintor_packaging_src}/${QUINTOR_APP_ID}.desktop)
if(GTest_FOUND)
    add_executable(packaging_desktop_name_test packaging_desktop_name_test.cpp ui_main.cpp)
    target_link_libraries(packaging_desktop_name_test PRIVATE quintor_ui GTest::gtest)
    target_compile_definitions(packaging_desktop_name_test
                               PRIVATE QUINTOR_DESKTOP_FILE="${quintor_desktop_file}")
    gtest_discover_tests(packaging_desktop_name_test DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
endif()
find_program(QUINTOR_XVFB Xvfb)
find_program(QUINTOR_XPROP xprop)
find_program(QUINTOR_XWININFO xwininfo)
if(QUINTOR_XVFB AND QUINTOR_XPROP AND QUINTOR_XWININFO)
    add_test(NAME windowClassIsTheMenuEntrysStartupWMClass
             COMMAND bash ${quintor_packaging_src}/window_class_test.sh $<TARGET_FILE:quintor>
                     ${quintor_desktop_file})
    # The window is found in what xwininfo and xprop print.
    set_tests_properties(windowClassIsTheMenuEntrysStartupWMClass PROPERTIES TIMEOUT 60
                                                                            ENVIRONMENT LC_ALL=C)
else()
    message(STATUS "Xvfb, xprop or xwininfo not found (xvfb, x11-utils): "
                   "the window's class goes unchecked against the menu entry")
endif()
