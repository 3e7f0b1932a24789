# Read by cpack at its start (CPACK_PROJECT_CONFIG_FILE). The package holds a file with a Chinese
# name (the driver guide USB驱动安装说明.html), and libarchive, which writes the package, takes
# file names in the character set of the locale: under C or POSIX, or with no locale set at all
# (a bare root shell, many CI images), it cannot name that file and cpack fails. The archive is
# written under the locale of the environment, so a locale that is not UTF-8 is replaced by
# C.UTF-8, which glibc always has; a UTF-8 locale of the user's is kept.
set(tavlo_ctype "$ENV{LC_ALL}")
if(tavlo_ctype STREQUAL "")
  set(tavlo_ctype "$ENV{LC_CTYPE}")
endif()
if(tavlo_ctype STREQUAL "")
  set(tavlo_ctype "$ENV{LANG}")
endif()
if(NOT tavlo_ctype MATCHES "[Uu][Tt][Ff]-?8")
  set(ENV{LC_ALL} "C.UTF-8")
endif()
