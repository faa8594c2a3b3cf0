# Runs the layering check (GUARD) on the small tree and link list here, which
# break each rule once beside uses that keep the rules, and checks that it
# fails naming exactly the faults.
cmake_minimum_required(VERSION 3.25)
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${here}/tree -DLINKS=${here}/links.cmake -P ${GUARD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that breaks the layers.")
endif()

set(expected
  "src/platform/store.cpp includes geo/position.h"
  "src/utilities/stats.cpp includes notebook/searches.h"
  "src/gadgets has no place among the layers"
  "kelpo_geo (src/geo) links kelpo_book"
  "kelpo_notebook must stay free of windows but links Qt6::PrintSupport"
  "kelpo_cli must stay free of windows but links kelpo_notebook_ui"
  "kelpo-cli must stay free of windows but links kelpo_notebook_ui"
)
# Uses that keep the layers: including from below or from the own folder,
# headers of other libraries, linking downward, and windows in a _ui library or
# the program.
set(unexpected
  "src/geo/position.h"
  "src/book/store.h"
  "src/notebook/searches.h includes"
  "QString"
  "sys/stat.h"
  "kelpo_book (src/book) links"
  "kelpo_notebook_ui must stay"
  "kelpo must stay"
)
set(problems "")
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    list(APPEND problems "not reported: ${text}")
  endif()
endforeach()
foreach(text IN LISTS unexpected)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "reported though allowed: ${text}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The layering check is wrong:\n  ${text}")
endif()
