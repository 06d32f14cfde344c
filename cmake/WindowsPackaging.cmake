# The Windows program as shipped (`make windows`): Drovan.exe with its icon, the folder dist/
# that holds it with the Qt DLLs, plugins and MinGW run-time DLLs it needs, and the NSIS
# installer Drovan-<version>-setup.exe. Included from src/app, where the target Drovan lives.
# Built on Windows itself with the official Qt, the program gets its icon when the two icon tools
# are on the path, and windeployqt makes the folder (README).

# The icon is drawn once, in packaging/drovan.svg: the PNG sizes are rendered from it and packed
# into drovan.ico at build time.
find_program(DROVAN_RSVG_CONVERT rsvg-convert)
find_program(DROVAN_ICOTOOL icotool)
find_program(DROVAN_MAKENSIS makensis)
find_program(DROVAN_OBJDUMP NAMES ${DROVAN_MINGW_TRIPLET}-objdump x86_64-w64-mingw32-objdump objdump)
if(NOT DROVAN_RSVG_CONVERT OR NOT DROVAN_ICOTOOL)
    if(CMAKE_CROSSCOMPILING)
        message(FATAL_ERROR "rsvg-convert and icotool make the icon; scripts/install-deps installs"
            " them (librsvg2-bin, icoutils)")
    endif()
    message(STATUS "rsvg-convert or icotool not found: Drovan.exe without its icon")
    return()
endif()

set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
set(DROVAN_ICO ${icon_dir}/drovan.ico)
set(icon_pngs)
foreach(size 16 24 32 48 64 128)
    list(APPEND icon_pngs ${icon_dir}/drovan-${size}.png)
endforeach()
set(icon_large ${icon_dir}/drovan-256.png)
set(render_commands)
foreach(png ${icon_pngs} ${icon_large})
    string(REGEX REPLACE ".*-([0-9]+)\\.png$" "\\1" size ${png})
    list(APPEND render_commands COMMAND ${DROVAN_RSVG_CONVERT} --width=${size} --height=${size}
        --format=png --output=${png} ${PROJECT_SOURCE_DIR}/packaging/drovan.svg)
endforeach()
# The 256-pixel image stays PNG inside the .ico, as Windows expects of that size.
add_custom_command(OUTPUT ${DROVAN_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    ${render_commands}
    COMMAND ${DROVAN_ICOTOOL} --create --output=${DROVAN_ICO} ${icon_pngs} --raw=${icon_large}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/drovan.svg
    COMMENT "Making drovan.ico from drovan.svg" VERBATIM)

# IDI_ICON1 is the name Qt's windows platform gives windows that set no icon of their own.
set(icon_rc ${CMAKE_CURRENT_BINARY_DIR}/DrovanIcon.rc)
file(WRITE ${icon_rc}.in "IDI_ICON1 ICON \"${DROVAN_ICO}\"\n")
configure_file(${icon_rc}.in ${icon_rc} COPYONLY)
set_source_files_properties(${icon_rc} PROPERTIES OBJECT_DEPENDS ${DROVAN_ICO})
target_sources(Drovan PRIVATE ${icon_rc})

if(NOT (CMAKE_CROSSCOMPILING AND MINGW))
    return()
endif()

# dist/: the program and what it loads, found by following the DLL imports from Drovan.exe and
# the plugins through Qt's folder and MinGW's run-time folders.
# Qt's imported targets are seen only where Qt was looked for.
find_package(Qt6 REQUIRED COMPONENTS Core)
get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_location)
    get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qt_bin_dir ${qt_core_location} DIRECTORY)
get_filename_component(qt_prefix ${qt_bin_dir} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_runtime_dir ${libstdcxx_dll} DIRECTORY)
set(DROVAN_WINDOWS_DLL_DIRS ${qt_bin_dir} ${gcc_runtime_dir} /usr/${DROVAN_MINGW_TRIPLET}/lib
    CACHE STRING "Folders in which the DLLs that Drovan.exe needs are looked up")
# The tests run their programs in place: Wine finds the DLLs through one folder of links to them.
set(runtime_dir ${PROJECT_BINARY_DIR}/runtime-dlls)
file(MAKE_DIRECTORY ${runtime_dir})
foreach(dir ${DROVAN_WINDOWS_DLL_DIRS})
    file(GLOB dlls ${dir}/*.dll)
    foreach(dll ${dlls})
        get_filename_component(dll_name ${dll} NAME)
        if(NOT EXISTS ${runtime_dir}/${dll_name})
            file(CREATE_LINK ${dll} ${runtime_dir}/${dll_name} SYMBOLIC)
        endif()
    endforeach()
endforeach()
set(DROVAN_WINDOWS_RUNTIME_DIR ${runtime_dir} CACHE INTERNAL "")
set(DROVAN_WINDOWS_QT_PLUGINS ${qt_prefix}/plugins CACHE INTERNAL "")

set(DROVAN_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
add_custom_target(drovan_dist
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/windows/deploy.sh $<TARGET_FILE:Drovan>
        ${DROVAN_DIST_DIR} ${qt_prefix}/plugins ${DROVAN_OBJDUMP} ${DROVAN_WINDOWS_DLL_DIRS}
    DEPENDS Drovan drovan_web ${PROJECT_SOURCE_DIR}/packaging/windows/deploy.sh
    COMMENT "Gathering Drovan.exe and its DLLs in ${DROVAN_DIST_DIR}" VERBATIM)

# The installer.
if(DROVAN_MAKENSIS)
    set(DROVAN_INSTALLER ${PROJECT_BINARY_DIR}/Drovan-${PROJECT_VERSION}-setup.exe CACHE INTERNAL "")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Drovan.nsi.in
        ${CMAKE_CURRENT_BINARY_DIR}/Drovan.nsi @ONLY)
    add_custom_target(drovan_installer
        COMMAND ${DROVAN_MAKENSIS} -V2 -DDIST=${DROVAN_DIST_DIR} -DICON=${DROVAN_ICO}
            -DOUTFILE=${DROVAN_INSTALLER} ${CMAKE_CURRENT_BINARY_DIR}/Drovan.nsi
        DEPENDS drovan_dist ${CMAKE_CURRENT_BINARY_DIR}/Drovan.nsi
        COMMENT "Building the installer ${DROVAN_INSTALLER}" VERBATIM)
else()
    message(STATUS "makensis not found (Debian's nsis): no installer")
endif()
