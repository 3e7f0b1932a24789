# The layers of docs/architecture.md, held by the compiler: each library sees only its own folder
# and, through what it links, the folders of the layers below it.
#
# A library's include root is a folder of the build tree with one link in it, named as its
# includes name it ("glyph" -> core/glyph, "ui" -> ui, "tools/common" -> tools/common). A
# library that links tavlo_glyph gets tavlo_glyph's root, and so "glyph/..." resolves; a layer
# it does not link is not on its include path, so an upward include does not compile. What a
# linked library brings along (picture sees port through protocol) is left to
# tests/check_layers.cmake, which reads every include and every link against the table.

# Where each library's include root lies.
set(TAVLO_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layer-roots)

# tavlo_layer_include(<target> <name> <folder>): <target> publishes <folder> (relative to the
# source tree) as "<name>/...", and sees its own folder under that name too.
function(tavlo_layer_include target name folder)
  set(root ${TAVLO_LAYER_ROOTS}/${target})
  if(WIN32)
    # Symbolic links need a privilege on Windows: there the folder's parent is on the path, and
    # the Linux build and the layer test keep the arrows.
    get_filename_component(parent ${CMAKE_SOURCE_DIR}/${folder} DIRECTORY)
    if(NOT name MATCHES "/")
      target_include_directories(${target} PUBLIC ${parent})
    else()
      target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    endif()
    return()
  endif()
  set(link ${root}/${name})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Every link a library of the project makes to another, as "<target>: <linked> ...", one line a
# library, for the layer test: tavlo_* targets only (Qt and the system's libraries are no layer).
function(tavlo_write_layer_links file)
  set(lines "")
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(linked "")
    foreach(lib IN LISTS direct interface)
      # PRIVATE links of a static library reach INTERFACE_LINK_LIBRARIES as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^tavlo_" AND NOT lib IN_LIST linked)
        list(APPEND linked ${lib})
      endif()
    endforeach()
    list(JOIN linked " " joined)
    string(APPEND lines "${target}: ${joined}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
