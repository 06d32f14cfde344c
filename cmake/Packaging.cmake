# Installation on Linux and the Debian package (`make package`): the program, its desktop entry
# and its icon in the hicolor theme. The PNG sizes are rendered from the one SVG at build time,
# so the drawing has a single source and no rendered copies to keep in step.
include(GNUInstallDirs)

install(TARGETS Drovan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The help window's web access, where the program looks for it (src/ui/CMakeLists.txt).
install(TARGETS drovan_web LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/drovan)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/drovan.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/drovan.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# rsvg-convert is looked for on the PATH only, so that a build can be shown to do without it.
find_program(DROVAN_RSVG_CONVERT rsvg-convert NO_CMAKE_SYSTEM_PATH)
if(NOT DROVAN_RSVG_CONVERT)
    if(DROVAN_PACKAGE)
        message(FATAL_ERROR "The package needs its icon sizes, which rsvg-convert renders; "
            "scripts/install-deps package installs it (librsvg2-bin)")
    endif()
    # Without the icon sizes there is no complete package to build: the program alone is built.
    message(STATUS "rsvg-convert not found: the icon sizes and the Debian package are left out "
        "(scripts/install-deps package installs it, librsvg2-bin)")
    return()
endif()
set(DROVAN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${DROVAN_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/drovan.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${DROVAN_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${PROJECT_SOURCE_DIR}/packaging/drovan.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/drovan.svg
        COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(drovan_icons ALL DEPENDS ${icon_files})

set(DROVAN_PACKAGE_MAINTAINER "Drovan developers <drovan@korvath.example>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drovan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DROVAN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Utility charges in arrears, recorded and submitted for the property tax accounts")
set(CPACK_PACKAGE_DESCRIPTION
    "Drovan lets the staff of a regional district or a municipality record the utility charges
(garbage, sewer, water, other) that property owners left unpaid for a tax year, keep them in a
plain-text charge file, and submit them by e-mail to the receiving office.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins only at run time, so dpkg-shlibdeps cannot see that the program
# needs them to open a window; Debian makes them only a recommendation of Qt's GUI library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
