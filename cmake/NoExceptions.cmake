# Files built without exception support: the window layer and the pure text and INI code.
#
# They neither throw nor catch, and call nothing that fails by throwing: events reach the
# program through the dispatcher, which catches, and paints through callers that catch. What
# can still arise inside them (a failed allocation, a library's failure) passes through their
# frames as before (the unwind data every x64 function has stays), to the same catch, but their
# own clean-ups do not run on the way. So only files whose clean-ups are memory of that one call
# belong here; one that holds a window state, a drawing object or a COM scope does not. In
# return they carry no clean-up code or tables. A try or throw added to such a file fails to
# compile.
function(setup_without_exceptions)
  if(WIN32)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                                PROPERTIES COMPILE_OPTIONS -fno-exceptions)
  endif()
endfunction()
