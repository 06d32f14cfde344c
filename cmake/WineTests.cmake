# Tests of Windows programs under Wine. All of them share one Wine prefix per CTest run, made
# fresh by the fixture `wine` and stopped after the last of them; each test that needs Wine
# calls drovan_wine_test(<test name>) after add_test.
find_program(DROVAN_WINESERVER NAMES wineserver REQUIRED)
find_program(DROVAN_WINEBOOT NAMES wineboot REQUIRED)

set(DROVAN_WINE_SANDBOX ${CMAKE_BINARY_DIR}/wine-sandbox)
# Wine links the prefix's user folders to $HOME's: a private home keeps the user's untouched.
set(DROVAN_WINE_ENVIRONMENT
    "WINEPREFIX=${DROVAN_WINE_SANDBOX}/prefix"
    "HOME=${DROVAN_WINE_SANDBOX}/home"
    "WINEDEBUG=-all"
    "LC_ALL=C.UTF-8"
    "DROVAN_WINE=${DROVAN_WINE}"
    "DROVAN_WINESERVER=${DROVAN_WINESERVER}"
    "DROVAN_WINEBOOT=${DROVAN_WINEBOOT}")
# A build against Qt's DLLs shares MinGW's run-time DLLs with them: Wine finds both through
# one folder of links (WINEPATH holds one folder, as its separator is CMake's list separator).
if(DROVAN_WINDOWS_RUNTIME_DIR)
    string(REPLACE "/" "\\" runtime_dir "Z:${DROVAN_WINDOWS_RUNTIME_DIR}")
    list(APPEND DROVAN_WINE_ENVIRONMENT "WINEPATH=${runtime_dir}")
endif()
# The window tests: Qt's offscreen platform, its plugins from the Windows Qt's folder. On Windows
# that platform draws text with FreeType from one folder of font files: Debian's DejaVu fonts,
# which the window tests on Linux use too.
if(DROVAN_WINDOWS_QT_PLUGINS)
    string(REPLACE "/" "\\" plugins_dir "Z:${DROVAN_WINDOWS_QT_PLUGINS}")
    set(DROVAN_WINDOWS_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
        "Font files for the window tests on the offscreen platform under Wine")
    string(REPLACE "/" "\\" font_dir "Z:${DROVAN_WINDOWS_FONT_DIR}")
    set(DROVAN_WINE_QT_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "QT_PLUGIN_PATH=${plugins_dir}"
        "QT_QPA_FONTDIR=${font_dir}")
endif()

add_test(NAME wine.prefix.start COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-prefix.sh start)
add_test(NAME wine.prefix.stop COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-prefix.sh stop)
set_tests_properties(wine.prefix.start PROPERTIES FIXTURES_SETUP wine
    ENVIRONMENT "${DROVAN_WINE_ENVIRONMENT}")
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP wine
    ENVIRONMENT "${DROVAN_WINE_ENVIRONMENT}")

# Extra NAME=VALUE pairs after the test name are added to the test's environment. Wine keeps
# the Linux side's QT_* variables from Windows programs and hands them WINEQT_* as QT_* instead.
function(drovan_wine_test name)
    set(environment)
    foreach(pair ${ARGN})
        string(REGEX REPLACE "^QT_" "WINEQT_" pair "${pair}")
        list(APPEND environment "${pair}")
    endforeach()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
        ENVIRONMENT "${DROVAN_WINE_ENVIRONMENT};${environment}")
endfunction()
