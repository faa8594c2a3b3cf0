# Precompiled headers shared by every target of the build.
#
# Most of a source's compile time is spent reading the Qt and standard headers
# again. Two precompiled headers are made once per build: one of QtCore and the
# standard library for the targets that do not link Qt Widgets, one that adds
# QtGui and QtWidgets for those that do. Every library, program, test and
# benchmark reuses one of them. The headers are only force-included: a source
# still includes what it uses, and the layering test reads those includes.
#
# The two header targets are compiled with the flags every other target has, so
# the compiler accepts them everywhere; where it would not, it says so
# (-Winvalid-pch) and reads the headers as usual.

option(KELPO_PCH "Share precompiled Qt and standard headers among all targets" ON)

set(kelpo_pch_std <algorithm> <array> <cmath> <cstdio> <cstring> <functional> <memory> <optional> <string>
                  <string_view> <vector>)

# Whether a target reaches Qt Widgets through what it links.
function(kelpo_links_widgets target out)
  set(seen "")
  set(todo ${target})
  set(result FALSE)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "Qt6::Widgets" OR t STREQUAL "Qt::Widgets")
      set(result TRUE)
      break()
    endif()
    if(TARGET ${t})
      get_target_property(aliased ${t} ALIASED_TARGET)
      if(aliased)
        list(APPEND todo ${aliased})
      endif()
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${t} LINK_LIBRARIES)
        if(links)
          list(APPEND todo ${links})
        endif()
      endif()
      get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
      if(ilinks)
        list(APPEND todo ${ilinks})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(kelpo_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kelpo_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level list, when every target exists.
function(kelpo_share_precompiled_headers)
  if(NOT KELPO_PCH)
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/kelpo_pch_stub.cpp)
  file(WRITE ${stub} "// The precompiled headers' own translation unit.\n")
  add_library(kelpo_pch_core STATIC ${stub})
  target_link_libraries(kelpo_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(kelpo_pch_core PRIVATE ${kelpo_pch_std} <QtCore/QtCore>)
  add_library(kelpo_pch_ui STATIC ${stub})
  target_link_libraries(kelpo_pch_ui PRIVATE Qt6::Widgets)
  target_precompile_headers(kelpo_pch_ui PRIVATE ${kelpo_pch_std} <QtCore/QtCore> <QtGui/QtGui>
                            <QtWidgets/QtWidgets>)

  kelpo_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^kelpo_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    # A test program includes its own moc output, so its generated moc unit is
    # empty: loading a precompiled header for it would cost more than it saves.
    if(t MATCHES "^tst_")
      get_target_property(bin ${t} BINARY_DIR)
      set_source_files_properties(${bin}/${t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${t}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    kelpo_links_widgets(${t} widgets)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM kelpo_pch_ui)
    else()
      target_precompile_headers(${t} REUSE_FROM kelpo_pch_core)
    endif()
  endforeach()
endfunction()
