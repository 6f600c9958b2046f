# The direction of the dependencies between the project's libraries, checked at every configure.
#
# Each row names a library and the libraries directly below it; the library may link those and
# everything they may link. A row names only libraries of rows above it, so the table has no cycle.
# A new library, or a new link downwards, gets its row or its entry here.
set(ORVEX_LAYERS
  "foundation:"
  "foundation_widgets: foundation"
  # The picture reader's requests, replies and limits, and its start.
  "pictures: foundation"
  "svg: pictures foundation"
  "svg_widgets: svg foundation_widgets"
  # The picture reader's own reading of a picture, in its process.
  "svg_reader: svg"
  "motors: svg"
  "model: motors"
  "components: model"
  "simulation: components"
  "sim6dof: simulation"
  "appstate: sim6dof"
  # The widgets that forms of every window subsystem place.
  "appwidgets: appstate svg_widgets"
  # The window libraries. The lowest serve several others: the 2-D drawing with its outlines,
  # markers and picking and the file writers shared from below (render2d/), the 3-D view with
  # its widget factory and model exporters, the database tools and the component editor forms.
  "render2d: appwidgets"
  "view3d: appwidgets"
  "dbtools: appwidgets"
  "editors: appwidgets"
  # Simulation set-up draws rear views and takes presets; the design controllers open set-up
  # dialogs beside the component editors and their 3-D previews. The results windows draw rockets
  # and read the parts databases.
  "simsetup: dbtools render2d"
  "design: simsetup editors view3d"
  "results: dbtools render2d"
  # Landing reports and flight-data exports read results and 3-D scenes; exports and printing
  # (drawing/) print reports and plots.
  "reports: results view3d"
  "drawing: reports"
  "mainwindow: drawing design"
  "app: mainwindow"
  # The motor file editor shares only the toolkit with its widgets and the motors.
  "tarvel: motors foundation_widgets")

# A library in a folder inside another library's folder is a layer directly on that library: its
# row names the library of the enclosing folder.

# Files of sim6dof/ named Kernel* are the flight engine's physics kernel: they include headers of
# foundation/ and other kernel files only.
set(ORVEX_KERNEL_FOLDER sim6dof)
set(ORVEX_KERNEL_PREFIX Kernel)

# Fills ORVEX_BELOW_<library> with every library the library may link.
function(orvex_layers_resolve)
  set(known "")
  foreach(row IN LISTS ORVEX_LAYERS)
    string(REPLACE ":" ";" parts "${row}")
    list(GET parts 0 library)
    set(direct "")
    list(LENGTH parts count)
    if(count GREATER 1)
      list(GET parts 1 direct)
      string(STRIP "${direct}" direct)
      string(REGEX REPLACE "[ \t]+" ";" direct "${direct}")
    endif()
    set(below "")
    foreach(lower IN LISTS direct)
      if(NOT lower IN_LIST known)
        message(FATAL_ERROR "cmake/OrvexLayers.cmake: the row of ${library} names ${lower} above its own row")
      endif()
      list(APPEND below ${lower} ${ORVEX_BELOW_${lower}})
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(ORVEX_BELOW_${library} "${below}" PARENT_SCOPE)
    set(ORVEX_BELOW_${library} "${below}")
    list(APPEND known ${library})
  endforeach()
  set(ORVEX_LAYERED_LIBRARIES "${known}" PARENT_SCOPE)
endfunction()

# Every library target defined in the directory and the directories below it.
function(orvex_collect_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "_LIBRARY$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    orvex_collect_libraries(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The library a quoted include belongs to, by the longest folder prefix; empty for none.
function(orvex_library_of_include path out)
  set(best "")
  set(best_length 0)
  foreach(library IN LISTS ORVEX_CHECKED_LIBRARIES)
    set(folder "${ORVEX_FOLDER_OF_${library}}")
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${library})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The direct row entries of a library in the table.
function(orvex_layers_direct library out)
  set(direct "")
  foreach(row IN LISTS ORVEX_LAYERS)
    string(REPLACE ":" ";" parts "${row}")
    list(GET parts 0 name)
    list(LENGTH parts count)
    if(name STREQUAL library AND count GREATER 1)
      list(GET parts 1 direct)
      string(STRIP "${direct}" direct)
      string(REGEX REPLACE "[ \t]+" ";" direct "${direct}")
    endif()
  endforeach()
  set(${out} "${direct}" PARENT_SCOPE)
