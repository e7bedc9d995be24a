# Run by ctest as it reads its test file (see QlmTestSuites.cmake): lists the
# binary's suites, once for each build of the binary (or of this file, or of the target's script and its
# list of long suites), and adds them in batches.
if(NOT EXISTS "${QLM_SUITES_BINARY}")
  add_test("${QLM_SUITES_TARGET}_NOT_BUILT" "${QLM_SUITES_TARGET}_NOT_BUILT")
  return()
endif()
get_filename_component(_directory "${QLM_SUITES_LIST}" DIRECTORY)
if(NOT EXISTS "${QLM_SUITES_LIST}" OR "${QLM_SUITES_BINARY}" IS_NEWER_THAN "${QLM_SUITES_LIST}" OR
   "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${QLM_SUITES_LIST}" OR
   "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${QLM_SUITES_LIST}")
  execute_process(COMMAND env ${QLM_SUITES_ENVIRONMENT} "${QLM_SUITES_BINARY}" --gtest_list_tests
                  WORKING_DIRECTORY "${_directory}"
                  OUTPUT_VARIABLE _listed ERROR_VARIABLE _errors RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    # The binary that cannot list its tests fails as one test, with what it said.
    add_test("${QLM_SUITES_TARGET}_LIST_FAILED" "${QLM_SUITES_BINARY}" --gtest_list_tests)
    return()
  endif()
  # A sanitized binary takes half a second of processor time to start: the suites run in
  # batches of ten, a process each, and a long suite alone, so that it starts first.
  set(_content "")
  set(_batch "")
  set(_count 0)
  set(_suites "")
  string(REPLACE "\n" ";" _lines "${_listed}")
  foreach(_line IN LISTS _lines)
    # A suite's line is "Name." (a typed or parameterised suite adds "  # ...");
    # its tests' lines are indented.
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      list(APPEND _suites "${_suite}")
      set("_tests_of_${_suite}" "")
    elseif(_line MATCHES "^  ([^ ]+)")
      list(APPEND "_tests_of_${_suite}" "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(_suite IN LISTS _suites)
    if(_suite MATCHES "(^|/)Desktop(Store|BareBus|SilentOwner|SilentStart)")
      # A "DesktopBareBus" suite runs on a session bus that knows no service; "DesktopSilentOwner" and
      # "DesktopSilentStart" on one whose source registry never answers, started or not.
      set(_bare "")
      if(_suite MATCHES "(^|/)DesktopBareBus")
        set(_bare ";QLM_DESKTOP_BARE=1")
      elseif(_suite MATCHES "(^|/)DesktopSilentOwner")
        set(_bare ";QLM_DESKTOP_SILENT=owner")
      elseif(_suite MATCHES "(^|/)DesktopSilentStart")
        set(_bare ";QLM_DESKTOP_SILENT=absent")
      endif()
      string(APPEND _content
        "add_test([=[${QLM_SUITES_TARGET}.${_suite}]=] [=[${QLM_DESKTOP_SESSION}]=] [=[${QLM_SUITES_BINARY}]=] [=[--gtest_filter=${_suite}.*]=])\n"
        "set_tests_properties([=[${QLM_SUITES_TARGET}.${_suite}]=] PROPERTIES ENVIRONMENT [=[${QLM_SUITES_ENVIRONMENT}${_bare}]=] COST 500)\n")
      continue()
    endif()
    list(FIND QLM_LONG_SUITES "${QLM_SUITES_TARGET}.${_suite}" _long)
    if(_long GREATER -1)
      # A long suite in up to twelve shares of its tests, a process each, so that each ends
      # within two minutes on two loaded cores.
      set(_tests "${_tests_of_${_suite}}")
      list(LENGTH _tests _total)
      math(EXPR _per "(${_total} + 11) / 12")
      set(_at 0)
      # Its own names: _count and _first are those of the batch of suites being gathered.
      while(_at LESS _total)
        list(SUBLIST _tests ${_at} ${_per} _share)
        list(LENGTH _share _share_count)
        list(GET _share 0 _share_first)
        if(_share_count EQUAL _total)
          set(_name "${QLM_SUITES_TARGET}.${_suite}")
        elseif(_share_count EQUAL 1)
          set(_name "${QLM_SUITES_TARGET}.${_suite}.${_share_first}")
        else()
          set(_name "${QLM_SUITES_TARGET}.${_suite}.${_share_first}+${_share_count}")
        endif()
        list(TRANSFORM _share PREPEND "${_suite}.")
        string(REPLACE ";" ":" _filter "${_share}")
        string(APPEND _content
          "add_test([=[${_name}]=] [=[${QLM_SUITES_BINARY}]=] [=[--gtest_filter=${_filter}]=])\n"
          "set_tests_properties([=[${_name}]=] PROPERTIES ENVIRONMENT [=[${QLM_SUITES_ENVIRONMENT}]=] COST 500\n"
          "                     RESOURCE_GROUPS cpus:1)\n")
        math(EXPR _at "${_at} + ${_per}")
      endwhile()
      continue()
    endif()
    if(_count EQUAL 0)
      set(_first "${_suite}")
      set(_batch "${_suite}.*")
    else()
      string(APPEND _batch ":${_suite}.*")
    endif()
    math(EXPR _count "${_count} + 1")
    if(_count EQUAL 10)
      string(APPEND _content "qlm_suites_batch([=[${_first}]=] ${_count} [=[${_batch}]=])\n")
      set(_count 0)
    endif()
  endforeach()
  if(_count GREATER 0)
    string(APPEND _content "qlm_suites_batch([=[${_first}]=] ${_count} [=[${_batch}]=])\n")
  endif()
  file(WRITE "${QLM_SUITES_LIST}" "${_content}")
endif()
# qlm_suites_batch(first count filter): one process for up to ten suites, named by its first.
macro(qlm_suites_batch first count filter)
  if(${count} EQUAL 1)
    set(_name "${QLM_SUITES_TARGET}.${first}")
  else()
    set(_name "${QLM_SUITES_TARGET}.${first}+${count}")
  endif()
  add_test("${_name}" "${QLM_SUITES_BINARY}" "--gtest_filter=${filter}")
  # It computes most of its time: it takes one of the cores tools/test.sh gives ctest.
  set_tests_properties("${_name}" PROPERTIES ENVIRONMENT "${QLM_SUITES_ENVIRONMENT}" RESOURCE_GROUPS cpus:1)
endmacro()
include("${QLM_SUITES_LIST}")
