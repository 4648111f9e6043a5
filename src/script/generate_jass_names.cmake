# Turns the three name lists in data/ into the table that jass_names.cpp
# compiles in: one line `{"Name", flags},` per name. Run at build time:
#
#   cmake -DDATA_DIR=<folder of the lists> -DOUTPUT=<file> -P generate_jass_names.cmake
#
# Each list's header states how many names it holds (and the globals list how
# many of them are types); the build stops when the names read disagree, so a
# damaged or misread list cannot slip into the tool.

function(read_names file out_names out_header)
  file(STRINGS ${file} names REGEX "^[^#]")
  file(STRINGS ${file} header REGEX "^#")
  set(${out_names} ${names} PARENT_SCOPE)
  set(${out_header} "${header}" PARENT_SCOPE)
endfunction()

function(require_count header pattern actual what)
  string(REGEX MATCH "([0-9]+) ${pattern}" found "${header}")
  if(NOT found)
    message(FATAL_ERROR "the header of the ${what} list gives no count of ${pattern}")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL actual)
    message(FATAL_ERROR "the ${what} list claims ${CMAKE_MATCH_1} ${pattern} and holds ${actual}")
  endif()
endfunction()

function(require_identifier name what)
  if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
    message(FATAL_ERROR "the ${what} list holds \"${name}\", which is no JASS name")
  endif()
endfunction()

set(table "// Generated from src/script/data by generate_jass_names.cmake; do not edit.\n")

# 1.26: "KIND NAME" lines.
read_names(${DATA_DIR}/jass-1.26-names.txt names header)
set(count 0)
foreach(line ${names})
  if(NOT line MATCHES "^(native|function|global|type) ([^ ]+)$")
    message(FATAL_ERROR "the 1.26 list holds the line \"${line}\", which is not KIND NAME")
  endif()
  set(name ${CMAKE_MATCH_2})
  require_identifier(${name} 1.26)
  string(TOUPPER ${CMAKE_MATCH_1} kind)
  string(APPEND table "{\"${name}\", k126${kind}},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" names ${count} 1.26)

# 1.32 functions and natives: one name a line.
read_names(${DATA_DIR}/jass-1.32-only-functions.txt names header)
set(count 0)
foreach(name ${names})
  require_identifier(${name} "1.32 function")
  string(APPEND table "{\"${name}\", k132FUNCTION},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" names ${count} "1.32 function")

# 1.32 globals and types: common.j names its types in lower case, and the
# only globals in lower case are Blizzard.j's bj_ ones.
read_names(${DATA_DIR}/jass-1.32-only-globals.txt names header)
set(count 0)
set(types 0)
foreach(name ${names})
  require_identifier(${name} "1.32 global")
  if(name MATCHES "^[a-z]" AND NOT name MATCHES "^bj_")
    string(APPEND table "{\"${name}\", k132TYPE},\n")
    math(EXPR types "${types} + 1")
  else()
    string(APPEND table "{\"${name}\", k132GLOBAL},\n")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" names ${count} "1.32 global")
require_count("${header}" types ${types} "1.32 global")

# Rewritten only when it changes, so that a rebuild does not recompile the table.
set(previous "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL table)
  file(WRITE ${OUTPUT} "${table}")
endif()
