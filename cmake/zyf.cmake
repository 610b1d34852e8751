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
