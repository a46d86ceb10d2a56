# setup_zstd: the Zstandard library the bundle's reader and writer use.
#
# On Linux it is Debian's (libzstd-dev). For MinGW, where Debian has no build, its decoder alone
# is compiled from Debian's source package (fetched once into the build tree by
# scripts/fetch-debian-source.sh) with zstd's own options for a small decoder: no legacy
# formats, error strings stripped, the single-symbol Huffman decoder and the short sequence
# decoder only, no trace hooks, and no assembly (its x86-64 file is for ELF). No second copy of
# the hot loops for processors with BMI2 either: 11.5 KiB, for some 3 % of decoding time on the
# host (108 MB of Wine's DLLs at level 19, CPU time).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)
  setup_debian_source(libzstd SETUP_ZSTD_SOURCE)
  set(_z ${SETUP_ZSTD_SOURCE}/lib)
  add_library(setup_zstd STATIC
    ${_z}/common/entropy_common.c ${_z}/common/error_private.c ${_z}/common/fse_decompress.c
    ${_z}/common/zstd_common.c ${_z}/common/xxhash.c
    ${_z}/decompress/huf_decompress.c ${_z}/decompress/zstd_ddict.c
    ${_z}/decompress/zstd_decompress.c ${_z}/decompress/zstd_decompress_block.c)
  target_include_directories(setup_zstd SYSTEM PUBLIC ${_z})
  target_compile_definitions(setup_zstd PRIVATE
    ZSTD_LEGACY_SUPPORT=0 ZSTD_STRIP_ERROR_STRINGS HUF_FORCE_DECOMPRESS_X1
    ZSTD_FORCE_DECOMPRESS_SEQUENCES_SHORT ZSTD_NO_TRACE ZSTD_DISABLE_ASM
    DEBUGLEVEL=0 DYNAMIC_BMI2=0
    # Its helpers not inlined: 4.5 KiB, for some 18 % more decoding time (CPU, host); what
    # keeps Setup.exe within its budget with every feature in.
    ZSTD_NO_INLINE)
  # Built as the programs are (-Os): against -O2 it is 23 KiB smaller and decodes some 20 %
  # slower (466 MB of DLLs: 1.10 s against 0.90 s on the host; the full decoder at -O2, 0.66 s).
  # No unwind tables: nothing is thrown through the library (it calls no code of ours and
  # allocates with the C runtime), so they would only be read by a debugger; 1 KiB together.
  target_compile_options(setup_zstd PRIVATE -w -fno-asynchronous-unwind-tables -fno-unwind-tables)
  set_target_properties(setup_zstd PROPERTIES C_STANDARD 99)
  # The compressor, for the publisher's tools only (setup-pack.exe); single-threaded.
  file(GLOB _setup_zstd_compress ${_z}/compress/*.c)
  list(FILTER _setup_zstd_compress EXCLUDE REGEX "zstdmt_compress\\.c$")
  add_library(setup_zstd_compress STATIC ${_setup_zstd_compress})
  target_link_libraries(setup_zstd_compress PUBLIC setup_zstd)
  target_compile_definitions(setup_zstd_compress PRIVATE ZSTD_NO_TRACE DEBUGLEVEL=0)
  target_compile_options(setup_zstd_compress PRIVATE -O2 -w)
else()
  find_path(SETUP_ZSTD_INCLUDE zstd.h REQUIRED)
  find_library(SETUP_ZSTD_LIBRARY NAMES libzstd.a zstd REQUIRED)
  add_library(setup_zstd INTERFACE)
  target_include_directories(setup_zstd INTERFACE ${SETUP_ZSTD_INCLUDE})
  target_link_libraries(setup_zstd INTERFACE ${SETUP_ZSTD_LIBRARY})
  add_library(setup_zstd_compress INTERFACE)
  target_link_libraries(setup_zstd_compress INTERFACE setup_zstd)
endif()