endfunction()

# Names every library whose folder lies inside another library's folder without that library in
# its row: a nested folder reads as part of its parent, so it must not lie below it.
function(orvex_check_nested_folders libraries out)
  set(problems "")
  foreach(library IN LISTS libraries)
    set(folder "${ORVEX_FOLDER_OF_${library}}")
    orvex_layers_direct(${library} direct)
    foreach(parent IN LISTS libraries)
      set(parent_folder "${ORVEX_FOLDER_OF_${parent}}")
      string(LENGTH "${parent_folder}/" length)
      string(SUBSTRING "${folder}" 0 ${length} head)
      if(NOT parent STREQUAL library AND head STREQUAL "${parent_folder}/"
         AND NOT parent IN_LIST direct)
        list(APPEND problems
          "library ${library} lies in ${folder}, inside the folder of ${parent}, but its row does not name ${parent}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

# Fails the configure when a library links, or a source includes, a library that is not below it.
function(orvex_check_layers)
  orvex_layers_resolve()
  orvex_collect_libraries(${PROJECT_SOURCE_DIR} libraries)
  set(problems "")
  set(checked "")
  foreach(library IN LISTS libraries)
    get_target_property(source_dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    if(folder MATCHES "^tests(/|$)")
      continue()
    endif()
    if(NOT library IN_LIST ORVEX_LAYERED_LIBRARIES)
      list(APPEND problems "library ${library} has no row in cmake/OrvexLayers.cmake")
      continue()
    endif()
    list(APPEND checked ${library})
    set(ORVEX_FOLDER_OF_${library} "${folder}")
  endforeach()
  set(ORVEX_CHECKED_LIBRARIES "${checked}")
  orvex_check_nested_folders("${checked}" nested_problems)
  list(APPEND problems ${nested_problems})

  foreach(library IN LISTS checked)
    get_target_property(links ${library} LINK_LIBRARIES)
    get_target_property(interface_links ${library} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link} AND NOT link STREQUAL library)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported AND NOT link IN_LIST ORVEX_BELOW_${library})
          list(APPEND problems "library ${library} links ${link}, which is not below it")
        endif()
      endif()
    endforeach()

    get_target_property(sources ${library} SOURCES)
    set(folder "${ORVEX_FOLDER_OF_${library}}")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(h|cpp)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${PROJECT_SOURCE_DIR}/${folder}/${source}")
      endif()
      get_filename_component(name ${source} NAME)
      set(kernel OFF)
      if(folder STREQUAL ORVEX_KERNEL_FOLDER AND name MATCHES "^${ORVEX_KERNEL_PREFIX}")
        set(kernel ON)
      endif()
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${source})
        if(kernel)
          if(NOT path MATCHES "^foundation/[^/]+$"
             AND NOT path MATCHES "^${ORVEX_KERNEL_FOLDER}/${ORVEX_KERNEL_PREFIX}[^/]*$")
            list(APPEND problems "${shown} is a kernel file and includes ${path}")
          endif()
          continue()
        endif()
        orvex_library_of_include("${path}" owner)
        if(owner AND NOT owner STREQUAL library AND NOT owner IN_LIST ORVEX_BELOW_${library})
          list(APPEND problems "${shown} includes ${path} of ${owner}, which is not below ${library}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(problems)
    list(REMOVE_DUPLICATES problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Dependencies against the direction of the libraries:\n  ${text}")
  endif()
endfunction()
