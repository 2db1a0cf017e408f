# One helper per kind of target: every project target goes through corvanta_setup_target so that
# the language level, warnings, hardening, sanitizers and precompiled headers are set in one place.

set(CORVANTA_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Werror)

option(CORVANTA_UNITY_BUILD
    "Compile each target's sources in batches, one translation unit a batch: a clean build does \
the work of the headers and templates they share once a batch instead of once a file" ON)
set(CORVANTA_UNITY_BATCH_SIZE 24 CACHE STRING "Sources in one batch of a batched build")
set(CORVANTA_TEST_FILES_PER_SHARD 3 CACHE STRING
    "Test files of a test program for each process CTest runs of it (in shards)")
set(CORVANTA_TEST_CODE_OPTIMIZATION "" CACHE STRING
    "Optimisation flag for the code that only tests run (tests, their support and the test \
backends), e.g. -Og; empty keeps the build type's. The program's own code keeps the build type's")

# PRODUCT marks the program's own code, which keeps the build type's optimisation.
function(corvanta_setup_target target)
    cmake_parse_arguments(PARSE_ARGV 1 setup "PRODUCT" "" "")
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_compile_options(${target} PRIVATE ${CORVANTA_WARNING_FLAGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS _GLIBCXX_ASSERTIONS)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
    endif()
    if(CORVANTA_SANITIZE)
        # GCC 12 reports uninitialised values that are not there once the sanitizers' checks are
        # inlined into optimised code (default arguments of aggregates, mostly).
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
            -Wno-maybe-uninitialized)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(NOT setup_PRODUCT AND CORVANTA_TEST_CODE_OPTIMIZATION)
        target_compile_options(${target} PRIVATE ${CORVANTA_TEST_CODE_OPTIMIZATION})
    endif()
    if(CORVANTA_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORVANTA_UNITY_BATCH_SIZE})
        # Inside a batch a source counts as an included file, and GCC then warns of every
        # coroutine frame that holds a type of the source's own anonymous namespace.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # One precompiled header for each kind of code (corvanta_add_pch_owners).
    if(setup_PRODUCT)
        set(owner corvanta_pch_product)
    else()
        set(owner corvanta_pch_tools)
    endif()
    if(target STREQUAL owner)
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)
    else()
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()

# Product code (src/) says which texts are Latin-1 and which are UTF-8; tests may be looser.
function(corvanta_setup_product_target target)
    corvanta_setup_target(${target} PRODUCT)
    # A C-style cast converts by whatever means compiles; the named casts say which one is meant.
    target_compile_options(${target} PRIVATE -Wold-style-cast)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# The targets that make the precompiled header of each kind of code, the program's and that of the
# tests and tools, for every other target of its kind to reuse. GCC takes a header only where each
# definition it was made with is made too, so an owner defines no more than any target of its kind:
# a target of its own, not the first of the kind, which may define a library's private macros.
function(corvanta_add_pch_owners)
    add_library(corvanta_pch_product OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
    target_link_libraries(corvanta_pch_product PRIVATE Qt6::Core)
    set_target_properties(corvanta_pch_product PROPERTIES POSITION_INDEPENDENT_CODE ON)
    corvanta_setup_product_target(corvanta_pch_product)
    add_library(corvanta_pch_tools OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
    target_link_libraries(corvanta_pch_tools PRIVATE Qt6::Core)
    corvanta_setup_target(corvanta_pch_tools)
endfunction()

# A layer of the program: the sources below the given paths of src/ (folders, or a file's name
# without its ending) as an object library, and an include view that holds only those paths. A
# layer sees the headers of its own view and of the layers it depends on, so an include against
# the direction of the layering fails to compile.
function(corvanta_add_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "PATHS;DEPENDS")
    set(view ${CMAKE_BINARY_DIR}/include-views/${target})
    file(REMOVE_RECURSE ${view})
    set(sources "")
    foreach(path IN LISTS layer_PATHS)
        set(source ${PROJECT_SOURCE_DIR}/src/${path})
        get_filename_component(parent ${view}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(IS_DIRECTORY ${source})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${source}/*.cpp ${source}/*.h)
            file(CREATE_LINK ${source} ${view}/${path} SYMBOLIC)
        else()
            file(GLOB found CONFIGURE_DEPENDS ${source}.cpp ${source}.h)
            file(CREATE_LINK ${source}.h ${view}/${path}.h SYMBOLIC)
        endif()
        list(APPEND sources ${found})
    endforeach()
    add_library(${target} OBJECT ${sources})
    corvanta_setup_product_target(${target})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} PUBLIC ${view})
    target_link_libraries(${target} PUBLIC ${layer_DEPENDS})
endfunction()

# The application library: the layers' objects in one shared library, loaded by the host.
function(corvanta_add_app_library target)
    cmake_parse_arguments(PARSE_ARGV 1 app "" "" "LAYERS")
    file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.qrc)
    add_library(${target} SHARED ${resources})
    corvanta_setup_product_target(${target})
    # Its own sources are the generated resource files alone.
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    # Objects of a layer are linked where the layer is named directly: here, once.
    target_link_libraries(${target} PUBLIC ${app_LAYERS})
    # The host loads it from the data folder (a DLL is a runtime output on Windows).
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CORVANTA_DATA_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${CORVANTA_DATA_DIR})
endfunction()

# One test executable per folder of tests/ that holds *_test.cpp files (tests/domain,
# tests/core/network, ...), named after the folder and registered with CTest.
function(corvanta_add_test_modules)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
    # Cross-built for Windows and run under wine (CorvantaWindowsTests.cmake).
    list(FILTER test_sources EXCLUDE REGEX "/tests/host/win/")
    set(module_dirs "")
    foreach(source IN LISTS test_sources)
        get_filename_component(dir ${source} DIRECTORY)
        list(APPEND module_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES module_dirs)
    foreach(dir IN LISTS module_dirs)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
        string(REPLACE "/" "_" name "test_${rel}")
        string(REPLACE "-" "_" name "${name}")
        file(GLOB module_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        add_executable(${name} ${module_sources})
        corvanta_setup_target(${name})
        target_link_libraries(${name} PRIVATE corvanta_test_support)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        # A program of many test files runs in shards, one test for CTest each, so that the long
        # ones spread over the cores instead of ending a run alone.
        list(FILTER module_sources INCLUDE REGEX "_test\\.cpp$")
        list(LENGTH module_sources file_count)
        math(EXPR shards "(${file_count} + ${CORVANTA_TEST_FILES_PER_SHARD} - 1) / ${CORVANTA_TEST_FILES_PER_SHARD}")
        set(environment
            "QT_QPA_PLATFORM=offscreen;CORVANTA_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
        if(shards EQUAL 1)
            add_test(NAME ${rel} COMMAND ${name})
            set_tests_properties(${rel} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
            continue()
        endif()
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            math(EXPR number "${shard} + 1")
            set(test_name "${rel}#${number}")
            add_test(NAME ${test_name} COMMAND ${name})
            set_tests_properties(${test_name} PROPERTIES TIMEOUT 600 ENVIRONMENT
                "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    endforeach()
endfunction()

# One benchmark program per bench/*.cpp file.
function(corvanta_add_benchmarks)
    file(GLOB bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
    foreach(source IN LISTS bench_sources)
        get_filename_component(name ${source} NAME_WE)
        add_executable(${name} ${source})
        corvanta_setup_target(${name})
        target_link_libraries(${name} PRIVATE corvanta_bench_support)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    endforeach()
endfunction()
