# Reruns moc for a target whenever its globbed source list changes; without this an
# incremental build misses the .moc files of newly added sources.
function(orvex_autogen_follows_sources target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
    if(NOT previous STREQUAL "${sources}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} "${sources}")
endfunction()

# orvex_library(<target> [DIR <folder>] [LINKS <targets>...])
# A static library of every source directly inside <folder> (default: the current folder).
# Sources are gathered by glob so that adding a class needs no edit here.
function(orvex_library target)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
    ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.ui ${ARG_DIR}/*.qrc)
  add_library(${target} STATIC ${sources})
  orvex_autogen_follows_sources(${target} "${sources}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${ARG_DIR})
  # A header of a form class includes its generated ui_*.h, so users of the library need that folder.
  if(sources MATCHES "\\.ui(;|$)")
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# orvex_test(<folder> LINKS <targets>... [SECOND <test classes>...] [THIRD ...] [FOURTH ...]), called from
# tests/<folder>/CMakeLists.txt.
# One Qt Test executable of every source in that folder, registered with CTest.
function(orvex_test folder)
  cmake_parse_arguments(ARG "" "" "LINKS;SECOND;THIRD;FOURTH;FIFTH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(exe tst_${folder})
  add_executable(${exe} ${sources})
  orvex_autogen_follows_sources(${exe} "${sources}")
  target_link_libraries(${exe} PRIVATE orvex_testmain ${ARG_LINKS} Qt5::Test)
  # Relative to the test program's folder, where the test main starts: the same text in every clone,
  # so the compiler cache serves a fresh clone.
  file(RELATIVE_PATH data ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/tests/data)
  file(RELATIVE_PATH source ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${exe} PRIVATE ORVEX_TEST_DATA="${data}" ORVEX_TEST_SOURCE="${source}")
  # The classes named after SECOND (THIRD, FOURTH, FIFTH) run as tests of their own, ${folder}-2 (-3, -4, -5),
  # each well under CTest's limit on a slow machine; ${folder} runs the others.
  set(tests ${folder})
  set(elsewhere "")
  set(part 2)
  foreach(group SECOND THIRD FOURTH FIFTH)
    if(ARG_${group})
      string(REPLACE ";" "," classes "${ARG_${group}}")
      add_test(NAME ${folder}-${part} COMMAND ${exe} --class ${classes})
      list(APPEND tests ${folder}-${part})
      list(APPEND elsewhere ${ARG_${group}})
    endif()
    math(EXPR part "${part} + 1")
  endforeach()
  if(elsewhere)
    string(REPLACE ";" "," without "${elsewhere}")
    add_test(NAME ${folder} COMMAND ${exe} --without ${without})
  else()
    add_test(NAME ${folder} COMMAND ${exe})
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 900)
endfunction()

# orvex_list_program_objects(<file>)
# Writes <file> at generation: every static library of the program's folders (ORVEX_FOLDERS and the
# folders below them) and every object of their programs, one a line, as the build makes them. The
# link checks (tests/gates/check_links.py) read it.
function(orvex_list_program_objects file)
  set(folders "")
  foreach(folder IN LISTS ORVEX_FOLDERS)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND folders ${PROJECT_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  set(entries "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND entries "$<TARGET_FILE:${target}>")
      elseif(type STREQUAL "EXECUTABLE" OR type STREQUAL "OBJECT_LIBRARY")
        list(APPEND entries "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>")
      endif()
    endforeach()
  endwhile()
  list(JOIN entries "\n" content)
  file(GENERATE OUTPUT ${file} CONTENT "${content}\n")
endfunction()
