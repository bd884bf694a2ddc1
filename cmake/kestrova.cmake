# kestrova_library(<folder> DEPS <targets...>)
# One library per source folder, named kestrova_<folder>, built from every .cpp in it.
function(kestrova_library folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(kestrova_${folder} STATIC ${sources})
    target_include_directories(kestrova_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                         ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(kestrova_${folder} PUBLIC ${ARG_DEPS})
    # Library sources compile in batches: far less time spent re-reading Qt's headers.
    set_target_properties(kestrova_${folder} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
endfunction()

# kestrova_tests(<folder> DEPS <targets...>)
# One test program per test folder, built from every .cpp in it plus the shared support.
function(kestrova_tests folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(tests_${folder} ${sources})
    target_link_libraries(tests_${folder} PRIVATE kestrova_test_support ${ARG_DEPS})
    # Test code is compiled without optimisation: it runs briefly, and optimising the
    # expanded test macros costs most of the build's time.
    target_compile_options(tests_${folder} PRIVATE -O0)
    set_target_properties(tests_${folder} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    gtest_discover_tests(tests_${folder} DISCOVERY_MODE PRE_TEST
                         PROPERTIES TIMEOUT 300)
endfunction()
