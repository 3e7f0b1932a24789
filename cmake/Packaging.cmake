# A Debian package of the installed tree: cpack --config build/CPackConfig.cmake (or
# `ninja -C build package`) writes tavlo_<version>_<arch>.deb into the build folder.

# CPACK_PACKAGE_NAME, the maintainer and the homepage are set in cmake/Docs.cmake.
set(CPACK_PACKAGE_VENDOR "Tavlo")
set(CPACK_PACKAGE_CONTACT "${TAVLO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVLO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVLO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Load text onto an LED message sign on a CH340 USB-serial adapter")
# Debian wraps the long description at 80 columns: keep its lines shorter.
set(CPACK_PACKAGE_DESCRIPTION "Tavlo turns text into 16-dot-high glyphs and downloads them to a small
LED message sign on a CH340 USB-serial adapter. It also sets the sign's
speed, clock display and clock. Tavlo204 draws the glyphs with installed
fonts and previews them, Tavlo203 takes them from bitmap font files. The
package also holds the command-line tool tavlo, the virtual sign
tavlo-sign-sim and a udev rule for WCH adapters.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavlo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the shared libraries the programs link (the Qt modules among them, each
# once); the list below names what no linker sees: the platform plugin that opens windows, and
# the fonts the glyphs are drawn with (黑体 and 微软雅黑 map to WenQuanYi Zen Hei, Latin font
# names to DejaVu).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-zenhei, fonts-dejavu-core")
# xdg-utils opens the driver guide in the browser; the Song, Kai and Latin fonts stand in for the
# font list's names; tavlo-mkfont draws from Unifont and converts with OpenCC's tables; hanzi typed
# with fcitx5 reach a Qt 6 window only through its Qt 6 module (ibus needs nothing: Qt brings its
# own plugin).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, fonts-arphic-uming, fonts-arphic-ukai, fonts-liberation2, unifont, libopencc-data, fcitx5-frontend-qt6")
# Picks up the udev rule for an adapter that is already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# cpack writes the package under a UTF-8 locale whatever the shell's (the guide's Chinese name).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackLocale.cmake)
include(CPack)
