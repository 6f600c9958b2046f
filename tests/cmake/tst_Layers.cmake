# The layer check of cmake/OrvexLayers.cmake, fed a small project of its own: a library in a folder
# inside another library's folder must name that library in its row.
#
# cmake -DORVEX_SOURCE=<source tree> -DWORK=<scratch folder> -DGENERATOR=<generator> -P tst_Layers.cmake

set(project "${WORK}/project")

# Writes a folder's CMakeLists.txt: its library and the folders inside it.
function(write_folder folder library)
  set(text "add_library(${library} INTERFACE)\n")
  foreach(inner IN LISTS ARGN)
    string(APPEND text "add_subdirectory(${inner})\n")
  endforeach()
  file(WRITE "${project}/${folder}/CMakeLists.txt" "${text}")
endfunction()

# Configures the project with the table; the exit code and what the configure printed on stderr.
function(configure_with table result_out errors_out)
  file(REMOVE_RECURSE "${WORK}")
  write_folder(base base widgets)
  write_folder(base/widgets base_widgets)
  write_folder(baseline baseline)
  write_folder(other other parts)
  write_folder(other/parts other_parts)
  file(WRITE "${project}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(layers LANGUAGES NONE)\n"
    "include(\"${ORVEX_SOURCE}/cmake/OrvexLayers.cmake\")\n"
    "set(ORVEX_LAYERS ${table})\n"
    "add_subdirectory(base)\n"
    "add_subdirectory(baseline)\n"
    "add_subdirectory(other)\n"
    "orvex_check_layers()\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${project}" -B "${WORK}/build"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  set(${result_out} "${result}" PARENT_SCOPE)
  set(${errors_out} "${errors}" PARENT_SCOPE)
endfunction()

# Every library on its parent's row: base_widgets lies in base/ and names it, baseline only shares
# the start of base's name, other_parts names other.
configure_with([["base:" "base_widgets: base" "baseline: base" "other: base" "other_parts: other"]] result errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A table with every nested library on its parent's row was refused:\n${errors}")
endif()

# other_parts lies in other/ but names only base: exactly that one problem.
configure_with([["base:" "base_widgets: base" "baseline: base" "other: base" "other_parts: base"]] result errors)
string(REGEX MATCHALL "library [a-z_]+ lies in [a-z_/]+, inside the folder of [a-z_]+" problems "${errors}")
set(expected "library other_parts lies in other/parts, inside the folder of other")
if(result EQUAL 0 OR NOT problems STREQUAL expected)
  message(FATAL_ERROR "Expected the one problem \"${expected}\", got exit code ${result} and:\n${errors}")
endif()
