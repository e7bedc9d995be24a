# What keeps a cold build short: a faster linker, precompiled headers and unity
# batches. Included before any target is made.
#
# Unity build: each target's sources are compiled in batches of
# QLM_UNITY_BATCH_SIZE files, each batch one translation unit, so the names a
# file keeps to itself (anonymous namespaces, `static` functions, macros) meet
# those of the other files of its folder. Give such names one home or a name of
# their own (a test file keeps its helpers and fixtures in a namespace named after
# it, `namespace file_<its_name> {`); where a file cannot share its batch, leave it out with
#   qlm_no_unity(File.cpp)   # and a comment saying why
# in the CMakeLists.txt of the folder whose target compiles it. The lists are
# checked by building with -DQLM_UNITY_BATCH_SIZE=0 (a whole target in one
# batch), which shows every clash. -DQLM_UNITY=OFF builds file by file.

# GCC collects its garbage from a heap of 128 MB on, each time it has doubled: a unity batch's parse
# and code of one or two gigabytes is walked whole three or four times over, a tenth to a fifth of the
# batch's time. Collected from 1 GB on, the batches compile that much faster for up to two fifths
# more memory in a middle-sized batch (1.4 GB where it took 1 GB; the largest stays at the 2.3 GB it
# peaks at anyway). The code made is the same.
option(QLM_GCC_LATE_GC "Let GCC collect its garbage later (faster batches, more memory)" ON)
if(QLM_GCC_LATE_GC AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-heapsize=1048576)
endif()

option(QLM_UNITY "Compile each target's sources in batches (unity build)" ON)
# 16 files: the shared headers read and the same templates written once for twice the files of 8.
set(QLM_UNITY_BATCH_SIZE 16 CACHE STRING "Source files a unity batch holds")
if(QLM_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QLM_UNITY_BATCH_SIZE})
endif()

# Compiles the files given (relative to the calling folder) on their own, in the
# targets of that folder.
function(qlm_no_unity)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _files)
  set_source_files_properties(${_files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Precompiled headers: the standard library for the libraries and tools, Qt for
# the Qt peers. One target of a kind makes the header and the others of that
# kind reuse it. GCC takes a header only where every -D and -pthread is as when
# it was made (-Winvalid-pch under -Werror says so), so the test binaries, each
# with its own QLM_TEST_SOURCE_DIR, and the Qt targets with other modules' or
# their own definitions have none: a header of their own costs more than the
# unity batches leave it to save.
option(QLM_PCH "Precompile the standard library and Qt headers" ON)
if(QLM_PCH)
  # libsecret's and libcurl's flags bring -pthread (_REENTRANT) to every target
  # above the platform layer; all have it, so that one header serves them all.
  add_compile_options(-pthread)
endif()
set(QLM_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
                <functional> <map> <memory> <optional> <span> <string> <string_view> <utility> <vector>)
set(QLM_PCH_QT <QApplication> <QComboBox> <QEvent> <QImage> <QLabel> <QLineEdit> <QMainWindow>
               <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QScrollBar> <QTimer> <QWidget>)

# The window layers (the main window's displays, the Qt peers) wait on their windows far more
# than they compute: QLM_WINDOW_CXX_FLAGS (the test command gives -O0) compile them faster. GCC
# takes no header made under another -O, so they share theirs among themselves only.
set(QLM_WINDOW_CXX_FLAGS "" CACHE STRING "Extra compiler flags of the main window's displays and the Qt peers")
separate_arguments(QLM_WINDOW_CXX_OPTIONS UNIX_COMMAND "${QLM_WINDOW_CXX_FLAGS}")
# qlm_window_layer(): the calling folder and those below it are a window layer.
macro(qlm_window_layer)
  if(QLM_WINDOW_CXX_OPTIONS)
    add_compile_options(${QLM_WINDOW_CXX_OPTIONS})
    set(QLM_PCH_VARIANT _WINDOW)
  endif()
endmacro()

# qlm_pch(KIND target...): the first target of a kind makes its header, the
# next ones reuse it. KIND is STD or QT (which holds STD too).
function(qlm_pch kind)
  if(NOT QLM_PCH)
    return()
  endif()
  set(_headers ${QLM_PCH_STD})
  if(kind STREQUAL "QT")
    list(APPEND _headers ${QLM_PCH_QT})
  endif()
  get_property(_donor GLOBAL PROPERTY QLM_PCH_DONOR_${kind}${QLM_PCH_VARIANT})
  foreach(_target IN LISTS ARGN)
    if(NOT _donor)
      target_precompile_headers(${_target} PRIVATE ${_headers})
      set(_donor ${_target})
      set_property(GLOBAL PROPERTY QLM_PCH_DONOR_${kind}${QLM_PCH_VARIANT} ${_target})
    else()
      target_precompile_headers(${_target} REUSE_FROM ${_donor})
    endif()
  endforeach()
endfunction()

# The test binaries' header: GoogleTest and the standard library, made once by a library of
# no definitions of its own (qlm_test_pch_donor, in tests/) and used by every test target that
# links GoogleTest. GCC refuses a header made under a definition that the user lacks or has
# otherwise, but takes one whose user adds definitions the header's files never name: each
# target's QLM_TEST_SOURCE_DIR, Qt's QT_*_LIB. It also wants -fPIC as when the header was made
# (not -fPIE): the test targets are all compiled with -fPIC, as Qt's are already, and still
# link into position-dependent programs.
set(QLM_PCH_TEST <gtest/gtest.h> ${QLM_PCH_STD})

# qlm_test_pch(folder): the targets made in that folder and below it which link GoogleTest
# reuse the test binaries' header.
function(qlm_test_pch folder)
  if(NOT QLM_PCH)
    return()
  endif()
  get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY|STATIC_LIBRARY)$" OR _target STREQUAL "qlm_test_pch_donor")
      continue()
    endif()
    get_target_property(_links ${_target} LINK_LIBRARIES)
    if(NOT _links MATCHES "GTest::gtest")
      continue()
    endif()
    target_compile_options(${_target} PRIVATE -fPIC)
    target_precompile_headers(${_target} REUSE_FROM qlm_test_pch_donor)
  endforeach()
  get_property(_folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _folders)
    qlm_test_pch(${_sub})
  endforeach()
endfunction()

# The linker: mold, else lld, else the compiler's own.
set(QLM_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the default)")
if(NOT QLM_LINKER)
  include(CheckLinkerFlag)
  foreach(_ld IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${_ld}" QLM_HAVE_LINKER_${_ld})
    if(QLM_HAVE_LINKER_${_ld})
      set(QLM_LINKER ${_ld} CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the default)" FORCE)
      break()
    endif()
  endforeach()
endif()
if(QLM_LINKER AND NOT QLM_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${QLM_LINKER})
endif()

