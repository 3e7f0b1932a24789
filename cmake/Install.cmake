# What `cmake --install` puts where.
#
# Linux (a prefix such as /usr):
#   lib/tavlo/                 the programs with their data beside them: the font-file edition
#                              and the CLI look for the font files in their own folder, and the
#                              windows open the driver guide from there
#   bin/                       relative symbolic links into lib/tavlo, so the programs are on PATH
#                              (a program started through the link still finds its own folder:
#                              Qt's applicationDirPath follows /proc/self/exe to the real file)
#   share/applications/        one .desktop entry per edition
#   share/icons/hicolor/       the program icons, NxN/apps/*.png and scalable/apps/*.svg
#   lib/udev/rules.d/          the rule for WCH adapters
#   share/doc/tavlo/           the copyright file (the licences) and the changelog
#   share/man/man1/            a manual page per program
#   share/metainfo/            the AppStream metainfo of each edition
#   share/lintian/overrides/   why the driver guide lies beside the programs
# Windows: everything in bin/ (windeployqt adds the Qt libraries there).

if(WIN32)
  set(TAVLO_INSTALL_PROGRAM_DIR bin)
else()
  set(TAVLO_INSTALL_PROGRAM_DIR lib/tavlo)
endif()

# Programs. The GUI editions and the font writer are installed as soon as their targets exist.
set(TAVLO_INSTALLED_PROGRAMS tavlo)
# <-- the two GUI programs and the font writer join here once their targets exist; the virtual
#     sign exists only where there are pseudo-terminals.
foreach(program Tavlo204 Tavlo203 tavlo-mkfont tavlo-sign-sim)
  if(TARGET ${program})
    list(APPEND TAVLO_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${TAVLO_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${TAVLO_INSTALL_PROGRAM_DIR})

if(NOT WIN32 AND CMAKE_STRIP)
  # A stripped program keeps the compilers' version notes (.comment) unless asked: they are of no
  # use to anyone running it.
  foreach(program IN LISTS TAVLO_INSTALLED_PROGRAMS)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVLO_INSTALL_PROGRAM_DIR}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
endif()

if(NOT WIN32)
  foreach(program IN LISTS TAVLO_INSTALLED_PROGRAMS)
    install(CODE "
      set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(MAKE_DIRECTORY \"\${bin_dir}\")
      file(CREATE_LINK \"../${TAVLO_INSTALL_PROGRAM_DIR}/${program}\" \"\${bin_dir}/${program}\" SYMBOLIC)
      message(STATUS \"Linking: \${bin_dir}/${program}\")")
  endforeach()
endif()

# Font files beside the programs. tavlo-mkfont writes them into the build's bin folder at build
# time; they are installed when they are there.  <-- font files
set(TAVLO_FONT_FILES asc16 HZK16.GBK HZK16s FS16)
foreach(font IN LISTS TAVLO_FONT_FILES)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${font} DESTINATION ${TAVLO_INSTALL_PROGRAM_DIR}
          OPTIONAL)
endforeach()

# The driver guide, beside the programs as in the build tree.
install(FILES ${TAVLO_GUIDE_SOURCE} DESTINATION ${TAVLO_INSTALL_PROGRAM_DIR})

if(NOT WIN32)
  foreach(icon IN LISTS TAVLO_PROGRAM_ICONS)
    foreach(size IN LISTS TAVLO_ICON_SIZES)
      install(FILES ${CMAKE_SOURCE_DIR}/icons/hicolor/${size}x${size}/apps/${icon}.png
              DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${CMAKE_SOURCE_DIR}/icons/${icon}.svg DESTINATION share/icons/hicolor/scalable/apps)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/tavlo204.desktop ${CMAKE_SOURCE_DIR}/packaging/tavlo203.desktop
          DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/60-tavlo-ch340.rules DESTINATION lib/udev/rules.d)
  # Why lintian may leave the driver guide beside the programs.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
          RENAME tavlo)

  # The licences of the programs and of what the font files are drawn from, in Debian's
  # machine-readable copyright format; the changelog and the manual pages compressed.
  if(NOT TAVLO_GZIP)
    message(FATAL_ERROR "gzip is needed to compress the manual pages and the changelog")
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TAVLO_PACKAGING_DIR}/changelog.gz
          DESTINATION share/doc/tavlo)
  foreach(page IN LISTS TAVLO_MAN_PAGES)
    install(FILES ${TAVLO_PACKAGING_DIR}/man/${page}.1.gz DESTINATION share/man/man1)
  endforeach()
  install(FILES ${TAVLO_METAINFO_FILES} DESTINATION share/metainfo)
endif()

# Windows: windeployqt copies the Qt libraries and plugins each program needs beside it.
if(WIN32 AND TARGET Qt6::qmake)
  get_target_property(qmake_location Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(qt_bin_dir "${qmake_location}" DIRECTORY)
  find_program(TAVLO_WINDEPLOYQT windeployqt HINTS "${qt_bin_dir}")
  if(TAVLO_WINDEPLOYQT)
    foreach(program IN LISTS TAVLO_INSTALLED_PROGRAMS)
      install(CODE "execute_process(COMMAND \"${TAVLO_WINDEPLOYQT}\" --no-translations
                      \"\${CMAKE_INSTALL_PREFIX}/bin/${program}.exe\" COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
  endif()
endif()
