# What the programs we ship (Setup.exe, QUIBUninstall.exe) link differently from the tests.
#
# They run on one thread, so they take the C++ runtime of the win32 thread model: the posix one
# links winpthread (some 24 KiB) only for its internal locks. Our objects call no thread function
# of either model, so only the runtime's own archives differ; the compiler stays the posix one,
# which the tests and tools need for std::thread. Putting the win32 runtime's folder first on the
# library path makes -lstdc++, -lgcc and -lgcc_eh resolve there; winpthread is then never pulled.
find_program(SETUP_WIN32_THREADS_CXX ${SETUP_MINGW_TRIPLE}-g++-win32)
if(SETUP_WIN32_THREADS_CXX)
  execute_process(COMMAND ${SETUP_WIN32_THREADS_CXX} -print-libgcc-file-name
                  OUTPUT_VARIABLE _setup_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(SETUP_WIN32_THREADS_RUNTIME "${_setup_libgcc}" DIRECTORY)
  message(STATUS "Shipped programs link the win32 thread model's runtime: ${SETUP_WIN32_THREADS_RUNTIME}")
else()
  message(STATUS "No ${SETUP_MINGW_TRIPLE}-g++-win32: shipped programs link winpthread")
endif()

# Link-time optimisation of the shipped programs as a whole: inlining across files and dropping
# what no path reaches makes them about a fifth smaller. One partition, because GCC 12 fails
# (an internal error) when it splits them. Off leaves the ordinary link.
option(SETUP_SHIPPED_LTO "Optimise Setup.exe and QUIBUninstall.exe at link time" ON)

# The x64 programs lose the exception-table entries of their leaf functions after the link,
# as the Microsoft linker leaves them out (see the script).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(STATUS "No Python 3: the shipped programs keep the entries of their leaf functions")
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DelayImports.cmake)

function(setup_shipped_program target)
  # user32, gdi32, shell32 and ole32 from the delay-import libraries (see DelayImports.cmake):
  # their folder comes first on the library path, so -luser32 and the rest resolve there.
  target_link_options(${target} PRIVATE -L${SETUP_DELAY_IMPORTS_DIR})
  # The standard library's failure paths without the parts a program never shows (see the file).
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/win32/LeanRuntime.cpp)
  if(SETUP_WIN32_THREADS_RUNTIME)
    target_link_options(${target} PRIVATE -L${SETUP_WIN32_THREADS_RUNTIME})
  endif()
  if(SETUP_SHIPPED_LTO)
    target_link_options(${target} PRIVATE -flto -flto-partition=one)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64" AND Python3_Interpreter_FOUND)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/trim-exception-table.py
              $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
