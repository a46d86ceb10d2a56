# Import libraries that take user32, gdi32, shell32 and ole32 at their first call, for the
# programs we ship.
#
# A library a program imports is loaded before its first instruction runs, searched for in the
# program's folder first, and so is every library that library imports in turn (Wine's user32
# imports version.dll, which a user can leave beside an elevated program). The shipped programs
# therefore import only kernel32, advapi32 and msvcrt; the rest is bound at its first call through
# the toolchain's delay-import thunks, whose helper (src/platform/win32/SystemLibrary.cpp) loads
# from the system folder alone, after the library search has been restricted.
#
# Made once, when the build is configured: a definition file of every function of the
# toolchain's import library, and from it with dlltool a delay-import library of the same name,
# in a folder that setup_shipped_program puts first on the library path.
set(SETUP_DELAYED_LIBRARIES user32 gdi32 shell32 ole32)
set(SETUP_DELAY_IMPORTS_DIR ${CMAKE_BINARY_DIR}/delay-imports)

find_program(SETUP_DLLTOOL ${SETUP_MINGW_TRIPLE}-dlltool)
find_program(SETUP_NM ${SETUP_MINGW_TRIPLE}-nm)
if(NOT SETUP_DLLTOOL OR NOT SETUP_NM)
  message(FATAL_ERROR "The shipped programs need ${SETUP_MINGW_TRIPLE}-dlltool and -nm")
endif()

file(MAKE_DIRECTORY ${SETUP_DELAY_IMPORTS_DIR})
foreach(library ${SETUP_DELAYED_LIBRARIES})
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${library}.a
                  OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${SETUP_NM} -g ${import_library}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot read the import library ${import_library}")
  endif()
  # The functions are the code symbols (" T name"); 32-bit names carry a leading underscore
  # and their stack size ("_CreateWindowExA@48"), which dlltool takes without the underscore.
  string(REGEX MATCHALL " T [^\r\n]+" functions "${symbols}")
  set(definition "LIBRARY ${library}.dll\nEXPORTS\n")
  foreach(function ${functions})
    string(SUBSTRING "${function}" 3 -1 name)
    if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
      string(REGEX REPLACE "^_" "" name "${name}")
    endif()
    string(APPEND definition "${name}\n")
  endforeach()
  file(WRITE ${SETUP_DELAY_IMPORTS_DIR}/${library}.def "${definition}")
  set(kill_at)
  if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(kill_at --kill-at)
  endif()
  execute_process(COMMAND ${SETUP_DLLTOOL} ${kill_at} --input-def ${library}.def
                          --output-delaylib lib${library}.a --dllname ${library}.dll
                  WORKING_DIRECTORY ${SETUP_DELAY_IMPORTS_DIR} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dlltool could not make the delay-import library of ${library}")
  endif()
endforeach()
