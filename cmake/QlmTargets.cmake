# The functions each layer's CMakeLists.txt makes its targets with.

# qlm_folder_library(folder links...): one static library a folder, made of every source file
# below it, linking the layers given (those below it: tools/check-layers.py checks the same graph).
function(qlm_folder_library folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(qlm_${folder} STATIC ${_srcs})
    qlm_pch(STD qlm_${folder})
    set(_scope PUBLIC)
  else()
    add_library(qlm_${folder} INTERFACE)
    set(_scope INTERFACE)
  endif()
  if(ARGN)
    target_link_libraries(qlm_${folder} ${_scope} ${ARGN})
  endif()
endfunction()

# qlm_generated_table(TARGET target GENERATOR tools-script DATA files... OUTPUT files...
#                     [ARGS args...] [DEPENDS tools-scripts...] [NO_UNITY])
# Runs the generator of tools/ on the data files (relative to the calling folder) once for each
# output, written under generated/<folder>/, and adds the outputs to the target. A table is so
# corrected in its data file; the generator and gentable.py are dependencies of every output.
# NO_UNITY: the generated rows keep file-local names that other tables share.
function(qlm_generated_table)
  cmake_parse_arguments(PARSE_ARGV 0 _t "NO_UNITY" "TARGET;GENERATOR" "DATA;OUTPUT;ARGS;DEPENDS")
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(_generator ${CMAKE_SOURCE_DIR}/tools/${_t_GENERATOR})
  list(TRANSFORM _t_DATA PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _data)
  list(TRANSFORM _t_DEPENDS PREPEND ${CMAKE_SOURCE_DIR}/tools/ OUTPUT_VARIABLE _extra)
  set(_outs)
  set(_commands)
  foreach(_name IN LISTS _t_OUTPUT)
    set(_out ${CMAKE_BINARY_DIR}/generated/${_folder}/${_name})
    get_filename_component(_out_dir ${_out} DIRECTORY)
    list(APPEND _commands COMMAND ${CMAKE_COMMAND} -E make_directory ${_out_dir}
                          COMMAND Python3::Interpreter ${_generator} ${_t_ARGS} ${_data} ${_out})
    list(APPEND _outs ${_out})
  endforeach()
  add_custom_command(OUTPUT ${_outs} ${_commands}
    DEPENDS ${_data} ${_generator} ${_extra} ${CMAKE_SOURCE_DIR}/tools/gentable.py
    COMMENT "Generating ${_t_OUTPUT} from ${_folder}/${_t_DATA}"
    VERBATIM)
  target_sources(${_t_TARGET} PRIVATE ${_outs})
  if(_t_NO_UNITY)
    set_source_files_properties(${_outs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
