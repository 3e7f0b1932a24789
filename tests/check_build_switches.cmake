# A packager's configuration: no tests, no benchmarks, no font files, warnings not errors. It
# must configure without GoogleTest, Qt Test or the font-file step, and compile without -Werror.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P check_build_switches.cmake
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
          -DTAVLO_BUILD_TESTS=OFF -DTAVLO_BUILD_BENCH=OFF -DTAVLO_BUILD_FONT_FILES=OFF
          -DTAVLO_WERROR=OFF
          # Either package found would mean it is still required.
          -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${out}\n${err}")
endif()
file(READ ${BINARY_DIR}/build.ninja ninja)
# -Werror=format-security is one of Debian's hardening flags, not the warnings switch.
if(ninja MATCHES "-Werror([^=]|$)")
  message(FATAL_ERROR "TAVLO_WERROR=OFF still compiles with -Werror")
endif()
if(NOT ninja MATCHES "-Wall -Wextra -Wshadow")
  message(FATAL_ERROR "the warnings themselves are gone too")
endif()
if(ninja MATCHES "--output-dir")
  message(FATAL_ERROR "TAVLO_BUILD_FONT_FILES=OFF still writes the font files")
endif()
file(REMOVE_RECURSE ${BINARY_DIR})
message(STATUS "packager's configuration: configured without tests, benchmarks or font files")
