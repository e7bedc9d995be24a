# Run by ctest as it reads its test file (see QlmTestSuites.cmake): lists the
# binary's suites, once for each build of the binary, and adds one test each.
if(NOT EXISTS "${QLM_SUITES_BINARY}")
  add_test("${QLM_SUITES_TARGET}_NOT_BUILT" "${QLM_SUITES_TARGET}_NOT_BUILT")
  return()
endif()
get_filename_component(_directory "${QLM_SUITES_LIST}" DIRECTORY)
if(NOT EXISTS "${QLM_SUITES_LIST}" OR "${QLM_SUITES_BINARY}" IS_NEWER_THAN "${QLM_SUITES_LIST}")
  execute_process(COMMAND env ${QLM_SUITES_ENVIRONMENT} "${QLM_SUITES_BINARY}" --gtest_list_tests
                  WORKING_DIRECTORY "${_directory}"
                  OUTPUT_VARIABLE _listed ERROR_VARIABLE _errors RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    # The binary that cannot list its tests fails as one test, with what it said.
    add_test("${QLM_SUITES_TARGET}_LIST_FAILED" "${QLM_SUITES_BINARY}" --gtest_list_tests)
    return()
  endif()
  set(_content "")
  string(REPLACE "\n" ";" _lines "${_listed}")
  foreach(_line IN LISTS _lines)
    # A suite's line is "Name." (a typed or parameterised suite adds "  # ...");
    # its tests' lines are indented.
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      string(APPEND _content
        "add_test([=[${QLM_SUITES_TARGET}.${_suite}]=] [=[${QLM_SUITES_BINARY}]=] [=[--gtest_filter=${_suite}.*]=])\n"
        "set_tests_properties([=[${QLM_SUITES_TARGET}.${_suite}]=] PROPERTIES ENVIRONMENT [=[${QLM_SUITES_ENVIRONMENT}]=])\n")
    endif()
  endforeach()
  file(WRITE "${QLM_SUITES_LIST}" "${_content}")
endif()
include("${QLM_SUITES_LIST}")
file(READ "${QLM_SUITES_LIST}" _added)
foreach(_suite IN LISTS QLM_LONG_SUITES)
  string(FIND "${_added}" "add_test([=[${_suite}]=]" _at)
  if(_at GREATER -1)
    set_tests_properties("${_suite}" PROPERTIES COST 500)
  endif()
endforeach()
