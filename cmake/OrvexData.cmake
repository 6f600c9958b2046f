# The data an installation brings: the motor files, the record databases, the vendor and
# launch-site lists, the example designs and the KML report's marker pictures of data/, the empty
# import folder and the version stamp. orvex_install_data(<target>) copies them beside the built
# program, where the program finds its install root, and installs them with it: the program in
# <prefix>/program, the data in <prefix>/data and <prefix>/DataImport, the stamp in <prefix>.
# The help pages of data/help go to <root>/Doc/html-orvex, where the help commands open them;
# orvex_help_pages(<target> <root>) copies them under another program's root.

set(ORVEX_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(ORVEX_HELP_FOLDER Doc/html-orvex)
# The help pages and their style sheet.
file(GLOB ORVEX_HELP_FILES CONFIGURE_DEPENDS ${ORVEX_DATA_DIR}/help/*.htm ${ORVEX_DATA_DIR}/help/*.css)

function(orvex_help_pages target root)
  # Made anew each time, so that a page removed from data/help leaves the program's folder too.
  add_custom_target(${target}_help
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${root}/${ORVEX_HELP_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/${ORVEX_HELP_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVEX_HELP_FILES} ${root}/${ORVEX_HELP_FOLDER}/
    DEPENDS ${ORVEX_HELP_FILES}
    COMMENT "Copying the help pages beside ${target}"
    VERBATIM)
  add_dependencies(${target} ${target}_help)
endfunction()

# orvex_motor_files(<target> <root>) copies the shipped motor files into <root>/data, where a program
# whose install root is <root> finds them before the main program has copied them for the user.
function(orvex_motor_files target root)
  file(GLOB motor_files CONFIGURE_DEPENDS ${ORVEX_DATA_DIR}/*.oxe ${ORVEX_DATA_DIR}/*.eng)
  add_custom_target(${target}_motors
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/data
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${motor_files} ${root}/data/
    DEPENDS ${motor_files}
    COMMENT "Copying the shipped motor files beside ${target}"
    VERBATIM)
  add_dependencies(${target} ${target}_motors)
endfunction()

function(orvex_install_data target)
  file(GLOB data_files CONFIGURE_DEPENDS
    ${ORVEX_DATA_DIR}/*.oxe ${ORVEX_DATA_DIR}/*.CSV ${ORVEX_DATA_DIR}/*.dat)
  file(GLOB example_files CONFIGURE_DEPENDS ${ORVEX_DATA_DIR}/examples/*.rkt)
  file(GLOB marker_files CONFIGURE_DEPENDS ${ORVEX_DATA_DIR}/kml/*.png)
  set(stamp ${ORVEX_DATA_DIR}/orvexpro.version)
  set(root $<TARGET_FILE_DIR:${target}>)
  # Made anew each time, so that a file removed from data/ leaves the program's folder too.
  add_custom_target(${target}_data
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${root}/data
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/data/examples ${root}/data/kml ${root}/DataImport
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${data_files} ${root}/data/
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVEX_DATA_DIR}/examples ${root}/data/examples
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${marker_files} ${root}/data/kml/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${stamp} ${root}/
    DEPENDS ${data_files} ${example_files} ${marker_files} ${stamp}
    COMMENT "Copying the installation's data beside ${target}"
    VERBATIM)
  add_dependencies(${target} ${target}_data)
  orvex_help_pages(${target} ${root})

  install(TARGETS ${target} RUNTIME DESTINATION program)
  install(FILES ${data_files} DESTINATION data)
  install(DIRECTORY ${ORVEX_DATA_DIR}/examples DESTINATION data FILES_MATCHING PATTERN "*.rkt")
  install(FILES ${marker_files} DESTINATION data/kml)
  install(FILES ${stamp} DESTINATION .)
  install(FILES ${ORVEX_HELP_FILES} DESTINATION ${ORVEX_HELP_FOLDER})
  install(DIRECTORY DESTINATION DataImport)
endfunction()
