# Reads CHANGELOG.md at configure time: the newest release must be the project's version. Sets
# TAVLO_RELEASE_DATE (YYYY-MM-DD) and writes the Debian changelog of the package to
# ${CMAKE_BINARY_DIR}/packaging/changelog (Debian's format; the build compresses it).
#
# CHANGELOG.md: a "## VERSION - YYYY-MM-DD" line per release, newest first, then "- " items
# whose continuation lines are indented.

set(tavlo_changelog_md ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavlo_changelog_md})
file(STRINGS ${tavlo_changelog_md} tavlo_changelog_lines ENCODING UTF-8)

# Day of the week (0 = Sunday) of a Gregorian date, for the RFC 2822 date Debian wants.
function(tavlo_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${weekday} PARENT_SCOPE)
endfunction()

set(tavlo_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(tavlo_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(tavlo_debian_changelog "")
set(tavlo_release "")
set(tavlo_release_trailer "")
foreach(line IN LISTS tavlo_changelog_lines)
  if(line MATCHES "^## ([0-9][0-9.]*) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    if(tavlo_release STREQUAL "")
      set(TAVLO_RELEASE_DATE "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      if(NOT version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md: the newest release is ${version}, the project's version "
                            "is ${PROJECT_VERSION}: add its entry")
      endif()
    else()
      string(APPEND tavlo_debian_changelog "${tavlo_release_trailer}\n")
    endif()
    set(tavlo_release ${version})
    tavlo_weekday(${year} ${month} ${day} weekday)
    list(GET tavlo_weekdays ${weekday} weekday_name)
    math(EXPR month_index "${month} - 1")
    list(GET tavlo_months ${month_index} month_name)
    string(APPEND tavlo_debian_changelog
           "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    set(tavlo_release_trailer
        "\n -- ${TAVLO_MAINTAINER}  ${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000\n")
  elseif(NOT tavlo_release STREQUAL "" AND line MATCHES "^- (.*)$")
    string(APPEND tavlo_debian_changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(NOT tavlo_release STREQUAL "" AND line MATCHES "^  +(.*)$")
    string(APPEND tavlo_debian_changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(tavlo_release STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no release heading (## VERSION - YYYY-MM-DD)")
endif()
string(APPEND tavlo_debian_changelog "${tavlo_release_trailer}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/changelog "${tavlo_debian_changelog}")
