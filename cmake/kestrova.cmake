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
    gtest_discover_tests(tests_${folder} DISCOVERY_MODE PRE_TEST
                         PROPERTIES TIMEOUT 300)
endfunction()
