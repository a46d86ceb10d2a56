# ZLIB::ZLIB: zlib, for the packed files and the deflate entries of bundles.
#
# On Linux it is Debian's static library (zlib1g-dev). For MinGW it is compiled from Debian's
# source package (fetched once into the build tree, as zstd's) with the program's own flags:
# Debian's MinGW build is optimised for speed and stays outside the link-time optimiser, which
# made inflate 14.5 KiB larger in Setup.exe. No gz* file functions.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)
  setup_debian_source(zlib SETUP_ZLIB_SOURCE)
  set(_zl ${SETUP_ZLIB_SOURCE})
  add_library(setup_zlib STATIC
    ${_zl}/adler32.c ${_zl}/compress.c ${_zl}/crc32.c ${_zl}/deflate.c ${_zl}/inffast.c
    ${_zl}/inflate.c ${_zl}/inftrees.c ${_zl}/trees.c ${_zl}/uncompr.c ${_zl}/zutil.c)
  target_include_directories(setup_zlib SYSTEM PUBLIC ${_zl})
  # No unwind tables: nothing is thrown through the library (it calls no code of ours and
  # allocates with the C runtime), so they would only be read by a debugger; 1 KiB together.
  target_compile_options(setup_zlib PRIVATE -w -fno-asynchronous-unwind-tables -fno-unwind-tables)
  add_library(ZLIB::ZLIB ALIAS setup_zlib)
else()
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)
endif()
