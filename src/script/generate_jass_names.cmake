# Turns the name lists in data/ into the table that jass_names.cpp compiles
# in: one line `{"Name", flags, "type", "parameter types", array},` per name,
# the type being a function's result or a global's type. Run at build time:
#
#   cmake -DDATA_DIR=<folder of the lists> -DOUTPUT=<file> -P generate_jass_names.cmake
#
# Each list's header states how many names it holds; the build stops when the names read disagree, so a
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
  string(APPEND table "{\"${name}\", k126${kind}, \"\", \"\", false},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" names ${count} 1.26)

# Splits a tab-separated line into the variable `fields`, which must hold
# `count` of them, as `layout` names them.
macro(split_fields line count what layout)
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields length)
  if(NOT length EQUAL ${count})
    message(FATAL_ERROR "the ${what} list holds the line \"${line}\", which is not ${layout}")
  endif()
endmacro()

# 1.32 functions and natives: "kind name returns parameter-types" lines, the
# parameter types comma-separated or "nothing".
read_names(${DATA_DIR}/jass-1.32-only-functions.tsv lines header)
set(count 0)
foreach(line ${lines})
  split_fields("${line}" 4 "1.32 function" "KIND NAME RETURNS PARAMETERS")
  list(GET fields 1 name)
  list(GET fields 2 returns)
  list(GET fields 3 parameters)
  require_identifier(${name} "1.32 function")
  require_identifier(${returns} "1.32 function's result")
  if(parameters STREQUAL "nothing")
    set(parameters "")
  elseif(NOT parameters MATCHES "^[a-z][a-z0-9]*(,[a-z][a-z0-9]*)*$")
    message(FATAL_ERROR "the 1.32 function ${name} has the parameter types \"${parameters}\"")
  endif()
  string(APPEND table "{\"${name}\", k132FUNCTION, \"${returns}\", \"${parameters}\", false},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" natives ${count} "1.32 function")

# 1.32 globals: "name type constant array" lines.
read_names(${DATA_DIR}/jass-1.32-only-globals.tsv lines header)
set(count 0)
foreach(line ${lines})
  split_fields("${line}" 4 "1.32 global" "NAME TYPE CONSTANT ARRAY")
  list(GET fields 0 name)
  list(GET fields 1 type)
  list(GET fields 3 array)
  require_identifier(${name} "1.32 global")
  require_identifier(${type} "1.32 global's type")
  if(array STREQUAL "1")
    set(array true)
  else()
    set(array false)
  endif()
  string(APPEND table "{\"${name}\", k132GLOBAL, \"${type}\", \"\", ${array}},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" globals ${count} "1.32 global")

# 1.32 types: "name parent" lines.
read_names(${DATA_DIR}/jass-1.32-only-types.tsv lines header)
set(count 0)
foreach(line ${lines})
  split_fields("${line}" 2 "1.32 type" "NAME PARENT")
  list(GET fields 0 name)
  require_identifier(${name} "1.32 type")
  string(APPEND table "{\"${name}\", k132TYPE, \"\", \"\", false},\n")
  math(EXPR count "${count} + 1")
endforeach()
require_count("${header}" types ${count} "1.32 type")

# Rewritten only when it changes, so that a rebuild does not recompile the table.
set(previous "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL table)
  file(WRITE ${OUTPUT} "${table}")
endif()
