# Registers a Google Test program with CTest as a few entries of whole test suites.
#
# Each test process pays the same start-up (loading Qt, FFmpeg and their two hundred
# libraries, the application object) before its first case; one entry per case made that
# start-up most of the test run's time. Here consecutive suites are put together until an
# entry holds about KESTROVA_TESTS_PER_ENTRY cases (a larger suite stays whole), and each
# entry runs its suites in one process with --gtest_filter. The entry's name is the
# folder and its suites ("core:Ini_File_Test,Key_State_Test"), so "ctest -R <Suite>"
# still finds a suite; a failing entry's output ends with gtest's list of the failed cases.
#
# Included at test time (before ctest runs anything) by the file that
# kestrova_register_test_batches writes; lists the program's tests and writes the
# add_test calls into CTEST_FILE.

function(kestrova_write_test_batches)
    cmake_parse_arguments(ARG "" "PROGRAM;FOLDER;WORKING_DIR;CTEST_FILE;PER_ENTRY;TIMEOUT" "" ${ARGN})
    execute_process(
        COMMAND "${ARG_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${ARG_WORKING_DIR}"
        TIMEOUT 120
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR
                "Could not list the tests of ${ARG_PROGRAM} (${result}):\n${listing}${errors}")
    endif()

    # Suite lines start in the first column ("Suite.", "Prefix/Suite.", "Suite/0.  # TypeParam
    # = int"); case lines are indented.
    # Brackets in parameter values would upset CMake's list splitting; only names are used.
    string(REPLACE "[" "(" listing "${listing}")
    string(REPLACE "]" ")" listing "${listing}")
    string(REPLACE ";" "," listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites)
    set(current "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
            set(current "${CMAKE_MATCH_1}")
            list(APPEND suites "${current}")
            set(count_${current} 0)
        elseif(line MATCHES "^  [^ ]" AND NOT current STREQUAL "")
            math(EXPR count_${current} "${count_${current}} + 1")
        endif()
    endforeach()

    set(script "")
    set(batch_suites)
    set(batch_cases 0)
    list(LENGTH suites suite_total)
    set(index 0)
    foreach(suite IN LISTS suites)
        math(EXPR index "${index} + 1")
        list(APPEND batch_suites "${suite}")
        math(EXPR batch_cases "${batch_cases} + ${count_${suite}}")
        if(batch_cases GREATER_EQUAL ARG_PER_ENTRY OR index EQUAL suite_total)
            list(JOIN batch_suites "," names)
            set(filter "")
            foreach(s IN LISTS batch_suites)
                string(APPEND filter "${s}.*:")
            endforeach()
            string(REGEX REPLACE ":$" "" filter "${filter}")
            set(name "${ARG_FOLDER}:${names}")
            string(APPEND script
                "add_test([==[${name}]==] [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
                "set_tests_properties([==[${name}]==] PROPERTIES\n"
                "  WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]\n"
                "  TIMEOUT ${ARG_TIMEOUT}\n"
                "  COST ${batch_cases}\n"
                # Only an entry whose every case was skipped counts as skipped.
                "  SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.]==])\n")
            set(batch_suites)
            set(batch_cases 0)
        endif()
    endforeach()
    file(WRITE "${ARG_CTEST_FILE}" "${script}")
endfunction()
