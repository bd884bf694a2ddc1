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
    kestrova_register_test_batches(tests_${folder} ${folder})
endfunction()

# How many cases a CTest entry runs in one process at least (whole suites; see
# cmake/gtest_batches.cmake).
set(KESTROVA_TESTS_PER_ENTRY 24 CACHE STRING "Test cases a CTest entry runs in one process")
# Seconds an entry may run. The longest entries take half a minute to a minute on a quiet
# machine and five times that or more beside other work (300 s seen with the machine
# loaded twenty deep); the limit is only there to end one that hangs. The sanitizer
# build's entries are several times slower again.
set(KESTROVA_TEST_TIMEOUT 600 CACHE STRING "Seconds a CTest entry of test suites may run")
set(KESTROVA_TEST_BATCH_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_batches.cmake)

# kestrova_register_test_batches(<target> <folder>)
# Lists the program's tests when ctest starts (again whenever the program or this
# registration changed) and adds one CTest entry per batch of whole suites.
function(kestrova_register_test_batches target folder)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    set(program "$<TARGET_FILE:${target}>")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS \"${program}\")
  if(NOT EXISTS \"${base}_tests.cmake\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"${program}\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"${KESTROVA_TEST_BATCH_SCRIPT}\" OR
     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include(\"${KESTROVA_TEST_BATCH_SCRIPT}\")
    kestrova_write_test_batches(PROGRAM \"${program}\" FOLDER ${folder}
      WORKING_DIR \"${CMAKE_CURRENT_BINARY_DIR}\" CTEST_FILE \"${base}_tests.cmake\"
      PER_ENTRY ${KESTROVA_TESTS_PER_ENTRY} TIMEOUT ${KESTROVA_TEST_TIMEOUT})
  endif()
  include(\"${base}_tests.cmake\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
