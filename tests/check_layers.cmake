# Every include and every link keeps to the layers of docs/architecture.md, arrows down only:
#   cmake -DSOURCE_DIR=<project> [-DLINKS_FILE=<build>/layer-links.txt] -P tests/check_layers.cmake
# Every file of every folder is read, sub-folders included, and every include form: "..." and
# <...>. An include names the layer it reaches into ("glyph/code_page.h", "ui/main_form_204.h",
# "tools/common/program_args.h"); outside core a file may name its own folder's headers bare. A
# bare or <...> name that is no header of the project is the system's. The compiler holds most
# of this already (cmake/Layers.cmake gives a library only the include roots of what it links);
# this check also catches what a link brings along and the links themselves.

cmake_policy(SET CMP0057 NEW)

# The folders, most specific first: a file belongs to the first that holds it. Each is included
# by its name (a core folder by its last part).
set(folders
  core/common core/glyph core/port core/protocol core/text core/picture core/message
  ui icons apps tools/sign_sim/model tools/sign_sim tools/tavlo tools/common tools/mkfont
  tools/render_icons)
set(core_layers common glyph port protocol text picture message)

# What each folder's files may include, by include name.
set(allowed_core/common common)
set(allowed_core/glyph glyph common)
set(allowed_core/port port common)
set(allowed_core/protocol protocol port glyph common)
set(allowed_core/text text glyph common)
set(allowed_core/picture picture protocol glyph common)
set(allowed_core/message message protocol glyph common)
set(allowed_ui ui icons ${core_layers})
set(allowed_icons icons)
set(allowed_apps ui)
set(allowed_tools/sign_sim/model tools/sign_sim/model protocol)
set(allowed_tools/sign_sim tools/sign_sim tools/sign_sim/model tools/common ${core_layers})
set(allowed_tools/tavlo tools/tavlo tools/common ${core_layers})
set(allowed_tools/common tools/common)
set(allowed_tools/mkfont tools/mkfont tools/common glyph common)
set(allowed_tools/render_icons tools/render_icons)
# The generated version header belongs to no layer; these folders' programs print it.
set(version_users ui tools/sign_sim tools/tavlo tools/mkfont)

# What each library and program may link, of the project's own.
set(links_tavlo_common "")
set(links_tavlo_glyph tavlo_common)
set(links_tavlo_port tavlo_common)
set(links_tavlo_protocol tavlo_common tavlo_port tavlo_glyph)
set(links_tavlo_text tavlo_common tavlo_glyph)
set(links_tavlo_picture tavlo_common tavlo_glyph tavlo_protocol)
set(links_tavlo_message tavlo_common tavlo_glyph tavlo_protocol)
set(core_libraries tavlo_common tavlo_glyph tavlo_port tavlo_protocol tavlo_text tavlo_picture
  tavlo_message)
set(links_tavlo_icons "")
set(links_tavlo_ui ${core_libraries} tavlo_icons tavlo_version)
set(links_tavlo_tool_common "")
set(links_tavlo_sign_model tavlo_protocol)
set(links_tavlo_signsim tavlo_sign_model ${core_libraries})
set(links_tavlo_cli ${core_libraries} tavlo_tool_common)
set(links_tavlo_mkfont tavlo_glyph tavlo_common)
set(links_Tavlo204 tavlo_ui)
set(links_Tavlo203 tavlo_ui)

function(include_name folder out)
  if(folder MATCHES "^core/(.*)$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

# The folder of the project's files a file belongs to, or "" for none.
function(folder_of file out)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The layer an include names by its leading folders (the longest that is one), or "".
function(named_layer name out)
  set(best "")
  set(best_length 0)
  foreach(folder IN LISTS folders)
    include_name(${folder} layer)
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${name}" 0 ${n} head)
    if(head STREQUAL "${layer}/" AND n GREATER best_length)
      set(best ${layer})
      set(best_length ${n})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults "")
set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
list(REMOVE_DUPLICATES sources)
# Every header's file name, to tell a bare project include from a system header.
set(project_headers "")
foreach(file IN LISTS sources)
  if(file MATCHES "\\.h$")
    get_filename_component(base ${file} NAME)
    list(APPEND project_headers ${base})
  endif()
endforeach()

foreach(file IN LISTS sources)
  folder_of(${file} folder)
  include_name(${folder} own)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1;\\2" parts
           "${line}")
    list(GET parts 0 form)
    list(GET parts 1 name)
    named_layer("${name}" layer)
    get_filename_component(base "${name}" NAME)
    if(name MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND faults "${shown}: \"${name}\" climbs out of its folder")
    elseif(layer)
      if(NOT layer IN_LIST allowed_${folder})
        list(APPEND faults "${shown}: ${folder} may not include \"${name}\"")
      endif()
    elseif(name STREQUAL "tavlo_version.h")
      if(NOT folder IN_LIST version_users)
        list(APPEND faults "${shown}: ${folder} may not include \"${name}\"")
      endif()
    elseif(form STREQUAL "<" AND NOT base IN_LIST project_headers)
      # A system or library header.
    elseif(folder MATCHES "^core/")
      list(APPEND faults "${shown}: \"${name}\" does not name its layer")
    elseif(NOT EXISTS ${dir}/${name})
      list(APPEND faults "${shown}: \"${name}\" is not in its own folder and names no layer")
    endif()
  endforeach()
endforeach()

if(LINKS_FILE)
  file(STRINGS ${LINKS_FILE} link_lines)
  foreach(line IN LISTS link_lines)
    string(REGEX REPLACE "^([^:]+):.*$" "\\1" target "${line}")
    string(REGEX REPLACE "^[^:]+:[ ]*" "" linked "${line}")
    separate_arguments(linked)
    if(NOT DEFINED links_${target})
      list(APPEND faults "${LINKS_FILE}: ${target} has no row in the layer table")
      continue()
    endif()
    foreach(lib IN LISTS linked)
      if(NOT lib IN_LIST links_${target})
        list(APPEND faults "${LINKS_FILE}: ${target} may not link ${lib}")
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes and links that break the layers:\n  ${text}")
endif()
message(STATUS "Every include and link keeps to its layer")
