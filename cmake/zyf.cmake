# Helpers shared by every component's CMakeLists.txt.

set(ZYF_WARNINGS -Wall -Wextra -Werror)

# zyf_library(name SOURCES ... DEPS ...): one component under lib/<name>,
# included as "<name>/header.h".
function(zyf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${ZYF_WARNINGS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/lib)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/lib)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  zyf_register_target(${name})
endfunction()

# zyf_test(name SOURCES ... DEPS ...): one GoogleTest binary registered with ctest.
function(zyf_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZYF_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  zyf_register_target(${name})
endfunction()

# The include check (tools/check_includes.mjs) reads the link graph of the
# targets registered here, with the folder each is declared in: a file may
# include a component's header only if its target links that component.
function(zyf_register_target name)
  set_property(GLOBAL APPEND PROPERTY ZYF_TARGETS ${name})
  set_target_properties(${name} PROPERTIES ZYF_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# zyf_layers(target "PATHS" ...): the layers inside one component, lowest
# first, each a space-separated list of paths (a folder ends in /) relative
# to its folder. A file of a layer may include, from its own component, only
# files of its own layer or of a lower one; files of no layer are above all.
function(zyf_layers name)
  set_target_properties(${name} PROPERTIES ZYF_LAYERS "${ARGN}")
endfunction()

# Writes the registered targets, their folders, the registered targets each
# links directly, and their layers as JSON into FILE.
function(zyf_write_link_graph file)
  get_property(targets GLOBAL PROPERTY ZYF_TARGETS)
  set(entries "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    set(deps "")
    foreach(link ${links})
      if(link IN_LIST targets)
        list(APPEND deps "\"${link}\"")
      endif()
    endforeach()
    list(JOIN deps ", " deps)
    get_target_property(dir ${target} ZYF_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    set(test false)
    if(type STREQUAL "EXECUTABLE")
      set(test true)
    endif()
    get_target_property(layers ${target} ZYF_LAYERS)
    set(quoted "")
    if(layers)
      foreach(layer ${layers})
        list(APPEND quoted "\"${layer}\"")
      endforeach()
    endif()
    list(JOIN quoted ", " quoted)
    list(APPEND entries
      "  {\"name\": \"${target}\", \"dir\": \"${dir}\", \"test\": ${test}, \"deps\": [${deps}], \"layers\": [${quoted}]}")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${file} "{\"targets\": [\n${entries}\n]}\n")
endfunction()

# zyf_golden(NAME DIR dir MODE --mode EXPECT ext [RECURSE] [IN_FOLDER]
#            [ENV var=value ...] [OUTPUTS ext ...]):
# the golden tests of one fixture folder (docs/testing.md). Every fixture
# FILE under DIR (and its subfolders with RECURSE) is the ctest test
# NAME.<FILE's path under DIR>: `zyf-dump MODE [the words of FILE.args] FILE`
# must print FILE.EXPECT byte for byte. Each FILE.SET.args beside it adds
# the test NAME.<path>.SET, the same source with those words, against
# FILE.SET.EXPECT. IN_FOLDER runs zyf-dump in FILE's folder on its bare
# name, so that code frames name the file as written. OUTPUTS lists the
# expected-file extensions of other calls over the same folder, which are
# no fixtures either. ZYF_UPDATE_GOLDEN=1 rewrites the expected files.
function(zyf_golden name)
  cmake_parse_arguments(ARG "RECURSE;IN_FOLDER" "DIR;MODE;EXPECT" "ENV;OUTPUTS" ${ARGN})
  get_filename_component(root ${ARG_DIR} ABSOLUTE)
  if(ARG_RECURSE)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*)
  else()
    file(GLOB files CONFIGURE_DEPENDS ${root}/*)
  endif()
  set(fixtures ${files})
  set(outputs args actual ${ARG_EXPECT} ${ARG_OUTPUTS})
  list(JOIN outputs "|" outputs)
  list(FILTER fixtures EXCLUDE REGEX "\\.(${outputs})$")
  set(sets ${files})
  list(FILTER sets INCLUDE REGEX "\\.[^./]+\\.args$")
  foreach(fixture ${fixtures})
    file(RELATIVE_PATH test ${root} ${fixture})
    zyf_golden_test(${name}.${test} ${fixture} ${fixture})
  endforeach()
  foreach(args ${sets})
    string(REGEX MATCH "^(.*)\\.([^./]+)\\.args$" matched ${args})
    set(fixture ${CMAKE_MATCH_1})
    set(set ${CMAKE_MATCH_2})
    if(fixture IN_LIST fixtures)
      file(RELATIVE_PATH test ${root} ${fixture})
      zyf_golden_test(${name}.${test}.${set} ${fixture} ${fixture}.${set})
    endif()
  endforeach()
endfunction()

# One test of zyf_golden, called from it (it reads its ARG_ variables): the
# source `fixture`, its words in `stem`.args, its expected output in
# `stem`.EXPECT.
function(zyf_golden_test test fixture stem)
  get_filename_component(folder ${fixture} DIRECTORY)
  set(input ${fixture})
  set(where "")
  if(ARG_IN_FOLDER)
    get_filename_component(input ${fixture} NAME)
    set(where WORKING_DIRECTORY ${folder})
  endif()
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DDUMP=$<TARGET_FILE:zyf-dump> -DMODE=${ARG_MODE} -DINPUT=${input}
      -DEXPECTED=${stem}.${ARG_EXPECT} -DARGS_FILE=${stem}.args
      -P ${PROJECT_SOURCE_DIR}/tools/dump/golden.cmake
    ${where})
  if(ARG_ENV)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
