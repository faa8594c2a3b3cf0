# Keeps the source folders in layers (cmake -P):
#   cmake -DSOURCE_DIR=<checkout> [-DLINKS=<file>] -P tests/layers.cmake
#
# A file in src/<folder> may include headers of its own folder and of the
# folders listed for it below, never of a folder above its own. LINKS names
# the file the build writes with every library and program of src/ and what
# it links (kelpo_write_layer_links in tests/CMakeLists.txt); with it, a
# library may link only libraries of the folders below its own, and no core
# library (one not named <folder>_ui) nor kelpo-cli may reach Qt Widgets or a
# window library through its links.
cmake_minimum_required(VERSION 3.25)

# The folders each folder may use, lowest layer first.
set(features notebook waypoints convert logbook details reports utilities plot sketch almanac)
set(uses_platform "")
set(uses_geo platform)
set(uses_book platform geo)
# Old Jet Books are read below the features, which offer their conversion.
set(uses_jet platform geo book)
foreach(feature IN LISTS features)
  set(uses_${feature} platform geo book jet)
endforeach()
set(uses_app platform geo book jet ${features})
set(uses_cli platform geo book jet ${features})

# Programs that must stay free of windows like the core libraries.
set(widget_free_programs kelpo-cli)
# Qt libraries that are or bring Qt Widgets.
set(widget_libraries Qt6::Widgets Qt6::PrintSupport Qt6::OpenGLWidgets Qt::Widgets Qt::PrintSupport Qt::OpenGLWidgets)

set(failures "")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers.cmake: pass -DSOURCE_DIR=<checkout>")
endif()

# ---- Includes ----
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT files)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder STREQUAL file)
    continue() # a file directly in src/
  endif()
  if(NOT DEFINED uses_${folder})
    list(APPEND failures "src/${folder} has no place among the layers: add it to tests/layers.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" used "${header}")
    if(used STREQUAL folder OR NOT EXISTS ${SOURCE_DIR}/src/${used})
      continue() # its own folder, or a library's header (<QtCore/...>)
    endif()
    if(NOT used IN_LIST uses_${folder})
      string(REPLACE ";" ", " allowed "${folder};${uses_${folder}}")
      string(REGEX REPLACE ", $" "" allowed "${allowed}")
      list(APPEND failures "src/${file} includes ${header} (src/${folder} may include only from ${allowed})")
    endif()
  endforeach()
endforeach()

# ---- Links ----
if(LINKS)
  include(${LINKS}) # sets layer_targets, <target>_folder, <target>_type, <target>_links
  foreach(target IN LISTS layer_targets)
    set(folder ${${target}_folder})
    foreach(lib IN LISTS ${target}_links)
      if(lib IN_LIST layer_targets AND NOT ${lib}_folder STREQUAL folder AND NOT ${lib}_folder IN_LIST uses_${folder})
        list(APPEND failures "${target} (src/${folder}) links ${lib} of src/${${lib}_folder}, a folder it may not use")
      endif()
    endforeach()

    # Everything the target links, directly or through the libraries it links.
    set(windows_allowed FALSE)
    if(target MATCHES "_ui$" OR (${target}_type STREQUAL "EXECUTABLE" AND NOT target IN_LIST widget_free_programs))
      set(windows_allowed TRUE)
    endif()
    if(NOT windows_allowed)
      set(reached "")
      set(pending ${${target}_links})
      while(pending)
        list(POP_FRONT pending lib)
        if(lib IN_LIST reached)
          continue()
        endif()
        list(APPEND reached ${lib})
        if(lib MATCHES "_ui$" OR lib IN_LIST widget_libraries)
          list(APPEND failures "${target} must stay free of windows but links ${lib}")
        endif()
        if(DEFINED ${lib}_links)
          list(APPEND pending ${${lib}_links})
        endif()
      endwhile()
    endif()
  endforeach()
endif()

list(REMOVE_DUPLICATES failures)
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The source folders do not keep their layers:\n  ${text}")
endif()
message(STATUS "The source folders keep their layers.")
