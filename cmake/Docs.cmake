# What the package says about itself: who makes it, where it lives, its changelog, AppStream
# metainfo and manual pages. Written into ${CMAKE_BINARY_DIR}/packaging, then installed by
# cmake/Install.cmake.
#
# The project has no public home yet: the homepage, the AppStream id prefix and the contact are
# placeholders under example.org (RFC 2606), kept in the cache so a distributor sets real ones.

set(TAVLO_CONTACT_EMAIL "tavlo@example.org" CACHE STRING "The maintainers' mail address")
set(TAVLO_MAINTAINER "Tavlo developers <${TAVLO_CONTACT_EMAIL}>" CACHE STRING
    "The package's maintainer field and changelog signature")
set(TAVLO_HOMEPAGE "https://tavlo.example.org" CACHE STRING
    "The project's homepage (screenshots under <homepage>/screenshots)")
set(TAVLO_APPSTREAM_PREFIX "org.example.tavlo" CACHE STRING
    "Reverse-DNS prefix of the AppStream component ids")

set(CPACK_PACKAGE_NAME tavlo)
set(TAVLO_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

set(TAVLO_METAINFO_FILES "")
foreach(edition tavlo204 tavlo203)
  set(metainfo ${TAVLO_PACKAGING_DIR}/${TAVLO_APPSTREAM_PREFIX}.${edition}.metainfo.xml)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${edition}.metainfo.xml.in ${metainfo} @ONLY)
  list(APPEND TAVLO_METAINFO_FILES ${metainfo})
endforeach()

# Debian wants manual pages and the changelog compressed with gzip -9n (no name or time stamp
# in the header, so the package is reproducible).
find_program(TAVLO_GZIP gzip)
set(TAVLO_MAN_PAGES tavlo tavlo-sign-sim tavlo-mkfont Tavlo204 Tavlo203)
set(tavlo_compressed "")
if(TAVLO_GZIP)
  foreach(page IN LISTS TAVLO_MAN_PAGES)
    set(VERSION ${PROJECT_VERSION})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 ${TAVLO_PACKAGING_DIR}/man/${page}.1
                   @ONLY)
    list(APPEND tavlo_compressed ${TAVLO_PACKAGING_DIR}/man/${page}.1)
  endforeach()
  list(APPEND tavlo_compressed ${TAVLO_PACKAGING_DIR}/changelog)
  set(tavlo_compressed_outputs "")
  foreach(file IN LISTS tavlo_compressed)
    add_custom_command(
      OUTPUT ${file}.gz
      COMMAND sh -c "${TAVLO_GZIP} -9n -c \"$1\" >\"$1.gz\"" sh ${file}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND tavlo_compressed_outputs ${file}.gz)
  endforeach()
  add_custom_target(tavlo_package_docs ALL DEPENDS ${tavlo_compressed_outputs})
endif()
