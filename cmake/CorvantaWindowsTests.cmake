# The Windows part of the host program cannot run here, so it is cross-compiled with mingw-w64
# and its tests run under wine: registered only when both are installed.
function(corvanta_add_windows_host_tests)
    find_program(CORVANTA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
    find_program(CORVANTA_MINGW_WINDRES x86_64-w64-mingw32-windres)
    find_program(CORVANTA_WINE wine)
    find_program(CORVANTA_XVFB_RUN xvfb-run)
    if(NOT CORVANTA_MINGW_CXX OR NOT CORVANTA_MINGW_WINDRES OR NOT CORVANTA_WINE
       OR NOT CORVANTA_XVFB_RUN)
        message(STATUS "Windows host tests left out: mingw-w64, wine or xvfb-run is missing")
        return()
    endif()

    include(ExternalProject)
    set(binary_dir ${CMAKE_BINARY_DIR}/host-win)
    ExternalProject_Add(corvanta_host_win_cross
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests/host/win
        BINARY_DIR ${binary_dir}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
            -DCMAKE_BUILD_TYPE=Debug
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${binary_dir}/host_win_tests.exe)

    # The arguments are checked by the test of the process's own command line; the window tests
    # need a display.
    add_test(NAME host/win
        COMMAND ${CORVANTA_XVFB_RUN} -a -s "-screen 0 1920x1080x24"
            ${CORVANTA_WINE} ${binary_dir}/host_win_tests.exe first "second arg" "ঢাকা")
    # A wine prefix of the build's own, without the .NET and browser engines that wine would
    # otherwise offer to install; its first start takes some seconds. Wine reads the arguments in
    # the locale's encoding, so the locale is a UTF-8 one whatever the caller's is.
    set_tests_properties(host/win PROPERTIES
        ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${CMAKE_BINARY_DIR}/wine;WINEDLLOVERRIDES=mscoree,mshtml=d;LC_ALL=C.UTF-8"
        TIMEOUT 300)
endfunction()
