# Keeps the C++ sources in the project's format (cmake -P):
#   cmake -DSOURCE_DIR=<checkout> -DCLANG_FORMAT=<clang-format> -P tests/format.cmake
# Fails naming every file that clang-format, with the checkout's .clang-format,
# would change. To fix: clang-format -i <file>.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found; scripts/setup.sh installs it.")
endif()

set(files "")
foreach(dir src tests bench tools)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)

# One run over all files answers the usual case quickly; only when it fails
# is each file checked alone, to name the ones that differ.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${files}
                RESULT_VARIABLE all_rc OUTPUT_QUIET ERROR_QUIET WORKING_DIRECTORY ${SOURCE_DIR})
set(failures "")
if(NOT all_rc EQUAL 0)
  foreach(f IN LISTS files)
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${f}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET WORKING_DIRECTORY ${SOURCE_DIR})
    if(NOT rc EQUAL 0)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      list(APPEND failures ${rel})
    endif()
  endforeach()
  if(NOT failures)
    message(FATAL_ERROR "clang-format failed to run over the sources.")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Not in the project's format (clang-format -i):\n  ${text}")
endif()
list(LENGTH files n)
message("${n} source files in the project's format.")
