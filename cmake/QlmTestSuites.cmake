# One ctest entry for up to ten GoogleTest suites. Each entry is a process, and a
# sanitized test binary takes half a second of processor time to start: run suite
# by suite, the starts cost more than the tests. ctest lists a binary's suites when it runs
# (as gtest_discover_tests' PRE_TEST mode does), so a new test needs no new
# configuration; a failure still names its test in the output.
#
#   qlm_test_suites(target)   # its tests run offscreen, ten suites a process
#
# The suites that take a minute or more run alone, in up to twelve shares of their tests (a
# process each, so that each ends within two minutes), and start first (ctest's COST), so a
# two-core run does not end waiting on one of them alone.
set(QLM_LONG_SUITES
    test_group.GroupCrashTest test_documents.CrashTest test_documents.CopyToFile test_documents.AccountIds
    test_account.CompteListRowsTest test_group.QLMReadersFuzzTest test_statements.QLMStatementsFuzzTest
    test_statements.Layouts/QLMStatementLayoutsFuzzTest test_platform.MacResourceFileTest test_net.HtmlFuzz
    test_sync.QLMSyncModelFirstStep test_sync.QLMSyncModelSecondStep test_sync.QLMSyncModelThirdStep
    test_sync.QLMSyncModelFourthStep test_sync.QLMSyncModelEcho test_sync.QLMSyncModelDelays
    test_sync.QLMSyncModelMoreDelays test_sync.QLMSyncModelStillMoreDelays test_sync.QLMSyncModelLastDelays
    test_sync.QLMSyncLoosePositions test_sync.QLMSyncUntrustedPositions test_sync.QLMSyncCrash
    test_sync.Files/QLMSyncTakeUp test_sync.EightEvents/QLMSyncTakeUp)

# Suites whose name begins with "DesktopStore" talk to the desktop's calendars and contacts
# (Evolution Data Server): each runs alone, first, in a private session bus of its own
# with temporary folders (tools/desktop-session.sh), never in the user's; a "DesktopBareBus"
# suite the same, on a session bus that knows no service, and "DesktopSilentOwner" and
# "DesktopSilentStart" ones on a bus whose source registry never answers.
set(QLM_DESKTOP_SESSION "${CMAKE_SOURCE_DIR}/tools/desktop-session.sh")

# Each build's tests keep their named folders in the build, so that two builds' runs on one
# machine never share one.
set(QLM_TEST_TMPDIR "${CMAKE_BINARY_DIR}/tmp")
file(MAKE_DIRECTORY "${QLM_TEST_TMPDIR}")

function(qlm_test_suites target)
  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${_script}" CONTENT
"set(QLM_SUITES_TARGET \"${target}\")
set(QLM_SUITES_BINARY \"$<TARGET_FILE:${target}>\")
set(QLM_SUITES_LIST \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_list.cmake\")
set(QLM_SUITES_ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;TEST_TMPDIR=${QLM_TEST_TMPDIR}\")
set(QLM_LONG_SUITES \"${QLM_LONG_SUITES}\")
set(QLM_DESKTOP_SESSION \"${QLM_DESKTOP_SESSION}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/QlmTestSuitesList.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_script}")
endfunction()
