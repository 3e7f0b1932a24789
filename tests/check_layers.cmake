# Every include of the core libraries names its layer, and arrows point down only:
#   cmake -DSOURCE_DIR=<project> -P tests/check_layers.cmake
# A core file may include only its own layer and those below it; ui may include any core layer
# and its own or the icons' headers, never a tool's.

cmake_policy(SET CMP0057 NEW)

set(allowed_common common)
set(allowed_glyph glyph common)
set(allowed_port port common)
set(allowed_protocol protocol port glyph common)
set(allowed_text text glyph common)
set(allowed_picture picture protocol glyph common)
set(allowed_message message protocol port glyph common)
set(core_layers common glyph port protocol text picture message)

set(faults "")

# The quoted includes of one file, as a list.
function(quoted_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS core_layers)
  file(GLOB files ${SOURCE_DIR}/core/${layer}/*.h ${SOURCE_DIR}/core/${layer}/*.cpp)
  foreach(file IN LISTS files)
    quoted_includes(${file} names)
    foreach(name IN LISTS names)
      string(REGEX MATCH "^([a-z_]+)/" prefix "${name}")
      set(target_layer "${CMAKE_MATCH_1}")
      if(NOT target_layer)
        list(APPEND faults "${file}: \"${name}\" does not name its layer")
      elseif(NOT target_layer IN_LIST allowed_${layer})
        list(APPEND faults "${file}: core/${layer} may not include \"${name}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB ui_files ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp)
foreach(file IN LISTS ui_files)
  quoted_includes(${file} names)
  foreach(name IN LISTS names)
    string(REGEX MATCH "^([a-z_]+)/" prefix "${name}")
    set(target_layer "${CMAKE_MATCH_1}")
    if(target_layer)
      if(NOT target_layer IN_LIST core_layers)
        list(APPEND faults "${file}: ui may not include \"${name}\"")
      endif()
    elseif(NOT EXISTS ${SOURCE_DIR}/ui/${name} AND NOT EXISTS ${SOURCE_DIR}/icons/${name}
           AND NOT name STREQUAL "tavlo_version.h")
      list(APPEND faults "${file}: \"${name}\" is neither a ui header nor names a core layer")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the layers:\n  ${text}")
endif()
message(STATUS "Every include keeps to its layer")
