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

# The forms' compiler of every target with forms: Qt's uic, whose setupUi and retranslateUi stay
# functions of their own at every optimisation (cmake/uic-forms.sh.in).
get_target_property(ORVEX_QT_UIC Qt5::uic IMPORTED_LOCATION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/uic-forms.sh.in ${PROJECT_BINARY_DIR}/uic-forms.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(orvex_forms_out_of_line target)
  set_target_properties(${target} PROPERTIES AUTOUIC_EXECUTABLE ${PROJECT_BINARY_DIR}/uic-forms.sh)
endfunction()

# The test build compiles each target's sources in batches of a few files (CMAKE_UNITY_BUILD). A
# source whose object an "allow:" line of tests/gates/*.links names is compiled alone there, so that the
# link checks find its object by that name.
file(GLOB ORVEX_LINKS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/gates/*.links)
set(ORVEX_ALLOWED_SOURCES "")
foreach(links IN LISTS ORVEX_LINKS_FILES)
  file(STRINGS ${links} allowed REGEX "^allow:")
  foreach(line IN LISTS allowed)
    if(line MATCHES "^allow: *([^ (]+)/lib[^/ ]+\\.a\\(([^ )]+)\\.o\\)")
      list(APPEND ORVEX_ALLOWED_SOURCES ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
    elseif(line MATCHES "^allow: *([^ ]+)/CMakeFiles/[^/ ]+\\.dir/([^ ]+)\\.o ")
      list(APPEND ORVEX_ALLOWED_SOURCES ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
    endif()
  endforeach()
endforeach()
function(orvex_allowed_objects_alone sources)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE)
    if(source IN_LIST ORVEX_ALLOWED_SOURCES)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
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
  orvex_allowed_objects_alone("${sources}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${ARG_DIR})
  # A header of a form class includes its generated ui_*.h, so users of the library need that folder.
  if(sources MATCHES "\\.ui(;|$)")
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
    orvex_forms_out_of_line(${target})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  # A library that links widgets, ours or Qt's, compiles with the widgets' precompiled headers, one that
  # links the application's libraries with theirs.
  set(headers CORE)
  foreach(link IN LISTS ARG_LINKS)
    if(link MATCHES "widgets$|^Qt5::Widgets$" AND headers STREQUAL "CORE")
      set(headers WIDGETS)
    endif()
    if(link IN_LIST ORVEX_PCH_APPLICATION_LINKS)
      set(headers APPLICATION)
    endif()
  endforeach()
  orvex_precompiled_headers(${target} ${headers})
endfunction()

# orvex_picture_reader_beside(<target>)
# The picture reader (svg/reader) beside the program <target>, where the program starts it: a link to
# it in the build folder, made when <target> is built.
function(orvex_picture_reader_beside target)
  add_dependencies(${target} orvex-pictures)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:orvex-pictures>
      $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:orvex-pictures>
    VERBATIM)
endfunction()

# Registers with CTest the run of a test executable in <parts> shares of its test functions, as the
# tests <name>-1 ... <name>-<parts> (one part: <name>), each well under CTest's limit on a loaded
# machine; the executable deals the functions out (--part i/n, tests/common/TestMain.cpp).
function(orvex_test_parts name exe parts environment)
  if(parts GREATER 1)
    set(tests "")
    foreach(part RANGE 1 ${parts})
      add_test(NAME ${name}-${part} COMMAND ${exe} ${ARGN} --part ${part}/${parts})
      list(APPEND tests ${name}-${part})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${exe} ${ARGN})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 900)
endfunction()

# orvex_test(<folder> LINKS <targets>... [PARTS <n>] [ENVIRONMENT <variable=value>...]
#            [ARGUMENTS <arguments>...]), called from tests/<folder>/CMakeLists.txt.
# One Qt Test executable of every source in that folder, run offscreen by CTest in <n> parts, with the
# arguments (e.g. --without a class that a test of its own runs).
function(orvex_test folder)
  cmake_parse_arguments(ARG "" "PARTS" "LINKS;ENVIRONMENT;ARGUMENTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(exe tst_${folder})
  add_executable(${exe} ${sources})
  orvex_autogen_follows_sources(${exe} "${sources}")
  target_link_libraries(${exe} PRIVATE orvex_testmain ${ARG_LINKS} Qt5::Test)
  # Pictures of files are read by the picture reader, started beside the test program.
  if(TARGET orvex-pictures)
    orvex_picture_reader_beside(${exe})
  endif()
  orvex_precompiled_headers(${exe} TESTS)
  # The shaper's entry of tests/common/ShapedText.cpp, found by Qt before the shaper's own.
  target_link_options(${exe} PRIVATE -Wl,--export-dynamic-symbol=hb_shape_full)
  # Qt's rich-text reading of tests/common/HandedMarkup.cpp (QTextDocument::setHtml), likewise.
  target_link_options(${exe} PRIVATE -Wl,--export-dynamic-symbol=_ZN13QTextDocument7setHtmlERK7QString)
  # Relative to the test program's folder, where the test main starts: the same text in every clone,
  # so the compiler cache serves a fresh clone.
  file(RELATIVE_PATH data ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/tests/data)
  file(RELATIVE_PATH source ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${exe} PRIVATE ORVEX_TEST_DATA="${data}" ORVEX_TEST_SOURCE="${source}")
  if(NOT ARG_PARTS)
    set(ARG_PARTS 1)
  endif()
  set(environment QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  orvex_test_parts(${folder} ${exe} ${ARG_PARTS} "${environment}" ${ARG_ARGUMENTS})
endfunction()

# orvex_onscreen_test(<name> <executable> [PARTS <n>] ARGUMENTS <arguments>...): the tests run on the X
# server of xvfb-run with OpenGL. Leaks are checked by the offscreen runs of the same tests: Mesa's
# OpenGL driver is unloaded before the leak check, so its own allocations cannot be told from ours here.
function(orvex_onscreen_test name exe)
  cmake_parse_arguments(ARG "" "PARTS" "ARGUMENTS" ${ARGN})
  if(NOT ARG_PARTS)
    set(ARG_PARTS 1)
  endif()
  orvex_test_parts(${name} ${exe} ${ARG_PARTS} "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    ${ARG_ARGUMENTS})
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

# orvex_vtk_autoinit(TARGETS <target>... MODULES <module>...)
# VTK's vtk_module_autoinit, its generated header named by its file name alone and found through an
# include folder. VTK names the header by its absolute path in a definition (<module>_AUTOINIT_INCLUDE)
# that the compiler cache cannot make relative, so that every object including a VTK header would
# compile again in each clone of the tree; an include folder the cache writes relative to the checkout.
function(orvex_vtk_autoinit)
  cmake_parse_arguments(ARG "" "" "TARGETS;MODULES" ${ARGN})
  vtk_module_autoinit(TARGETS ${ARG_TARGETS} MODULES ${ARG_MODULES})
  foreach(target IN LISTS ARG_TARGETS)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    set(kept "")
    set(folders "")
    foreach(definition IN LISTS definitions)
      if(definition MATCHES "^([A-Za-z0-9_]+_AUTOINIT_INCLUDE)=\"(.+)\"$")
        get_filename_component(header "${CMAKE_MATCH_2}" NAME)
        get_filename_component(folder "${CMAKE_MATCH_2}" DIRECTORY)
        list(APPEND kept "${CMAKE_MATCH_1}=\"${header}\"")
        list(APPEND folders "${folder}")
      else()
        list(APPEND kept "${definition}")
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES COMPILE_DEFINITIONS "${kept}")
    list(REMOVE_DUPLICATES folders)
    target_include_directories(${target} PRIVATE ${folders})
  endforeach()
endfunction()
